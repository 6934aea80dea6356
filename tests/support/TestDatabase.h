#pragma once

#include "platform/backends/Backends.h"
#include "platform/data/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

namespace testsupport {

// A file of the source tree (env ORVIK_SOURCE_DIR, set by the test
// registration; the configured source folder otherwise).
QString sourcePath(const QString &relative);
// The shared real bank files: the folder named by ORVIK_SAMPLES_DIR, else
// ../shared/samples beside the source tree; empty when it does not exist.
QString samplesPath();

// A fresh database for one test, on the backend named by ORVIK_TEST_BACKEND
// ("sqlite", the default, or "postgres"), dropped at destruction.
//
// SQLite: a temporary folder. PostgreSQL: the private server of
// ORVIK_PG_HOST (socket folder), ORVIK_PG_PORT and ORVIK_PG_USER; each test
// database is a copy of a template database that the first test builds (under
// an advisory lock) and later tests reuse, so the scripts run once per server.
//
// Construction never throws: check it with ORVIK_REQUIRE_DATABASE(db), which
// skips the test when the server is not configured (fails instead when
// ORVIK_REQUIRE_POSTGRES=1) and fails it when the database could not be built.
class TestDatabase
{
public:
    enum Content { SchemaOnly, WithDemoData };
    enum class Status { Ready, Skip, Fail };

    explicit TestDatabase(Content content = SchemaOnly);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    Status status() const { return status_; }
    QString problem() const { return problem_; }

    data::Connection connection() const { return connection_; }
    // Another session on the same database, closed with this object.
    data::Connection openSecondConnection();
    data::Backend backend() const { return location_.backend; }
    QString backendName() const;
    const backends::Location &location() const { return location_; }

private:
    void openSqlite(Content content);
    void openPostgres(Content content);

    Status status_ = Status::Ready;
    QString problem_;
    backends::Location location_;
    std::unique_ptr<QTemporaryDir> folder_;
    data::Connection connection_;
    QStringList connectionNames_;
    bool serverDatabaseCreated_ = false;
};

} // namespace testsupport

// In a test function (or initTestCase): stop here unless db is usable.
#define ORVIK_REQUIRE_DATABASE(db)                                                                                     \
    do {                                                                                                               \
        if ((db).status() == testsupport::TestDatabase::Status::Skip)                                                  \
            QSKIP(qPrintable((db).problem()));                                                                         \
        if ((db).status() == testsupport::TestDatabase::Status::Fail)                                                  \
            QFAIL(qPrintable((db).problem()));                                                                         \
    } while (false)
