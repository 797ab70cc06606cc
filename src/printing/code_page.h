#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <vector>

namespace quil {

// A single-byte code page (windows-1254, CP857, ...) for the bytes that go to
// printers. Encoding never fails and gives one byte per character, so fixed-width
// columns stay aligned: a character the code page lacks becomes a similar letter
// of the code page where there is one (the letter without its accent), else "?".
// Control characters (below 32) pass unchanged; there is no byte-order mark.
class CodePage {
public:
    // The code page with this iconv name, built once per process. Throws
    // OutputError for a name the system does not know or a multi-byte encoding.
    static std::shared_ptr<const CodePage> named(const QString& name);

    QByteArray encode(QStringView text) const;
    // Bytes the code page does not define decode to U+FFFD.
    QString decode(QByteArrayView bytes) const;
    // The character of one byte, or U+FFFD when the code page does not define it.
    char32_t character(unsigned char byte) const { return to_unicode_[byte]; }
    const QString& name() const { return name_; }

private:
    explicit CodePage(QString name);
    char byte_for(char32_t c) const;
    int lookup(char32_t c) const;

    QString name_;
    std::array<char32_t, 256> to_unicode_{};
    std::vector<short> from_bmp_; // code point -> byte, -1 when the code page lacks it
};

} // namespace quil
