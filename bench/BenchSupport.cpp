/*
 * Opens a throwaway database under the given connection name and removes it again on destruction.
 * For SQLite the file lives in the object's own temporary folder. For PostgreSQL, a short-lived
 * second connection to the server's postgres database creates a database named after the process.
 * The destructor closes the main connection, then drops that database the same way. Callers must
 * check ok before using the connection, because every failure path leaves it false.
 */
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace bench {

ScratchDatabase::ScratchDatabase(const QString &backend, const QString &name) : connectionName(name)
{
    if (backend == u"sqlite") {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
        ok = db.open();
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        return;
    }
    const QString host = qEnvironmentVariable("ORVIK_PG_HOST");
    if (host.isEmpty())
        return;
    // Named after the process id, so two runs against one server never share a database.
    pgDatabase = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name + u"_admin");
        admin.setHostName(host);
        admin.setPort(qEnvironmentVariableIntValue("ORVIK_PG_PORT"));
        admin.setUserName(qEnvironmentVariable("ORVIK_PG_USER"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open())
            return;
        QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE ") + pgDatabase);
    }
    // The admin handle went out of scope with the block above; Qt's removeDatabase expects no
    // QSqlDatabase copy of the connection to remain.
    QSqlDatabase::removeDatabase(name + u"_admin");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(host);
    db.setPort(qEnvironmentVariableIntValue("ORVIK_PG_PORT"));
    db.setUserName(qEnvironmentVariable("ORVIK_PG_USER"));
    db.setDatabaseName(pgDatabase);
    ok = db.open();
}

ScratchDatabase::~ScratchDatabase()
{
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
    if (pgDatabase.isEmpty())
        return;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName + u"_drop");
        admin.setHostName(qEnvironmentVariable("ORVIK_PG_HOST"));
        admin.setPort(qEnvironmentVariableIntValue("ORVIK_PG_PORT"));
        admin.setUserName(qEnvironmentVariable("ORVIK_PG_USER"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (admin.open())
            QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + pgDatabase);
    }
    QSqlDatabase::removeDatabase(connectionName + u"_drop");
}

} // namespace bench
