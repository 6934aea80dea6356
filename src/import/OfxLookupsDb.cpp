/*
 * Answers the OFX import's two questions with SQL on the connection given at construction, and
 * reads a selected account's OFX mask and memo end. speciesType runs one query per call;
 * ImportaOFX keeps its answers per code, so each distinct code costs one query per file.
 * findAccount binds the query's number, digit, bank and joined agency-and-account text, plus the
 * agency fixed at construction, to the union built by contaCorrenteOfx, and turns only its first
 * row into an OfxResolvedAccount.
 */
#include "import/OfxLookupsDb.h"

#include "platform/data/SqlParams.h"
#include "platform/data/SqlRows.h"
#include "session/ServerRoutines.h"

namespace import {

namespace sql {

// The three alternatives are ORed and `parameter` is placed in each, so one bind name serves all
// three.
QString agencyAndAccountMatch(const QString &parameter)
{
    using session::ServerRoutines;
    const QString agencia = QStringLiteral("CAST(a.CODIGO_AGENCIA AS VARCHAR(20))");
    const QString accountNumberText = QStringLiteral("CAST(c.NUMERO_CONTA AS VARCHAR(20))");
    // An empty or null account digit becomes '00'. So agency 1234 with no digit and account 5678
    // with no digit give "123400567800" in the first alternative, "1234567800" in the second and
    // "12340567800" in the third, before soNumeroSql.
    const QString twoDigitAccountCheck = QStringLiteral("COALESCE(NULLIF(c.DIGITO, ''), '00')");
    // With two-digit check digits for agency and account; then the agency
    // without its digit, or with a one-digit one.
    return QStringLiteral("(") +
           ServerRoutines::soNumeroSql(agencia + QStringLiteral(" || COALESCE(NULLIF(a.DIGITO, ''), '00') || ") +
                                       accountNumberText + QStringLiteral(" || ") + twoDigitAccountCheck) +
           QStringLiteral(" = ") + parameter + QStringLiteral("\n        OR ") +
           ServerRoutines::soNumeroSql(agencia + QStringLiteral(" || ") + accountNumberText + QStringLiteral(" || ") +
                                       twoDigitAccountCheck) +
           QStringLiteral(" = ") + parameter + QStringLiteral("\n        OR ") +
           ServerRoutines::soNumeroSql(agencia + QStringLiteral(" || COALESCE(NULLIF(a.DIGITO, ''), '0') || ") +
                                       accountNumberText + QStringLiteral(" || ") + twoDigitAccountCheck) +
           QStringLiteral(" = ") + parameter + QStringLiteral(")");
}

// The UNION drops rows found by more than one selection. With no ORDER BY, the database decides
// which row comes first when several remain.
QStringList contaCorrenteOfx()
{
    const QString head = QStringLiteral("SELECT a.CODIGO_AGENCIA, a.DIGITO, c.DIGITO DIGITO_CONTA, c.NUMERO_CONTA\n"
                                        "  FROM ORVIK_FIN.CONTA_CORRENTE c\n"
                                        "  JOIN ORVIK_FIN.AGENCIA a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA\n"
                                        " WHERE (a.CODIGO_BANCO = :CODIGO_BANCO OR :CODIGO_BANCO = 0)\n");
    // Only selections 1 and 2 append this filter; selections 3 and 4 match the joined text in any
    // agency of the bank.
    const QString sameAgency = QStringLiteral("   AND (c.SEQUENCIAL_AGENCIA = CAST(:SEQUENCIAL_AGENCIA AS INTEGER)\n"
                                              "        OR CAST(:SEQUENCIAL_AGENCIA AS INTEGER) IS NULL)\n");
    // In selection 1 the file's digit is trimmed, and a blank or null digit on either side counts
    // as '0'. So "5678-0" matches an account stored without a digit.
    QString text;
    // 1: number and digit.
    text += head +
            QStringLiteral("   AND c.NUMERO_CONTA = :NUMERO_CONTA\n"
                           "   AND COALESCE(NULLIF(c.DIGITO, ''), '0') =\n"
                           "       COALESCE(NULLIF(TRIM(:DIGITO_CONTA), ''), '0')\n") +
            sameAgency;
    // 2: banks that send no account digit.
    text += QStringLiteral("UNION\n") + head + QStringLiteral("   AND c.NUMERO_CONTA = :NUMERO_CONTA\n") + sameAgency;
    // 3 and 4: agency and account run together.
    text += QStringLiteral("UNION\n") + head + QStringLiteral("   AND ") +
            agencyAndAccountMatch(QStringLiteral(":AGENCIA_CONTA"));
    return data::sqlLines(text);
}

QStringList formatoConta()
{
    return {QStringLiteral("SELECT FORMATO_CONTA_ARQUIVO_OFX,"),
            QStringLiteral("       COALESCE(POSICAO_FINAL_TAG_MEMO_OFX, 0) POSICAO_FINAL_TAG_MEMO_OFX"),
            QStringLiteral("  FROM ORVIK_FIN.CONTA_CORRENTE"),
            QStringLiteral(" WHERE SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE")};
}

} // namespace sql

DatabaseOfxLookups::DatabaseOfxLookups(const data::Connection &conn, std::optional<qint64> sequencialAgencia)
    : conn_(conn), sequencialAgencia_(sequencialAgencia)
{}

// No row means the code is not registered; ImportaOFX then refuses the file.
std::optional<QString> DatabaseOfxLookups::speciesType(const QString &code)
{
    data::Cursor q(conn_,
                   QStringLiteral("SELECT TIPO FROM ORVIK_FIN.ESPECIE_MOVIMENTO\n"
                                  " WHERE CODIGO_ESPECIE_MOVIMENTO = :CODIGO_ESPECIE_MOVIMENTO"),
                   {{QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"), data::textValue(code)}});
    if (!q.next())
        return std::nullopt;
    return data::textOf(q.value(0));
}

std::optional<OfxResolvedAccount> DatabaseOfxLookups::findAccount(const OfxAccountQuery &query)
{
    // SEQUENCIAL_AGENCIA comes from the constructor, not from the query, so every lookup of this
    // object stays in that agency when it has one.
    data::Cursor q(conn_, sql::contaCorrenteOfx(),
                   {{QStringLiteral("NUMERO_CONTA"), query.numeroConta},
                    {QStringLiteral("DIGITO_CONTA"), data::textValue(query.digitoConta)},
                    {QStringLiteral("CODIGO_BANCO"), query.codigoBanco},
                    {QStringLiteral("SEQUENCIAL_AGENCIA"), data::intValue(sequencialAgencia_)},
                    {QStringLiteral("AGENCIA_CONTA"), data::textValue(query.agencyAndAccount)}});
    // When there is no row, ImportaOFX stages the file's own number and digit, with no agency and
    // no agency digit.
    if (!q.next())
        return std::nullopt;
    OfxResolvedAccount account;
    account.codigoAgencia = data::intOf(q.value(0));
    // A null digit stays without a value, and an empty text is kept as it is; ImportaOFX's
    // blankAsNull turns empty or single-space digits into NULL later.
    if (!q.value(1).isNull())
        account.digitoAgencia = q.value(1).toString();
    if (!q.value(2).isNull())
        account.digitoConta = q.value(2).toString();
    // A null NUMERO_CONTA becomes 0 here.
    account.numeroConta = data::intOf(q.value(3)).value_or(0);
    return account;
}

OfxAccountSettings readOfxAccountSettings(const data::Connection &conn, qint64 accountId)
{
    OfxAccountSettings settings;
    data::Cursor q(conn, sql::formatoConta(), {{QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), accountId}});
    // An unknown account leaves an empty mask and memo end 0, the same as an account with neither
    // set.
    if (q.next()) {
        settings.mask = q.value(0).toString();
        settings.memoEnd = q.value(1).toInt();
    }
    return settings;
}

} // namespace import
