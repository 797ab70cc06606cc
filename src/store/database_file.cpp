#include "store/database_file.h"

#include "store/schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace quil {

bool is_sqlite_file(const QString& path)
{
    static const QByteArray kHeader("SQLite format 3\0", 16);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kHeader.size()) == kHeader;
}

QStringList missing_tables_in_file(const QString& path)
{
    QStringList missing;
    for (const TableDef& table : schema_tables())
        missing << table.name;
    if (!is_sqlite_file(path))
        return missing;
    const QString connection = QStringLiteral("quil-file-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
                while (query.next())
                    missing.removeIf([name = query.value(0).toString()](const QString& table) {
                        return table.compare(name, Qt::CaseInsensitive) == 0;
                    });
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return missing;
}

} // namespace quil
