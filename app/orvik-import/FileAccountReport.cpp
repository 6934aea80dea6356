/*
 * Renders an import::FileAccountMatch three ways: the refusal text of a run without an account, a
 * printed line with an optional notice, and a JSON object. The match is the account a statement
 * file names and how it matched the registered accounts. The functions keep no state and only read
 * the match they are given.
 */
#include "FileAccountReport.h"

namespace orvikimport {

using import::FileAccountMatch;

QString withoutAccountRefusal(const FileAccountMatch &match)
{
    return import::fileAccountRefusal(match) +
           QStringLiteral(" Informe a conta: --company e --account, ou --account-id.");
}

void printFileAccount(QTextStream &out, const FileAccountMatch &match, const QString &notice)
{
    out << "Conta do arquivo: ";
    // A single registered match prints its label; otherwise the account the file names is printed,
    // or "não informada" when the file names none.
    if (match.kind == FileAccountMatch::Kind::One)
        out << match.label;
    else if (match.named)
        out << match.named->text();
    else
        out << "não informada";
    out << '\n';
    if (!notice.isEmpty())
        out << notice << '\n';
}

QJsonObject fileAccountJson(const FileAccountMatch &match)
{
    // Empty text becomes JSON null, so an empty field and an absent one look the same to a reader.
    auto orNull = [](const QString &text) { return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); };
    QJsonObject o;
    // Stays "naoInformada" for NoneNamed, which is why that case only breaks.
    const char *situation = "naoInformada";
    switch (match.kind) {
    case FileAccountMatch::Kind::NoneNamed:
        break;
    case FileAccountMatch::Kind::NotRegistered:
        situation = "naoCadastrada";
        break;
    case FileAccountMatch::Kind::One:
        situation = "cadastrada";
        break;
    case FileAccountMatch::Kind::Several:
        situation = "variasCadastradas";
        break;
    }
    o[QStringLiteral("situacao")] = QString::fromLatin1(situation);
    o[QStringLiteral("conta")] = match.named ? orNull(match.named->text()) : QJsonValue(QJsonValue::Null);
    o[QStringLiteral("banco")] = match.named ? orNull(match.named->codigoBanco) : QJsonValue(QJsonValue::Null);
    // The sequencial is given only when exactly one registered account matched; with none or
    // several it is null.
    o[QStringLiteral("sequencialContaCorrente")] =
        match.kind == FileAccountMatch::Kind::One ? QJsonValue(match.sequencialContaCorrente) : QJsonValue::Null;
    o[QStringLiteral("descricao")] = orNull(match.label);
    return o;
}

} // namespace orvikimport
