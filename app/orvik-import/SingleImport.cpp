/*
 * Runs and reports the command line's import of one file into one chosen account. chooseLayout
 * sniffs the file's opening bytes and settles the layout. importInto then drives an ImportSession
 * through remembered correspondences, reading, the commit check and, when asked, the commit,
 * filling a Report and its exit status. writeText and reportJson render that Report as text or
 * JSON. Report::fail and Report::message hold the rule for the final message: an explicit outcome
 * wins, otherwise the inconsistency count decides.
 */
#include "SingleImport.h"

#include "FileAccountReport.h"
#include "import/ImportHistory.h"
#include "platform/data/DisplayFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using namespace import;

namespace orvikimport {

namespace {

// The match is case-insensitive: extrato.OFX gives Ofx, a.Txt gives Txt, and any other suffix or
// none, such as ret.rem, gives Febraban.
Layout layoutByExtension(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == u"ofx")
        return Layout::Ofx;
    if (suffix == u"txt")
        return Layout::Txt;
    return Layout::Febraban;
}

// These are the values of origemLeiaute in the JSON report, written without accents.
QString sourceName(LayoutSource source)
{
    switch (source) {
    case LayoutSource::Option:
        return QStringLiteral("opcao");
    case LayoutSource::Content:
        return QStringLiteral("conteudo");
    case LayoutSource::Extension:
        return QStringLiteral("extensao");
    }
    return {};
}

QString stateName(BalanceState state)
{
    switch (state) {
    case BalanceState::Agrees:
        return QStringLiteral("confere");
    case BalanceState::Differs:
        return QStringLiteral("diverge");
    case BalanceState::NotChecked:
        return QStringLiteral("nao conferido");
    }
    return {};
}

// None maps to an empty text, and balancesJson writes motivo only for the other gaps.
QString gapName(BalanceGap gap)
{
    switch (gap) {
    case BalanceGap::None:
        return {};
    case BalanceGap::NoTotals:
        return QStringLiteral("sem totais no trailer do lote");
    case BalanceGap::NoTrailer:
        return QStringLiteral("lote sem trailer");
    case BalanceGap::NoOpeningBalance:
        return QStringLiteral("sem saldo inicial (OFX)");
    case BalanceGap::NoClosingBalance:
        return QStringLiteral("sem saldo final");
    case BalanceGap::Unreadable:
        return QStringLiteral("saldo ou valor ilegível");
    }
    return {};
}

QString noInconsistencies()
{
    return QStringLiteral("Não existe Inconsistências");
}

QString inconsistenciesFound(qsizetype count)
{
    return QStringLiteral("Número de inconsistências encontradas: %1").arg(count);
}

// Rounds to whole percent: 0.876 gives 87.6, which rounds to 88 and is shown as 88%.
QString percent(double confidence)
{
    return QString::number(qRound(confidence * 100.0)) + u'%';
}

// Prints nothing when every history has a correspondence; otherwise it prints one line per
// unmapped history and one per suggestion under it.
void printSuggestions(QTextStream &o, const QList<UnmappedHistory> &unmapped)
{
    if (unmapped.isEmpty())
        return;
    o << "\nSugestões para os históricos sem correspondência\n";
    for (const UnmappedHistory &u : unmapped) {
        // Only 'D' reads as Débito, and any other type is shown as Crédito. The count is singular
        // only for exactly one line.
        o << "  " << u.historico << " (" << (u.tipo == u'D' ? "Débito" : "Crédito") << ", " << u.lines
          << (u.lines == 1 ? " lançamento" : " lançamentos") << "):";
        if (u.suggestions.isEmpty())
            o << " nenhuma sugestão";
        o << '\n';
        for (const SuggestedHistory &s : u.suggestions) {
            o << "    Histórico bancário " << s.codigoHistoricoBancario;
            // A suggestion found through a bank history's description shows that description. One
            // from a correspondence shows its text, a trailing * when it matches by prefix, and
            // its bank.
            if (s.fromDescription)
                o << "  pela sua descrição \"" << s.historicoCorrespondente << '"';
            else
                o << "  correspondência \"" << s.historicoCorrespondente << (s.beginsWith ? "*" : "") << "\" do Banco "
                  << s.banco;
            o << "  confiança " << percent(s.confidence) << '\n';
        }
    }
}

QJsonArray suggestionsJson(const QList<UnmappedHistory> &unmapped)
{
    QJsonArray list;
    for (const UnmappedHistory &u : unmapped) {
        QJsonArray suggestions;
        // Confidence is kept as a fraction rounded to two decimals: 0.8765 becomes 87.65, rounds
        // to 88 and is stored as 0.88.
        for (const SuggestedHistory &s : u.suggestions)
            suggestions.append(QJsonObject{{QStringLiteral("historicoBancario"), s.codigoHistoricoBancario},
                                           {QStringLiteral("correspondencia"), s.historicoCorrespondente},
                                           {QStringLiteral("comecaCom"), s.beginsWith},
                                           {QStringLiteral("banco"), s.banco},
                                           {QStringLiteral("descricaoHistorico"), s.fromDescription},
                                           {QStringLiteral("confianca"), qRound(s.confidence * 100.0) / 100.0}});
        list.append(QJsonObject{{QStringLiteral("historico"), u.historico},
                                {QStringLiteral("tipo"), QString(u.tipo)},
                                {QStringLiteral("banco"), u.banco},
                                {QStringLiteral("lancamentos"), u.lines},
                                {QStringLiteral("sugestoes"), suggestions}});
    }
    return list;
}

// Absent amounts become null; present ones are written as decimal text rather than as a JSON
// number.
QJsonValue money(std::optional<Cents> cents)
{
    return cents ? QJsonValue(data::decimalText(*cents)) : QJsonValue(QJsonValue::Null);
}

// One entry per statement of the file (CNAB-240 lot, OFX statement), named
// by its account and the day of its closing balance.
QJsonArray balancesJson(const QList<BalanceFinding> &balances)
{
    QJsonArray list;
    for (const BalanceFinding &b : balances) {
        QJsonObject o{{QStringLiteral("conta"), b.account},
                      {QStringLiteral("dia"), jsonDay(b.day)},
                      {QStringLiteral("diaSaldoInicial"), jsonDay(b.openingDay)},
                      {QStringLiteral("situacao"), stateName(b.state)},
                      {QStringLiteral("saldoInicial"), money(b.opening)},
                      {QStringLiteral("creditos"), data::decimalText(b.credits)},
                      {QStringLiteral("debitos"), data::decimalText(b.debits)},
                      {QStringLiteral("lancamentos"), b.lineCount},
                      {QStringLiteral("esperado"), money(b.expected())},
                      {QStringLiteral("encontrado"), money(b.closing)},
                      {QStringLiteral("diferenca"), money(b.difference())},
                      {QStringLiteral("totalCreditosArquivo"), money(b.fileCredits)},
                      {QStringLiteral("totalDebitosArquivo"), money(b.fileDebits)}};
        if (b.gap != BalanceGap::None)
            o[QStringLiteral("motivo")] = gapName(b.gap);
        // The opening balance implied by the closing one is given only when the file lacks an
        // opening balance but has a closing one.
        if (!b.opening && b.closing)
            o[QStringLiteral("saldoInicialImplicito")] = money(b.impliedOpening());
        list.append(o);
    }
    return list;
}

} // namespace

