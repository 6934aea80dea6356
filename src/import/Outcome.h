#pragma once

#include <QString>
#include <QStringList>

namespace import {

// What an import step tells the user: the dialog, the review window and the
// command line all show these same words. Kind Ok carries no text.
struct ImportOutcome
{
    enum class Kind { Ok, Error, Warning, Information };

    Kind kind = Kind::Ok;
    QString text;

    bool ok() const { return kind == Kind::Ok; }
    static ImportOutcome error(const QString &text) { return {Kind::Error, text}; }
    static ImportOutcome warning(const QString &text) { return {Kind::Warning, text}; }
    static ImportOutcome information(const QString &text) { return {Kind::Information, text}; }

    friend bool operator==(const ImportOutcome &, const ImportOutcome &) = default;
};

// The system's own messages of the readers.
namespace messages {

// A CNAB-240 line that is not 240 characters, a TXT line that is not 200.
QString invalidFileStructure();
// A CNAB-240 file cut short: the lot that begins at line `line`, the
// `lot`-th of the file, has no trailer (record 5), or the file does not end
// with its own (record 9).
QString incompleteLot(qsizetype lot, qsizetype line);
QString incompleteFile();
// The OFX import's text when rows were staged but the check query is empty,
// and when the file holds no OFX statement at all.
QString invalidOfxStructure();
// An OFX transaction without one of the tags a statement line needs
// (<TRNTYPE>, <DTPOSTED>, <TRNAMT>); `position` as in incompleteTransaction.
QString transactionWithoutField(qsizetype startLine, const QString &tag, qsizetype position = 0);
QString noDataInPeriod();
QString unregisteredSpecies(const QString &code);
// Reconciled days met by the OFX import; `days` are dd/MM/yyyy texts already
// sorted as text and without repeats.
QString reconciledDaysRefusal(const QStringList &days);

// Conversions the readers cannot make. `field` is a short Portuguese name of
// the field (with its position where the layout is fixed-width).
QString invalidNumber(qsizetype line, const QString &field, const QString &text);
QString invalidDate(qsizetype line, const QString &field, const QString &text);
// `position`, when not 0, names the transaction by its place in the file (for
// a line of the file that holds several).
QString incompleteTransaction(qsizetype startLine, qsizetype lineCount, qsizetype position = 0);
QString invalidBankCode(const QString &bankCode);

} // namespace messages

} // namespace import
