/*
 * Entry points for the second lookup variant. Both Open overloads end in LookupDialog::run with no
 * initial ordering, and the text overload first splits the statement into lines at each newline.
 */
#include "framework/C_PesquisaGlobal2.h"

namespace framework {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(ConnectionProvider connection, QWidget *parent)
    : LookupDialog(Variant::Two, std::move(connection), parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
}

QVariant TF_PesquisaGlobal2::Open(const QStringList &Sql, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QVariantMap &params)
{
    return run(Sql, ResultField, DefaultField, DefaultOperator, Style, {}, params);
}

QVariant TF_PesquisaGlobal2::Open(const QString &Sql, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QVariantMap &params)
{
    // For example, 'SELECT A\nFROM T' becomes the two lines 'SELECT A' and 'FROM T'.
    return Open(Sql.split(u'\n'), ResultField, DefaultField, DefaultOperator, Style, params);
}

} // namespace framework
