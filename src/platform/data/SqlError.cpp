#include "platform/data/SqlError.h"

namespace data {

QString databaseMessage(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    for (const QString &prefix : {QStringLiteral("ERROR:"), QStringLiteral("FATAL:")}) {
        if (text.startsWith(prefix)) {
            text = text.mid(prefix.size()).trimmed();
            break;
        }
    }
    const qsizetype eol = text.indexOf(u'\n');
    if (eol >= 0)
        text.truncate(eol);
    return text.trimmed();
}

DatabaseError databaseError(const QSqlError &error)
{
    QString native = error.databaseText().trimmed();
    if (!error.driverText().isEmpty())
        native += (native.isEmpty() ? QString() : QStringLiteral("\n")) + error.driverText();
    if (!error.nativeErrorCode().isEmpty())
        native += QStringLiteral(" (") + error.nativeErrorCode() + u')';
    return DatabaseError(databaseMessage(error), native);
}

} // namespace data
