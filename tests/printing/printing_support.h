#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace quil::test {

// The bytes of a file, or "<missing>" when there is none.
inline QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

inline void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Bytes as spaced hex, so a failed comparison shows which byte differs.
inline std::string hex(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

} // namespace quil::test
