/*
 * Drives one import of a bank statement file into an account, from the file's bytes to the
 * statements it creates. importFile validates the input, hashes the bytes against the import
 * history and runs the pipeline in the import's own transaction: read, clear and fill the staging
 * table, run the checks, compare the bank's balances, and leave the session in review. While in
 * review, corrections and rechecks rewrite the staged rows and the inconsistency log, committing
 * each step. commit checks again under the accounts' locks, writes statements and items under a
 * savepoint and records the import history, while abandon rolls the transaction back. state_
 * records where each call left the session.
 */
#include "import/ImportSession.h"

#include "import/FileAccount.h"
#include "import/MessageText.h"
#include "import/OfxLookupsDb.h"
#include "import/ReaderDispatch.h"
#include "import/RememberedCorrection.h"
#include "import/StagingWidths.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/Query.h"
#include "platform/data/SqlError.h"
#include "platform/data/SqlRows.h"
#include "session/SessionRoutines.h"
#include "statements/StatementRecords.h"

#include <QFile>
#include <algorithm>

namespace import {

namespace messages {

QString startDateAfterEndDate()
{
    return fill(text::startDateAfterEndDate);
}

QString statementAlreadyImported(QDate day)
{
    return fill(text::statementAlreadyImported, {data::formatDate(day)});
}

QString commitCancelled(const QString &errorText)
{
    return fill(text::commitCancelled, {errorText});
}

// With reconciled days the message names them all in one text, joined by a comma and a space, so a
// commit that reopened two days lists both.
QString fileImported(const QStringList &reconciledDays)
{
    if (reconciledDays.isEmpty())
        return fill(text::fileImported);
    return fill(text::fileImportedReopened, {reconciledDays.join(QStringLiteral(", "))});
}

QString databaseBusy()
{
    return fill(text::databaseBusy);
}

QString lineNotFound()
{
    return fill(text::lineNotFound);
}

} // namespace messages

// Only an active account (ATIVA = 'S') is found, joined to its agency and bank; an inactive or
// unknown id gives none, and a null account or company number reads as 0 while the agency id stays
// optional.
std::optional<SelectedAccount> readSelectedAccount(const data::Connection &conn, qint64 accountId)
{
    data::Cursor q(conn,
                   QStringLiteral("SELECT C.SEQUENCIAL_CONTA_CORRENTE, C.NUMERO_CONTA, C.DIGITO, B.CODIGO_BANCO,\n"
                                  "       A.CODIGO_AGENCIA, A.SEQUENCIAL_AGENCIA, C.CODIGO_EMPRESA\n"
                                  "  FROM ORVIK_FIN.CONTA_CORRENTE C\n"
                                  "  JOIN ORVIK_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA\n"
                                  "  JOIN ORVIK_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO\n"
                                  " WHERE C.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE\n"
                                  "   AND C.ATIVA = 'S'"),
                   {{QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), accountId}});
    if (!q.next())
        return std::nullopt;
    SelectedAccount c;
    c.sequencialContaCorrente = data::intOf(q.value(0)).value_or(0);
    const QString digito = data::textOf(q.value(2));
    // The account number and its check digit are combined by withDigit into the form the history
    // shows.
    c.contaDigito = withDigit(data::textOf(q.value(1)), digito);
    c.codigoBanco = data::textOf(q.value(3));
    c.codigoAgencia = data::textOf(q.value(4));
    c.sequencialAgencia = data::intOf(q.value(5));
    c.codigoEmpresa = data::intOf(q.value(6)).value_or(0);
    return c;
}

// The number is looked up within one company, whose code goes into the condition as text; the
// result is whatever data::intOf makes of the value found.
std::optional<qint64> accountByNumber(const data::Connection &conn, qint64 codigoEmpresa, const QString &numeroConta)
{
    const QVariant id = session::BuscaCampo(
        conn, QStringLiteral("ORVIK_FIN.CONTA_CORRENTE"), QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"),
        QStringLiteral("NUMERO_CONTA"), QStringLiteral("codigo_empresa = '") + QString::number(codigoEmpresa) + u'\'',
        QVariant(numeroConta));
    return data::intOf(id);
}

ImportSession::ImportSession(const data::Connection &conn) : conn_(conn) {}

