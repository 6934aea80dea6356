// orvik-import: imports a bank statement file from the command line with
// the same pipeline the import dialog and the review window use. It reads
// the file, stages and checks it, prints the days, totals and the
// inconsistency report, and with --commit writes the statements. --remember
// first writes correspondence rules, as the review window's remember box does.
//
// Exit status: 0 consistent (committed with --commit), 1 inconsistencies
// (nothing committed), 2 refused, 3 wrong usage, 4 database failure, 5 the
// database was busy with another user's work (nothing written; try again).
// With --json every one of them prints one JSON object with codigoSaida and
// mensagem. --list-accounts lists the accounts instead (company, account id,
// bank, agency, account, description, active), so a script finds the
// --account-id to pass.
//
// A file whose exact bytes were already imported into the account is
// refused (2) unless --again is given. --imports lists the import history
// (of the account when one is given) and --undo-import ID removes the
// statements of one import that are not reconciled.

#include "import/HistorySuggestionsDb.h"
#include "import/ImportFile.h"
#include "import/ImportHistory.h"
#include "import/ImportSession.h"
#include "import/LayoutRecognition.h"
#include "import/RememberedCorrection.h"
#include "platform/backends/Backends.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/SqlError.h"
#include "platform/data/SqlRows.h"
#include "registers/Registers.h"
#include "session/SessionRoutines.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>
#include <limits>

using namespace import;

namespace {

enum Exit { Consistent = 0, Inconsistent = 1, Refused = 2, Usage = 3, Failure = 4, Busy = 5 };

enum class Mode { Import, ListImports, UndoImport };

struct Options
{
    Mode mode = Mode::Import;
    QString database;
    std::optional<qint64> company;
    QString account;
    std::optional<qint64> accountId;
    std::optional<Layout> layout;
    std::optional<Period> period;
    bool commit = false;
    bool again = false;
    bool newDays = false;
    bool json = false;
    bool listAccounts = false;
    qint64 undoImportId = 0;
    QString file;
    QList<RememberedCorrection> remember; // the account's bank is filled in once known
};

struct UsageError
{
    QString text;
};

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

void err(const QString &text)
{
    QTextStream stream(stderr);
    stream << text << Qt::endl;
}

QDate parseDate(const QString &text, const QString &option)
{
    for (const QString &format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(text.trimmed(), format);
        if (d.isValid())
            return d;
    }
    throw UsageError{QStringLiteral("--%1: \"%2\" não é uma data (dd/mm/aaaa).").arg(option, text)};
}

QString accountNotFound()
{
    return QStringLiteral("Conta não encontrada! Por favor, verifique!");
}

qint64 parseNumber(const QString &text, const QString &option)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("--%1: \"%2\" não é um número.").arg(option, text)};
    return n;
}

// A company code or account id: the server keeps them in integer columns,
// where a greater number fails the statement instead of finding nothing.
qint64 parseCode(const QString &text, const QString &option)
{
    const qint64 n = parseNumber(text, option);
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw UsageError{accountNotFound()};
    return n;
}

