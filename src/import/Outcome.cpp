/*
 * Builds each reader message by filling a MessageText template with its arguments as text, with
 * numbers written in decimal. Callers choose which variant they get through the arguments they
 * pass.
 */
#include "import/Outcome.h"

#include "import/MessageText.h"

namespace import::messages {

QString invalidFileStructure()
{
    return fill(text::invalidFileStructure);
}

QString incompleteLot(qsizetype lot, qsizetype line)
{
    return fill(text::incompleteLot, {QString::number(lot), QString::number(line)});
}

QString incompleteFile()
{
    return fill(text::incompleteFile);
}

QString invalidOfxStructure()
{
    return fill(text::invalidOfxStructure);
}

QString noDataInPeriod()
{
    return fill(text::noDataInPeriod);
}

QString unregisteredSpecies(const QString &code)
{
    return fill(text::unregisteredSpecies, {code});
}

QString reconciledDaysRefusal(const QStringList &days)
{
    // The days are joined by commas with no spaces, in the order given.
    return fill(text::reconciledDaysRefusal, {days.join(QLatin1Char(','))});
}

QString invalidNumber(qsizetype line, const QString &field, const QString &value)
{
    return fill(text::invalidNumber, {QString::number(line), field, value});
}

QString invalidDate(qsizetype line, const QString &field, const QString &value)
{
    return fill(text::invalidDate, {QString::number(line), field, value});
}

QString incompleteTransaction(qsizetype startLine, qsizetype lineCount, qsizetype position)
{
    // A single line uses its own text instead of the count form. A lineCount of 3 fills the count
    // text with "3".
    const QString lines = lineCount == 1 ? fill(text::oneLine) : fill(text::lineCount, {QString::number(lineCount)});
    // A position of 0 or less picks the variant that names only the starting line.
    if (position > 0) {
        return fill(text::incompleteTransactionAt, {QString::number(position), QString::number(startLine), lines});
    }
    return fill(text::incompleteTransaction, {QString::number(startLine), lines});
}

QString transactionWithoutField(qsizetype startLine, const QString &tag, qsizetype position)
{
    if (position > 0) {
        return fill(text::transactionWithoutFieldAt, {QString::number(position), QString::number(startLine), tag});
    }
    return fill(text::transactionWithoutField, {QString::number(startLine), tag});
}

QString invalidBankCode(const QString &bankCode)
{
    return fill(text::invalidBankCode, {bankCode});
}

} // namespace import::messages