void ImportSession::setAccount(const SelectedAccount &account)
{
    account_ = account;
}

// Starts from an empty account, so the digit, agency code and company of a previously set account
// do not carry over.
void ImportSession::setAccount(qint64 accountId, std::optional<qint64> sequencialAgencia, const QString &codigoBanco)
{
    account_ = {};
    account_.sequencialContaCorrente = accountId;
    account_.sequencialAgencia = sequencialAgencia;
    account_.codigoBanco = codigoBanco;
}

// The reader depends on both the layout and the bank, so the same layout can map to different
// readers for different banks.
ReaderKind ImportSession::readerKind() const
{
    return readerFor(layout_, account_.codigoBanco);
}

// Every refusal goes through here, so the session's state always matches the outcome handed back.
ImportOutcome ImportSession::refuse(ImportOutcome outcome, State state)
{
    state_ = state;
    return outcome;
}

// A period whose last day comes before its first is refused before the file is checked or read.
ImportOutcome ImportSession::validateInput() const
{
    if (period_ && period_->last < period_->first)
        return ImportOutcome::error(messages::startDateAfterEndDate());
    return checkFile(filePath_);
}

// Failing to open the file and failing while reading it give the same unreadable-file error.
ImportOutcome ImportSession::importFile()
{
    if (const ImportOutcome invalid = validateInput(); !invalid.ok())
        return refuse(invalid);
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(ImportOutcome::error(messages::fileUnreadable(filePath_)));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refuse(ImportOutcome::error(messages::fileUnreadable(filePath_)));
    return importFile(bytes);
}

// Runs one database step of the session: on success the step is settled, and on a database error
// the whole transaction is rolled back before the error is rethrown. A second failure during that
// rollback is swallowed so the caller sees the first error.
ImportOutcome ImportSession::settled(const std::function<ImportOutcome()> &step)
{
    try {
        const ImportOutcome outcome = step();
        settleStep(conn_);
        return outcome;
    } catch (const data::DatabaseError &) {
        // Nothing half-done may stay.
        try {
            DesfazTransacao(conn_);
        } catch (const data::DatabaseError &) {
            // The session is gone; the first error says why.
        }
        throw;
    }
}

// The file is matched by its SHA-256 within the account only. With no earlier import, or when the
// confirmAlreadyImported callback is set and says yes, the import goes on. Without that callback a
// match is always refused with a warning, and alreadyImported_ keeps the match for the caller
// either way.
ImportOutcome ImportSession::checkAlreadyImported(const QByteArray &bytes)
{
    alreadyImported_ = findImportedFile(conn_, account_.sequencialContaCorrente, fileSha256(bytes));
    if (!alreadyImported_ || (confirmAlreadyImported && confirmAlreadyImported(*alreadyImported_)))
        return {};
    return refuse(ImportOutcome::warning(messages::alreadyImported(*alreadyImported_)));
}

// A busy database becomes a Busy refusal the user can retry; any other database error marks the
// session Refused and is rethrown.
ImportOutcome ImportSession::importFile(const QByteArray &bytes)
{
    try {
        return settled([&] {
            const ImportOutcome again = checkAlreadyImported(bytes);
            return again.ok() ? pipeline(bytes) : again;
        });
    } catch (const data::DatabaseError &e) {
        if (e.busy())
            return refuse(ImportOutcome::error(messages::databaseBusy()), State::Busy);
        state_ = State::Refused;
        throw;
    }
}

// Progress is told only when onStepStarted is set.
void ImportSession::step(Step e)
{
    if (onStepStarted)
        onStepStarted(e);
}

