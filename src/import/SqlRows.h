#pragma once

// Small tools of the import's database side: reading rows forward only, one
// prepared multi-row insert reused for many rows, and the conversions of
// amounts and dates between C++ and either backend.

#include "import/ImportTypes.h"
#include "platform/data/Connection.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace importer::db {

// "-1234.56": exact, for binding amounts (the server converts the text).
QString decimalText(Cents cents);
// Cents of an amount read back: an integer, a double or decimal text (what
// either backend returns for a NUMERIC column or a SUM over it). Null gives
// no value. Digits past the second decimal round half away from zero.
std::optional<Cents> centsOf(const QVariant &value);
// A day read back: QDate (PostgreSQL) or ISO text (SQLite).
QDate dateOf(const QVariant &value);
// Text as this module's original server stored it: an empty text is null.
QVariant textValue(const std::optional<QString> &text);
QVariant textValue(const QString &text);
QVariant intValue(const std::optional<qint64> &value);
// Null, or the value's text (numbers without a decimal part when whole).
QString textOf(const QVariant &value);
std::optional<qint64> intOf(const QVariant &value);

// A SELECT run forward only, with named parameters bound as the data layer
// binds them. Amounts come back exactly (decimal text) on both backends.
class Cursor
{
public:
    Cursor(const data::Connection &conn, const QString &sql, const QVariantMap &params = {});
    Cursor(const data::Connection &conn, const QStringList &sql, const QVariantMap &params = {})
        : Cursor(conn, sql.join(u'\n'), params)
    {
    }

    bool next();
    // Column by position, or by name (case-insensitive; -1 when missing).
    QVariant value(int column) const { return query_.value(column); }
    int column(const QString &name) const;

private:
    QSqlQuery query_;
};

// One INSERT of many rows: the statement holds `rowsPerStatement` value
// groups and is prepared once; a last, shorter statement takes the rest.
// Values are given per row, in column order. Every column takes a bound
// value as it is (the readers have already applied the insert's expressions).
class BulkInsert
{
public:
    BulkInsert(const data::Connection &conn, const QString &table, const QStringList &columns,
               int rowsPerStatement = 64);

    void add(const QVariantList &row);
    // Writes the rows still held. Call it before reading the table back.
    void flush();
    qsizetype written() const { return written_; }

private:
    QString statementFor(int rows) const;
    void run(QSqlQuery &query, int rows);

    data::Connection conn_;
    QString table_;
    QStringList columns_;
    int rowsPerStatement_;
    QSqlQuery full_;
    bool fullPrepared_ = false;
    QVariantList pending_;
    qsizetype written_ = 0;
};

} // namespace importer::db
