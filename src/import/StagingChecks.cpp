/*
 * Holds the SQL of the statement-import checks and runs those checks against the staging tables.
 * writeStaging first puts a file's lines into TEMP_EXTRATO_BANCARIO. readCheckedRows then reads
 * back their accounts, the correspondence rules their histories match and the lines themselves.
 * runChecks applies the per-line rules, writes the resulting inconsistencies to
 * TEMP_ERRO_EXTRATO_BANCARIO and keeps the session's register of reconciled days under
 * kReconciledDaysKey. The commit and rollback helpers decide what survives a later rollback, so
 * their order inside runChecks matters.
 */
#include "import/StagingChecks.h"

#include "import/CheckGrouping.h"
#include "import/MessageText.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/SqlParams.h"
#include "platform/data/SqlRows.h"
#include "session/SessionRoutines.h"
#include "statements/StatementRecords.h"

#include <QSet>

namespace import {

namespace sql {

// A correspondence rule hc of the bank `bank` that is in use and matches the
// history `upper` (upper-cased): equal (kind 0) or beginning with the rule's
// text (kind 1). A rule without text never matches: the suite's data reads
// an empty text as null.
QString ruleMatches(const QString &bank, const QString &upper)
{
    // The rule text is compared with the history exactly, so rules only match when they are kept
    // in upper case. Example: a kind-1 rule "TARIFA" matches "TARIFA PACOTE" because the first six
    // characters are equal, while a kind-0 rule "TARIFA" matches only "TARIFA". A null
    // ATUALIZA_EXTRATO counts as in use, just like 1.
    return QStringLiteral("hc.CODIGO_BANCO = ") + bank +
           QStringLiteral("\n   AND (hc.ATUALIZA_EXTRATO IS NULL OR hc.ATUALIZA_EXTRATO = 1)\n"
                          "   AND hc.HISTORICO_CORRESPONDENTE IS NOT NULL AND hc.HISTORICO_CORRESPONDENTE <> ''\n"
                          "   AND ((hc.FORMA_BUSCA_HIST_BANCARIO = 0 AND ") +
           upper +
           QStringLiteral(" = hc.HISTORICO_CORRESPONDENTE)\n"
                          "     OR (hc.FORMA_BUSCA_HIST_BANCARIO = 1\n"
                          "         AND SUBSTR(") +
           upper + QStringLiteral(", 1, LENGTH(hc.HISTORICO_CORRESPONDENTE)) = hc.HISTORICO_CORRESPONDENTE))");
}

// The agency and account of every bank/agency/account quintuple the file
// names. Agency: bank, number and digit (null read as 0 on both sides).
// Account: that agency, number and digit (null or blank read as "0").
QStringList fileAccounts()
{
    // When several agencies or accounts match, MIN keeps the lowest sequence. When none matches,
    // the column is null, which lineRules reports as a missing agency or account. The file's
    // account digit is trimmed before the comparison, so a digit made of blanks counts as "0".
    return data::sqlLines(
        QStringLiteral("SELECT k.BANCO, k.AGENCIA, k.DIGITO_AGENCIA, k.CONTA, k.DIGITO_CONTA, k.SEQUENCIAL_AGENCIA,\n"
                       "       (SELECT MIN(c.SEQUENCIAL_CONTA_CORRENTE)\n"
                       "          FROM ORVIK_FIN.CONTA_CORRENTE c\n"
                       "         WHERE c.SEQUENCIAL_AGENCIA = k.SEQUENCIAL_AGENCIA\n"
                       "           AND c.NUMERO_CONTA = k.CONTA\n"
                       "           AND COALESCE(NULLIF(c.DIGITO, ''), '0') =\n"
                       "               COALESCE(NULLIF(TRIM(k.DIGITO_CONTA), ''), '0')) SEQUENCIAL_CONTA_CORRENTE\n"
                       "  FROM (SELECT d.*,\n"
                       "               (SELECT MIN(a.SEQUENCIAL_AGENCIA)\n"
                       "                  FROM ORVIK_FIN.AGENCIA a\n"
                       "                 WHERE a.CODIGO_BANCO = d.BANCO\n"
                       "                   AND a.CODIGO_AGENCIA = d.AGENCIA\n"
                       "                   AND COALESCE(NULLIF(a.DIGITO, ''), '0') = COALESCE(d.DIGITO_AGENCIA, '0')) "
                       "SEQUENCIAL_AGENCIA\n"
                       "          FROM (SELECT DISTINCT BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA\n"
                       "                  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO) d) k"));
}

// Every active rule of its bank that a history of the file matches, with
// the bank history and species of each side; a kind-1 match is shadowed
// when a kind-0 rule of any bank equals the history.
QStringList fileRules()
{
    // Yields one row per distinct bank and upper-cased history and per rule it matches, so a
    // history can appear several times. Columns 4 to 8 describe the credit side, 9 to 13 the debit
    // side and 14 the shadow flag, and readCheckedRows reads them by these positions. The left
    // joins keep a rule whose bank history or species is missing, with nulls in those columns.
    return data::sqlLines(
        QStringLiteral(
            "SELECT h.BANCO, h.HISTORICO, hc.HISTORICO_CORRESPONDENTE, hc.FORMA_BUSCA_HIST_BANCARIO,\n"
            "       hbc.CODIGO_HISTORICO_BANCARIO C_HISTORICO, hbc.CODIGO_ESPECIE_MOVIMENTO C_ESPECIE,\n"
            "       hbc.CODIGO_OBJETO_CUSTO C_OBJETO_CUSTO, hbc.CODIGO_EMPENHO C_EMPENHO, ec.TIPO C_TIPO,\n"
            "       hbd.CODIGO_HISTORICO_BANCARIO D_HISTORICO, hbd.CODIGO_ESPECIE_MOVIMENTO D_ESPECIE,\n"
            "       hbd.CODIGO_OBJETO_CUSTO D_OBJETO_CUSTO, hbd.CODIGO_EMPENHO D_EMPENHO, ed.TIPO D_TIPO,\n"
            "       CASE WHEN hc.FORMA_BUSCA_HIST_BANCARIO = 1\n"
            "             AND EXISTS (SELECT 1\n"
            "                           FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO h0\n"
            "                          WHERE h0.FORMA_BUSCA_HIST_BANCARIO = 0\n"
            "                            AND h0.HISTORICO_CORRESPONDENTE = h.HISTORICO) THEN 1 ELSE 0 END SHADOWED\n"
            "  FROM (SELECT DISTINCT BANCO, UPPER(HISTORICO) HISTORICO\n"
            "          FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO) h\n"
            "  JOIN ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO hc\n"
            "    ON ") +
        ruleMatches(QStringLiteral("h.BANCO"), QStringLiteral("h.HISTORICO")) +
        QStringLiteral("\n"
                       "  LEFT JOIN ORVIK_FIN.HISTORICO_BANCARIO hbc\n"
                       "    ON hbc.CODIGO_HISTORICO_BANCARIO = hc.CODIGO_HISTORICO_BANCARIO\n"
                       "  LEFT JOIN ORVIK_FIN.HISTORICO_BANCARIO hbd\n"
                       "    ON hbd.CODIGO_HISTORICO_BANCARIO = hc.CODIGO_HISTORICO_BANCARIO_DEB\n"
                       "  LEFT JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ec\n"
                       "    ON ec.CODIGO_ESPECIE_MOVIMENTO = hbc.CODIGO_ESPECIE_MOVIMENTO\n"
                       "  LEFT JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ed\n"
                       "    ON ed.CODIGO_ESPECIE_MOVIMENTO = hbd.CODIGO_ESPECIE_MOVIMENTO"));
}

// The staged lines, history in upper case as the database writes it.
QStringList stagedLines()
{
    // readCheckedRows reads these ten columns by position, so their order is fixed.
    return data::sqlLines(QStringLiteral(
        "SELECT BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, DATA_LANCAMENTO, NUMERO_DOCUMENTO,\n"
        "       VALOR, TIPO, UPPER(HISTORICO) HISTORICO\n"
        "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
}

QStringList inconsistencias()
{
    // DISTINCT lists a repeated error once. The one-letter kind becomes its label, and an unknown
    // letter becomes null. The list sorts by label, then error, then solution.
    return data::sqlLines(
        QStringLiteral("SELECT DISTINCT e.ERRO, e.SOLUCAO,\n"
                       "       CASE e.TIPO WHEN 'B' THEN 'Banco' WHEN 'A' THEN 'Agência' WHEN 'C' THEN 'Conta'\n"
                       "                   WHEN 'E' THEN 'Espécie de Movimento' WHEN 'H' THEN 'Histórico'\n"
                       "                   WHEN 'S' THEN 'Saldo' END TIPO\n"
                       "  FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO e\n"
                       " ORDER BY 3, 1, 2"));
}

QStringList dataInconsistencias()
{
    // Each distinct day of the staged lines gets TABINDEX 1, 2, 3 and so on, in date order.
    return data::sqlLines(
        QStringLiteral("SELECT d.DATA_LANCAMENTO DATA, ROW_NUMBER() OVER (ORDER BY d.DATA_LANCAMENTO) TABINDEX\n"
                       "  FROM (SELECT DISTINCT DATA_LANCAMENTO FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO) d\n"
                       " ORDER BY d.DATA_LANCAMENTO"));
}

QStringList movimentoExtrato()
{
    // The rules are matched once per history of the day, not once per line:
    // a day of a long file holds tens of thousands of lines and few texts.
    QString text = QStringLiteral("WITH MAPEADOS AS MATERIALIZED (\n"
                                  "SELECT h.BANCO, h.HISTORICO\n"
                                  "  FROM (SELECT DISTINCT BANCO, HISTORICO\n"
                                  "          FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO\n"
                                  "         WHERE DATA_LANCAMENTO = :DATA_MOVIMENTO) h\n"
                                  " WHERE EXISTS (SELECT 1\n"
                                  "                 FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO hc\n"
                                  "                WHERE ");
    // The mapped set upper-cases the stored history before matching, but keeps the history as
    // stored, so the outer query finds its lines by their stored text.
    text += ruleMatches(QStringLiteral("h.BANCO"), QStringLiteral("UPPER(h.HISTORICO)"));
    // In INCONSISTENCIA the first true case wins: 'N' for a line whose bank and history have a
    // rule, even if the log has entries for it. 'E' when a log entry has the line's document, day
    // and history, and 'I' when an entry has its document and day with any history. A null
    // document or history sorts as empty text, so it comes first.
    text +=
        QStringLiteral("))\n"
                       "SELECT t.BANCO, t.CONTA, t.DIGITO_CONTA, t.DATA_LANCAMENTO, t.VALOR, t.TIPO,\n"
                       "       CASE t.TIPO WHEN 'D' THEN 'Débito' WHEN 'C' THEN 'Crédito' ELSE t.TIPO END DESC_TIPO,\n"
                       "       t.HISTORICO, t.NUMERO_DOCUMENTO,\n"
                       "       CASE WHEN (t.BANCO, t.HISTORICO) IN (SELECT BANCO, HISTORICO FROM MAPEADOS) THEN 'N'\n"
                       "            WHEN EXISTS (SELECT 1\n"
                       "                           FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO e\n"
                       "                          WHERE e.NUMERO_DOCUMENTO = t.NUMERO_DOCUMENTO\n"
                       "                            AND e.DATA_MOVIMENTO = t.DATA_LANCAMENTO\n"
                       "                            AND e.HISTORICO = t.HISTORICO) THEN 'E'\n"
                       "            WHEN EXISTS (SELECT 1\n"
                       "                           FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO e\n"
                       "                          WHERE e.NUMERO_DOCUMENTO = t.NUMERO_DOCUMENTO\n"
                       "                            AND e.DATA_MOVIMENTO = t.DATA_LANCAMENTO\n"
                       "                            AND e.HISTORICO IS NOT NULL) THEN 'I'\n"
                       "            ELSE 'N' END INCONSISTENCIA\n"
                       "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO t\n"

                       " WHERE t.DATA_LANCAMENTO = :DATA_MOVIMENTO\n"
                       " ORDER BY COALESCE(t.NUMERO_DOCUMENTO, ''), COALESCE(t.HISTORICO, ''), t.VALOR");
    return data::sqlLines(text);
}

QStringList updMovimentoExtrato()
{
    // A line without document or history is found too (the comparison with
    // the value as read treats null as equal to null).
    return data::sqlLines(
        QStringLiteral("UPDATE ORVIK_FIN.TEMP_EXTRATO_BANCARIO\n"
                       "   SET HISTORICO = :HISTORICO\n"
                       " WHERE (NUMERO_DOCUMENTO = :OLD_NUMERO_DOCUMENTO\n"
                       "        OR (NUMERO_DOCUMENTO IS NULL AND CAST(:OLD_NUMERO_DOCUMENTO AS VARCHAR(60)) IS NULL))\n"
                       "   AND (HISTORICO = :OLD_HISTORICO\n"
                       "        OR (HISTORICO IS NULL AND CAST(:OLD_HISTORICO AS VARCHAR(400)) IS NULL))\n"
                       "   AND DATA_LANCAMENTO = :OLD_DATA_LANCAMENTO\n"
                       "   AND CONTA = :OLD_CONTA\n"
                       "   AND BANCO = :OLD_BANCO"));
}

QStringList total()
{
    // Over an empty table COUNT gives 0 and both sums are null.
    return data::sqlLines(QStringLiteral("SELECT SUM(CASE WHEN TIPO = 'D' THEN VALOR ELSE 0 END) TOTAL_DEBITO,\n"
                                         "       SUM(CASE WHEN TIPO = 'C' THEN VALOR ELSE 0 END) TOTAL_CREDITO,\n"
                                         "       COUNT(*) QTDE_LANCAMENTO\n"
                                         "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
}

} // namespace sql

CheckContext CheckContext::forReader(const ReaderProfile &profile, qint64 selectedAccount)
{
    // Only the profile's fields and the account are copied; importedDays and differingDays are not
    // set here.
    CheckContext c;
    c.selectedAccount = selectedAccount;
    c.requiredBank = profile.requiredBank;
    c.bankSolution = profile.bankSolution;
    c.historySuffix = profile.historySuffix;
    c.speciesSuffix = profile.speciesSuffix;
    c.refusesReconciledDays = profile.refusesReconciledDays;
    return c;
}

CheckContext CheckContext::forReview(const QString &codigoBanco, qint64 selectedAccount)
{
    // Only the account, the suffixes and the refusal of reconciled days are set. One suffix, built
    // from an empty first placeholder and the bank code, serves both the history and the species
    // messages.
    CheckContext c;
    c.selectedAccount = selectedAccount;
    c.historySuffix = messages::fill(messages::text::bankSuffix, {QString(), codigoBanco});
    c.speciesSuffix = c.historySuffix;
    c.refusesReconciledDays = true;
    return c;
}

namespace {

QString numberText(const std::optional<qint64> &value)
{
    // An absent number becomes empty text, which orMissing then replaces with its placeholder.
    return value ? QString::number(*value) : QString();
}

// These are filled once, when the program's static values are set up.
const QString kNone = messages::fill(messages::text::noneFeminine);
const QString kNoHistory = messages::fill(messages::text::noHistory);

// A value for a message: as it is, or what is missing where it is empty,
// so no message reads with a hole.
QString orMissing(const QString &value, const QString &missing)
{
    // A value of blanks only, such as "  ", gives the placeholder; a value with blanks around text
    // is kept as it is.
    return value.trimmed().isEmpty() ? missing : value;
}

// An agency or account as "1234-5": a blank number or digit is said, not
// left as a gap ("92471- ").
QString numberShown(const QString &text, const QString &missing)
{
    if (text.trimmed().isEmpty())
        return missing;
    // Splits at the last dash. "92471- " gives the no-digit text with "92471", and "-5" gives the
    // no-number text with "5". A text without a dash comes back unchanged.
    const qsizetype dash = text.lastIndexOf(u'-');
    if (dash < 0)
        return text;
    const QString number = text.left(dash);
    const QString digit = text.mid(dash + 1);
    if (number.trimmed().isEmpty())
        return messages::fill(messages::text::noNumber, {digit});
    if (digit.trimmed().isEmpty())
        return messages::fill(messages::text::noDigit, {number});
    return text;
}

QString agencyShown(const QString &agencia)
{
    return numberShown(agencia, messages::fill(messages::text::noAgency));
}

QString accountShown(const QString &conta)
{
    return numberShown(conta, messages::fill(messages::text::noAccount));
}

} // namespace

// Each of the seven rules is tested on its own, so one row can log several entries. A row whose
// account was not found has sequencialContaCorrente empty, which rule 2 reads as 0. Unless the
// selected account is 0, such a row logs both an account difference and a missing account.
QList<Inconsistency> lineRules(const CheckedRow &row, const CheckContext &context)
{
    QList<Inconsistency> found;
    // Appends one entry in the log's field order: error, solution, kind, history, document, day.
    // Only rules 6 and 7 pass withHistory. Rule 7 fires whenever contaDebitoCredito holds any
    // text, and that text fills both its message and its solution.
    auto log = [&](const QString &tipo, const QString &erro, const QString &solucao, bool withHistory) {
        found.append(
            {erro, solucao, tipo, withHistory ? row.historico : QString(), row.numeroDocumento, row.dataLancamento});
    };

    using messages::fill;
    namespace text = messages::text;
    // 1: the file's bank, for the two fixed-bank readers.
    if (context.requiredBank && row.banco != context.requiredBank)
        log(logKind::Bank, fill(text::bankMismatch), context.bankSolution, false);
    // 2: the account of the file against the one chosen on screen.
    if (row.sequencialContaCorrente.value_or(0) != context.selectedAccount)
        log(logKind::Account, fill(text::accountDiffers, {accountShown(row.conta)}), fill(text::accountDiffersSolution),
            false);
    // 3
    if (!row.sequencialAgencia)
        log(logKind::Agency, fill(text::agencyMissing), fill(text::agencyMissingSolution, {agencyShown(row.agencia)}),
            false);
    // 4
    if (!row.sequencialContaCorrente)
        log(logKind::Account, fill(text::accountMissing), fill(text::accountMissingSolution, {accountShown(row.conta)}),
            false);
    // 5
    if (!row.codigoHistoricoBancario)
        log(logKind::History, fill(text::historyMissing),
            fill(text::historyMissingSolution,
                 {orMissing(row.descTipo, kNone), orMissing(row.historico, kNoHistory) + context.historySuffix}),
            false);
    // 6: compared as text, so a missing species differs from any type.
    if (row.tipoLancamento != row.tipoEspecieMovimento)
        log(logKind::Species, fill(text::speciesInvalid),
            fill(text::speciesInvalidSolution,
                 {orMissing(row.historico, kNoHistory), orMissing(row.descTipo, kNone),
                  orMissing(row.descTipoEspecieMovimento, kNone),
                  orMissing(numberText(row.codigoHistoricoBancario), fill(text::noneMasculine))}),
            true);
    // 7
    if (!row.contaDebitoCredito.isEmpty())
        log(logKind::Species, fill(text::sideMissing, {row.descTipo}),
            fill(text::sideMissingSolution,
                 {row.descTipo, row.contaDebitoCredito, orMissing(row.historico, kNoHistory) + context.speciesSuffix}),
            true);
    return found;
}

Inconsistency existingStatementInconsistency(const CheckedRow &lastRow)
{
    // Built from the row passed in: its day, formatted for display, and its account fill the
    // solution. The entry is of account kind and carries no history.
    return {messages::fill(messages::text::existingStatement),
            messages::fill(messages::text::existingStatementSolution,
                           {data::formatDate(lastRow.dataLancamento), accountShown(lastRow.conta)}),
            logKind::Account,
            QString(),
            lastRow.numeroDocumento,
            lastRow.dataLancamento};
}

namespace {

OptText optText(data::Cursor &q, int column)
{
    // A null stays absent rather than becoming an empty text.
    if (q.isNull(column))
        return std::nullopt;
    return q.text(column);
}

} // namespace

QList<CheckedRow> readCheckedRows(const data::Connection &conn)
{
    // The three queries run one after another; each cursor is closed at the end of its block
    // before the next one opens.
    QList<AccountMatch> accounts;
    {
        data::Cursor q(conn, sql::fileAccounts());
        while (q.next())
            accounts.append(
                {{q.integer(0), q.integer(1), optText(q, 2), q.integer(3), optText(q, 4)}, q.integer(5), q.integer(6)});
    }
    QList<RuleHit> hits;
    {
        data::Cursor q(conn, sql::fileRules());
        // Reads the five columns of one side starting at from: bank history, species, cost object,
        // commitment and species type.
        const auto side = [&q](int from) {
            return RuleSide{q.integer(from), optText(q, from + 1), q.integer(from + 2), q.integer(from + 3),
                            optText(q, from + 4)};
        };
        // The credit side starts at column 4 and the debit side at column 9. A null bank reads as
        // 0, and a null shadow flag as not shadowed.
        while (q.next())
            hits.append({q.integer(0).value_or(0), q.text(1), q.text(2), q.integer(3), side(4), side(9),
                         q.integer(14).value_or(0) != 0});
    }
    QList<StagedRow> lines;
    {
        data::Cursor q(conn, sql::stagedLines());
        // A null amount reads as 0 cents.
        while (q.next())
            lines.append({{q.integer(0), q.integer(1), optText(q, 2), q.integer(3), optText(q, 4)},
                          q.date(5),
                          optText(q, 6),
                          q.cents(7).value_or(0),
                          optText(q, 8),
                          optText(q, 9)});
    }
    // The lines, their accounts and their rule hits are combined in memory, and the backend is
    // passed along with them.
    return groupCheckedRows(lines, accounts, hits, conn.backend());
}

namespace {

// Same order as the values that writeInconsistencies adds.
const QStringList kLogColumns = {
    QStringLiteral("ERRO"),      QStringLiteral("SOLUCAO"),          QStringLiteral("TIPO"),
    QStringLiteral("HISTORICO"), QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("DATA_MOVIMENTO")};

// Where the rows of a staging table are written. On PostgreSQL the staging
// tables are views over tables shared by the sessions, whose session column
// defaults to the writing session; COPY writes to tables only.
QString insertTable(const data::Connection &conn, const QString &table)
{
    // Example: ORVIK_FIN.TEMP_EXTRATO_BANCARIO is written as ORVIK_FIN.TEMP_EXTRATO_BANCARIO_DADOS
    // on PostgreSQL, while reads and deletes keep the plain name.
    return conn.backend() == data::Backend::Postgres ? table + QStringLiteral("_DADOS") : table;
}

} // namespace

void writeInconsistencies(const data::Connection &conn, const QList<Inconsistency> &items)
{
    // With no entries, no statement runs and the table is not touched.
    if (items.isEmpty())
        return;
    data::BulkInsert insert(conn, insertTable(conn, QStringLiteral("ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO")),
                            kLogColumns);
    data::DayText day(conn.backend());
    // Empty texts are stored as null, and the day goes through DayText so that each backend gets
    // its own form. Nothing is committed here.
    for (const Inconsistency &item : items)
        insert.add({data::textValue(item.erro), data::textValue(item.solucao), data::textValue(item.tipo),
                    data::textValue(item.historico), data::textValue(item.numeroDocumento), day(item.dataMovimento)});
    insert.flush();
}

void GravaInconsistencia(const data::Connection &conn, const Inconsistency &item)
{
    // The commit makes this single entry survive any rollback that follows; commitAndContinue does
    // nothing when no transaction is open.
    writeInconsistencies(conn, {item});
    commitAndContinue(conn);
}

bool dayReconciled(const data::Connection &conn, qint64 conta, QDate day)
{
    // Only the first statement row for the account and day is read; no row means the day is not
    // reconciled.
    data::Cursor q(conn, statements::records::existingStatementSql(),
                   {{QStringLiteral("DATA_MOVIMENTO"), day}, {QStringLiteral("CONTA"), conta}});
    if (!q.next())
        return false;
    return q.value(q.column(QStringLiteral("SITUACAO"))).toString() == statements::records::kSituationReconciled;
}

void VerificaDiaConciliado(const data::Connection &conn, qint64 conta, QDate day)
{
    // The register stores the day as display text, the same form DiasConciliados returns.
    if (dayReconciled(conn, conta, day))
        session::InsereClausulaIn(conn, kReconciledDaysKey, data::formatDate(day));
}

DiasConciliadosResult DiasConciliados(const data::Connection &conn)
{
    DiasConciliadosResult result;
    // Entries are sorted as text, so the order follows the formatted day, which is not necessarily
    // calendar order.
    data::Cursor q(conn,
                   QStringLiteral("SELECT DISTINCT CARACTER FROM ORVIK.CLAUSULA_IN\n"
                                  " WHERE CHAVE = :CHAVE AND CARACTER IS NOT NULL\n"
                                  " ORDER BY CARACTER"),
                   {{QStringLiteral("CHAVE"), kReconciledDaysKey}});
    while (q.next())
        result.days.append(q.value(0).toString());
    result.found = !result.days.isEmpty();
    return result;
}

UltimaDataImportadaResult UltimaDataImportada(const data::Connection &conn)
{
    // On an empty staging table the count is 0 and MAX is null, which dateOf turns into an invalid
    // date.
    data::Cursor q(conn, QStringLiteral("SELECT COUNT(DISTINCT DATA_LANCAMENTO), MAX(DATA_LANCAMENTO)\n"
                                        "  FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    UltimaDataImportadaResult result;
    if (q.next()) {
        result.count = q.value(0).toInt();
        result.last = data::dateOf(q.value(1));
    }
    return result;
}

void DesfazTransacao(const data::Connection &conn)
{
    data::Connection session = conn; // a handle: the transaction is the session's
    // Without an open transaction nothing happens.
    if (session.inTransaction())
        session.rollback();
}

void commitAndContinue(const data::Connection &conn)
{
    data::Connection session = conn;
    if (!session.inTransaction())
        return; // every statement has committed on its own
    // The new transaction starts right after the commit, so later statements can still be rolled
    // back together.
    session.commit();
    session.startTransaction();
}

void settleStep(const data::Connection &conn)
{
    data::Connection session = conn;
    // Only SQLite is committed, and no new transaction is opened; on PostgreSQL the open
    // transaction simply goes on.
    if (session.backend() == data::Backend::Sqlite && session.inTransaction())
        session.commit();
}

void clearStaging(const data::Connection &conn)
{
    // Both tables are emptied through their plain names, the lines before the log.
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
}

void clearInconsistencies(const data::Connection &conn)
{
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
}

void writeStaging(const data::Connection &conn, const QList<StagingLine> &lines, const FileTotals &totals)
{
    // An empty file writes nothing, not even the totals, which otherwise are repeated on every
    // line.
    if (lines.isEmpty())
        return;
    // SQLite stores the amount as the nearest double either way, so it gets
    // the double; PostgreSQL gets the exact decimal text.
    const bool exactText = conn.backend() == data::Backend::Postgres;
    // Example: 123456 cents binds "1234.56" on PostgreSQL and the double 1234.56 on SQLite.
    auto amount = [&](Cents cents) -> QVariant {
        if (exactText)
            return data::decimalText(cents);
        return static_cast<double>(cents) / 100.0;
    };
    const QVariant saldo = amount(totals.saldoInicial);
    const QVariant debito = amount(totals.totalDebito);
    const QVariant credito = amount(totals.totalCredito);
    data::BulkInsert insert(conn, insertTable(conn, QStringLiteral("ORVIK_FIN.TEMP_EXTRATO_BANCARIO")),
                            {QStringLiteral("BANCO"), QStringLiteral("AGENCIA"), QStringLiteral("DIGITO_AGENCIA"),
                             QStringLiteral("CONTA"), QStringLiteral("DIGITO_CONTA"), QStringLiteral("DATA_LANCAMENTO"),
                             QStringLiteral("VALOR"), QStringLiteral("TIPO"), QStringLiteral("HISTORICO"),
                             QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("SALDO_INICIAL"),
                             QStringLiteral("TOTAL_DEBITO"), QStringLiteral("TOTAL_CREDITO")});
    data::DayText day(conn.backend());
    for (const StagingLine &line : lines) {
        // Values follow the column list above. An absent agency, digit, type, history or document
        // goes in as a typed null, and so does an empty text.
        insert.add({QVariant(line.banco), data::intValue(line.agencia), data::textValue(line.digitoAgencia),
                    QVariant(line.conta), data::textValue(line.digitoConta), day(line.dataLancamento),
                    amount(line.valor), data::textValue(line.tipo), data::textValue(line.historico),
                    data::textValue(line.numeroDocumento), saldo, debito, credito});
    }
    insert.flush();
}

std::optional<qint64> statementOfDay(const data::Connection &conn, qint64 conta, QDate day)
{
    data::Cursor q(conn, statements::records::existingStatementIdSql(),
                   {{QStringLiteral("DATA_MOVIMENTO"), day}, {QStringLiteral("CONTA"), conta}});
    // No statement row gives no id, and a null id gives none too.
    if (!q.next())
        return std::nullopt;
    return data::intOf(q.value(0));
}

QList<ListedInconsistency> listInconsistencies(const data::Connection &conn)
{
    QList<ListedInconsistency> list;
    data::Cursor q(conn, sql::inconsistencias());
    // The columns are error, solution and the kind's label, in the query's sort order.
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return list;
}

bool hasInconsistencies(const data::Connection &conn)
{
    data::Cursor q(conn, QStringLiteral("SELECT 1 FROM DUAL\n"
                                        " WHERE EXISTS (SELECT 1 FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO)"));
    // True when the log holds at least one entry.
    return q.next();
}

CheckRunResult runChecks(const data::Connection &conn, const QList<CheckedRow> &rows, const CheckContext &context)
{
    CheckRunResult result;
    result.checkedRows = rows.size();
    // The account comes from the first row; an unknown one reads as 0. That account is used for
    // every reconciled-day and statement look-up below.
    if (!rows.isEmpty())
        result.account = rows.first().sequencialContaCorrente.value_or(0);

    // Rules 1 to 7 row by row; rule 8 (the reconciled-day look-up) once per
    // day, which gives the register the same days.
    QList<Inconsistency> log;
    QList<QDate> reconciled;
    QSet<QDate> daysSeen;
    for (const CheckedRow &row : rows) {
        log += lineRules(row, context);
        // Example: rows on days A, A and B give two look-ups. A day in importedDays is never
        // looked up.
        if (!daysSeen.contains(row.dataLancamento)) {
            daysSeen.insert(row.dataLancamento);
            if (!context.importedDays.contains(row.dataLancamento) &&
                dayReconciled(conn, result.account, row.dataLancamento))
                reconciled.append(row.dataLancamento);
        }
    }

    // The register holds this run's days only: days left by an earlier
    // import of the session must not refuse this file.
    session::LimpaClausulaIn(conn, kReconciledDaysKey);
    // One commit for the whole log, where each row used to commit on its own:
    // what is stored once the run is over is the same, and the log outlives a
    // rollback that follows.
    writeInconsistencies(conn, log);
    // Counts only the entries of rules 1 to 7; rule 9 adds one below.
    result.logged = log.size();
    if (!log.isEmpty())
        commitAndContinue(conn);
    // The register is filled after the commit, so these inserts sit in the reopened transaction.
    for (const QDate &day : reconciled)
        session::InsereClausulaIn(conn, kReconciledDaysKey, data::formatDate(day));

    if (context.refusesReconciledDays) {
        const DiasConciliadosResult days = DiasConciliados(conn);
        // Any registered day refuses the file. The open transaction is rolled back, which undoes
        // work not yet committed but not a log committed above, and the refusal returns as a
        // warning listing those days.
        if (days.found) {
            DesfazTransacao(conn);
            result.refusal = ImportOutcome::warning(messages::reconciledDaysRefusal(days.days));
            return result;
        }
    }

    // Rule 9: only the last day of the file.
    if (!rows.isEmpty()) {
        // The last day is the greatest staged day. Rule 9 skips it when it was already imported or
        // is listed as differing, and logs only when a statement of the account exists for it.
        const UltimaDataImportadaResult last = UltimaDataImportada(conn);
        if (last.count > 0 && !context.importedDays.contains(last.last) && !context.differingDays.contains(last.last) &&
            statementOfDay(conn, result.account, last.last)) {
            // The entry takes its day and account from the last row given and is committed at
            // once.
            GravaInconsistencia(conn, existingStatementInconsistency(rows.last()));
            ++result.logged;
        }
    }
    return result;
}

} // namespace import
