#pragma once

#include "framework/LookupDialog.h"

namespace framework {

// The second lookup variant: as TF_PesquisaGlobal5 without an initial
// ordering, with "Contendo" first in the operator list, a "&Pesquisar"
// button on the search panel, Enter anywhere on the panel searching, every
// column shown (also "ROWID"), centred on the screen, and a one-row result
// left in the grid for the user to confirm.
class TF_PesquisaGlobal2 : public LookupDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(ConnectionProvider connection, QWidget *parent = nullptr);

    // The value of column `ResultField` (1-based) of the chosen row, or null.
    // `DefaultOperator` 1 is "Contendo" here.
    QVariant Open(const QStringList &Sql, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QVariantMap &params = {});
    QVariant Open(const QString &Sql, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QVariantMap &params = {});
};

} // namespace framework
