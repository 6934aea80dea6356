#pragma once

#include "import/BalanceCheck.h"
#include "import/ImportFile.h"
#include "import/ImportHistory.h"
#include "import/ImportTypes.h"
#include "import/ImportedDays.h"
#include "import/RememberedCorrection.h"
#include "import/StagingChecks.h"
#include "platform/data/Connection.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace import {

namespace messages {
// The import dialog's checks of its inputs.
QString startDateAfterEndDate();
// The commit's refusal for a day that already has a statement.
QString statementAlreadyImported(QDate day);
// "Processo Cancelado!" and the text of the error that stopped the commit.
QString commitCancelled(const QString &errorText);
// The commit's last word; `reconciledDays` are the days whose existing,
// reconciled statement received items.
QString fileImported(const QStringList &reconciledDays);
// A corrected line that is no longer in the staging table.
QString lineNotFound();
// Another session held the database longer than the import waits for it.
QString databaseBusy();
} // namespace messages

// The account an import is for, as the statement list window shows it.
struct SelectedAccount
{
    qint64 sequencialContaCorrente = 0;
    std::optional<qint64> sequencialAgencia;
    QString codigoBanco;   // the bank code label ("237")
    QString contaDigito;   // "123456-7"
    QString codigoAgencia; // "1234"
    qint64 codigoEmpresa = 0;
};
// The active account with its agency and bank (the list window's account
// query), or none.
std::optional<SelectedAccount> readSelectedAccount(const data::Connection &conn, qint64 accountId);
// The id of the company's account with this number, as the list window finds
// a typed account number.
std::optional<qint64> accountByNumber(const data::Connection &conn, qint64 codigoEmpresa, const QString &numeroConta);

// One staged line of a day as the review grid shows it (Q_MovimentoExtrato).
struct ReviewLine
{
    qint64 banco = 0;
    qint64 conta = 0;
    QString digitoConta;
    QDate dataLancamento;
    Cents valor = 0;
    QString tipo;
    QString descTipo;
    QString historico;
    QString numeroDocumento;
    QChar inconsistencia = u'N'; // 'E' or 'I': shown in red

    bool marked() const { return inconsistencia == u'E' || inconsistencia == u'I'; }
};

struct ReviewTotals
{
    Cents totalDebito = 0;
    Cents totalCredito = 0;
    qint64 qtdeLancamento = 0;
};

struct CommitResult
{
    enum class Status {
        Committed,          // committed; outcome is the information to show
        Refused,            // reconciled days or an existing statement: nothing written
        HasInconsistencies, // nothing written and nothing to say
        Failed,             // a database error: everything of the commit undone
        Busy                // another session held the database: nothing written
    };
    Status status = Status::HasInconsistencies;
    ImportOutcome outcome;
    QList<qint64> createdStatements;
    QStringList reconciledDays;     // existing reconciled statements that got items
    std::optional<qint64> importId; // the import history's record
};

// One import, from the file to the statements, without windows. The import
// dialog fills the state and calls importFile(); the review window then reads
// the days, lines, totals and inconsistencies, saves corrected history texts
// and finally calls commit() or abandon(). The command line and the tests
// drive the same steps.
//
// Commits. The import runs in one transaction on the session connection.
// The module's design commits every staged row of some readers and every
// write of the inconsistency log at once; here the rows are staged with one
// prepared statement and committed once after the last row, and the log is
// written in one go and committed once at the end of the check run. Reading ends before anything is staged, so whatever
// makes an import stop (a bad field, a refusal) leaves exactly the rows and log that the row-by-row commits left, and
// the log outlives the rollbacks that follow it. After each commit the next transaction opens, so leaving the review
// still undoes what was not committed.
class ImportSession
{
public:
    enum class State {
        Initial,
        Refused,   // stopped with a message; the dialog stays open
        Busy,      // the database was busy with another session: nothing written
        Cancelled, // OFX file with reconciled days: the dialog closes
        InReview,
        Committed,
        Abandoned
    };

    explicit ImportSession(const data::Connection &conn);

    // The steps of a long import, told as each begins (a window shows them).
    // Writing is told again every few thousand items of the commit, so a
    // long one gets its progress box.
    enum class Step { Reading, Staging, Checking, Writing };
    std::function<void(Step)> onStepStarted;

    // Asked before reading when the file's exact bytes were already imported
    // into the account: true imports it again. Without an answer the import
    // is refused with messages::alreadyImported.
    std::function<bool(const ImportRecord &previous)> confirmAlreadyImported;
    // The earlier import of the same bytes the last importFile() met, if any.
    const std::optional<ImportRecord> &alreadyImported() const { return alreadyImported_; }

    const data::Connection &connection() const { return conn_; }
    State state() const { return state_; }

