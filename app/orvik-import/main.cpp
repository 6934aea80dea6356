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
// Without --account or --account-id the file goes into the account it names
// (among the company's with --company); a file that names none, an
// unregistered one or one several accounts match is refused with exit 3.
// With them, a file of another account says so in the report.
//
// A file whose exact bytes were already imported into the account is
// refused (2) unless --again is given. --imports lists the import history
// (of the account when one is given) and --undo-import ID removes the
// statements of one import that are not reconciled.
//
// --inbox DIR imports every file of a folder into the account the file
// names (Inbox.h): consistent ones are committed and moved to
// DIR/importados, those with inconsistencies to DIR/pendentes and refused
// ones to DIR/recusados, each of these two with its report beside it
// (<name>.txt and <name>.json, what a run on that file alone prints). It
// exits 0 when every file was imported (or none was ready), 1 when some went
// to pendentes, 2 when some went to recusados, 4 when a file stayed in the
// folder because the database or the disk failed, 5 when the database was
// busy; when several apply, the first of 4, 5, 2 and 1. A file still
// being written (size or time changed over --settle-ms, or a .part, .tmp or
// ~ name) waits for the next run.

#include "FileAccountReport.h"
#include "Inbox.h"
#include "SingleImport.h"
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
using namespace orvikimport;

namespace {

enum class Mode { Import, ListImports, UndoImport, Inbox };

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
    InboxOptions inbox;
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

// --inbox: the folder's files find their own accounts, so what names one
// file, its account or what to do with it has no place here.
InboxOptions inboxOptions(const QCommandLineParser &parser, const Options &o)
{
    for (const char *single : {"account", "account-id", "layout", "from", "to", "commit", "remember", "again",
                               "new-days", "imports", "undo-import"})
        if (parser.isSet(QString::fromLatin1(single)))
            throw UsageError{QStringLiteral("--inbox não aceita --%1: cada arquivo vai para a conta que informa e "
                                            "é gravado quando não tem inconsistências.")
                                 .arg(QString::fromLatin1(single))};
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("Com --inbox, informe a pasta e nenhum arquivo.")};
    InboxOptions inbox;
    inbox.database = o.database;
    inbox.folder = parser.value(QStringLiteral("inbox"));
    inbox.json = o.json;
    if (parser.isSet(QStringLiteral("company")))
        inbox.company = parseCode(parser.value(QStringLiteral("company")), QStringLiteral("company"));
    if (parser.isSet(QStringLiteral("settle-ms"))) {
        const qint64 ms = parseNumber(parser.value(QStringLiteral("settle-ms")), QStringLiteral("settle-ms"));
        if (ms < 0 || ms > 3600000)
            throw UsageError{QStringLiteral("--settle-ms: use de 0 a 3600000 milissegundos.")};
        inbox.settleMs = int(ms);
    }
    return inbox;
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
    const QCommandLineOption account(
        QStringLiteral("account"),
        QStringLiteral("Número da conta corrente da empresa; sem ela (e sem --account-id), "
                       "a conta que o arquivo informa. Exemplo: --account 123456"),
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
    const QCommandLineOption inbox(
        QStringLiteral("inbox"),
        QStringLiteral("Importa cada arquivo da PASTA na conta que ele informa: os consistentes são gravados e vão "
                       "para PASTA/importados, os com inconsistências para PASTA/pendentes e os recusados para "
                       "PASTA/recusados, com o relatório ao lado. Exemplo: --inbox /srv/extratos/empresa1"),
        QStringLiteral("pasta"));
    const QCommandLineOption settleMs(
        QStringLiteral("settle-ms"),
        QStringLiteral("Com --inbox: um arquivo só é importado se o tamanho e a data não mudam durante este tempo "
                       "(padrão 2000). Exemplo: --settle-ms 5000"),
        QStringLiteral("ms"));
    parser.addOptions({database, company, account, accountId, layout, from, to, commit, json, remember, again, newDays,
                       imports, undoImport, listAccounts, inbox, settleMs});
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
    if (parser.isSet(inbox)) {
        o.mode = Mode::Inbox;
        o.inbox = inboxOptions(parser, o);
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
    } else if (parser.isSet(account)) {
        if (!parser.isSet(company))
            throw UsageError{QStringLiteral("Informe a empresa e a conta (--company e --account) ou --account-id.")};
        o.company = parseCode(parser.value(company), QStringLiteral("company"));
        o.account = parseAccountNumber(parser.value(account));
    } else if (parser.isSet(company)) {
        // The file's own account, among the company's.
        o.company = parseCode(parser.value(company), QStringLiteral("company"));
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

// The text report on standard output; a run stopped before the account and
// the file were known tells only why, on standard error.
void printText(const Report &r)
{
    if (!r.identified) {
        err(QStringLiteral("orvik-import: ") + r.outcome.text);
        if (r.exit == Usage)
            err(QStringLiteral("Use --help para ver as opções."));
        return;
    }
    writeText(out(), r);
    out().flush();
}

void printJson(const Report &r)
{
    out() << QString::fromUtf8(QJsonDocument(reportJson(r)).toJson(QJsonDocument::Indented));
    out().flush();
}

ImportRequest request(const Options &o)
{
    return {o.file, o.layout, o.period, o.commit, o.again, o.newDays, o.remember};
}

// The account the run imports into: the one given, whose file may name
// another (the report says so), or the file's own.
std::optional<SelectedAccount> chooseAccount(const data::Connection &conn, const Options &o, Report &r,
                                             std::optional<SelectedAccount> given)
{
    r.fileAccount = import::fileAccountOf(conn, given ? std::nullopt : o.company, o.file, r.layout);
    if (given) {
        r.accountNotice = import::otherAccountNotice(*r.fileAccount, given->sequencialContaCorrente);
        return given;
    }
    if (r.fileAccount->kind != FileAccountMatch::Kind::One)
        throw UsageError{orvikimport::withoutAccountRefusal(*r.fileAccount)};
    const std::optional<SelectedAccount> own = readSelectedAccount(conn, r.fileAccount->sequencialContaCorrente);
    if (!own)
        throw UsageError{accountNotFound()};
    return own;
}

// Fills the report; database errors reach the caller, which adds them.
void run(const Options &o, Report &r)
{
    r.file = o.file;
    const data::Connection conn = backends::open(backends::parseLocation(o.database), QStringLiteral("orvik_import"));

    const bool fromFile = !o.accountId && o.account.isEmpty();
    std::optional<qint64> id = o.accountId;
    if (!id && !fromFile)
        id = accountByNumber(conn, *o.company, o.account);
    std::optional<SelectedAccount> account = id ? readSelectedAccount(conn, *id) : std::nullopt;
    if (!account && !fromFile)
        throw UsageError{accountNotFound()};
    if (const ImportOutcome arquivo = checkFile(o.file); !arquivo.ok())
        throw UsageError{arquivo.text};

    const ImportRequest what = request(o);
    chooseLayout(what, r);
    account = chooseAccount(conn, o, r, account);
    importInto(conn, *account, what, r);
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
        {QStringLiteral("dataInicial"), jsonDay(i.dataInicial)},
        {QStringLiteral("dataFinal"), jsonDay(i.dataFinal)},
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
        if (options.mode == Mode::Inbox)
            return runInbox(options.inbox, out());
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
