#include "foreign_database.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace quil::test {

void create_foreign_database(const QString& path)
{
    const QString connection = QStringLiteral("foreign-database");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (note TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace quil::test
