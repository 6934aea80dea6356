#pragma once

// The one reader of rows as the engines hold them: SQLite's statement and
// PostgreSQL's result, converted exactly as the Qt drivers convert them, so
// datasets (Query) and forward-only readers (Cursor) skip the drivers'
// per-value copies and still read the same values. Internal to platform/data.

#include "platform/data/Connection.h"
#include "platform/data/Money.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_result;

namespace data {

enum class PgValueKind : unsigned char;

class EngineRows
{
public:
    // A statement prepared on SQLite's engine and not yet stepped; the
    // caller keeps it.
    explicit EngineRows(sqlite3_stmt *stmt);
    // An executed query. On SQLite at low precision the rows are stepped on
    // the engine's statement (the driver has stepped to the first row while
    // executing); on PostgreSQL the driver fetches them and the common types
    // are converted from the result's text; anything else goes through the
    // driver.
    EngineRows(QSqlQuery &query, Backend backend);

    // The next row; false at the end (the PostgreSQL session then drained).
    bool next();

    // As the driver gives it, a typed null included.
    QVariant value(int column) const;
    bool isNull(int column) const;
    // Column by name (case-insensitive; -1 when missing).
    int column(const QString &name) const;

    // The current row as a dataset holds it: value() of every column, a
    // text equal to the column's text in the row before shared, not copied
    // (lists repeat accounts, digits, types and histories), and where
    // `asDay` is set SQLite's "YYYY-MM-DD" text read as the day. The source
    // and the columns' kinds are settled once per row, not per value.
    void appendRow(QList<QVariant> &values, const std::vector<bool> &asDay);
    // Typed readers: as textOf, intOf, centsOf and dateOf convert value().
    QString text(int column);
    std::optional<qint64> integer(int column) const;
    std::optional<Cents> cents(int column) const;
    QDate date(int column) const;

private:
    enum class Source : unsigned char { Sqlite, Postgres, Driver };

    PgValueKind kind(int column) const;
    struct RecentTexts
    {
        static constexpr int kSize = 4;
        QString texts[kSize];
        int next = 0;

        // Of the last `depth` texts, newest first, the one `same` accepts.
        template<typename Same> const QString *find(int depth, Same same) const
        {
            for (int k = 1; k <= depth; ++k) {
                const QString &known = texts[(next + kSize - k) % kSize];
                if (!known.isNull() && same(known))
                    return &known;
            }
            return nullptr;
        }
        const QString &keep(QString text)
        {
            QString &slot = texts[next];
            next = (next + 1) % kSize;
            slot = std::move(text);
            return slot;
        }
    };
    RecentTexts &recent(int column);
    // A text equal to one of the column's last `depth` texts is that one.
    // Datasets compare with the row before only: it costs less per row than
    // it saves; the forward readers look a little further back.
    static constexpr int kRowDepth = 1;
    void appendSqliteRow(QList<QVariant> &values, const std::vector<bool> &asDay);
    void appendPostgresRow(QList<QVariant> &values, std::size_t columnCount);
    static const QString &sharedUtf8(RecentTexts &texts, const char *utf8, int size, int depth = RecentTexts::kSize);
    static const QString &sharedUtf16(RecentTexts &texts, const char16_t *text, int bytes,
                                      int depth = RecentTexts::kSize);
    static QVariant sharedValue(RecentTexts &texts, QVariant value);

    Source source_;
    sqlite3_stmt *stmt_ = nullptr;
    bool firstPending_ = false; // SQLite: the driver has stepped already
    QSqlQuery *query_ = nullptr;
    pg_result *row_ = nullptr; // the driver's result holding the current row
    int rowIndex_ = 0;
    std::vector<PgValueKind> kinds_;

    std::vector<RecentTexts> recent_;
};

} // namespace data
