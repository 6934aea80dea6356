/*
 * Turns Qt SQL errors into the module's DatabaseError: a cleaned message for display, a fuller
 * native text with the error code, and a busy flag read from that code; userMessage then frames
 * raw database texts for the user.
 */
#include "platform/data/SqlError.h"

namespace data {

QString databaseMessage(const QSqlError &error)
{
    // The driver's text is the fallback when the database gave none.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // At most one prefix is removed, e.g. "ERROR:  relation does not exist\nLINE 1: ..." becomes
    // "relation does not exist".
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

bool isBusy(const QSqlError &error)
{
    return isBusyCode(error.nativeErrorCode());
}

bool isBusyCode(const QString &code)
{
    // SQLite reports its result code (busy 5, locked 6, or their extended
    // codes), PostgreSQL its five-character SQLSTATE: lock not available,
    // deadlock detected.
    if (code.size() == 5)
        return code == u"55P03" || code == u"40P01";
    bool ok = false;
    const int number = code.toInt(&ok);
    // The low byte is the primary SQLite code, so extended codes count too: 517 & 0xff is 5 and
    // 262 & 0xff is 6, both busy; a code that is not a number is never busy.
    return ok && ((number & 0xff) == 5 || (number & 0xff) == 6);
}

DatabaseError databaseError(const QSqlError &error)
{
    QString native = error.databaseText().trimmed();
    // The native text keeps the database's and the driver's texts on separate lines, followed by
    // the native code in parentheses.
    if (!error.driverText().isEmpty())
        native += (native.isEmpty() ? QString() : QStringLiteral("\n")) + error.driverText();
    if (!error.nativeErrorCode().isEmpty())
        native += QStringLiteral(" (") + error.nativeErrorCode() + u')';
    return DatabaseError::raw(databaseMessage(error), native, isBusy(error));
}

QString userMessage(const DatabaseError &error)
{
    if (!error.isRaw())
        return error.message();
    return QStringLiteral("Falha no banco de dados: ") + error.message();
}

} // namespace data