// An invalid date, such as a default-constructed one, becomes null instead of empty text.
QJsonValue jsonDay(QDate d)
{
    return d.isValid() ? QJsonValue(data::formatDate(d)) : QJsonValue(QJsonValue::Null);
}

// Sets both the exit status and an error outcome. Since the text is then non-empty, message()
// returns this outcome unchanged.
void Report::fail(Exit status, const QString &text)
{
    exit = status;
    outcome = ImportOutcome::error(text);
}

// A set outcome wins; otherwise the inconsistency count decides. For example, none gives the
// information "Não existe Inconsistências", and 3 give a warning ending in 3.
ImportOutcome Report::message() const
{
    if (!outcome.text.isEmpty())
        return outcome;
    if (inconsistencies.isEmpty())
        return ImportOutcome::information(noInconsistencies());
    return ImportOutcome::warning(inconsistenciesFound(inconsistencies.size()));
}

QString kindName(ImportOutcome::Kind kind)
{
    switch (kind) {
    case ImportOutcome::Kind::Ok:
        return QStringLiteral("ok");
    case ImportOutcome::Kind::Error:
        return QStringLiteral("erro");
    case ImportOutcome::Kind::Warning:
        return QStringLiteral("advertência");
    case ImportOutcome::Kind::Information:
        return QStringLiteral("informação");
    }
    return {};
}

