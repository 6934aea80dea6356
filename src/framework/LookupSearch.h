#pragma once

#include "platform/data/Field.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace framework {

// How a lookup dialog is shown: the grid only, or the grid with the search
// panel.
enum class pgStyle { pgSingle, pgWordSearch };

// Letter case of a lookup search: both sides upper-cased, lower-cased, or
// compared as typed.
enum class CaseMode { Maiuscula, Minuscula, Identico };

// The search operators of the lookup dialogs, in the order their list shows
// them: "Iniciado" first, and the second variant's order with "Contendo"
// first.
QStringList lookupOperators();
QStringList lookupOperators2();

// Name of the bound parameter that carries the search value.
QString lookupParamName(); // "WordSearch"

// The text a lookup dialog runs over a caller's statement, one line each:
// "SELECT * FROM (", the statement, ") T", the WHERE marker, the ORDER BY
// marker and, with an order column, its ORDER BY line.
QStringList lookupStatement(const QStringList &callerSql, const QString &orderField = {});

// One search condition: the "WHERE ..." line and the value bound to
// lookupParamName(). The column name comes from the query itself and is
// written as a quoted identifier; the typed text only ever travels in
// `value`.
struct LookupCondition
{
    QString whereLine;
    QVariant value;
};

// The condition for a column of `type`. Text columns compare in the case
// mode (Upper(...) / Lower(...) / as is). Numbers and dates are compared as
// the text the grid shows (the LIKE operators, or a value that is not a
// number or a dd/mm/yyyy date), else as numbers or dates, so the same text
// runs on both backends.
LookupCondition lookupCondition(const QString &fieldName, data::FieldType type, CaseMode mode,
                                const QString &operatorName, const QString &typed);

// The text with its search section (from the WHERE marker up to the ORDER
// BY marker) replaced by the marker and `whereLine`; the ordering section
// stays as it is.
QStringList withLookupCondition(const QStringList &sql, const QString &whereLine);

// The first variant's title click: the text cut at its first "where" and
// first "order by" (found case-insensitively), the condition kept, and the
// ordering by `fieldName` appended ascending, or descending when the text is
// already ordered ascending by it, so that clicks alternate. When the
// current ordering is exactly the quoted name, no ordering is appended.
QString splitOrderedByTitle(const QString &sql, const QString &fieldName);

} // namespace framework