// Every per-import member is reset first, so a refusal further down never leaves the rows or
// findings of an earlier file.
ImportOutcome ImportSession::pipeline(const QByteArray &bytes)
{
    rows_.clear();
    reviewAccount_ = 0;
    fileLineCount_ = 0;
    stagedCount_ = 0;
    // The bytes are kept for commit, which stores them on each statement it creates.
    fileBytes_ = bytes;
    balanceFindings_.clear();

    const ReaderKind kind = readerKind();
    const ReaderProfile profile = readerProfile(kind, account_.codigoBanco);

    // The import's own transaction.
    DesfazTransacao(conn_);
    // Any transaction still open is rolled back first, so the import starts from a clean state.
    conn_.startTransaction();

    // Reading: both passes over the file, in memory; the OFX import asks the
    // database for species and accounts while it reads.
    step(Step::Reading);
    ReaderOptions options;
    // Without a period the reader takes the whole file.
    options.period = period_.value_or(Period::wholeFile());
    options.bankCode = account_.codigoBanco;
    ReadResult read;
    // Only OFX needs the account's mask and memo settings and the database lookups while reading;
    // every other reader gets no lookups.
    if (kind == ReaderKind::Ofx) {
        const OfxAccountSettings settings = readOfxAccountSettings(conn_, account_.sequencialContaCorrente);
        options.ofxAccountMask = settings.mask;
        options.ofxMemoEnd = settings.memoEnd;
        DatabaseOfxLookups lookups(conn_, account_.sequencialAgencia);
        read = readStatementFile(kind, bytes, options, &lookups);
    } else {
        read = readStatementFile(kind, bytes, options, nullptr);
    }
    fileLineCount_ = read.fileLineCount;
    // Oversized values are checked only when the reader reached the clearing of the staging table.
    if (read.stagingCleared)
        refuseOversizedValues(read);

    // A refusal before the clearing leaves the previous import's rows.
    if (!read.stagingCleared) {
        DesfazTransacao(conn_);
        // A reader that stopped early but still reported success becomes an invalid-structure
        // error, so this path never returns an ok outcome.
        return refuse(read.outcome.ok() ? ImportOutcome::error(messages::invalidFileStructure()) : read.outcome);
    }

    // Clearing and staging. Readers that committed each row
    // commit once here; a read that stopped on a bad field has staged the
    // rows before it, and they stay (committed or pending as before).
    step(Step::Staging);
    clearStaging(conn_);
    writeStaging(conn_, read.lines, read.totals);
    stagedCount_ = read.lines.size();
    // Only readers whose profile commits each row commit here.
    if (profile.commitsEachRow)
        commitAndContinue(conn_);
    // A read that failed on a bad field is refused after its earlier rows were staged, and those
    // rows stay.
    if (!read.ok())
        return refuse(read.outcome);

    // The check query.
    step(Step::Checking);
    rows_ = readCheckedRows(conn_);
    // What an empty check means depends on the reader and on how many lines were staged.
    if (rows_.isEmpty())
        return refuse(outcomeForEmptyCheck(kind, stagedCount_));

    // The check run and the existing-statement check.
    const CheckRunResult run = runChecksOnRows(CheckContext::forReader(profile, account_.sequencialContaCorrente));
    reviewAccount_ = run.account;
    // A refusal from the checks leaves the session Cancelled rather than in review.
    if (run.refusal)
        return refuse(*run.refusal, State::Cancelled);

    // The bank's balances against the lines: shown in the review, never
    // an inconsistency of the log.
    balanceFindings_ = checkBalances(bytes, layout_);
    // Only this path reaches review; the balance findings are computed from the raw bytes and the
    // layout, not from the staged rows.
    state_ = State::InReview;
    return {};
}

// importedDays_ is reset on every run so a recheck never keeps an older comparison. With
// newDaysOnly_, days already imported are split into identical and differing ones and passed to
// the checks; when nothing was refused, the differences are written to the inconsistency log,
// committed and added to the logged count.
CheckRunResult ImportSession::runChecksOnRows(CheckContext context)
{
    importedDays_ = {};
    if (newDaysOnly_) {
        importedDays_ = compareWithImportedDays(conn_, account_.sequencialContaCorrente, rows_);
        context.importedDays = importedDays_.identical;
        context.differingDays = importedDays_.differing;
    }
    CheckRunResult run = runChecks(conn_, rows_, context);
    if (!run.refusal && !importedDays_.differences.isEmpty()) {
        writeInconsistencies(conn_, importedDays_.differences);
        commitAndContinue(conn_);
        run.logged += importedDays_.differences.size();
    }
    return run;
}

// Reads the first column of each row of the query as a date, in the query's order; commit's checks
// treat these as the file's days.
QList<QDate> ImportSession::days() const
{
    QList<QDate> days;
    data::Cursor q(conn_, sql::dataInconsistencias());
    while (q.next())
        days.append(data::dateOf(q.value(0)));
    return days;
}

