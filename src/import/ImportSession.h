#pragma once

#include "import/BalanceCheck.h"
#include "import/ImportFile.h"
#include "import/ImportTypes.h"
#include "import/StagingChecks.h"
#include "platform/data/Connection.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace importer {

namespace messages {
// The import dialog's checks of its inputs.
QString dataInicialMaiorQueFinal();
// The commit's refusal for a day that already has a statement.
QString extratoJaImportado(QDate day);
// "Processo Cancelado!" and the text of the error that stopped the commit.
QString gravacaoCancelada(const QString &errorText);
// The commit's last word; `diasConciliados` are the days whose existing,
// reconciled statement received items.
QString arquivoImportado(const QStringList &diasConciliados);
// A corrected line that is no longer in the staging table.
QString linhaNaoEncontrada();
// Another session held the database longer than the import waits for it.
QString bancoOcupado();
} // namespace messages

// The account an import is for, as the statement list window shows it.
struct ContaSelecionada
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
std::optional<ContaSelecionada> leContaSelecionada(const data::Connection &conn, qint64 contaCorrente);
// The id of the company's account with this number, as the list window finds
// a typed account number.
std::optional<qint64> contaPorNumero(const data::Connection &conn, qint64 codigoEmpresa,
                                     const QString &numeroConta);

// One staged line of a day as the review grid shows it (Q_MovimentoExtrato).
struct LinhaExtrato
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

    bool marcada() const { return inconsistencia == u'E' || inconsistencia == u'I'; }
};

struct TotaisExtrato
{
    Cents totalDebito = 0;
    Cents totalCredito = 0;
    qint64 qtdeLancamento = 0;
};

struct GravacaoResult
{
    enum class Status {
        Gravado,            // committed; outcome is the information to show
        Recusado,           // reconciled days or an existing statement: nothing written
        ComInconsistencias, // nothing written and nothing to say
        Falhou,             // a database error: everything of the commit undone
        Ocupado             // another session held the database: nothing written
    };
    Status status = Status::ComInconsistencias;
    ImportOutcome outcome;
    QList<qint64> extratosCriados;
    QStringList diasConciliados; // existing reconciled statements that got items
};

// One import, from the file to the statements, without windows. The import
// dialog fills the state and calls importa(); the review window then reads
// the days, lines, totals and inconsistencies, saves corrected history texts
// and finally calls grava() or abandona(). The command line and the tests
// drive the same steps.
//
// Commits. The import runs in one transaction on the session connection.
// The module's design commits every staged row of some readers and every
// write of the inconsistency log at once; here the rows are staged with one
// prepared statement and committed once after the last row, and the log is
// written in one go and committed once at the end of the check run. Reading ends before anything is staged, so whatever makes
// an import stop (a bad field, a refusal) leaves exactly the rows and log
// that the row-by-row commits left, and the log outlives the rollbacks that
// follow it. After each commit the next transaction opens, so leaving the
// review still undoes what was not committed.
class ImportSession
{
public:
    enum class State {
        Inicial,
        Recusada,  // stopped with a message; the dialog stays open
        Ocupada,   // the database was busy with another session: nothing written
        Cancelada, // OFX file with reconciled days: the dialog closes
        EmRevisao,
        Gravada,
        Abandonada
    };

    explicit ImportSession(const data::Connection &conn);

    // The steps of a long import, told as each begins (a window shows them).
    enum class Etapa { Lendo, Gravando, Verificando };
    std::function<void(Etapa)> aoIniciarEtapa;

    const data::Connection &connection() const { return conn_; }
    State state() const { return state_; }

