/*
 * Builds the SQL text of the lookup dialogs. lookupStatement wraps the caller's statement once in
 * a derived table with the condition and order markers. Each search then builds one WHERE line
 * with a single bound parameter from the column type, operator and case mode (lookupCondition),
 * and withLookupCondition puts it between the markers. splitOrderedByTitle rewrites a flat
 * statement so that a title click orders it by one column, ascending then descending.
 */
#include "framework/LookupSearch.h"

#include "framework/SqlMarkers.h"

#include <QDate>
#include <QRegularExpression>
#include <optional>

namespace framework {

namespace {

// These operators turn the value into a LIKE pattern and also force number and date columns to be
// compared as text.
bool isLikeOperator(const QString &op)
{
    return op == u"Iniciado" || op == u"Finalizado" || op == u"Contendo";
}

bool isComparison(const QString &op)
{
    // Any operator outside this list and the LIKE ones becomes "=" in lookupCondition.
    static const QStringList comparisons{QStringLiteral("="), QStringLiteral("<"),  QStringLiteral("<="),
                                         QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    return comparisons.contains(op);
}

// Pairs with casedValue: Maiuscula compares Upper(column) with the uppercased text, Minuscula does
// the same with Lower, and Identico leaves both unchanged.
QString cased(const QString &expression, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Maiuscula:
        return QStringLiteral("Upper(") + expression + u')';
    case CaseMode::Minuscula:
        return QStringLiteral("Lower(") + expression + u')';
    case CaseMode::Identico:
        break;
    }
    return expression;
}

QString casedValue(const QString &typed, CaseMode mode)
{
    switch (mode) {
    case CaseMode::Maiuscula:
        return typed.toUpper();
    case CaseMode::Minuscula:
        return typed.toLower();
    case CaseMode::Identico:
        break;
    }
    return typed;
}

std::optional<QVariant> asNumber(const QString &text)
{
    // Only plain decimals pass: "12", "-3.5", ".5" and "7." match, while "1e3", "+4" and "1,5" do
    // not and so are compared as text.
    static const QRegularExpression plain(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // "12" becomes a qlonglong; "3.5", or an integer too long for qlonglong, fails here and
    // becomes a double.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return QVariant(whole);
    return QVariant(text.toDouble());
}

std::optional<QVariant> asDate(const QString &text)
{
    for (const QString &format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return QVariant(date);
    }
    return std::nullopt;
}

} // namespace

// Both lists hold the same nine operators, but lookupOperators2 puts Contendo first, so the same
// preselected position picks a different operator in each.
QStringList lookupOperators()
{
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QStringList lookupOperators2()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

QString lookupParamName()
{
    return QStringLiteral("WordSearch");
}

// Wrapping keeps the caller's own WHERE and ORDER BY inside the derived table; the outer condition
// then names the result's columns, and the markers bracket the part a search rewrites.
QStringList lookupStatement(const QStringList &callerSql, const QString &orderField)
{
    // The derived table needs a name on PostgreSQL.
    QStringList lines{QStringLiteral("SELECT * FROM (")};
    lines << callerSql << QStringLiteral(") T") << whereMarker() << orderByMarker();
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + quotedField(orderField.trimmed());
    return lines;
}

LookupCondition lookupCondition(const QString &fieldName, data::FieldType type, CaseMode mode,
                                const QString &operatorName, const QString &typed)
{
    const QString column = quotedField(fieldName);
    // The text is cased before trimming, and its digits are unaffected, so number and date parsing
    // below see the same characters.
    const QString v = casedValue(typed, mode).trimmed();
    const QString param = u':' + lookupParamName();

    QString expression;
    QVariant value;
    QString condition;
    if (isLikeOperator(operatorName)) {
        condition = QStringLiteral("LIKE ") + param;
        // For the text "ab": Contendo binds "%ab%", Iniciado "ab%", and Finalizado "%ab".
        value = operatorName == u"Contendo"   ? QString(u'%' + v + u'%')
                : operatorName == u"Iniciado" ? QString(v + u'%')
                                              : QString(u'%' + v);
    } else {
        condition = (isComparison(operatorName) ? operatorName : QStringLiteral("=")) + u' ' + param;
        value = v;
    }

    switch (type) {
    case data::FieldType::Integer:
    case data::FieldType::Float:
    case data::FieldType::Boolean:
        // A comparison with a plain number compares the column itself with a numeric value.
        // Otherwise, for example Iniciado "12" on an integer column, CAST(column AS VARCHAR(60))
        // is matched with "12%".
        if (const auto number = isLikeOperator(operatorName) ? std::nullopt : asNumber(v)) {
            expression = column;
            value = *number;
        } else {
            expression = QStringLiteral("CAST(") + column + QStringLiteral(" AS VARCHAR(60))");
        }
        break;
    case data::FieldType::Date:
    case data::FieldType::DateTime:
        if (const auto date = isLikeOperator(operatorName) ? std::nullopt : asDate(v)) {
            expression = column;
            value = *date;
        } else {
            // Formatting the date as DD/MM/YYYY lets a LIKE pattern or unparsed text match the
            // date the way it is typed.
            expression = QStringLiteral("TO_CHAR(") + column + QStringLiteral(", 'DD/MM/YYYY')");
        }
        break;
    default:
        // Case mode wraps only these columns; for example Maiuscula with "=" and "ab" gives "WHERE
        // Upper(column) = :WordSearch" bound to "AB".
        expression = cased(column, mode);
        break;
    }
    return {QStringLiteral("WHERE ") + expression + u' ' + condition, value};
}

QStringList withLookupCondition(const QStringList &sql, const QString &whereLine)
{
    QStringList lines = sql;
    // The old condition is erased from the where marker up to, but not including, the order
    // marker. The marker and the new line are then inserted at that spot, or before the order
    // marker, or at the end when no where marker exists.
    int where = markerLine(lines, whereMarker());
    const int order = markerLine(lines, orderByMarker());
    if (where >= 0 && order > where)
        lines.erase(lines.begin() + where, lines.begin() + order);
    if (where < 0)
        where = order >= 0 ? order : static_cast<int>(lines.size());
    // Both inserts use the same index, so the marker lands above the condition line.
    lines.insert(where, whereLine);
    lines.insert(where, whereMarker());
    return lines;
}

QString splitOrderedByTitle(const QString &sql, const QString &fieldName)
{
    const QString quoted = quotedField(fieldName);
    // The lowercased copy only locates the first "where" and "order by"; the text kept is cut from
    // the original, so its case survives. The offsets 5 and 8 skip those keywords.
    const QString lower = sql.toLower();
    const qsizetype where = lower.indexOf(QStringLiteral("where"));
    const qsizetype order = lower.indexOf(QStringLiteral("order by"));
    const qsizetype end = sql.size();

    qsizetype cut = end;
    if (where >= 0)
        cut = where;
    if (order >= 0 && order < cut)
        cut = order;
    QString text = sql.left(cut).trimmed();
    if (where >= 0 && (order < 0 || where < order)) {
        const QString condition = sql.mid(where + 5, (order >= 0 ? order : end) - where - 5).trimmed();
        if (!condition.isEmpty())
            text += QStringLiteral(" where ") + condition;
    }
    const QString current = order >= 0 ? sql.mid(order + 8).trimmed() : QString();
    // When the current ordering is exactly the bare quoted column, the text is returned unordered.
    // Otherwise the first click gives ASC, a click on an ASC order gives DESC, and a click on DESC
    // gives ASC again.
    if (current == quoted)
        return text;
    const QString ascending = QStringLiteral(" order by ") + quoted + QStringLiteral(" ASC /* ORDER ASC */");
    if (sql.contains(ascending))
        return text + QStringLiteral(" order by ") + quoted + QStringLiteral(" DESC /* ORDER DESC */");
    return text + ascending;
}

} // namespace framework