    // ---- what the dialog holds
    void setAccount(const SelectedAccount &account);
    void setAccount(qint64 accountId, std::optional<qint64> sequencialAgencia, const QString &codigoBanco);
    const SelectedAccount &account() const { return account_; }
    void setLayout(Layout layout) { layout_ = layout; }
    Layout layout() const { return layout_; }
    ReaderKind readerKind() const;
    // "Somente período" with both days included; no value: the whole file.
    void setPeriod(std::optional<Period> period) { period_ = period; }
    std::optional<Period> period() const { return period_; }
    // "Somente dias ainda não importados": a day whose imported statement
    // holds exactly the file's lines is skipped, one that differs is an
    // inconsistency. Off: every existing statement refuses, as designed.
    void setNewDaysOnly(bool on) { newDaysOnly_ = on; }
    bool newDaysOnly() const { return newDaysOnly_; }
    // The days the last check found imported alike ("já importado").
    const QSet<QDate> &importedDays() const { return importedDays_.identical; }
    void setFilePath(const QString &path) { filePath_ = path; }
    const QString &filePath() const { return filePath_; }
    // The file's bytes as they were read (what the commit stores).
    const QByteArray &fileBytes() const { return fileBytes_; }

    // ---- the import: the dialog's input checks, then the reader pipeline up
    // to the review. Ok: the review can open. Otherwise the message to show
    // (state() says whether the dialog closes).
    ImportOutcome importFile();
    // The same over bytes already read (the file path only names them).
    // A database error reaches the caller as data::DatabaseError, after the
    // transaction has been rolled back; a busy database ends in state Busy
    // with messages::databaseBusy().
    ImportOutcome importFile(const QByteArray &bytes);

    // What the read gave.
    qsizetype fileLineCount() const { return fileLineCount_; }
    qsizetype stagedCount() const { return stagedCount_; }
    const QList<CheckedRow> &checkedRows() const { return rows_; }

    // ---- the review
    QList<QDate> days() const;
    QList<ReviewLine> dayLines(QDate day) const;
    ReviewTotals totals() const;
    QList<ListedInconsistency> inconsistencies() const;
    bool hasInconsistencies() const;
    // Whether the file's lines add up to the balances and totals the bank
    // wrote in it, per statement (lot) of the file; informs, blocks nothing.
    const QList<BalanceFinding> &balanceFindings() const { return balanceFindings_; }

    // Saves a corrected history text of `line` (as it was read), commits and
    // runs the re-check. The text is stored upper case, as the readers store
    // theirs. Ok, the re-check's refusal, or the database's message.
    // `remember`: the line's own text becomes a rule of its bank in the same
    // transaction (rememberCorrespondence); its refusal writes nothing at all.
    ImportOutcome correctHistory(const ReviewLine &line, const QString &newHistory, bool remember = false);
    // The same, remembering `remember` (its text the line's own, or a
    // beginning of it for a begins-with rule) in the same transaction.
    ImportOutcome correctHistory(const ReviewLine &line, const QString &newHistory,
                                 const RememberedCorrection &remember);
    // The re-check of the review (all rules but the bank's).
    ImportOutcome recheckInconsistencies();

    // ---- the commit
    // The refusals of "&Grava" without writing anything: reconciled days,
    // then an existing statement on any day, then inconsistencies left.
    CommitResult checkCommit() const;
    // The same refusals, made again under the lock of the accounts' statements
    // (statements::records::lockAccountStatements), then the statements and
    // items. A concurrent commit of the same file for the same account
    // finishes first and this one is refused with the existing statement.
    CommitResult commit();
    // Leaving the review: what is not committed is undone.
    void abandon();

private:
    ImportOutcome validateInput() const;
    ImportOutcome checkAlreadyImported(const QByteArray &bytes);
    ImportOutcome pipeline(const QByteArray &bytes);
    ImportOutcome saveCorrection(const ReviewLine &line, const QString &newHistory,
                                 const std::optional<RememberedCorrection> &remember);
    ImportOutcome recheck();
    // Runs one step and settles it (committed on SQLite); a database failure
    // undoes the transaction and is thrown on.
    ImportOutcome settled(const std::function<ImportOutcome()> &step);
    // The check run, with the days already imported told apart first when
    // only new days are imported.
    CheckRunResult runChecksOnRows(CheckContext context);
    void step(Step e);
    ImportOutcome refuse(ImportOutcome outcome, State state = State::Refused);
    struct CommitStatements;
    std::optional<qint64> statementFor(CommitStatements &st, qint64 conta, QDate day, CommitResult &result);

    data::Connection conn_;
    State state_ = State::Initial;
    SelectedAccount account_;
    Layout layout_ = Layout::Febraban;
    std::optional<Period> period_;
    QString filePath_;
    QByteArray fileBytes_;
    qsizetype fileLineCount_ = 0;
    qsizetype stagedCount_ = 0;
    // The check query as last opened, and its first row's account.
    QList<CheckedRow> rows_;
    qint64 reviewAccount_ = 0;
    QList<BalanceFinding> balanceFindings_;
    // The statements the commit under way created.
    struct Created
    {
        qint64 conta = 0;
        ImportedStatement statement;
    };
    QList<Created> created_;
    std::optional<ImportRecord> alreadyImported_;
    bool newDaysOnly_ = false;
    ImportedDays importedDays_;
};

} // namespace import
