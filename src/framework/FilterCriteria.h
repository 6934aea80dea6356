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

// A column the filter offers: its name in the list query and the caption
// the user knows it by (the grid's title).
struct FilterColumn
{
    QString name;
    QString caption;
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
    InvalidDate,     // a date column with a value that is not dd/mm/yyyy
    InvalidNumber,   // a number column with a value that is not a number
    PatternOnNumber, // a LIKE operator on a number column
    UnknownOperator,
};

// A value as the column kind writes it; `error` is set (and the result
// empty) when the value does not fit the column. Numbers are read as typed
// in Brazil ("1.000,50", "1000,50", "1000"; "12.5" reads neither way and is
// refused) and written plain ("1000.50").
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
// reads as a bad date). On error the result is empty and `errorRow` (when
// given) holds the index of the row at fault.
QStringList whereSection(const QList<Criterion> &rows, const std::function<ColumnKind(const QString &campo)> &kindOf,
                         CriterionError &error, int *errorRow = nullptr);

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

// The messages of the filter, translated: "Data Inválida!" with its second
// line, the rejected-criteria message, and the message for a row whose
// value does not fit its column, naming the column by `caption`.
QString invalidDateMessage();
QString criteriaErrorMessage();
QString criterionErrorMessage(CriterionError error, const Criterion &row, const QString &caption);

// What the rows filter, in words of the window's language, e.g.
// "Total Crédito maior que 1.000,00 e Situação igual a C": each row's
// caption (`captionOf` a column name; the name itself when it gives none),
// operator and values as typed, joined by their connectors.
QString describeCriteria(const QList<Criterion> &rows, const std::function<QString(const QString &campo)> &captionOf);

} // namespace framework
