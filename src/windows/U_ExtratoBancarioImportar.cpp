#include "windows/U_ExtratoBancarioImportar.h"

#include "framework/Handler.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "import/ImportSession.h"
#include "import/LayoutRecognition.h"
#include "platform/data/Query.h"
#include "platform/widgets/FileDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/OpenDocument.h"
#include "platform/widgets/StepProgress.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace statements {

using framework::handler;

namespace {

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

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

TF_ExtratoBancarioImportar::TF_ExtratoBancarioImportar(TF_ExtratoBancario &lista, ImportacaoServices services,
                                                       QWidget *parent)
    : TFilter5(parent ? parent : &lista), lista_(lista), services_(std::move(services))
{
    setObjectName(QStringLiteral("F_ExtratoBancarioImportar"));
    B_LayoutTXT = Panel_ToolBar->addButton(QString(), QString(), ui::IconId::Details);
    B_LayoutTXT->setObjectName(QStringLiteral("B_LayoutTXT"));
    connect(B_LayoutTXT, &QAction::triggered, this, [this] { handler([this] { B_LayoutTXTClick(); }); });

    auto *grid = new QGridLayout(clientArea());
    arquivoLabel_ = new QLabel(clientArea());
    edArquivo = new QLineEdit(clientArea());
    edArquivo->setObjectName(QStringLiteral("edArquivo"));
    edArquivo->setMinimumWidth(360);
    arquivoLabel_->setBuddy(edArquivo);
    b_arquivo = new QToolButton(clientArea());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setIcon(ui::icon(ui::IconId::Folder));
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    connect(b_arquivo, &QToolButton::clicked, this, [this] { handler([this] { b_arquivoClick(); }); });
    grid->addWidget(arquivoLabel_, 0, 0);
    grid->addWidget(edArquivo, 0, 1, 1, 2);
    grid->addWidget(b_arquivo, 0, 3);

    RadioGroup1 = radioGroup(clientArea(), layouts_, 3);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    connect(layouts_, &QButtonGroup::idClicked, this, [this] { handler([this] { RadioGroup1Click(); }); });
    rdgOpcoesImportacao = radioGroup(clientArea(), opcoes_, 2);
    rdgOpcoesImportacao->setObjectName(QStringLiteral("rdgOpcoesImportacao"));
    connect(opcoes_, &QButtonGroup::idClicked, this, [this] { handler([this] { rdgOpcoesImportacaoClick(); }); });
    grid->addWidget(RadioGroup1, 1, 0, 2, 2);
    grid->addWidget(rdgOpcoesImportacao, 1, 2, 1, 2);

    auto *periodo = new QHBoxLayout;
    edtDataInicial = dateEdit(clientArea(), "edtDataInicial");
    edtDataFinal = dateEdit(clientArea(), "edtDataFinal");
    periodo->addWidget(edtDataInicial);
    periodo->addWidget(edtDataFinal);
    grid->addLayout(periodo, 2, 2, 1, 2);
    grid->setColumnStretch(1, 1);

    TF_ExtratoBancarioImportar::retranslateUi();
}

TF_ExtratoBancarioImportar::~TF_ExtratoBancarioImportar() = default;

void TF_ExtratoBancarioImportar::retranslateUi()
{
    TFilter5::retranslateUi();
    setWindowTitle(tr("Informe o arquivo do extrato a ser importado..."));
    arquivoLabel_->setText(tr("Arquivo "));
    RadioGroup1->setTitle(tr("Layout do Arquivo"));
    layouts_->button(0)->setText(tr("Padrão Febraban"));
    layouts_->button(1)->setText(tr("OFX"));
    layouts_->button(2)->setText(tr("TXT"));
    rdgOpcoesImportacao->setTitle(tr("Opções de Importação"));
    opcoes_->button(0)->setText(tr("Toda movimentação do Arquivo"));
    opcoes_->button(1)->setText(tr("Somente período"));
    B_LayoutTXT->setCaption(tr("&Layout TXT"));
}

int TF_ExtratoBancarioImportar::layoutIndex() const
{
    return layouts_->checkedId();
}

int TF_ExtratoBancarioImportar::opcaoIndex() const
{
    return opcoes_->checkedId();
}

void TF_ExtratoBancarioImportar::showEvent(QShowEvent *event)
{
    TFilter5::showEvent(event);
    if (!shown_) {
        shown_ = true;
        handler([this] { FormShow(); });
    }
}

void TF_ExtratoBancarioImportar::FormShow()
{
    B_LayoutTXT->setVisible(layoutIndex() == 2);
    opcoes_->button(0)->setChecked(true);
    rdgOpcoesImportacaoClick();
    if (lista_.Q_Conta->isActive() && !lista_.Q_Conta->isEmpty())
        sequencial_agencia = lista_.Q_Conta->value(QStringLiteral("SEQUENCIAL_AGENCIA")).toDouble();
}

void TF_ExtratoBancarioImportar::RadioGroup1Click()
{
    B_LayoutTXT->setVisible(layoutIndex() == 2);
}

void TF_ExtratoBancarioImportar::rdgOpcoesImportacaoClick()
{
    const QDate hoje = QDate::currentDate();
    for (QDateEdit *edit : {edtDataInicial, edtDataFinal}) {
        edit->setEnabled(false);
        edit->setDate(hoje);
        edit->setEnabled(opcaoIndex() == 1);
    }
}

void TF_ExtratoBancarioImportar::b_arquivoClick()
{
    const QStringList filtros = {tr("Arquivos Texto (*.ret)"), tr("Arquivos Texto (*.txt)"),
                                 tr("Arquivos OFX (*.ofx)"), tr("Todos (*.*)")};
    // The layout's filter and extension: Febraban .ret, OFX .ofx, TXT .txt.
    const int filtro = layoutIndex() == 1 ? 2 : layoutIndex() == 2 ? 1 : 0;
    const QString extensao = layoutIndex() == 1 ? QStringLiteral("ofx")
                             : layoutIndex() == 2 ? QStringLiteral("txt")
                                                  : QStringLiteral("ret");
    ui::FileDialogRequest request;
    request.mode = ui::FileDialogMode::Open;
    request.caption = tr("Selecione o arquivo a ser importado");
    request.directory = edArquivo->text().trimmed();
    request.filter = filtros.join(QStringLiteral(";;"));
    request.parent = this;
    request.selectedFilter = filtros.at(filtro);
    request.defaultSuffix = extensao;
    const QString caminho = ui::fileDialog(request);
    if (!caminho.isEmpty())
        edArquivo->setText(caminho);
}

void TF_ExtratoBancarioImportar::B_LayoutTXTClick()
{
    if (services_.layoutTxt.isEmpty() || !ui::openDocument(services_.layoutTxt))
        ui::message(ui::MessageKind::Error, tr("Não foi possível abrir o documento %1.").arg(services_.layoutTxt),
                    QMessageBox::Ok, {}, this);
}

void TF_ExtratoBancarioImportar::SpeedButton2Click()
{
    data::Connection conn = lista_.MainTable->connection();
    // A lost session surfaces here, before anything else.
    data::Query probe(conn, {QStringLiteral("SELECT 1 FROM DUAL")});
    probe.open();

    const QVariant conta = lista_.Sequencial_Conta_Corrente;
    Sequencial_Conta_Corrente = conta.isNull() ? 0 : conta.toDouble();

    if (edtDataFinal->date() < edtDataInicial->date()) {
        ui::message(ui::MessageKind::Error, importer::messages::dataInicialMaiorQueFinal(), QMessageBox::Ok, {},
                    this);
        edtDataInicial->setFocus();
        return;
    }
    const QString caminho = edArquivo->text();
    if (const importer::ImportOutcome arquivo = importer::verificaArquivo(caminho); !arquivo.ok()) {
        ui::message(ui::MessageKind::Error, arquivo.text, QMessageBox::Ok, {}, this);
        return;
    }
    if (!confirmaLeiaute(caminho))
        return;

    session_ = std::make_unique<importer::ImportSession>(conn);
    importer::ContaSelecionada selecionada;
    if (const auto lida = importer::leContaSelecionada(conn, qint64(Sequencial_Conta_Corrente)))
        selecionada = *lida;
    selecionada.sequencialContaCorrente = qint64(Sequencial_Conta_Corrente);
    if (sequencial_agencia != 0)
        selecionada.sequencialAgencia = qint64(sequencial_agencia);
    // The bank code is the label's text, compared as text by the dispatch.
    selecionada.codigoBanco = lista_.L_Banco->text();
    session_->setConta(selecionada);
    session_->setLayout(static_cast<importer::Layout>(layoutIndex()));
    if (opcaoIndex() == 1)
        session_->setPeriodo(importer::Period{edtDataInicial->date(), edtDataFinal->date()});
    session_->setArquivo(caminho);

    importer::ImportOutcome outcome;
    {
        ui::StepProgress progress(this);
        session_->aoIniciarEtapa = [this, &progress](importer::ImportSession::Etapa etapa) {
            progress.step(etapa == importer::ImportSession::Etapa::Lendo        ? tr("Lendo arquivo")
                          : etapa == importer::ImportSession::Etapa::Verificando ? tr("Verificando")
                                                                                 : tr("Gravando"));
        };
        outcome = session_->importa();
        session_->aoIniciarEtapa = nullptr;
    }
    if (!outcome.ok()) {
        const auto kind = outcome.kind == importer::ImportOutcome::Kind::Warning ? ui::MessageKind::Warning
                          : outcome.kind == importer::ImportOutcome::Kind::Information
                              ? ui::MessageKind::Information
                              : ui::MessageKind::Error;
        ui::message(kind, outcome.text, QMessageBox::Ok, {}, this);
        if (session_->state() == importer::ImportSession::State::Cancelada)
            close();
        return;
    }
    Tela_ImportacaoExtrato();
    if (session_->state() == importer::ImportSession::State::Gravada)
        close();
}

bool TF_ExtratoBancarioImportar::confirmaLeiaute(const QString &caminho)
{
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the import itself says the file cannot be read
    const importer::LayoutGuess guess = importer::recognizeLayout(file.read(importer::kLayoutProbeBytes));
    const int escolhido = layoutIndex();
    if (guess.layout && int(*guess.layout) == escolhido)
        return true;
    const QString nomeEscolhido = layouts_->button(escolhido)->text().remove(u'&');
    if (guess.layout) {
        const QString nome = layouts_->button(int(*guess.layout))->text().remove(u'&');
        const auto resposta =
            ui::message(ui::MessageKind::Confirmation, tr("Este arquivo parece ser %1. Importar como %1?").arg(nome),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, {}, this);
        if (resposta == QMessageBox::Yes) {
            layouts_->button(int(*guess.layout))->setChecked(true);
            RadioGroup1Click();
        }
        return resposta == QMessageBox::Yes || resposta == QMessageBox::No;
    }
    const QString primeira = guess.firstLine.isEmpty() ? tr("(arquivo vazio)") : u'"' + guess.firstLine + u'"';
    const auto resposta = ui::message(
        ui::MessageKind::Warning,
        tr("O conteúdo deste arquivo não parece ser de nenhum dos leiautes (Padrão Febraban, OFX, TXT). "
           "O leiaute escolhido é %1.\nPrimeira linha: %2\nImportar como %1 mesmo assim?")
            .arg(nomeEscolhido, primeira),
        QMessageBox::Yes | QMessageBox::No, {}, this);
    return resposta == QMessageBox::Yes;
}

void TF_ExtratoBancarioImportar::Tela_ImportacaoExtrato()
{
    TF_ExtratoBancarioImportacaoExtrato revisao(*session_, this);
    const importer::ContaSelecionada &conta = session_->conta();
    revisao.Lbl_Conta->setText(conta.contaDigito);
    revisao.Lbl_Banco->setText(conta.codigoBanco);
    revisao.Lbl_Agencia->setText(conta.codigoAgencia);
    if (services_.revisaoAberta)
        services_.revisaoAberta(&revisao);
    struct Fechada
    {
        const ImportacaoServices &s;
        ~Fechada()
        {
            if (s.revisaoAberta)
                s.revisaoAberta(nullptr);
        }
    } fechada{services_};
    revisao.exec();
}

void TF_ExtratoBancarioImportar::done(int result)
{
    TFilter5::done(result);
    handler([this] { FormClose(); });
}

void TF_ExtratoBancarioImportar::FormClose()
{
    // The list shows what was imported, whichever way the dialog closed.
    if (lista_.MainTable->isActive()) {
        lista_.MainTable->close();
        lista_.MainTable->open();
    }
}

} // namespace statements