// Writes the account and layout first, then the remembered correspondences. Only when the file was
// read does it add days, totals, the balance check, inconsistencies and suggestions. The outcome
// text and the already-imported hint come last.
void writeText(QTextStream &o, const Report &r)
{
    o << "Arquivo: " << r.file << '\n';
    o << "Conta: " << r.account.contaDigito << "  Banco: " << r.account.codigoBanco
      << "  Agência: " << r.account.codigoAgencia << '\n';
    if (r.fileAccount)
        printFileAccount(o, *r.fileAccount, r.accountNotice);
    o << "Leiaute: " << layoutName(r.layout);
    switch (r.layoutSource) {
    case LayoutSource::Content:
        o << " (reconhecido pelo conteúdo do arquivo)";
        break;
    case LayoutSource::Extension:
        o << " (pela extensão do arquivo)";
        break;
    case LayoutSource::Option:
        o << " (informado em --layout)";
        break;
    }
    o << '\n';
    // A layout chosen by option or extension that disagrees with what the content looks like is
    // pointed out, and unrecognized content is shown with its first line.
    if (!r.guess.layout)
        o << "O conteúdo não é de nenhum dos três leiautes; primeira linha: \"" << r.guess.firstLine << "\"\n";
    else if (*r.guess.layout != r.layout)
        o << "Este arquivo parece ser " << layoutName(*r.guess.layout) << ".\n";
    // Walks the results and takes the correction with the same index, so a correction without a
    // result is not listed.
    for (qsizetype i = 0; i < r.rememberedResults.size(); ++i) {
        const RememberedCorrection &l = r.remembered.at(i);
        o << (r.rememberedResults.at(i).written ? "Correspondência lembrada: " : "Correspondência já existente: ")
          << l.original << (l.beginsWith ? "*" : "") << " => " << l.corrected << '\n';
    }
    if (r.imported) {
        QStringList days;
        for (const QDate &d : r.days)
            days << data::formatDate(d);
        o << "Dias: " << days.join(QStringLiteral(", ")) << '\n';
        if (!r.importedDays.isEmpty()) {
            QStringList skipped;
            // Skipped days are listed in file order: they come from r.days and are kept only when
            // already imported.
            for (const QDate &d : r.days)
                if (r.importedDays.contains(d))
                    skipped << data::formatDate(d);
            o << "Dias já importados (não serão gravados): " << skipped.join(QStringLiteral(", ")) << '\n';
        }
        o << "Lançamentos: " << r.totals.qtdeLancamento << '\n';
        // Totals are in cents, so 12345 becomes 123.45 before the money mask is applied.
        o << "Crédito: " << data::formatFloat(data::kMoneyMask, static_cast<double>(r.totals.totalCredito) / 100.0)
          << '\n';
        o << "Débito: " << data::formatFloat(data::kMoneyMask, static_cast<double>(r.totals.totalDebito) / 100.0)
          << '\n';
        o << '\n';
        o << "Conciliação de saldo:\n";
        if (r.balances.isEmpty())
            o << "  Saldo não conferido: o arquivo não traz saldos.\n";
        for (const BalanceFinding &b : r.balances)
            o << "  " << balanceText(b) << '\n';
        o << '\n';
        if (r.inconsistencies.isEmpty()) {
            o << noInconsistencies() << '\n';
        } else {
            o << "Relatório de Inconsistências\n";
            QString group;
            for (const ListedInconsistency &i : r.inconsistencies) {
                // A Tipo heading is printed whenever tipo differs from the previous item, so only
                // adjacent items share one: tipos A, A, B, A give headings A, B, A.
                if (i.tipo != group) {
                    group = i.tipo;
                    o << "Tipo: " << group << '\n';
                }
                o << "  Erro: " << i.erro << '\n';
                o << "  Solução: " << i.solucao << '\n';
            }
            o << inconsistenciesFound(r.inconsistencies.size()) << '\n';
        }
        printSuggestions(o, r.unmapped);
    }
    if (!r.outcome.text.isEmpty())
        o << '\n' << r.outcome.text << '\n';
    if (r.alreadyImported)
        o << messages::alreadyImportedHint() << '\n';
    o.flush();
}