QList<ReviewLine> ImportSession::dayLines(QDate day) const
{
    QList<ReviewLine> lines;
    data::Cursor q(conn_, sql::movimentoExtrato(), {{QStringLiteral("DATA_MOVIMENTO"), day}});
    // The typed readers: a day of a long file is tens of thousands of rows.
    while (q.next()) {
        ReviewLine l;
        l.banco = q.integer(0).value_or(0);
        l.conta = q.integer(1).value_or(0);
        l.digitoConta = q.text(2);
        l.dataLancamento = q.date(3);
        l.valor = q.cents(4).value_or(0);
        l.tipo = q.text(5);
        l.descTipo = q.text(6);
        l.historico = q.text(7);
        l.numeroDocumento = q.text(8);
        const QString mark = q.text(9);
        // A missing mark reads as 'N'; otherwise only its first character is kept.
        l.inconsistencia = mark.isEmpty() ? u'N' : mark.front();
        lines.append(l);
    }
    return lines;
}

// With no row every total stays zero.
ReviewTotals ImportSession::totals() const
{
    ReviewTotals t;
    data::Cursor q(conn_, sql::total());
    if (q.next()) {
        t.totalDebito = data::centsOf(q.value(0)).value_or(0);
        t.totalCredito = data::centsOf(q.value(1)).value_or(0);
        t.qtdeLancamento = data::intOf(q.value(2)).value_or(0);
    }
    return t;
}

QList<ListedInconsistency> ImportSession::inconsistencies() const
{
    return listInconsistencies(conn_);
}

bool ImportSession::hasInconsistencies() const
{
    return import::hasInconsistencies(conn_);
}

ImportOutcome ImportSession::correctHistory(const ReviewLine &line, const QString &newHistory, bool remember)
{
    return settled([&] { return saveCorrection(line, newHistory, remember); });
}

// Keeps the correction committed before the recheck runs. A remembered correspondence is saved
// first, and its refusal is returned as it stands. The update matches the line on its old
// document, history, date, account and bank. A database error here is rolled back and returned as
// an error outcome rather than thrown.
ImportOutcome ImportSession::saveCorrection(const ReviewLine &line, const QString &newHistory, bool remember)
{
    // Upper case as the readers stage theirs: the check compares
    // UPPER(history) with the registered texts, and SQLite's UPPER leaves
    // accented letters alone.
    const QString text = newHistory.toUpper();
    try {
        if (!conn_.inTransaction())
            conn_.startTransaction();
        if (remember) {
            const RememberResult remembered = rememberCorrespondence(conn_, {line.banco, line.historico, text});
            if (!remembered.outcome.ok())
                return remembered.outcome;
        }
        data::Query upd(conn_, sql::updMovimentoExtrato());
        upd.setParam(QStringLiteral("HISTORICO"), data::textValue(text));
        upd.setParam(QStringLiteral("OLD_NUMERO_DOCUMENTO"), data::textValue(line.numeroDocumento));
        upd.setParam(QStringLiteral("OLD_HISTORICO"), data::textValue(line.historico));
        upd.setParam(QStringLiteral("OLD_DATA_LANCAMENTO"), line.dataLancamento);
        upd.setParam(QStringLiteral("OLD_CONTA"), line.conta);
        upd.setParam(QStringLiteral("OLD_BANCO"), line.banco);
        // No row matched, because the line changed or is gone: the transaction is rolled back and
        // the user is told.
        if (upd.execSql() == 0) {
            DesfazTransacao(conn_);
            return ImportOutcome::error(messages::lineNotFound());
        }
        commitAndContinue(conn_);
    } catch (const data::DatabaseError &e) {
        try {
            DesfazTransacao(conn_);
        } catch (const data::DatabaseError &) {
            // The session is gone; the first error says why.
        }
        return ImportOutcome::error(data::userMessage(e));
    }
    return recheck();
}

ImportOutcome ImportSession::recheckInconsistencies()
{
    return settled([&] { return recheck(); });
}

