/*
 * Runs a bank statement import from a modal dialog opened over the statement list. The dialog
 * takes a file, a layout, a whole-file or period option and a new-days-only flag. OK
 * (SpeedButton2Click) checks the dates, the file and the layout against the file's content, and
 * may switch to the account the file names. It then configures a fresh ImportSession in session_,
 * reads the file under a step progress and opens the review window on the result. A commit there
 * moves an inbox file to importados/ and closes the dialog. Every close path goes through done,
 * which reopens the list's MainTable.
 */
#include "windows/U_ExtratoBancarioImportar.h"

#include "framework/DateEdit.h"
#include "framework/Handler.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "import/FileAccount.h"
#include "import/ImportSession.h"
#include "import/LayoutRecognition.h"
#include "import/MessageText.h"
#include "platform/data/Query.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/StepProgress.h"
#include "session/ServerRoutines.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace windows {

using framework::handler;

namespace {

// Button ids run 0..items-1 in creation order, and the texts are set later by retranslateUi.
// Button 0 is checked, so `items` must be at least 1. In an exclusive group, checkedId then always
// names a button.
QGroupBox *radioGroup(QWidget *parent, QButtonGroup *&group, int items)
{
    auto *box = new QGroupBox(parent);
    auto *layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items; ++i) {
        auto *radio = new QRadioButton(box);
        radio->setObjectName(QStringLiteral("item%1").arg(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    return box;
}

// Every date field of the dialog is a framework::DateEdit with a calendar pop-up; the name is its
// object name.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new framework::DateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

// With no parent given, the dialog is parented to the list window it reads the account from and
// refreshes on close.
TF_ExtratoBancarioImportar::TF_ExtratoBancarioImportar(TF_ExtratoBancario &listWindow,
                                                       ExtratoBancarioImportarServices services, QWidget *parent)
    : TFilter5(parent ? parent : &listWindow), listWindow_(listWindow), services_(std::move(services))
{
    setObjectName(QStringLiteral("F_ExtratoBancarioImportar"));
    B_LayoutTXT = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Details);
    B_LayoutTXT->setObjectName(QStringLiteral("B_LayoutTXT"));
    connect(B_LayoutTXT, &QAction::triggered, this, [this] { handler([this] { B_LayoutTXTClick(); }); });

    auto *grid = new QGridLayout(clientArea());
    fileLabel_ = new QLabel(clientArea());
    edArquivo = new QLineEdit(clientArea());
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    edArquivo->setMinimumWidth(360);
    fileLabel_->setBuddy(edArquivo);
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(widgets::icon(widgets::IconId::Folder));
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    connect(b_arquivo, &QToolButton::clicked, this, [this] { handler([this] { b_arquivoClick(); }); });
    grid->addWidget(fileLabel_, 0, 0);
    grid->addWidget(edArquivo, 0, 1, 1, 2);
    grid->addWidget(b_arquivo, 0, 3);

    // Ids 0, 1 and 2 are Febraban, OFX and TXT, and SpeedButton2Click casts the id straight to
    // import::Layout, so this order must match that enum.
    RadioGroup1 = radioGroup(clientArea(), layouts_, 3);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    connect(layouts_, &QButtonGroup::idClicked, this, [this] { handler([this] { RadioGroup1Click(); }); });
    // Id 1 is "Somente período"; only that option enables the dates and gives the session a
    // period.
    rdgOpcoesImportacao = radioGroup(clientArea(), importOptions_, 2);
    rdgOpcoesImportacao->setObjectName(QStringLiteral("rdgOpcoesImportacao"));
    connect(importOptions_, &QButtonGroup::idClicked, this,
            [this] { handler([this] { rdgOpcoesImportacaoClick(); }); });
    grid->addWidget(RadioGroup1, 1, 0, 2, 2);
    grid->addWidget(rdgOpcoesImportacao, 1, 2, 1, 2);

    auto *period = new QHBoxLayout;
    edtDataInicial = dateEdit(clientArea(), "edtDataInicial");
    edtDataFinal = dateEdit(clientArea(), "edtDataFinal");
    period->addWidget(edtDataInicial);
    period->addWidget(edtDataFinal);
    grid->addLayout(period, 2, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    // Rows 3 and 4 of the grid hold the new-days check box and the pending files box.
    addNewDaysOption(grid);
    addPendingFiles(grid);

    // Runs last because it sets the text of every widget built above, including the pending files
    // box.
    TF_ExtratoBancarioImportar::retranslateUi();
}

TF_ExtratoBancarioImportar::~TF_ExtratoBancarioImportar() = default;

void TF_ExtratoBancarioImportar::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Informe o arquivo do extrato a ser importado..."));
    fileLabel_->setText(tr("Arquivo "));
    RadioGroup1->setTitle(tr("Layout do Arquivo"));
    layouts_->button(0)->setText(tr("Padrão Febraban"));
    layouts_->button(1)->setText(tr("OFX"));
    layouts_->button(2)->setText(tr("TXT"));
    rdgOpcoesImportacao->setTitle(tr("Opções de Importação"));
    importOptions_->button(0)->setText(tr("Toda movimentação do Arquivo"));
    importOptions_->button(1)->setText(tr("Somente período"));
    chkSomenteDiasNovos->setText(tr("Somente dias ainda não importados"));
    chkSomenteDiasNovos->setToolTip(tr("Pula os dias cujo extrato importado tem exatamente os lançamentos do "
                                       "arquivo; um dia que difere é mostrado como inconsistência."));
    B_LayoutTXT->setCaption(tr("&Layout TXT"));
    retranslatePendingFiles();
}

int TF_ExtratoBancarioImportar::layoutIndex() const
{
    return layouts_->checkedId();
}

int TF_ExtratoBancarioImportar::optionIndex() const
{
    return importOptions_->checkedId();
}

// FormShow runs once, on the first show only; later shows of the same dialog keep what the user
// chose.
void TF_ExtratoBancarioImportar::showEvent(QShowEvent *event)
{
    TFilter5::showEvent(event);
    if (!shown_) {
        shown_ = true;
        handler([this] { FormShow(); });
    }
}

// Each opening starts with the whole-file option and both dates set to today. The agency comes
// from the list's current account row, and stays 0 when that query is closed or empty.
void TF_ExtratoBancarioImportar::FormShow()
{
    B_LayoutTXT->setVisible(layoutIndex() == 2);
    importOptions_->button(0)->setChecked(true);
    rdgOpcoesImportacaoClick();
    if (listWindow_.Q_Conta->isActive() && !listWindow_.Q_Conta->isEmpty())
        sequencial_agencia = listWindow_.Q_Conta->value(QStringLiteral("SEQUENCIAL_AGENCIA")).toDouble();
}

void TF_ExtratoBancarioImportar::RadioGroup1Click()
{
    B_LayoutTXT->setVisible(layoutIndex() == 2);
}

// Any change of option puts both dates back to today. Choosing "Somente período" therefore starts
// as a one-day period, which passes the start-after-end check until edited.
void TF_ExtratoBancarioImportar::rdgOpcoesImportacaoClick()
{
    const QDate today = QDate::currentDate();
    for (QDateEdit *edit : {edtDataInicial, edtDataFinal}) {
        edit->setEnabled(false);
        edit->setDate(today);
        edit->setEnabled(optionIndex() == 1);
    }
}

// The filter list and the extension follow the chosen layout. For example, OFX (layout 1) selects
// filter 2 "*.ofx" and the suffix "ofx", while TXT (layout 2) selects filter 1.
void TF_ExtratoBancarioImportar::b_arquivoClick()
{
    const QStringList filters = {tr("Arquivos Texto (*.ret)"), tr("Arquivos Texto (*.txt)"), tr("Arquivos OFX (*.ofx)"),
                                 tr("Todos (*.*)")};
    // The layout's filter and extension: Febraban .ret, OFX .ofx, TXT .txt.
    const int filtro = layoutIndex() == 1 ? 2 : layoutIndex() == 2 ? 1 : 0;
    const QString extensao = layoutIndex() == 1   ? QStringLiteral("ofx")
                             : layoutIndex() == 2 ? QStringLiteral("txt")
                                                  : QStringLiteral("ret");
    widgets::FileDialogRequest request;
    request.mode = widgets::FileDialogMode::Open;
    request.caption = tr("Selecione o arquivo a ser importado");
    request.directory = edArquivo->text().trimmed();
    request.filter = filters.join(QStringLiteral(";;"));
    request.parent = this;
    request.selectedFilter = filters.at(filtro);
    request.defaultSuffix = extensao;
    const QString caminho = widgets::fileDialog(request);
    if (!caminho.isEmpty())
        edArquivo->setText(caminho);
}

// An empty document path and a failed open give the same error.
void TF_ExtratoBancarioImportar::B_LayoutTXTClick()
{
    if (services_.layoutTxt.isEmpty() || !widgets::openDocument(services_.layoutTxt))
        widgets::message(widgets::MessageKind::Error,
                         tr("Não foi possível abrir o documento %1.").arg(services_.layoutTxt), QMessageBox::Ok, {},
                         this);
}

// The OK action. Nothing is imported until the date, file and layout checks pass. An early return
// leaves the dialog open with its inputs as they were.
void TF_ExtratoBancarioImportar::SpeedButton2Click()
{
    data::Connection conn = listWindow_.MainTable->connection();
    // A lost session surfaces here, before anything else.
    data::Query probe(conn, {QStringLiteral("SELECT 1 FROM DUAL")});
    probe.open();

    const QVariant conta = listWindow_.Sequencial_Conta_Corrente;
    // A null account in the list (every account) becomes 0.
    Sequencial_Conta_Corrente = conta.isNull() ? 0 : conta.toDouble();

    // Checked whatever the option; with the whole-file option both dates are today, so this never
    // stops it.
    if (edtDataFinal->date() < edtDataInicial->date()) {
        widgets::message(widgets::MessageKind::Error,
                         import::messages::shown(import::messages::startDateAfterEndDate()), QMessageBox::Ok, {}, this);
        edtDataInicial->setFocus();
        return;
    }
    const QString caminho = edArquivo->text();
    if (const import::ImportOutcome fileCheck = import::checkFile(caminho); !fileCheck.ok()) {
        widgets::message(widgets::MessageKind::Error, import::messages::shown(fileCheck.text), QMessageBox::Ok, {},
                         this);
        return;
    }
    if (!confirmLayout(caminho))
        return;

    // Each OK replaces the previous session, so session() only ever shows the last attempt.
    session_ = std::make_unique<import::ImportSession>(conn);
    import::SelectedAccount selected;
    // Gives a value only when the file names a single other account and the user answered Yes.
    if (const auto own = askFileAccount(conn, caminho)) {
        // From here on the import is the file's account's: the checks, the
        // review's header and the commit all take it from the session.
        selected = *own;
        Sequencial_Conta_Corrente = double(selected.sequencialContaCorrente);
        sequencial_agencia = selected.sequencialAgencia ? double(*selected.sequencialAgencia) : 0;
    } else {
        // When the account cannot be read, selected keeps its defaults, and only the fields set
        // below are filled.
        if (const auto found = import::readSelectedAccount(conn, qint64(Sequencial_Conta_Corrente)))
            selected = *found;
        selected.sequencialContaCorrente = qint64(Sequencial_Conta_Corrente);
        // An agency of 0 means none is known, so the session's optional stays empty.
        if (sequencial_agencia != 0)
            selected.sequencialAgencia = qint64(sequencial_agencia);
        // The bank code is the label's text, compared as text by the dispatch.
        selected.codigoBanco = listWindow_.L_Banco->text();
    }
    session_->setAccount(selected);
    session_->setLayout(static_cast<import::Layout>(layoutIndex()));
    // With the whole-file option no period is given to the session.
    if (optionIndex() == 1)
        session_->setPeriod(import::Period{edtDataInicial->date(), edtDataFinal->date()});
    session_->setNewDaysOnly(chkSomenteDiasNovos->isChecked());
    session_->setFilePath(caminho);
    // The same bytes imported before: asked before reading, No keeps the
    // dialog open with nothing more to say.
    bool declined = false;
    // The callback captures the local `declined` by reference. It is cleared right after
    // importFile, so it can never run on a dead frame. The default button is No.
    session_->confirmAlreadyImported = [this, &declined](const import::ImportRecord &previous) {
        declined = widgets::message(widgets::MessageKind::Confirmation, import::messages::alreadyImported(previous),
                                    QMessageBox::Yes | QMessageBox::No, {}, this, QMessageBox::No) != QMessageBox::Yes;
        return !declined;
    };

    import::ImportOutcome outcome;
    {
        // The progress lives only for the import. onStepStarted holds a reference to it and is
        // cleared before it is destroyed, so outcome messages appear after the progress is gone.
        widgets::StepProgress progress(this);
        session_->onStepStarted = [this, &progress](import::ImportSession::Step step) {
            progress.step(step == import::ImportSession::Step::Reading    ? tr("Lendo arquivo")
                          : step == import::ImportSession::Step::Checking ? tr("Verificando")
                                                                          : tr("Gravando"));
        };
        outcome = session_->importFile();
        session_->onStepStarted = nullptr;
    }
    session_->confirmAlreadyImported = nullptr;
    // The user already said No to the re-import, so no further message is shown.
    if (declined)
        return;
    // A session that ended as Cancelled also closes the dialog after its message; any other
    // failure leaves it open for another try.
    if (!outcome.ok()) {
        const auto kind = outcome.kind == import::ImportOutcome::Kind::Warning       ? widgets::MessageKind::Warning
                          : outcome.kind == import::ImportOutcome::Kind::Information ? widgets::MessageKind::Information
                                                                                     : widgets::MessageKind::Error;
        widgets::message(kind, import::messages::shown(outcome.text), QMessageBox::Ok, {}, this);
        if (session_->state() == import::ImportSession::State::Cancelled)
            close();
        return;
    }
    // The review is modal. Only a commit made inside it moves the inbox file and closes this
    // dialog; otherwise the user can change the inputs and press OK again.
    Tela_ImportacaoExtrato();
    if (session_->state() == import::ImportSession::State::Committed) {
        finishPendingFile(caminho);
        close();
    }
}

// The company is the chosen account's, or the server's current company when no account is chosen
// or it cannot be read. Answering No, finding the file's account to be the chosen one, or finding
// no single match all yield nullopt.
std::optional<import::SelectedAccount> TF_ExtratoBancarioImportar::askFileAccount(const data::Connection &conn,
                                                                                  const QString &caminho)
{
    const auto chosen = qint64(Sequencial_Conta_Corrente);
    const std::optional<import::SelectedAccount> chosenAccount = import::readSelectedAccount(conn, chosen);
    const qint64 company =
        chosenAccount ? chosenAccount->codigoEmpresa : qint64(session::ServerRoutines(conn).currentCompany());
    // An unreadable file names none: the import itself says it cannot be read.
    const import::FileAccountMatch match =
        import::fileAccountOf(conn, company, caminho, static_cast<import::Layout>(layoutIndex()));
    // None registered, or several: the checks name what to register.
    if (match.kind != import::FileAccountMatch::Kind::One || match.sequencialContaCorrente == chosen)
        return std::nullopt;
    const auto answer = widgets::message(widgets::MessageKind::Confirmation,
                                         tr("O arquivo é da conta %1. Importar nessa conta?").arg(match.label),
                                         QMessageBox::Yes | QMessageBox::No, {}, this, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return std::nullopt;
    return import::readSelectedAccount(conn, match.sequencialContaCorrente);
}

// An unreadable file passes here so that the import itself reports it. The layout is guessed only
// from the first kLayoutProbeBytes bytes.
bool TF_ExtratoBancarioImportar::confirmLayout(const QString &caminho)
{
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the import itself says the file cannot be read
    const import::LayoutGuess guess = import::recognizeLayout(file.read(import::kLayoutProbeBytes));
    const int chosen = layoutIndex();
    if (guess.layout && int(*guess.layout) == chosen)
        return true;
    // The '&' is removed so that a mnemonic marker does not show inside the message text.
    const QString chosenName = layouts_->button(chosen)->text().remove(u'&');
    // A recognised but different layout offers three ways. Yes switches the radio choice and goes
    // on, No goes on with the chosen layout, and Cancel (or closing the box) stops the import.
    if (guess.layout) {
        const QString nameField = layouts_->button(int(*guess.layout))->text().remove(u'&');
        const auto answer = widgets::message(widgets::MessageKind::Confirmation,
                                             tr("Este arquivo parece ser %1. Importar como %1?").arg(nameField),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {}, this);
        if (answer == QMessageBox::Yes) {
            layouts_->button(int(*guess.layout))->setChecked(true);
            RadioGroup1Click();
        }
        return answer == QMessageBox::Yes || answer == QMessageBox::No;
    }
    // An unrecognised file shows its first line in quotes, so the user can judge it; only Yes goes
    // on.
    const QString firstLine = guess.firstLine.isEmpty() ? tr("(arquivo vazio)") : u'"' + guess.firstLine + u'"';
    const auto answer = widgets::message(
        widgets::MessageKind::Warning,
        tr("O conteúdo deste arquivo não parece ser de nenhum dos leiautes (Padrão Febraban, OFX, TXT). "
           "O leiaute escolhido é %1.\nPrimeira linha: %2\nImportar como %1 mesmo assim?")
            .arg(chosenName, firstLine),
        QMessageBox::Yes | QMessageBox::No, {}, this);
    return answer == QMessageBox::Yes;
}

// The header labels come from the session's account, which may be the file's account that
// askFileAccount switched to.
void TF_ExtratoBancarioImportar::Tela_ImportacaoExtrato()
{
    TF_ExtratoBancarioImportacaoExtrato review(*session_, this);
    const import::SelectedAccount &conta = session_->account();
    review.Lbl_Conta->setText(conta.contaDigito);
    review.Lbl_Banco->setText(conta.codigoBanco);
    review.Lbl_Agencia->setText(conta.codigoAgencia);
    review.registerRequested = services_.registerRequested;
    if (services_.reviewOpened)
        services_.reviewOpened(&review);
    // This guard sends reviewOpened(nullptr) when the function is left, even if exec throws. It is
    // declared after the opening call, so the close notice only follows an opening notice.
    struct ReviewClosed
    {
        const ExtratoBancarioImportarServices &s;
        ~ReviewClosed()
        {
            if (s.reviewOpened)
                s.reviewOpened(nullptr);
        }
    } fechada{services_};
    review.exec();
}

// Runs after the base class has closed the dialog, whether by accept, reject or close().
void TF_ExtratoBancarioImportar::done(int result)
{
    TFilter5::done(result);
    handler([this] { FormClose(); });
}

namespace {
const QString kNewDaysSetting = QStringLiteral("importacao/somenteDiasNovos");
} // namespace

// Returns a new per-user QSettings on every call; each value is written through its own temporary
// object.
QSettings TF_ExtratoBancarioImportar::userSettings()
{
    return QSettings(QSettings::UserScope, QStringLiteral("orvik"), QStringLiteral("orvikextrato"));
}

// The box starts from the stored choice, unchecked when nothing is stored. Each toggle is saved at
// once, so the choice is kept even if the dialog is cancelled.
void TF_ExtratoBancarioImportar::addNewDaysOption(QGridLayout *grid)
{
    chkSomenteDiasNovos = new QCheckBox(clientArea());
    chkSomenteDiasNovos->setObjectName(QStringLiteral("chkSomenteDiasNovos"));
    chkSomenteDiasNovos->setChecked(userSettings().value(kNewDaysSetting, false).toBool());
    connect(chkSomenteDiasNovos, &QCheckBox::toggled, this,
            [](bool on) { userSettings().setValue(kNewDaysSetting, on); });
    grid->addWidget(chkSomenteDiasNovos, 3, 2, 1, 2);
}

// A closed list query stays closed; an open one is closed and reopened so that it reads the rows
// again.
void TF_ExtratoBancarioImportar::FormClose()
{
    // The list shows what was imported, whichever way the dialog closed.
    if (listWindow_.MainTable->isActive()) {
        listWindow_.MainTable->close();
        listWindow_.MainTable->open();
    }
}

} // namespace windows
