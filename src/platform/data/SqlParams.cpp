/*
 * Finds :NAME parameters in SQL text and rewrites them for the drivers. scanParameters walks only
 * the code stretches given by forEachSqlPart, so names inside quotes and comments are ignored;
 * parameterNames lists the distinct names, and toPositional replaces each occurrence with a
 * placeholder and records its name, typing date values on PostgreSQL. toDriverValue converts
 * dates, date-times and booleans into what the drivers are given.
 */
#include "platform/data/SqlParams.h"

#include "platform/data/SessionTables.h"
#include "platform/data/SqlCode.h"

#include <QDate>
#include <QDateTime>

namespace data {
namespace {

bool isNameStart(QChar c)
{
    // Digits may start a name, so ":1" counts as a parameter.
    return c.isLetterOrNumber() || c == u'_';
}
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Calls onParam(begin, length) for every parameter reference of sql.
template<typename F> void scanParameters(const QString &sql, F onParam)
{
    forEachSqlPart(
        sql,
        [&](qsizetype from, qsizetype to) {
            qsizetype i = from;
            while (i < to) {
                if (sql[i] != u':') {
                    ++i;
                } else if (i + 1 < to && sql[i + 1] == u':') {
                    i += 2;
                } else if (i + 1 < to && isNameStart(sql[i + 1])) {
                    qsizetype j = i + 1;
                    while (j < to && isNameChar(sql[j]))
                        ++j;
                    // at points at the colon and len includes it, e.g. ":ID" gives length 3.
                    onParam(i, j - i);
                    i = j;
                } else {
                    ++i;
                }
            }
        },
        [](qsizetype, qsizetype) {});
}

} // namespace

QStringList sqlLines(std::initializer_list<const char16_t *> lines)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const char16_t *line : lines)
        out << QString::fromUtf16(line);
    return out;
}

QStringList sqlLines(const QString &text)
{
    return text.split(u'\n');
}

QStringList parameterNames(const QString &sql)
{
    QStringList names;
    scanParameters(sql, [&](qsizetype at, qsizetype len) {
        const QString name = sql.mid(at + 1, len - 1);
        // Names differing only in letter case count once, keeping the first spelling met.
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    });
    return names;
}

PositionalSql toPositional(const QString &text, Backend backend,
                           const std::function<QVariant(const QString &)> &valueOf, Placeholders style)
{
    // Session-table mapping happens first, so the scan and the placeholders work on the text the
    // driver will see.
    const QString sql = sessionTablesMapped(text, backend);
    PositionalSql out;
    out.text.reserve(sql.size());
    qsizetype copied = 0;
    scanParameters(sql, [&](qsizetype at, qsizetype len) {
        out.text += QStringView(sql).mid(copied, at - copied);
        const QString name = sql.mid(at + 1, len - 1);
        // One entry per occurrence, so ":A ... :A" gives order [A, A] and, numbered, "$1 ... $2".
        out.order.append(name);
        QString placeholder =
            style == Placeholders::Numbered ? u'$' + QString::number(out.order.size()) : QStringLiteral("?");
        // valueOf is called only on PostgreSQL, so elsewhere it is never asked for a value; e.g. a
        // QDate value turns "?" into "CAST(? AS DATE)".
        if (backend == Backend::Postgres) {
            const int type = valueOf(name).metaType().id();
            if (type == QMetaType::QDate)
                placeholder = QStringLiteral("CAST(%1 AS DATE)").arg(placeholder);
            else if (type == QMetaType::QDateTime)
                placeholder = QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(placeholder);
        }
        out.text += placeholder;
        copied = at + len;
    });
    out.text += QStringView(sql).mid(copied);
    return out;
}

QVariant toDriverValue(const QVariant &value, Backend backend)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        // A null date stays null but is sent as a string-typed null, like the ISO text a valid
        // date becomes.
        if (value.isNull())
            return QVariant(QMetaType(QMetaType::QString));
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        if (value.isNull())
            return QVariant(QMetaType(QMetaType::QString));
        // Date-times are written in local time without an offset; PostgreSQL also gets
        // milliseconds, SQLite whole seconds.
        const QDateTime dt = value.toDateTime().toLocalTime();
        return dt.toString(backend == Backend::Postgres ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                        : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        // Booleans are sent as 1 or 0, and a null boolean as an integer-typed null.
        return value.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

} // namespace data