// The inconsistency log is emptied and committed before the rows are read again, so the new run
// starts from an empty log; the review context uses the account's bank and account number.
ImportOutcome ImportSession::recheck()
{
    // The log is emptied and committed at once.
    if (!conn_.inTransaction())
        conn_.startTransaction();
    clearInconsistencies(conn_);
    commitAndContinue(conn_);

    rows_ = readCheckedRows(conn_);
    const CheckRunResult run =
        runChecksOnRows(CheckContext::forReview(account_.codigoBanco, account_.sequencialContaCorrente));
    reviewAccount_ = run.account;
    if (run.refusal)
        return *run.refusal;
    return {};
}

// The order of refusals matters: reconciled days first, then a file whose every day was already
// imported alike, then a day that already has a statement, then open inconsistencies.
CommitResult ImportSession::checkCommit() const
{
    CommitResult result;
    // Reconciled days first, then an existing statement on any day.
    if (const DiasConciliadosResult days = DiasConciliados(conn_); days.found) {
        result.status = CommitResult::Status::Refused;
        result.outcome = ImportOutcome::warning(messages::reconciledDaysRefusal(days.days));
        return result;
    }
    const QList<QDate> fileDays = days();
    // The emptiness guard is needed because std::all_of is true on an empty list, which would
    // refuse a file with no days as already imported.
    if (!fileDays.isEmpty() && std::all_of(fileDays.cbegin(), fileDays.cend(),
                                           [this](QDate day) { return importedDays_.identical.contains(day); })) {
        result.status = CommitResult::Status::Refused;
        result.outcome = ImportOutcome::information(messages::allDaysAlreadyImported());
        return result;
    }
    for (const QDate &day : fileDays) {
        // Skipped, or refused by its own inconsistency below.
        if (importedDays_.identical.contains(day) || importedDays_.differing.contains(day))
            continue;
        // The existence check uses the account found by the checks, reviewAccount_, not the one
        // set on the session.
        if (statementOfDay(conn_, reviewAccount_, day)) {
            result.status = CommitResult::Status::Refused;
            result.outcome = ImportOutcome::warning(messages::statementAlreadyImported(day));
            return result;
        }
    }
    if (hasInconsistencies()) {
        result.status = CommitResult::Status::HasInconsistencies;
        return result;
    }
    result.status = CommitResult::Status::Committed;
    return result;
}

// The statements of the commit, prepared once. They outlive the savepoint's
// rollback: freeing a prepared statement inside a failed PostgreSQL
// transaction would fail and leave it on the server.
struct ImportSession::CommitStatements
{
    // The three statements are built once per commit, and the item columns follow kItemColumns in
    // the order item.add is given its values.
    explicit CommitStatements(const data::Connection &conn)
        : existing(conn, statements::records::existingStatementSql()),
          header(conn, statements::records::importHeaderInsertSql()),
          item(conn, QStringLiteral("ORVIK_FIN.EXTRATO_BANCARIO_ITEM"), kItemColumns)
    {}
    // The columns of the one-row import insert (importItemInsertSql), its
    // expressions worked out here: COPY takes values only.
    static inline const QStringList kItemColumns{QStringLiteral("ID_EXTRATO_BANCARIO_ITEM"),
                                                 QStringLiteral("ID_EXTRATO_BANCARIO"),
                                                 QStringLiteral("CODIGO_HISTORICO_BANCARIO"),
                                                 QStringLiteral("DOCUMENTO"),
                                                 QStringLiteral("VALOR"),
                                                 QStringLiteral("CODIGO_ESPECIE_MOVIMENTO"),
                                                 QStringLiteral("CODIGO_EMPENHO"),
                                                 QStringLiteral("CODIGO_OBJETO_CUSTO"),
                                                 QStringLiteral("ORIGEM")};
    // The per-day lookup of an existing statement, reopened for each new account and day.
    data::Query existing;
    data::Query header;
    data::BulkInsert item; // by COPY on PostgreSQL, many rows a statement on SQLite
};