// Which fields appear depends on how far the import got. Account and layout fields appear only
// once an account was chosen, and days, totals, inconsistencies, balances and suggestions only
// once the file was read. Statements, message and exit are always present.
QJsonObject reportJson(const Report &r)
{
    QJsonObject root;
    if (!r.file.isEmpty())
        root[QStringLiteral("arquivo")] = r.file;
    if (r.fileAccount)
        root[QStringLiteral("contaDoArquivo")] = fileAccountJson(*r.fileAccount);
    if (!r.accountNotice.isEmpty())
        root[QStringLiteral("avisoConta")] = r.accountNotice;
    if (r.identified) {
        root[QStringLiteral("conta")] = r.account.contaDigito;
        root[QStringLiteral("sequencialContaCorrente")] = r.account.sequencialContaCorrente;
        root[QStringLiteral("banco")] = r.account.codigoBanco;
        root[QStringLiteral("agencia")] = r.account.codigoAgencia;
        root[QStringLiteral("leiaute")] = layoutName(r.layout);
        root[QStringLiteral("origemLeiaute")] = sourceName(r.layoutSource);
        root[QStringLiteral("leiauteReconhecido")] =
            r.guess.layout ? QJsonValue(layoutName(*r.guess.layout)) : QJsonValue(QJsonValue::Null);
        if (!r.guess.layout)
            root[QStringLiteral("primeiraLinha")] = r.guess.firstLine;
    }
    if (!r.remembered.isEmpty()) {
        QJsonArray remembered;
        for (qsizetype i = 0; i < r.rememberedResults.size(); ++i)
            remembered.append(QJsonObject{{QStringLiteral("historico"), r.remembered.at(i).original},
                                          {QStringLiteral("correspondente"), r.remembered.at(i).corrected},
                                          {QStringLiteral("comecaCom"), r.remembered.at(i).beginsWith},
                                          {QStringLiteral("gravada"), r.rememberedResults.at(i).written}});
        root[QStringLiteral("correspondenciasLembradas")] = remembered;
    }
    if (r.imported) {
        QJsonArray days;
        for (const QDate &d : r.days)
            days.append(data::formatDate(d));
        root[QStringLiteral("dias")] = days;
        QJsonArray skipped;
        for (const QDate &d : r.days)
            if (r.importedDays.contains(d))
                skipped.append(data::formatDate(d));
        root[QStringLiteral("diasJaImportados")] = skipped;
        root[QStringLiteral("lancamentos")] = r.totals.qtdeLancamento;
        root[QStringLiteral("totalCredito")] = data::decimalText(r.totals.totalCredito);
        root[QStringLiteral("totalDebito")] = data::decimalText(r.totals.totalDebito);
        QJsonArray groups;
        QJsonObject group;
        QJsonArray items;
        for (const ListedInconsistency &i : r.inconsistencies) {
            // Follows the same adjacency rule as writeText: a new group starts each time tipo
            // changes, and the group built so far is closed with its items.
            if (group.value(QStringLiteral("tipo")).toString() != i.tipo) {
                if (!group.isEmpty()) {
                    group[QStringLiteral("itens")] = items;
                    groups.append(group);
                }
                group = {{QStringLiteral("tipo"), i.tipo}};
                items = {};
            }
            items.append(QJsonObject{{QStringLiteral("erro"), i.erro}, {QStringLiteral("solucao"), i.solucao}});
        }
        // The last group is closed here, since the loop closes a group only when the next one
        // begins.
        if (!group.isEmpty()) {
            group[QStringLiteral("itens")] = items;
            groups.append(group);
        }
        root[QStringLiteral("inconsistencias")] = groups;
        root[QStringLiteral("conciliacaoSaldo")] = balancesJson(r.balances);
        root[QStringLiteral("numeroInconsistencias")] = r.inconsistencies.size();
        root[QStringLiteral("historicosSemCorrespondencia")] = suggestionsJson(r.unmapped);
    }
    QJsonArray statements;
    for (qint64 id : r.statements)
        statements.append(id);
    root[QStringLiteral("extratosGravados")] = statements;
    // Taken through message(), so a run without an explicit outcome still carries an information
    // or warning text.
    const ImportOutcome message = r.message();
    root[QStringLiteral("mensagem")] =
        QJsonObject{{QStringLiteral("tipo"), kindName(message.kind)}, {QStringLiteral("texto"), message.text}};
    root[QStringLiteral("codigoSaida")] = r.exit;
    return root;
}