// An account number as typed in the statement list: digits that fit the
// server's bigint column, or no account has it.
QString parseAccountNumber(const QString &text)
{
    const QString digits = text.trimmed();
    bool fits = false;
    digits.toLongLong(&fits);
    if (digits.isEmpty() || !fits ||
        !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        throw UsageError{accountNotFound()};
    return digits;
}

// One end alone leaves the other open: up to the whole file's bound, or the
// given day when it lies beyond it.
std::optional<Period> parsePeriod(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    if (!from && !to)
        return std::nullopt;
    if (from && to && *to < *from)
        throw UsageError{messages::startDateAfterEndDate()};
    const Period whole = Period::wholeFile();
    const QDate first = from.value_or(std::min(*to, whole.first));
    return Period{first, to.value_or(std::max(first, whole.last))};
}

Options parseOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Importa um arquivo de extrato bancário (CNAB-240, OFX ou TXT) para uma conta corrente: "
                       "confere, mostra as inconsistências e, com --commit, grava os extratos.\n"
                       "Exemplo: orvik-import --database ~/.local/share/orvik/database --company 1 --account 123456 "
                       "--commit extrato.ret\n"
                       "orvik-import --version mostra a versão; orvik-import --help, este texto."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Pasta do banco SQLite ou endereço postgresql://. "
                                                     "Exemplo: --database postgresql://maria@servidor:5432/financeiro"),
                                      QStringLiteral("local"));
    const QCommandLineOption company(
        QStringLiteral("company"), QStringLiteral("Código da empresa. Exemplo: --company 1"), QStringLiteral("código"));
    const QCommandLineOption account(QStringLiteral("account"),
                                     QStringLiteral("Número da conta corrente da empresa. Exemplo: --account 123456"),
                                     QStringLiteral("número"));
    const QCommandLineOption accountId(QStringLiteral("account-id"),
                                       QStringLiteral("Sequencial da conta corrente (em vez de --company e --account). "
                                                      "Exemplo: --account-id 2"),
                                       QStringLiteral("id"));
    const QCommandLineOption layout(
        QStringLiteral("layout"),
        QStringLiteral("febraban, ofx ou txt (padrão: o que o conteúdo do arquivo mostra, senão a extensão). "
                       "Exemplo: --layout txt"),
        QStringLiteral("leiaute"));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QStringLiteral("Primeiro dia do período (dd/mm/aaaa). Exemplo: --from 01/03/2024"),
                                  QStringLiteral("data"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QStringLiteral("Último dia do período (dd/mm/aaaa). Exemplo: --to 31/03/2024"),
                                QStringLiteral("data"));
    const QCommandLineOption commit(QStringLiteral("commit"),
                                    QStringLiteral("Grava os extratos quando o arquivo não tem inconsistências. "
                                                   "Exemplo: --commit"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Resultado em JSON. Exemplo: --json"));
    const QCommandLineOption again(QStringLiteral("again"),
                                   QStringLiteral("Importa mesmo que este arquivo (os mesmos bytes) já tenha sido "
                                                  "importado nesta conta. Exemplo: --again"));
    const QCommandLineOption newDays(QStringLiteral("new-days"),
                                     QStringLiteral("Somente dias ainda não importados: pula os dias cujo extrato "
                                                    "importado tem exatamente os lançamentos do arquivo. "
                                                    "Exemplo: --new-days"));
    const QCommandLineOption imports(QStringLiteral("imports"),
                                     QStringLiteral("Lista as importações (da conta, quando informada) em vez de "
                                                    "importar. Exemplo: --imports --account-id 2"));
    const QCommandLineOption undoImport(
        QStringLiteral("undo-import"),
        QStringLiteral("Desfaz a importação ID: exclui os seus extratos que não estão conciliados. "
                       "Exemplo: --undo-import 12"),
        QStringLiteral("id"));
    const QCommandLineOption remember(
        QStringLiteral("remember"),
        QStringLiteral("Antes da conferência, grava para o banco da conta a correspondência do histórico "
                       "TEXTO (texto igual; com * no fim, todo histórico que começa com TEXTO) com os "
                       "históricos bancários da correspondência de CORRIGIDO; pode ser repetida. "
                       "Exemplo: --remember \"SERVICO XYZ=>PIX RECEBIDO\" --remember \"PIX RECEBIDO*=>PIX RECEBIDO\""),
        QStringLiteral("TEXTO=>CORRIGIDO"));
    const QCommandLineOption listAccounts(
        QStringLiteral("list-accounts"),
        QStringLiteral("Lista as contas correntes (de --company, se informada): empresa, sequencial, banco, "
                       "agência, conta, descrição e se está ativa; nada é importado. "
                       "Exemplo: --list-accounts --json"));
    parser.addOptions({database, company, account, accountId, layout, from, to, commit, json, remember, again, newDays,
                       imports, undoImport, listAccounts});
    parser.addPositionalArgument(QStringLiteral("arquivo"),
                                 QStringLiteral("O arquivo do extrato. Exemplo: extrato.ret"));

    if (!parser.parse(arguments))
        throw UsageError{parser.errorText()};
    if (parser.isSet(QStringLiteral("help"))) {
        out() << parser.helpText();
        out().flush();
        std::exit(Consistent);
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion(); // prints and exits

    Options o;
    o.database = parser.value(database);
    if (o.database.isEmpty())
        throw UsageError{QStringLiteral("Informe o banco de dados (--database).")};
    o.json = parser.isSet(json);
    if (parser.isSet(listAccounts)) {
        o.listAccounts = true;
        if (parser.isSet(company))
            o.company = parseCode(parser.value(company), QStringLiteral("company"));
        return o;
    }
    if (parser.isSet(imports) && parser.isSet(undoImport))
        throw UsageError{QStringLiteral("Use --imports ou --undo-import, não os dois.")};
    if (parser.isSet(undoImport)) {
        o.mode = Mode::UndoImport;
        o.undoImportId = parseNumber(parser.value(undoImport), QStringLiteral("undo-import"));
        return o;
    }
    if (parser.isSet(accountId)) {
        if (parser.isSet(account))
            throw UsageError{QStringLiteral("Use --account-id ou --account, não os dois.")};
        o.accountId = parseCode(parser.value(accountId), QStringLiteral("account-id"));
    } else if (parser.isSet(imports) && !parser.isSet(account)) {
        // Every account's imports.
    } else {
        if (!parser.isSet(company) || !parser.isSet(account))
            throw UsageError{QStringLiteral("Informe a empresa e a conta (--company e --account) ou --account-id.")};
        o.company = parseCode(parser.value(company), QStringLiteral("company"));
        o.account = parseAccountNumber(parser.value(account));
    }
    if (parser.isSet(imports)) {
        o.mode = Mode::ListImports;
        return o;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        throw UsageError{QStringLiteral("Informe um arquivo de extrato.")};
    o.file = positional.first();
    if (parser.isSet(layout)) {
        const QString name = parser.value(layout).trimmed().toLower();
        if (name == u"febraban")
            o.layout = Layout::Febraban;
        else if (name == u"ofx")
            o.layout = Layout::Ofx;
        else if (name == u"txt")
            o.layout = Layout::Txt;
        else
            throw UsageError{QStringLiteral("--layout: use febraban, ofx ou txt.")};
    }
    o.period = parsePeriod(
        parser.isSet(from) ? std::optional(parseDate(parser.value(from), QStringLiteral("from"))) : std::nullopt,
        parser.isSet(to) ? std::optional(parseDate(parser.value(to), QStringLiteral("to"))) : std::nullopt);
    o.commit = parser.isSet(commit);
    o.again = parser.isSet(again);
    o.newDays = parser.isSet(newDays);
    for (const QString &pair : parser.values(remember)) {
        const std::optional<RememberedCorrection> l = parseRememberedCorrection(pair, 0);
        if (!l)
            throw UsageError{QStringLiteral("--remember: ") + messages::rememberMalformed(pair)};
        o.remember.append(*l);
    }
    return o;
}

Layout layoutByExtension(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == u"ofx")
        return Layout::Ofx;
    if (suffix == u"txt")
        return Layout::Txt;
    return Layout::Febraban;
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

// Where the layout of the run came from.
enum class LayoutSource { Option, Content, Extension };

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

// What one run found, printed as text or JSON at the end, however it ended.
struct Report
{
    QString file;
    // The account and the layout are known: the report names them.
    bool identified = false;
    SelectedAccount account;
    Layout layout = Layout::Febraban;
    LayoutSource layoutSource = LayoutSource::Extension;
    LayoutGuess guess;
    QList<BalanceFinding> balances;
    bool imported = false;
    QList<QDate> days;
    ReviewTotals totals;
    QList<ListedInconsistency> inconsistencies;
    ImportOutcome outcome;
    QList<qint64> statements;
    QList<RememberedCorrection> remembered;
    QList<RememberResult> rememberedResults;
    bool alreadyImported = false;    // refused as imported before: the text names --again
    QSet<QDate> importedDays;        // --new-days: imported alike before, skipped
    QList<UnmappedHistory> unmapped; // texts without a history, with their suggestions
    int exit = Consistent;

    void fail(Exit status, const QString &text)
    {
        exit = status;
        outcome = ImportOutcome::error(text);
    }
    // The last word: the run's outcome, else what the report ends with.
    ImportOutcome message() const
    {
        if (!outcome.text.isEmpty())
            return outcome;
        if (inconsistencies.isEmpty())
            return ImportOutcome::information(noInconsistencies());
        return ImportOutcome::warning(inconsistenciesFound(inconsistencies.size()));
    }
};

QString percent(double confidence)
{
    return QString::number(qRound(confidence * 100.0)) + u'%';
}

void printSuggestions(QTextStream &o, const QList<UnmappedHistory> &unmapped)
{
    if (unmapped.isEmpty())
        return;
    o << "\nSugestões para os históricos sem correspondência\n";
    for (const UnmappedHistory &u : unmapped) {
        o << "  " << u.historico << " (" << (u.tipo == u'D' ? "Débito" : "Crédito") << ", " << u.lines
          << (u.lines == 1 ? " lançamento" : " lançamentos") << "):";
        if (u.suggestions.isEmpty())
            o << " nenhuma sugestão";
        o << '\n';
        for (const SuggestedHistory &s : u.suggestions) {
            o << "    Histórico bancário " << s.codigoHistoricoBancario;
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

void printText(const Report &r)
{
    // Stopped before the account and the file were known: only why.
    if (!r.identified) {
        err(QStringLiteral("orvik-import: ") + r.outcome.text);
        if (r.exit == Usage)
            err(QStringLiteral("Use --help para ver as opções."));
        return;
    }
    QTextStream &o = out();
    o << "Arquivo: " << r.file << '\n';
    o << "Conta: " << r.account.contaDigito << "  Banco: " << r.account.codigoBanco
      << "  Agência: " << r.account.codigoAgencia << '\n';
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
    if (!r.guess.layout)
        o << "O conteúdo não é de nenhum dos três leiautes; primeira linha: \"" << r.guess.firstLine << "\"\n";
    else if (*r.guess.layout != r.layout)
        o << "Este arquivo parece ser " << layoutName(*r.guess.layout) << ".\n";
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
            for (const QDate &d : r.days)
                if (r.importedDays.contains(d))
                    skipped << data::formatDate(d);
            o << "Dias já importados (não serão gravados): " << skipped.join(QStringLiteral(", ")) << '\n';
        }
        o << "Lançamentos: " << r.totals.qtdeLancamento << '\n';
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

QJsonValue money(std::optional<Cents> cents)
{
    return cents ? QJsonValue(data::decimalText(*cents)) : QJsonValue(QJsonValue::Null);
}

QJsonValue day(QDate d)
{
    return d.isValid() ? QJsonValue(data::formatDate(d)) : QJsonValue(QJsonValue::Null);
}

// One entry per statement of the file (CNAB-240 lot, OFX statement), named
// by its account and the day of its closing balance.
QJsonArray balancesJson(const QList<BalanceFinding> &balances)
{
    QJsonArray list;
    for (const BalanceFinding &b : balances) {
        QJsonObject o{{QStringLiteral("conta"), b.account},
                      {QStringLiteral("dia"), day(b.day)},
                      {QStringLiteral("diaSaldoInicial"), day(b.openingDay)},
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
        if (!b.opening && b.closing)
            o[QStringLiteral("saldoInicialImplicito")] = money(b.impliedOpening());
        list.append(o);
    }
    return list;
}

void printJson(const Report &r)
{
    QJsonObject root;
    if (!r.file.isEmpty())
        root[QStringLiteral("arquivo")] = r.file;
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
    const ImportOutcome message = r.message();
    root[QStringLiteral("mensagem")] =
        QJsonObject{{QStringLiteral("tipo"), kindName(message.kind)}, {QStringLiteral("texto"), message.text}};
    root[QStringLiteral("codigoSaida")] = r.exit;
    out() << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    out().flush();
}

// Fills the report; database errors reach the caller, which adds them.
void run(const Options &o, Report &r)
{
    r.file = o.file;
    const data::Connection conn = backends::open(backends::parseLocation(o.database), QStringLiteral("orvik_import"));

    std::optional<qint64> id = o.accountId;
    if (!id)
        id = accountByNumber(conn, *o.company, o.account);
    const std::optional<SelectedAccount> account = id ? readSelectedAccount(conn, *id) : std::nullopt;
    if (!account)
        throw UsageError{accountNotFound()};
    if (const ImportOutcome arquivo = checkFile(o.file); !arquivo.ok())
        throw UsageError{arquivo.text};

    r.account = *account;
    {
        QFile file(o.file);
        if (file.open(QIODevice::ReadOnly))
            r.guess = recognizeLayout(file.read(kLayoutProbeBytes));
    }
    // --layout wins; else the content; else the extension.
    if (o.layout) {
        r.layout = *o.layout;
        r.layoutSource = LayoutSource::Option;
    } else if (r.guess.layout) {
        r.layout = *r.guess.layout;
        r.layoutSource = LayoutSource::Content;
    } else {
        r.layout = layoutByExtension(o.file);
        r.layoutSource = LayoutSource::Extension;
    }
    r.identified = true;

    ImportSession session(conn);
    session.confirmAlreadyImported = [&o](const ImportRecord &) { return o.again; };
    session.setAccount(*account);
    session.setLayout(r.layout);
    session.setPeriod(o.period);
    session.setNewDaysOnly(o.newDays);
    session.setFilePath(o.file);

    // Remembered correspondences first, all or none, so the check sees them.
    ImportOutcome imported;
    if (!o.remember.isEmpty()) {
        r.remembered = o.remember;
        for (RememberedCorrection &l : r.remembered)
            l.banco = account->codigoBanco.toLongLong();
        imported = rememberCorrespondences(conn, r.remembered, &r.rememberedResults);
    }
    if (imported.ok())
        imported = session.importFile();
    if (!imported.ok()) {
        r.outcome = imported;
        r.alreadyImported = session.alreadyImported().has_value();
        r.exit = session.state() == ImportSession::State::Busy ? Busy : Refused;
    } else {
        r.days = session.days();
        r.totals = session.totals();
        r.inconsistencies = session.inconsistencies();
        if (!r.inconsistencies.isEmpty())
            r.unmapped = unmappedHistorySuggestions(conn);
        r.balances = session.balanceFindings();
        r.importedDays = session.importedDays();
        r.imported = true;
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
            if (o.commit) {
                const CommitResult done = session.commit();
                r.outcome = done.outcome;
                r.statements = done.createdStatements;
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

QString layoutShown(const ImportRecord &i)
{
    const std::optional<Layout> layout = layoutFromCode(i.leiaute);
    return layout ? layoutName(*layout) : QString();
}

QJsonObject importJson(const ImportRecord &i)
{
    return {
        {QStringLiteral("id"), i.id},
        {QStringLiteral("sequencialContaCorrente"), i.sequencialContaCorrente},
        {QStringLiteral("conta"), i.contaDigito},
        {QStringLiteral("arquivo"), i.nomeArquivo.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(i.nomeArquivo)},
        {QStringLiteral("tamanho"), i.tamanhoArquivo},
        {QStringLiteral("sha256"), i.sha256},
        {QStringLiteral("leiaute"), i.leiaute.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(i.leiaute)},
        {QStringLiteral("dataInicial"), day(i.dataInicial)},
        {QStringLiteral("dataFinal"), day(i.dataFinal)},
        {QStringLiteral("dias"), i.quantidadeDias},
        {QStringLiteral("extratos"), i.statementCount},
        {QStringLiteral("usuario"), i.usuario},
        {QStringLiteral("dataImportacao"), i.dataImportacao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))}};
}

void printJsonResult(QJsonObject root, Exit exit, const ImportOutcome &message)
{
    if (!message.text.isEmpty())
        root[QStringLiteral("mensagem")] =
            QJsonObject{{QStringLiteral("tipo"), kindName(message.kind)}, {QStringLiteral("texto"), message.text}};
    root[QStringLiteral("codigoSaida")] = exit;
    out() << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
    out().flush();
}

// --imports: the history, newest first.
Exit listImportsCommand(const Options &o)
{
    const data::Connection conn = backends::open(backends::parseLocation(o.database), QStringLiteral("orvik_import"));
    std::optional<qint64> id = o.accountId;
    if (!id && o.company) {
        id = accountByNumber(conn, *o.company, o.account);
        if (!id)
            throw UsageError{accountNotFound()};
    }
    const QList<ImportRecord> list = listImports(conn, id);
    if (o.json) {
        QJsonArray array;
        for (const ImportRecord &i : list)
            array.append(importJson(i));
        printJsonResult({{QStringLiteral("importacoes"), array}}, Consistent, {});
        return Consistent;
    }
    QTextStream &t = out();
    t << "ID\tConta\tPeríodo\tArquivo\tLeiaute\tDias\tExtratos\tUsuário\tData\n";
    for (const ImportRecord &i : list)
        t << i.id << '\t' << i.contaDigito << '\t' << data::formatDate(i.dataInicial) << " a "
          << data::formatDate(i.dataFinal) << '\t' << i.nomeArquivo << '\t' << layoutShown(i) << '\t'
          << i.quantidadeDias << '\t' << i.statementCount << '\t' << i.usuario << '\t'
          << i.dataImportacao.toString(QStringLiteral("dd/MM/yyyy hh:mm")) << '\n';
    t.flush();
    return Consistent;
}

// --undo-import ID: no question, as --commit asks none.
Exit undoImportCommand(const Options &o)
{
    const data::Connection conn = backends::open(backends::parseLocation(o.database), QStringLiteral("orvik_import"));
    const UndoImportResult result = undoImport(conn, o.undoImportId);
    const Exit exit = result.status == UndoImportResult::Status::Undone ? Consistent : Refused;
    if (o.json) {
        QJsonArray kept;
        for (const QString &d : result.keptDays)
            kept.append(d);
        printJsonResult({{QStringLiteral("importacao"), o.undoImportId},
                         {QStringLiteral("extratosExcluidos"), qint64(result.removed)},
                         {QStringLiteral("diasConciliadosMantidos"), kept}},
                        exit, result.outcome);
    } else {
        out() << result.outcome.text << '\n';
        out().flush();
    }
    return exit;
}

// --json is known even when the other options cannot be read.
bool wantsJson(const QStringList &arguments)
{
    for (const QString &a : arguments.mid(1)) {
        if (a == u"--")
            break;
        if (a == u"--json")
            return true;
    }
    return false;
}

} // namespace

// --list-accounts: every account, or the company's, as text or JSON.
void printAccounts(const Options &o)
{
    const data::Connection conn = backends::open(backends::parseLocation(o.database), QStringLiteral("orvik_import"));
    QList<registers::AccountListing> accounts = registers::listAccounts(conn);
    if (o.company)
        accounts.removeIf([&o](const registers::AccountListing &a) { return a.codigoEmpresa != *o.company; });
    if (o.json) {
        QJsonArray list;
        for (const registers::AccountListing &a : std::as_const(accounts))
            list.append(QJsonObject{{QStringLiteral("empresa"), a.codigoEmpresa},
                                    {QStringLiteral("sequencialContaCorrente"), a.sequencialContaCorrente},
                                    {QStringLiteral("banco"), a.codigoBanco},
                                    {QStringLiteral("agencia"), a.agencia},
                                    {QStringLiteral("conta"), a.conta},
                                    {QStringLiteral("descricao"), a.nome},
                                    {QStringLiteral("ativa"), a.ativa}});
        const ImportOutcome message =
            ImportOutcome::information(QStringLiteral("%1 contas correntes.").arg(accounts.size()));
        const QJsonObject root{
            {QStringLiteral("contas"), list},
            {QStringLiteral("codigoSaida"), Consistent},
            {QStringLiteral("mensagem"),
             QJsonObject{{QStringLiteral("tipo"), kindName(message.kind)}, {QStringLiteral("texto"), message.text}}}};
        out() << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
        out().flush();
        return;
    }
    QTextStream &text = out();
    text << "Empresa\tSequencial\tBanco\tAgência\tConta\tDescrição\tAtiva\n";
    for (const registers::AccountListing &a : std::as_const(accounts))
        text << a.codigoEmpresa << '\t' << a.sequencialContaCorrente << '\t' << a.codigoBanco << '\t' << a.agencia
             << '\t' << a.conta << '\t' << a.nome << '\t' << (a.ativa ? "S" : "N") << '\n';
    text.flush();
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvik-import"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVIK_VERSION));
    const QStringList arguments = QCoreApplication::arguments();
    bool json = wantsJson(arguments);
    Report r;
    try {
        const Options options = parseOptions(arguments);
        json = options.json;
        if (options.listAccounts) {
            printAccounts(options);
            return Consistent;
        }
        if (options.mode == Mode::ListImports)
            return listImportsCommand(options);
        if (options.mode == Mode::UndoImport)
            return undoImportCommand(options);
        run(options, r);
    } catch (const UsageError &e) {
        r.fail(Usage, e.text);
    } catch (const data::DatabaseError &e) {
        if (e.busy())
            r.fail(Busy, messages::databaseBusy());
        else
            r.fail(Failure, data::userMessage(e));
    }
    if (json)
        printJson(r);
    else
        printText(r);
    return r.exit;
}