// Returns the statement of one account and day. An existing one is reused, and if it is reconciled
// its day is added to reconciledDays. Otherwise a header is inserted with a new sequence id, the
// file's bytes are stored on it, and it is recorded in both createdStatements and created_. Reused
// statements never enter created_, so the history only lists statements this commit created.
std::optional<qint64> ImportSession::statementFor(CommitStatements &st, qint64 conta, QDate day, CommitResult &result)
{
    // The query is closed before its parameters change, since the same prepared query serves every
    // day.
    st.existing.close();
    st.existing.setParam(QStringLiteral("DATA_MOVIMENTO"), day);
    st.existing.setParam(QStringLiteral("CONTA"), conta);
    st.existing.open();
    if (!st.existing.isEmpty()) {
        if (st.existing.value(QStringLiteral("SITUACAO")).toString() == statements::records::kSituationReconciled)
            result.reconciledDays.append(data::formatDate(day));
        return data::intOf(st.existing.value(QStringLiteral("ID_EXTRATO_BANCARIO")));
    }
    const auto id = static_cast<qint64>(session::ProximaSequencia(conn_, statements::records::kStatementSequence));
    st.header.setParam(QStringLiteral("ID_EXTRATO_BANCARIO"), id);
    st.header.setParam(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), conta);
    st.header.setParam(QStringLiteral("DATA_MOVIMENTO"), day);
    st.header.execSql();
    // The file goes in by a separate update that binds the bytes as binary data.
    data::execWithBytes(
        conn_, statements::records::importFileUpdateSql(),
        {{QStringLiteral("ARQUIVO_IMPORTADO"), fileBytes_}, {QStringLiteral("ID_EXTRATO_BANCARIO"), id}});
    result.createdStatements.append(id);
    created_.append({conta, {id, day, statements::records::kSituationOpen}});
    return id;
}

// How many items the commit writes between two tellings of its step.
constexpr qsizetype kWritingStepRows = 5000;