// Reads at most kLayoutProbeBytes from the start of the file for recognition, and the inner block
// closes the file again. When the file cannot be opened, guess keeps no layout and the choice
// falls to --layout or the extension.
void chooseLayout(const ImportRequest &request, Report &r)
{
    {
        QFile file(request.file);
        if (file.open(QIODevice::ReadOnly))
            r.guess = recognizeLayout(file.read(kLayoutProbeBytes));
    }
    // --layout wins; else the content; else the extension.
    if (request.layout) {
        r.layout = *request.layout;
        r.layoutSource = LayoutSource::Option;
    } else if (r.guess.layout) {
        r.layout = *r.guess.layout;
        r.layoutSource = LayoutSource::Content;
    } else {
        r.layout = layoutByExtension(request.file);
        r.layoutSource = LayoutSource::Extension;
    }
}

// Configures a session on the chosen account, writes any remembered correspondences, reads the
// file, gathers what the report shows and runs the commit check. Only a request with commit set
// goes on to commit. Any session not committed ends abandoned.
void importInto(const data::Connection &conn, const SelectedAccount &account, const ImportRequest &request, Report &r)
{
    r.account = account;
    r.identified = true;

    ImportSession session(conn);
    // Called when the file was imported before. The answer is the request's again flag, so a
    // repeated file goes on only when that flag is set.
    session.confirmAlreadyImported = [&request](const ImportRecord &) { return request.again; };
    session.setAccount(account);
    session.setLayout(r.layout);
    session.setPeriod(request.period);
    session.setNewDaysOnly(request.newDays);
    session.setFilePath(request.file);

    // Remembered correspondences first, all or none, so the check sees them.
    ImportOutcome imported;
    if (!request.remember.isEmpty()) {
        r.remembered = request.remember;
        // Each remembered correspondence takes the chosen account's bank code as a number; a code
        // with non-digits converts to 0.
        for (RememberedCorrection &l : r.remembered)
            l.banco = account.codigoBanco.toLongLong();
        imported = rememberCorrespondences(conn, r.remembered, &r.rememberedResults);
    }
    // When remembering fails, the import is skipped and the remembering outcome becomes the
    // report's.
    if (imported.ok())
        imported = session.importFile();
    if (!imported.ok()) {
        r.outcome = imported;
        r.alreadyImported = session.alreadyImported().has_value();
        // A busy session reports Busy; any other failure to read the file is Refused.
        r.exit = session.state() == ImportSession::State::Busy ? Busy : Refused;
    } else {
        r.days = session.days();
        r.totals = session.totals();
        r.inconsistencies = session.inconsistencies();
        // Suggestions are queried only when there are inconsistencies to explain.
        if (!r.inconsistencies.isEmpty())
            r.unmapped = unmappedHistorySuggestions(conn);
        r.balances = session.balanceFindings();
        r.importedDays = session.importedDays();
        r.imported = true;
        // A Committed check lets the commit go ahead, but only when request.commit is set; the
        // other statuses only set the exit and, where given, the outcome.
        const CommitResult check = session.checkCommit();
        switch (check.status) {
        case CommitResult::Status::Refused:
            r.outcome = check.outcome;
            r.exit = Refused;
            break;
        case CommitResult::Status::HasInconsistencies:
            r.exit = Inconsistent;
            break;
        case CommitResult::Status::Failed:
            r.outcome = check.outcome;
            r.exit = Failure;
            break;
        case CommitResult::Status::Busy:
            r.outcome = check.outcome;
            r.exit = Busy;
            break;
        case CommitResult::Status::Committed:
            if (request.commit) {
                const CommitResult done = session.commit();
                r.outcome = done.outcome;
                r.statements = done.createdStatements;
                // Committed gives Consistent, Refused and Busy keep their meaning, and any other
                // status counts as Failure.
                r.exit = done.status == CommitResult::Status::Committed ? Consistent
                         : done.status == CommitResult::Status::Refused ? Refused
                         : done.status == CommitResult::Status::Busy    ? Busy
                                                                        : Failure;
            }
            break;
        }
    }
    if (session.state() != ImportSession::State::Committed)
        session.abandon();
}

} // namespace orvikimport
