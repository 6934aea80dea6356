/*
 * Entry points for the fifth lookup variant. Both Open overloads pass every argument, including
 * the column of the initial ordering, to LookupDialog::run, and the text overload first splits the
 * statement at each newline.
 */
#include "framework/C_PesquisaGlobal5.h"

namespace framework {

TF_PesquisaGlobal5::TF_PesquisaGlobal5(ConnectionProvider connection, QWidget *parent)
    : LookupDialog(Variant::Five, std::move(connection), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
}

QVariant TF_PesquisaGlobal5::Open(const QStringList &Sql, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField, const QVariantMap &params)
{
    // OrderField defaults to empty, and that empty name is passed to run unchanged.
    return run(Sql, ResultField, DefaultField, DefaultOperator, Style, OrderField, params);
}

QVariant TF_PesquisaGlobal5::Open(const QString &Sql, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField, const QVariantMap &params)
{
    return Open(Sql.split(u'\n'), ResultField, DefaultField, DefaultOperator, Style, OrderField, params);
}

} // namespace framework
