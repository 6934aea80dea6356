/*
 * On SQLite, rewrites the schema-qualified names of the per-session tables to the connection's
 * temp schema, changing only the code stretches of a statement and copying quoted texts and
 * comments unchanged.
 */
#include "platform/data/SessionTables.h"

#include "platform/data/SqlCode.h"

#include <QRegularExpression>
#include <array>

namespace data {
namespace {

// Cheap test first: most statements name none of them.
bool mayName(const QString &sql)
{
    // Every name mapCode can rewrite contains one of these marks, so a statement without them can
    // be returned unchanged; a hit only means mapping may be needed.
    static const std::array<QLatin1StringView, 4> marks{QLatin1StringView("TEMP_"), QLatin1StringView("CLAUSULA_IN"),
                                                        QLatin1StringView("ORVIK_SESSION"),
                                                        QLatin1StringView("INCONSISTENCIA_")};
    for (const QLatin1StringView mark : marks)
        if (sql.contains(mark, Qt::CaseInsensitive))
            return true;
    return false;
}

QString mapCode(QStringView code)
{
    static const QRegularExpression name(
        QStringLiteral("\\b(?:ORVIK|ORVIK_FIN|ORVIK_FIS)\\s*\\.\\s*"
                       "(ORVIK_SESSION|CLAUSULA_IN|TEMP_EXTRATO_BANCARIO|TEMP_ERRO_EXTRATO_BANCARIO|"
                       "INCONSISTENCIA_CONTABILIZACAO|INCONSISTENCIA_PENDENTE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = code.toString();
    // The captured table name keeps its own letter case, e.g. "orvik_fin . temp_extrato_bancario"
    // becomes "temp.temp_extrato_bancario"; the word boundaries leave longer names that merely
    // contain these untouched.
    out.replace(name, QStringLiteral("temp.\\1"));
    return out;
}

} // namespace

QString sessionTablesMapped(const QString &sql, Backend backend)
{
    // PostgreSQL statements, and SQLite statements naming no session table, come back as the same
    // string.
    if (backend != Backend::Sqlite || !mayName(sql))
        return sql;
    // Code between quoted texts and comments is mapped; those are copied.
    QString out;
    out.reserve(sql.size() + 16);
    // The two callbacks cover the text in order, so out is the whole statement with only code
    // stretches rewritten.
    forEachSqlPart(
        sql, [&](qsizetype from, qsizetype to) { out += mapCode(QStringView(sql).mid(from, to - from)); },
        [&](qsizetype from, qsizetype to) { out += QStringView(sql).mid(from, to - from); });
    return out;
}

} // namespace data