// Checks twice: once cheaply without locks, and again under the accounts' locks inside a
// savepoint, because another session may have committed in between. Every failure after the
// savepoint undoes back to it, so the staged rows stay for another try.
CommitResult ImportSession::commit()
{
    // Cheap refusals first, without taking any lock.
    CommitResult result = checkCommit();
    if (result.status != CommitResult::Status::Committed)
        return result;

    // The statements are written under a savepoint of the import's
    // transaction: a failure undoes every one of them and leaves the staged
    // rows as they were, so the review can try again. The accounts' lock is
    // taken inside it, so a refusal lets it go at once.
    const QString savepoint = QStringLiteral("ORVIK_GRAVA_EXTRATO");
    const auto failed = [](CommitResult::Status status, const QString &text) {
        CommitResult r;
        r.status = status;
        r.outcome = ImportOutcome::error(messages::commitCancelled(text));
        return r;
    };
    // A busy database becomes Busy, so the caller can retry, while any other error becomes Failed
    // with the database's message.
    const auto failure = [&](const data::DatabaseError &e) {
        return e.busy() ? failed(CommitResult::Status::Busy, messages::databaseBusy())
                        : failed(CommitResult::Status::Failed, data::userMessage(e));
    };
    // Undoes only this commit's writes; if even that fails, the whole transaction is rolled back,
    // losing the staged rows too.
    const auto undo = [&] {
        try {
            conn_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
            conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
            settleStep(conn_);
        } catch (const data::DatabaseError &) {
            // The session itself failed: give up the whole transaction.
            try {
                DesfazTransacao(conn_);
            } catch (const data::DatabaseError &) {
            }
        }
    };
    try {
        if (!conn_.inTransaction())
            conn_.startTransaction();
        conn_.execute(QStringLiteral("SAVEPOINT ") + savepoint);
    } catch (const data::DatabaseError &e) {
        return failure(e);
    }

    // Another session may have committed statements of the same account
    // since the checks above: under the lock they see them.
    try {
        // The accounts to lock are the review account and every row's account, with 0 for a row
        // without one. For example, review account 7 and rows on 7, 7 and 9 sort to 7, 7, 7, 9,
        // and unique leaves 7 and 9, locked in that order.
        QList<qint64> accounts{reviewAccount_};
        for (const CheckedRow &row : rows_)
            accounts.append(row.sequencialContaCorrente.value_or(0));
        std::sort(accounts.begin(), accounts.end()); // one order: no deadlock
        accounts.erase(std::unique(accounts.begin(), accounts.end()), accounts.end());
        for (const qint64 conta : accounts)
            statements::records::lockAccountStatements(conn_, conta);
        result = checkCommit();
    } catch (const data::DatabaseError &e) {
        undo();
        return failure(e);
    }
    // A refusal under the lock undoes to the savepoint, which releases the locks at once.
    if (result.status != CommitResult::Status::Committed) {
        undo();
        return result;
    }

    step(Step::Writing);
    CommitStatements st(conn_);
    data::BulkInsert &item = st.item;
    // Cleared so a retried commit records only what this try created.
    created_.clear();
    try {
        // PostgreSQL gets the amount as exact decimal text, while SQLite gets a double, so 12345
        // cents is written as 123.45.
        const bool exactText = conn_.backend() == data::Backend::Postgres;
        // The item ids, taken in the rows' order as one insert per row would.
        // Days imported alike before are skipped with their rows.
        QList<const CheckedRow *> written;
        for (const CheckedRow &row : rows_)
            if (!importedDays_.identical.contains(row.dataLancamento))
                written.append(&row);
        // One id per written row, drawn in a single call; n walks them in the rows' order.
        const QList<qint64> ids =
            session::nextSequenceValues(conn_, statements::records::kItemSequence, written.size());
        // NULLIF(x, 0) of the one-row insert.
        const auto nonZero = [](const std::optional<qint64> &v) {
            // A missing or zero value becomes a typed null, as NULLIF(x, 0) would.
            return v && *v != 0 ? QVariant(*v) : QVariant(QMetaType(QMetaType::LongLong));
        };
        const QVariant origem = QStringLiteral("A");
        qint64 currentAccount = 0;
        // The run starts on account 0 and a day no real row is expected to carry, so the first row
        // looks up its statement; a new lookup happens whenever the account or the day changes
        // from the previous row.
        QDate currentDay(1, 1, 1);
        std::optional<qint64> statement;
        qsizetype n = 0;
        for (const CheckedRow *writtenRow : written) {
            const CheckedRow &row = *writtenRow;
            // Tells the Writing step again every 5000 rows, at 5000, 10000 and so on; n > 0 avoids
            // repeating the tell made just before the loop.
            if (n > 0 && n % kWritingStepRows == 0)
                step(Step::Writing);
            const qint64 conta = row.sequencialContaCorrente.value_or(0);
            if (conta != currentAccount || row.dataLancamento != currentDay) {
                currentAccount = conta;
                currentDay = row.dataLancamento;
                statement = statementFor(st, conta, currentDay, result);
            }
            // The amount is whole cents: round(VALOR, 2) keeps it as it is.
            item.add(
                {QVariant(ids.at(n++)), data::intValue(statement), data::intValue(row.codigoHistoricoBancario),
                 data::textValue(row.numeroDocumento),
                 exactText ? QVariant(data::decimalText(row.valor)) : QVariant(static_cast<double>(row.valor) / 100.0),
                 data::textValue(row.codigoEspecieMovimento), nonZero(row.codigoEmpenho),
                 nonZero(row.codigoObjetoCusto), origem});
        }
        // Writes whatever rows are still buffered.
        item.flush();
        // One record per account the file's statements went to.
        QList<qint64> accounts;
        // Each account once, in the order its first statement was created.
        for (const Created &c : created_)
            if (!accounts.contains(c.conta))
                accounts.append(c.conta);
        for (const qint64 conta : accounts) {
            // The history file name is the path the session read from, and the record lists only
            // this account's created statements.
            NewImport record{conta, filePath_, fileBytes_, layout_, {}};
            for (const Created &c : created_)
                if (c.conta == conta)
                    record.statements.append(c.statement);
            const std::optional<qint64> id = recordImport(conn_, record);
            // The result carries the first import id recorded.
            if (!result.importId)
                result.importId = id;
        }
        conn_.execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        // Only this commit ends the import's transaction, together with the staged rows' changes.
        conn_.commit();
    } catch (const data::DatabaseError &e) {
        undo();
        return failure(e);
    } catch (const std::exception &e) {
        undo();
        return failed(CommitResult::Status::Failed, QString::fromLocal8Bit(e.what()));
    }

    // The session is marked Committed only after the database commit succeeded.
    state_ = State::Committed;
    result.status = CommitResult::Status::Committed;
    result.outcome = ImportOutcome::information(messages::fileImported(result.reconciledDays));
    return result;
}

void ImportSession::abandon()
{
    // Rolls back everything still pending in the import's transaction.
    DesfazTransacao(conn_);
    state_ = State::Abandoned;
}

} // namespace import
