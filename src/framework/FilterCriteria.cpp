/*
 * Turns the rows of a criteria filter into SQL condition lines, error messages and a sentence that
 * describes them. It also cuts a list query's lines around its filter and ordering markers.
 * whereSection calls conditionLine for each row. conditionLine maps the operator through
 * kOperators, refuses LIKE operators on number columns, and writes each value through valueText
 * according to the column kind. Errors come back through CriterionError out-parameters, not
 * exceptions. splitForFilter and filterTestStatement treat the query as a list of lines and find
 * the markers with markerLine. Every message and phrase is translated under one context.
 */
#include "framework/FilterCriteria.h"

#include "framework/SqlMarkers.h"
#include "platform/data/DisplayFormat.h"

#include <QCoreApplication>
#include <QDate>

namespace framework {

namespace {

// Pairs an operator name with its SQL operator. Three names share LIKE; the pattern that tells
// them apart is added in conditionLine.
struct Operator
{
    const char16_t *name;
    const char16_t *sql;
};

// In the order of the sorted operator list.
constexpr Operator kOperators[] = {
    {u"CONTENDO", u"LIKE"},   {u"DENTRO", u"IN"}, {u"DIFERENTE", u"<>"},   {u"ENTRE", u"BETWEEN"},
    {u"FINALIZADO", u"LIKE"}, {u"IGUAL", u"="},   {u"INICIADO", u"LIKE"},  {u"MAIOR", u">"},
    {u"MAIOR IGUAL", u">="},  {u"MENOR", u"<"},   {u"MENOR IGUAL", u"<="}, {u"NULO", u"IS NULL"},
};

// Accepts the day and month with or without a leading zero, but only with a four-digit year; any
// other text gives an invalid QDate.
QDate readDate(const QString &text)
{
    for (const QString &format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

// Decimals a filter value may carry: any a column may hold.
constexpr int kValueDecimals = 15;

// The operators that build a LIKE pattern around the value.
bool isPattern(const QString &operador)
{
    return operador == u"CONTENDO" || operador == u"INICIADO" || operador == u"FINALIZADO";
}

// Uses the same context as the QT_TRANSLATE_NOOP marks, so the marked phrases find their
// translations at run time.
QString translated(const char *text)
{
    return QCoreApplication::translate("framework::TF_FiltroGlobal2", text);
}

// The phrase of each operator in the description of a filter: %1 the
// column's caption, %2 (and %3 for ENTRE) the values.
struct Phrase
{
    const char16_t *operador;
    const char *phrase;
};
// An operator missing from this table gets a plain fallback phrase in describeCriteria.
const Phrase kPhrases[] = {
    {u"CONTENDO", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 contém %2")},
    {u"DENTRO", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 em (%2)")},
    {u"DIFERENTE", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 diferente de %2")},
    {u"ENTRE", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 entre %2 e %3")},
    {u"FINALIZADO", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 termina com %2")},
    {u"IGUAL", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 igual a %2")},
    {u"INICIADO", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 começa com %2")},
    {u"MAIOR", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 maior que %2")},
    {u"MAIOR IGUAL", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 maior ou igual a %2")},
    {u"MENOR", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 menor que %2")},
    {u"MENOR IGUAL", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 menor ou igual a %2")},
    {u"NULO", QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 vazio")},
};

// "'A'" -> "A": an item of a DENTRO list may come quoted.
QString unquoted(const QString &item)
{
    // An item quoted on one side only, or a lone quote character, stays as typed.
    if (item.size() >= 2 && item.startsWith(u'\'') && item.endsWith(u'\''))
        return item.mid(1, item.size() - 2);
    return item;
}

} // namespace

ColumnKind columnKindOf(data::FieldType type)
{
    switch (type) {
    case data::FieldType::Date:
    case data::FieldType::DateTime:
        return ColumnKind::DateTime;
    case data::FieldType::Integer:
    case data::FieldType::Float:
    case data::FieldType::Boolean:
    case data::FieldType::Blob:
        // Boolean and Blob columns are written as plain numbers too.
        return ColumnKind::Number;
    case data::FieldType::String:
    case data::FieldType::Memo:
    case data::FieldType::Unknown:
        break;
    }
    return ColumnKind::Text;
}

QStringList filterOperators()
{
    QStringList names;
    // The names come in kOperators order.
    for (const Operator &op : kOperators)
        names << QString::fromUtf16(op.name);
    return names;
}

QString sqlOperator(const QString &operador)
{
    for (const Operator &op : kOperators) {
        // The match is exact and case-sensitive, so callers trim first. An unknown name gives an
        // empty string, which conditionLine reports as UnknownOperator.
        if (operador == QStringView(op.name))
            return QString::fromUtf16(op.sql);
    }
    return {};
}

QString valueText(const QString &value, ColumnKind kind, CriterionError &error)
{
    switch (kind) {
    case ColumnKind::Text: {
        QString quoted = value;
        // Inner quotes are doubled before quoting, so a'b is written 'a''b'.
        quoted.replace(u'\'', QStringLiteral("''"));
        return u'\'' + quoted + u'\'';
    }
    case ColumnKind::DateTime: {
        const QDate date = readDate(value);
        if (!date.isValid()) {
            error = CriterionError::InvalidDate;
            return {};
        }
        // Only the date part is kept and rewritten as dd/MM/yyyy inside TO_DATE.
        return QStringLiteral("TO_DATE('") + date.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral("', 'DD-MM-YYYY')");
    }
    case ColumnKind::Number: {
        // Reads '.' as the grouping mark and ',' as the decimal mark, with up to kValueDecimals
        // decimals; any text it cannot read sets InvalidNumber.
        const std::optional<QString> plain = data::readGroupedNumber(value, u'.', u',', kValueDecimals);
        if (!plain) {
            error = CriterionError::InvalidNumber;
            return {};
        }
        return *plain;
    }
    }
    return {};
}

QString conditionLine(const Criterion &row, bool firstRow, ColumnKind kind, CriterionError &error)
{
    // Reset first, so a stale error from the caller's variable cannot fail this row.
    error = CriterionError::None;
    const QString operador = row.OPERADOR.trimmed();
    const QString sql = sqlOperator(operador);
    if (sql.isEmpty()) {
        error = CriterionError::UnknownOperator;
        return {};
    }
    // This check comes before any value is read, so on a number column PatternOnNumber wins over a
    // bad number.
    if (kind == ColumnKind::Number && isPattern(operador)) {
        error = CriterionError::PatternOnNumber;
        return {};
    }
    const QString x = row.VALOR1.trimmed();
    const QString y = row.VALOR2.trimmed();

    QString value;
    // The % marks are added before the value is written, so CONTENDO ab on a text column gives
    // '%ab%'. On a date column the pattern text does not read as a date, so it ends with
    // InvalidDate.
    if (operador == u"CONTENDO") {
        value = valueText(u'%' + x + u'%', kind, error);
    } else if (operador == u"INICIADO") {
        value = valueText(x + u'%', kind, error);
    } else if (operador == u"FINALIZADO") {
        value = valueText(u'%' + x, kind, error);
    } else if (operador == u"ENTRE") {
        const QString from = valueText(x, kind, error);
        // The second value is read only when the first one was good, so the error belongs to the
        // first bad value.
        const QString to = error == CriterionError::None ? valueText(y, kind, error) : QString();
        value = from + QStringLiteral(" AND ") + to;
    } else if (operador == u"DENTRO") {
        QStringList items;
        // Each comma-separated item is trimmed, unquoted and written by kind, so 'A', B on a text
        // column gives ('A','B'). The first bad item ends the list.
        for (const QString &item : x.split(u',')) {
            items << valueText(unquoted(item.trimmed()), kind, error);
            if (error != CriterionError::None)
                break;
        }
        value = u'(' + items.join(u',') + u')';
    } else if (operador != u"NULO") {
        value = valueText(x, kind, error);
    }
    if (error != CriterionError::None)
        return {};

    QString connector;
    if (!firstRow)
        connector = row.CONECTOR.trimmed() == u"OU" ? QStringLiteral("OR") : QStringLiteral("AND");
    return connector + QStringLiteral("  ") + quotedField(row.CAMPO.trimmed()) + u' ' + sql + u' ' + value;
}

QStringList whereSection(const QList<Criterion> &rows, const std::function<ColumnKind(const QString &campo)> &kindOf,
                         CriterionError &error, int *errorRow)
{
    error = CriterionError::None;
    CriterionError firstError = CriterionError::None;
    int firstErrorRow = -1;
    QStringList lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The marker and the WHERE line are written only once there is a row, so no rows give no
        // lines.
        if (i == 0)
            lines << whereMarker() << QStringLiteral("WHERE ");
        const Criterion &row = rows.at(i);
        CriterionError rowError = CriterionError::None;
        const QString line = conditionLine(row, i == 0, kindOf(row.CAMPO.trimmed()), rowError);
        // A bad date ends everything at once; any other bad row only fails
        // the filter once every row has been written.
        if (rowError == CriterionError::InvalidDate) {
            error = rowError;
            if (errorRow)
                *errorRow = int(i);
            return {};
        }
        // Only the first error that is not a date error is remembered; the failed row's empty line
        // is still appended but thrown away at the end.
        if (firstError == CriterionError::None && rowError != CriterionError::None) {
            firstError = rowError;
            firstErrorRow = int(i);
        }
        lines << line;
    }
    if (firstError != CriterionError::None) {
        error = firstError;
        if (errorRow)
            *errorRow = firstErrorRow;
        return {};
    }
    return lines;
}

FilterSplit splitForFilter(const QStringList &sql)
{
    FilterSplit split;
    split.text = sql;
    // The ordering is cut first, so the WHERE marker is searched only in the lines before it. Only
    // an index above 0 cuts, so a marker on the first line is left in place.
    const int order = markerLine(split.text, orderByMarker());
    if (order > 0) {
        split.ordering = split.text.mid(order);
        split.text = split.text.mid(0, order);
    }
    const int where = markerLine(split.text, whereMarker());
    // The old filter, and every line after it up to the ordering, is dropped.
    if (where > 0)
        split.text = split.text.mid(0, where);
    return split;
}

QStringList filterTestStatement(const QStringList &textWithFilter, bool hasRows)
{
    // With rows the filter already has a WHERE, so the false test is joined with AND; without rows
    // it needs its own WHERE.
    return textWithFilter + QStringList{hasRows ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0")};
}

QString invalidDateMessage()
{
    // The two lines are joined with the \n\r break that every message here uses.
    return QCoreApplication::translate("framework::TF_FiltroGlobal2", "Data Inválida!") + QStringLiteral("\n\r") +
           QCoreApplication::translate("framework::TF_FiltroGlobal2", "Formato válido : DD/MM/AAAA");
}

QString criteriaErrorMessage()
{
    return QCoreApplication::translate("framework::TF_FiltroGlobal2", "Erro no Critério de Seleção!");
}

QString criterionErrorMessage(CriterionError error, const Criterion &row, const QString &caption)
{
    const QString lineBreak = QStringLiteral("\n\r");
    // For ENTRE with a first value, both values are shown as "a / b"; otherwise only the first
    // value is shown.
    const QString value = row.OPERADOR.trimmed() == u"ENTRE" && !row.VALOR1.trimmed().isEmpty()
                              ? row.VALOR1.trimmed() + QStringLiteral(" / ") + row.VALOR2.trimmed()
                              : row.VALOR1.trimmed();
    const QString where =
        translated(QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "Campo %1: \"%2\"")).arg(caption, value);
    switch (error) {
    case CriterionError::InvalidDate:
        return invalidDateMessage() + lineBreak + where;
    case CriterionError::InvalidNumber:
        return translated(QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "Número Inválido!")) + lineBreak +
               translated(QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "Formato válido : 1.000,00")) + lineBreak +
               where;
    case CriterionError::PatternOnNumber:
        return criteriaErrorMessage() + lineBreak +
               translated(QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "%1 não se aplica ao campo numérico %2."))
                   .arg(translated(row.OPERADOR.trimmed().toUtf8().constData()), caption);
    case CriterionError::None:
    case CriterionError::UnknownOperator:
        break;
    }
    // None and UnknownOperator get the general rejected-criteria message.
    return criteriaErrorMessage();
}

QString describeCriteria(const QList<Criterion> &rows, const std::function<QString(const QString &campo)> &captionOf)
{
    QString text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Criterion &row = rows.at(i);
        const QString campo = row.CAMPO.trimmed();
        // captionOf may be empty; an empty caption falls back to the column name.
        QString caption = captionOf ? captionOf(campo) : QString();
        if (caption.isEmpty())
            caption = campo;
        const QString operador = row.OPERADOR.trimmed();
        // Fallback for an operator with no phrase: caption, operator word, first value.
        QString phrase = QStringLiteral("%1 ") + operador + QStringLiteral(" %2");
        for (const Phrase &p : kPhrases) {
            if (operador == QStringView(p.operador))
                phrase = translated(p.phrase);
        }
        QString said;
        // NULO fills only %1, ENTRE also fills %3, and every other operator fills %1 and %2.
        if (operador == u"NULO")
            said = phrase.arg(caption);
        else if (operador == u"ENTRE")
            said = phrase.arg(caption, row.VALOR1.trimmed(), row.VALOR2.trimmed());
        else
            said = phrase.arg(caption, row.VALOR1.trimmed());
        if (i > 0) {
            // As in conditionLine, only OU reads as "ou"; any other connector reads as "e".
            const bool orRow = row.CONECTOR.trimmed() == u"OU";
            const QString connector = orRow ? translated(QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "ou"))
                                            : translated(QT_TRANSLATE_NOOP("framework::TF_FiltroGlobal2", "e"));
            text += u' ' + connector + u' ';
        }
        text += said;
    }
    return text;
}

} // namespace framework
