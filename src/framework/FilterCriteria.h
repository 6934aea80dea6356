#pragma once

#include "platform/data/Field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace framework {

// One row of the criteria filter: a connector to the previous row ("E" or
// "OU", ignored on the first row), a column, an operator and one or two
// values as typed.
struct Criterion
{
    QString CONECTOR = QStringLiteral("E");
    QString CAMPO;
    QString OPERADOR = QStringLiteral("IGUAL");
    QString VALOR1;
    QString VALOR2;
};

// How a column's values are written into a condition.
enum class ColumnKind {
    Text,     // quoted literal, inner quotes doubled
    DateTime, // TO_DATE('dd/mm/yyyy', 'DD-MM-YYYY')
    Number,   // a plain number, as typed
};

// Text for character columns (and columns of unknown type), dates for date
// and date-time columns, numbers for every other type.
ColumnKind columnKindOf(data::FieldType type);

// The twelve operator names, in the order the operator list shows them.
QStringList filterOperators();
// The SQL operator of an operator name ("CONTENDO" -> "LIKE"), or empty.
QString sqlOperator(const QString &operador);

// Why a criterion could not be written.
enum class CriterionError {
    None,
    InvalidDate,   // a date column with a value that is not dd/mm/yyyy
    InvalidNumber, // a number column with a value that is not a plain number
    UnknownOperator,
};

// A value as the column kind writes it; `error` is set (and the result
// empty) when the value does not fit the column.
QString valueText(const QString &value, ColumnKind kind, CriterionError &error);

// The condition line of one row: connector (empty on the first row), two
// blanks, the quoted column, the SQL operator and the value text, e.g.
//   AND  "NOME_BANCO" LIKE '%ab%'
QString conditionLine(const Criterion &row, bool firstRow, ColumnKind kind, CriterionError &error);

// The filter section for a list of rows: the WHERE marker, "WHERE " and one
// condition line per row; no lines for no rows. `kindOf` gives the kind of a
// column by name. Every row is written in turn: the first bad date stops
// with `error` InvalidDate; any other row that cannot be written gives its
// error once all rows are done (so a bad date after a bad number still
// reads as a bad date). On error the result is empty.
QStringList whereSection(const QList<Criterion> &rows, const std::function<ColumnKind(const QString &campo)> &kindOf,
                         CriterionError &error);

// A list query's text split for a new filter: `text` keeps the lines before
// the old filter, `ordering` the ordering section (marker and the lines
// after it), so that the new text is text + filter + ordering.
struct FilterSplit
{
    QStringList text;
    QStringList ordering;
};
FilterSplit splitForFilter(const QStringList &sql);

// The statement that checks a filter without fetching a row: the text with
// its filter plus "AND 1 = 0" (some rows) or "WHERE 1 = 0" (none).
QStringList filterTestStatement(const QStringList &textWithFilter, bool hasRows);

// The messages of the filter ("Data Inválida!" with its second line, and
// the rejected-criteria message), translated.
QString invalidDateMessage();
QString criteriaErrorMessage();

} // namespace framework