    // ---- what the dialog holds
    void setConta(const ContaSelecionada &conta);
    void setConta(qint64 contaCorrente, std::optional<qint64> sequencialAgencia,
                  const QString &codigoBanco);
    const ContaSelecionada &conta() const { return conta_; }
    void setLayout(Layout layout) { layout_ = layout; }
    Layout layout() const { return layout_; }
    ReaderKind readerKind() const;
    // "Somente período" with both days included; no value: the whole file.
    void setPeriodo(std::optional<Period> periodo) { periodo_ = periodo; }
    std::optional<Period> periodo() const { return periodo_; }
    void setArquivo(const QString &path) { filePath_ = path; }
    const QString &arquivo() const { return filePath_; }
    // The file's bytes as they were read (what the commit stores).
    const QByteArray &conteudo() const { return fileBytes_; }

    // ---- the import: the dialog's input checks, then the reader pipeline up
    // to the review. Ok: the review can open. Otherwise the message to show
    // (state() says whether the dialog closes).
    ImportOutcome importa();
    // The same over bytes already read (the file path only names them).
    // A database error reaches the caller as data::DatabaseError, after the
    // transaction has been rolled back; a busy database ends in state Ocupada
    // with messages::bancoOcupado().
    ImportOutcome importa(const QByteArray &bytes);

    // What the read gave.
    qsizetype linhasDoArquivo() const { return fileLineCount_; }
    qsizetype linhasGravadas() const { return stagedCount_; }
    const QList<CheckedRow> &linhasVerificadas() const { return rows_; }

    // ---- the review
    QList<QDate> dias() const;
    QList<LinhaExtrato> movimento(QDate dia) const;
    TotaisExtrato totais() const;
    QList<InconsistenciaListada> inconsistencias() const;
    bool temInconsistencias() const;
    // Whether the file's lines add up to the balances and totals the bank
    // wrote in it, per statement (lot) of the file; informs, blocks nothing.
    const QList<BalanceFinding> &conciliacaoSaldo() const { return saldos_; }

    // Saves a corrected history text of `linha` (as it was read), commits and
    // runs the re-check. The text is stored upper case, as the readers store
    // theirs. Ok, the re-check's refusal, or the database's message.
    // `lembrar`: the line's own text becomes a rule of its bank in the same
    // transaction (lembraCorrespondencia); its refusal writes nothing at all.
    ImportOutcome corrigeHistorico(const LinhaExtrato &linha, const QString &novoHistorico,
                                   bool lembrar = false);
    // The re-check of the review (all rules but the bank's).
    ImportOutcome verificaInconsistencias();

    // ---- the commit
    // The refusals of "&Grava" without writing anything: reconciled days,
    // then an existing statement on any day, then inconsistencies left.
    GravacaoResult verificaGravacao() const;
    // The same refusals, made again under the lock of the accounts' statements
    // (statements::records::lockAccountStatements), then the statements and
    // items. A concurrent commit of the same file for the same account
    // finishes first and this one is refused with the existing statement.
    GravacaoResult grava();
    // Leaving the review: what is not committed is undone.
    void abandona();

private:
    ImportOutcome validaEntrada() const;
    ImportOutcome pipeline(const QByteArray &bytes);
    ImportOutcome saveCorrection(const LinhaExtrato &linha, const QString &novoHistorico, bool lembrar);
    ImportOutcome recheck();
    void etapa(Etapa e);
    ImportOutcome refuse(ImportOutcome outcome, State state = State::Recusada);
    struct CommitStatements;
    std::optional<qint64> localizaExtrato(CommitStatements &st, qint64 conta, QDate dia,
                                          GravacaoResult &result);

    data::Connection conn_;
    State state_ = State::Inicial;
    ContaSelecionada conta_;
    Layout layout_ = Layout::Febraban;
    std::optional<Period> periodo_;
    QString filePath_;
    QByteArray fileBytes_;
    qsizetype fileLineCount_ = 0;
    qsizetype stagedCount_ = 0;
    // The check query as last opened, and its first row's account.
    QList<CheckedRow> rows_;
    qint64 contaRevisao_ = 0;
    QList<BalanceFinding> saldos_;
};

} // namespace importer
