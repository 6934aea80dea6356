#pragma once

#include "framework/LookupDialog.h"

namespace framework {

// The lookup dialog every lookup of the module uses (one instance,
// reused): the caller's statement in a read-only grid, a search panel
// whose value is always bound, ordering by a title click; a search that
// finds one row chooses it at once. "ROWID" columns are neither shown nor
// offered for searching.
class TF_PesquisaGlobal5 : public LookupDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(ConnectionProvider connection, QWidget *parent = nullptr);

    // Shows `Sql` (a complete SELECT; its column names or aliases are the
    // titles and search columns) and returns the value of column
    // `ResultField` (1-based) of the row chosen, or null when the user
    // cancelled or the result was empty. `DefaultField` and
    // `DefaultOperator` (1 "Iniciado", 3 "Contendo") are preselected;
    // `OrderField` names the column of the initial ordering. `params` are
    // the values of the statement's own named parameters. A statement that
    // fails to open throws before the dialog shows.
    QVariant Open(const QStringList &Sql, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField = {}, const QVariantMap &params = {});
    QVariant Open(const QString &Sql, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField = {}, const QVariantMap &params = {});
};

} // namespace framework
