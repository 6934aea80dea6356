#include "windows/U_ExtratoBancarioImportacaoExtrato.h"

#include "framework/Handler.h"
#include "framework/U_Preview.h"
#include "import/RememberedCorrection.h"
#include "session/SessionRoutines.h"
#include "windows/RB_Inconsistencias.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "platform/data/DisplayFormat.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Icons.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/StepProgress.h"
#include "platform/widgets/WaitCursor.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace statements {

using framework::handler;

namespace {

QString dinheiro(importer::Cents cents)
{
    return data::formatFloat(data::kMoneyMask, double(cents) / 100.0);
}

ui::MessageKind kindOf(const importer::ImportOutcome &outcome)
{
    switch (outcome.kind) {
    case importer::ImportOutcome::Kind::Warning:
        return ui::MessageKind::Warning;
    case importer::ImportOutcome::Kind::Information:
        return ui::MessageKind::Information;
    default:
        return ui::MessageKind::Error;
    }
}

} // namespace

// ---------------------------------------------------------------- grid model

void MovimentoExtratoModel::setLinhas(QList<importer::LinhaExtrato> linhas)
{
    beginResetModel();
    linhas_ = std::move(linhas);
    alterada_.reset();
    novoHistorico_.clear();
    endResetModel();
}

void MovimentoExtratoModel::descartaAlteracao()
{
    if (!alterada_)
        return;
    const int row = *alterada_;
    alterada_.reset();
    emit dataChanged(index(row, Historico), index(row, Historico));
}

int MovimentoExtratoModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(linhas_.size());
}

int MovimentoExtratoModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MovimentoExtratoModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const importer::LinhaExtrato &l = linhas_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Historico:
            return alterada_ == index.row() ? novoHistorico_ : l.historico;
        case Documento:
            return l.numeroDocumento;
        case Especie:
            return l.descTipo;
        case Valor:
            return dinheiro(l.valor);
        }
        break;
    case Qt::ForegroundRole:
        if (l.marcada())
            return QBrush(Qt::red);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Valor)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return {};
}

QVariant MovimentoExtratoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Historico:
        return tr("Histórico");
    case Documento:
        return tr("Documento");
    case Especie:
        return tr("Espécie");
    case Valor:
        return tr("Valor");
    }
    return {};
}

Qt::ItemFlags MovimentoExtratoModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editavel_ && index.column() == Historico)
        f |= Qt::ItemIsEditable;
    return f;
}

bool MovimentoExtratoModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != Historico || !editavel_)
        return false;
    const QString texto = value.toString();
    // One pending line at a time: the window saves a line before another is edited.
    if (alterada_ && *alterada_ != index.row())
        return false;
    if (!alterada_ && texto == linhas_.at(index.row()).historico)
        return true;
    alterada_ = index.row();
    novoHistorico_ = texto;
    emit dataChanged(index, index);
    return true;
}

// ---------------------------------------------------------------- window

TF_ExtratoBancarioImportacaoExtrato::TF_ExtratoBancarioImportacaoExtrato(importer::ImportSession &session,
                                                                         QWidget *parent)
    : TF_Single_Form5(parent), session_(session)
{
    setObjectName(QStringLiteral("F_ExtratoBancarioImportacaoExtrato"));
    resize(820, 560);

    B_Grava = Panel_ToolBar->addButton(QString(), QString(), ui::IconId::Save, B_Sair);
    B_Grava->setObjectName(QStringLiteral("B_Grava"));
    B_Grava->setEnabled(false);
    B_Inconsistencia = Panel_ToolBar->addButton(QString(), QString(), ui::IconId::Print, B_Sair);
    B_Inconsistencia->setObjectName(QStringLiteral("B_Inconsistencia"));
    connect(B_Grava, &QAction::triggered, this, [this] { handler([this] { B_GravaClick(); }); });
    connect(B_Inconsistencia, &QAction::triggered, this, [this] { handler([this] { B_InconsistenciaClick(); }); });

    auto *layout = new QVBoxLayout(clientArea());

    auto *header = new QHBoxLayout;
    auto caption = [this, header](const char *name) {
        auto *c = new QLabel(clientArea());
        captions_.append(c);
        header->addWidget(c);
        auto *value = new QLabel(clientArea());
        value->setObjectName(QLatin1String(name));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setMinimumWidth(80);
        header->addWidget(value);
        return value;
    };
    Lbl_Conta = caption("Lbl_Conta");
    Lbl_Banco = caption("Lbl_Banco");
    Lbl_Agencia = caption("Lbl_Agencia");
    header->addStretch(1);
    btnAlterar = new QToolButton(clientArea());
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    btnAlterar->setIcon(ui::icon(ui::IconId::Edit));
    btnAlterar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAlterar->setFocusPolicy(Qt::NoFocus);
    connect(btnAlterar, &QToolButton::clicked, this, [this] { handler([this] { btnAlterarClick(); }); });
    header->addWidget(btnAlterar);
    layout->addLayout(header);

    TabControl_Data = new QTabBar(clientArea());
    TabControl_Data->setObjectName(QStringLiteral("TabControl_Data"));
    TabControl_Data->setDocumentMode(true);
    TabControl_Data->setExpanding(false);
    TabControl_Data->setDrawBase(false);
    TabControl_Data->setUsesScrollButtons(true);
    TabControl_Data->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 10px; border: 1px solid palette(mid);"
                                                  " margin-right: 2px; }"
                                                  "QTabBar::tab:selected { background: palette(highlight);"
                                                  " color: palette(highlighted-text); }"));
    connect(TabControl_Data, &QTabBar::currentChanged, this, [this] { handler([this] { TabControl_DataChange(); }); });
    // The remember box sits right under "Alterar", beside the day tabs: in
    // the header row it would widen the window whenever it shows.
    auto *dias = new QHBoxLayout;
    dias->addWidget(TabControl_Data, 1);
    chkLembrarCorrespondencia = new QCheckBox(clientArea());
    chkLembrarCorrespondencia->setObjectName(QStringLiteral("chkLembrarCorrespondencia"));
    chkLembrarCorrespondencia->setVisible(false);
    dias->addWidget(chkLembrarCorrespondencia, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(dias);

    Q_MovimentoExtrato = new MovimentoExtratoModel(this);
    View_Inconsistencia = new QTableView(clientArea());
    View_Inconsistencia->setObjectName(QStringLiteral("View_Inconsistencia"));
    View_Inconsistencia->setModel(Q_MovimentoExtrato);
    View_Inconsistencia->setSelectionBehavior(QAbstractItemView::SelectRows);
    View_Inconsistencia->setSelectionMode(QAbstractItemView::SingleSelection);
    View_Inconsistencia->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
    View_Inconsistencia->verticalHeader()->setDefaultSectionSize(View_Inconsistencia->fontMetrics().height() + 6);
    View_Inconsistencia->verticalHeader()->hide();
    View_Inconsistencia->horizontalHeader()->setSectionResizeMode(MovimentoExtratoModel::Historico,
                                                                   QHeaderView::Stretch);
    View_Inconsistencia->setColumnWidth(MovimentoExtratoModel::Documento, 120);
    View_Inconsistencia->setColumnWidth(MovimentoExtratoModel::Especie, 90);
    View_Inconsistencia->setColumnWidth(MovimentoExtratoModel::Valor, 120);
    // Leaving an edited line saves it, as the grid of the design posts it.
    connect(View_Inconsistencia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &previous) {
                if (previous.isValid() && Q_MovimentoExtrato->linhaAlterada() == previous.row())
                    QMetaObject::invokeMethod(this, [this] { handler([this] { btnAlterarClick(); }); },
                                              Qt::QueuedConnection);
            });
    layout->addWidget(View_Inconsistencia, 1);
    connect(Q_MovimentoExtrato, &QAbstractItemModel::dataChanged, this,
            [this] { handler([this] { ofereceLembranca(); }); });
    connect(Q_MovimentoExtrato, &QAbstractItemModel::modelReset, this,
            [this] { handler([this] { ofereceLembranca(); }); });

    auto *bottom = new QHBoxLayout;
    Lbl_Inconsistencia = new QLabel(clientArea());
    Lbl_Inconsistencia->setObjectName(QStringLiteral("Lbl_Inconsistencia"));
    QFont bold = Lbl_Inconsistencia->font();
    bold.setBold(true);
    Lbl_Inconsistencia->setFont(bold);
    Lbl_Inconsistencia->setWordWrap(true);
    auto *estado = new QVBoxLayout;
    estado->addWidget(Lbl_Inconsistencia);
    Lbl_ConciliacaoSaldo = new QLabel(clientArea());
    Lbl_ConciliacaoSaldo->setObjectName(QStringLiteral("Lbl_ConciliacaoSaldo"));
    Lbl_ConciliacaoSaldo->setWordWrap(true);
    Lbl_ConciliacaoSaldo->setTextFormat(Qt::RichText);
    Lbl_ConciliacaoSaldo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    estado->addWidget(Lbl_ConciliacaoSaldo);
    estado->addStretch(1);
    bottom->addLayout(estado, 1);
    totais_ = new QGroupBox(clientArea());
    auto *totais = new QGridLayout(totais_);
    auto total = [this, totais](int row, const char *name) {
        auto *c = new QLabel(totais_);
        captions_.append(c);
        auto *value = new QLabel(totais_);
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(110);
        totais->addWidget(c, row, 0);
        totais->addWidget(value, row, 1);
        return value;
    };
    Lbl_Lancamentos = total(0, "Lbl_Lancamentos");
    Lbl_Credito = total(1, "Lbl_Credito");
    Lbl_Debito = total(2, "Lbl_Debito");
    bottom->addWidget(totais_);
    layout->addLayout(bottom);

    TF_ExtratoBancarioImportacaoExtrato::retranslateUi();
}

void TF_ExtratoBancarioImportacaoExtrato::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Importação de Extrato"));
    B_Grava->setCaption(tr("&Grava"));
    B_Grava->setHint(tr("Gravar"));
    B_Inconsistencia->setCaption(tr("&Inconsistências"));
    B_Inconsistencia->setHint(tr("Relatório de Inconsistências"));
    btnAlterar->setText(tr("Alterar"));
    btnAlterar->setToolTip(tr("Alterar"));
    chkLembrarCorrespondencia->setText(tr("Lembrar esta correspondência para os próximos arquivos"));
    const QStringList textos = {tr("Conta Corrente"), tr("Banco"), tr("Agência"),
                                tr("Lançamentos"), tr("Crédito"), tr("Débito")};
    for (int i = 0; i < captions_.size(); ++i)
        captions_[i]->setText(textos.value(i));
    totais_->setTitle(tr("Totais"));
    if (shown_) {
        Lbl_Inconsistencia->setText(session_.temInconsistencias()
                                        ? tr("Extrato Importado com Inconsistências! Por favor verifique!")
                                        : tr("Extrato Importado com Sucesso!"));
        mostraConciliacaoSaldo();
    }
}

void TF_ExtratoBancarioImportacaoExtrato::showEvent(QShowEvent *event)
{
    TF_Single_Form5::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    handler([this] {
        abreTotais();
        mostraConciliacaoSaldo();
        HabilitaBotao();
    });
}

void TF_ExtratoBancarioImportacaoExtrato::abreTotais()
{
    const importer::TotaisExtrato t = session_.totais();
    Lbl_Lancamentos->setText(QString::number(t.qtdeLancamento));
    Lbl_Credito->setText(dinheiro(t.totalCredito));
    Lbl_Debito->setText(dinheiro(t.totalDebito));
}

QString TF_ExtratoBancarioImportacaoExtrato::textoSaldo(const importer::BalanceFinding &saldo) const
{
    using importer::BalanceGap;
    using importer::BalanceState;
    const QString conta = saldo.account.isEmpty() ? QStringLiteral("?") : saldo.account;
    const QString onde = saldo.day.isValid() ? tr("conta %1 em %2").arg(conta, data::formatDate(saldo.day))
                                             : tr("conta %1").arg(conta);
    switch (saldo.state) {
    case BalanceState::Agrees:
        return tr("Saldo confere (%1): inicial %2 + créditos %3 − débitos %4 = saldo final %5.")
            .arg(onde, dinheiro(*saldo.opening), dinheiro(saldo.credits), dinheiro(saldo.debits),
                 dinheiro(*saldo.closing));
    case BalanceState::Differs: {
        QString texto = tr("Saldo não confere (%1): esperado %2 (inicial %3 + créditos %4 − débitos %5), "
                           "saldo final do arquivo %6, diferença %7.")
                            .arg(onde, dinheiro(*saldo.expected()), dinheiro(*saldo.opening), dinheiro(saldo.credits),
                                 dinheiro(saldo.debits), dinheiro(*saldo.closing), dinheiro(*saldo.difference()));
        if (!saldo.totalsMatch())
            texto += u' ' + tr("Totais do arquivo: créditos %1, débitos %2.")
                                .arg(dinheiro(*saldo.fileCredits), dinheiro(*saldo.fileDebits));
        return texto;
    }
    case BalanceState::NotChecked:
        break;
    }
    QString motivo;
    switch (saldo.gap) {
    case BalanceGap::NoTotals:
        motivo = tr("o trailer do lote não traz os totais");
        break;
    case BalanceGap::NoTrailer:
        motivo = tr("o lote não tem trailer");
        break;
    case BalanceGap::NoOpeningBalance:
        motivo = tr("o OFX não traz saldo inicial");
        break;
    case BalanceGap::NoClosingBalance:
        motivo = tr("o arquivo não traz saldo final");
        break;
    case BalanceGap::Unreadable:
    case BalanceGap::None:
        motivo = tr("saldo ou valor ilegível");
        break;
    }
    QString texto = tr("Saldo não conferido (%1): %2.").arg(onde, motivo);
    if (saldo.expected() && saldo.closing)
        texto += u' ' + tr("Esperado %1, saldo final do arquivo %2.")
                            .arg(dinheiro(*saldo.expected()), dinheiro(*saldo.closing));
    else if (saldo.closing && !saldo.opening)
        texto += u' ' + tr("Saldo final %1, créditos %2, débitos %3: saldo inicial implícito %4.")
                            .arg(dinheiro(*saldo.closing), dinheiro(saldo.credits), dinheiro(saldo.debits),
                                 dinheiro(*saldo.impliedOpening()));
    return texto;
}

void TF_ExtratoBancarioImportacaoExtrato::mostraConciliacaoSaldo()
{
    using importer::BalanceState;
    // Each statement in its own colour: amber where the file disagrees with
    // itself, blue where it agrees, grey where it could not be checked.
    auto cor = [](BalanceState state) {
        switch (state) {
        case BalanceState::Agrees:
            return QStringLiteral("rgb(0, 90, 170)");
        case BalanceState::Differs:
            return QStringLiteral("rgb(200, 100, 0)");
        case BalanceState::NotChecked:
            break;
        }
        return QStringLiteral("rgb(100, 100, 100)");
    };
    const QList<importer::BalanceFinding> &saldos = session_.conciliacaoSaldo();
    QStringList linhas;
    qsizetype conferem = 0;
    constexpr qsizetype kMostrados = 3;
    for (const importer::BalanceFinding &s : saldos) {
        // Statements that agree are counted once there are several.
        if (s.state == BalanceState::Agrees && saldos.size() > 1) {
            ++conferem;
            continue;
        }
        if (linhas.size() < kMostrados)
            linhas << QStringLiteral("<span style=\"color: %1\">%2</span>").arg(cor(s.state), textoSaldo(s).toHtmlEscaped());
    }
    const qsizetype omitidos = saldos.size() - conferem - linhas.size();
    if (omitidos > 0)
        linhas << QStringLiteral("<span style=\"color: %1\">%2</span>")
                      .arg(cor(BalanceState::Differs), tr("… e mais %1 lote(s) que não conferem ou não foram conferidos.")
                                                            .arg(omitidos)
                                                            .toHtmlEscaped());
    if (conferem > 0)
        linhas << QStringLiteral("<span style=\"color: %1\">%2</span>")
                      .arg(cor(BalanceState::Agrees), tr("Saldo confere em %1 lote(s) do arquivo.").arg(conferem).toHtmlEscaped());
    if (saldos.isEmpty())
        linhas << QStringLiteral("<span style=\"color: %1\">%2</span>")
                      .arg(cor(BalanceState::NotChecked), tr("Saldo não conferido: o arquivo não traz saldos.").toHtmlEscaped());
    Lbl_ConciliacaoSaldo->setText(linhas.join(QStringLiteral("<br>")));
}

void TF_ExtratoBancarioImportacaoExtrato::HabilitaBotao()
{
    dias_ = session_.dias();
    const bool inconsistente = session_.temInconsistencias();
    B_Grava->setEnabled(!inconsistente);
    B_Inconsistencia->setEnabled(inconsistente);
    btnAlterar->setEnabled(inconsistente);
    if (inconsistente) {
        Lbl_Inconsistencia->setText(tr("Extrato Importado com Inconsistências! Por favor verifique!"));
        Lbl_Inconsistencia->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    } else {
        // The ready state is final: the history stays locked.
        historicoTravado_ = true;
        Lbl_Inconsistencia->setText(tr("Extrato Importado com Sucesso!"));
        Lbl_Inconsistencia->setStyleSheet(QStringLiteral("color: rgb(12, 192, 52);"));
    }
    Q_MovimentoExtrato->setEditavel(!historicoTravado_);

    const QSignalBlocker block(TabControl_Data);
    while (TabControl_Data->count() > 0)
        TabControl_Data->removeTab(0);
    View_Inconsistencia->setVisible(true);
    btnAlterar->setVisible(true);
    for (const QDate &dia : std::as_const(dias_))
        TabControl_Data->addTab(data::formatDate(dia));
    if (!dias_.isEmpty())
        TabControl_Data->setCurrentIndex(0);
    abreMovimento(dias_.value(0));
}

void TF_ExtratoBancarioImportacaoExtrato::TabControl_DataChange()
{
    const int index = TabControl_Data->currentIndex();
    if (index < 0)
        return;
    // A pending correction of the day being left is saved first.
    if (Q_MovimentoExtrato->linhaAlterada() && !btnAlterarClick())
        return;
    abreMovimento(dias_.value(TabControl_Data->currentIndex()));
}

void TF_ExtratoBancarioImportacaoExtrato::abreMovimento(QDate dia)
{
    Q_MovimentoExtrato->setLinhas(dia.isValid() ? session_.movimento(dia) : QList<importer::LinhaExtrato>{});
    if (Q_MovimentoExtrato->rowCount() > 0)
        View_Inconsistencia->setCurrentIndex(Q_MovimentoExtrato->index(0, MovimentoExtratoModel::Historico));
}

void TF_ExtratoBancarioImportacaoExtrato::ofereceLembranca()
{
    // Hidden and unchecked while nothing is offered, so each offer starts off.
    const std::optional<int> row = Q_MovimentoExtrato->linhaAlterada();
    bool oferece = false;
    if (row && !historicoTravado_) {
        const importer::LinhaExtrato &linha = Q_MovimentoExtrato->linha(*row);
        oferece = !linha.historico.trimmed().isEmpty() &&
                  importer::correspondenciaDoHistorico(session_.connection(), linha.banco,
                                                       Q_MovimentoExtrato->historicoAlterado())
                      .has_value();
    }
    if (!oferece)
        chkLembrarCorrespondencia->setChecked(false);
    chkLembrarCorrespondencia->setVisible(oferece);
}

bool TF_ExtratoBancarioImportacaoExtrato::btnAlterarClick()
{
    // A cell still being typed in is written to the model first.
    const QList<QWidget *> editors = View_Inconsistencia->viewport()->findChildren<QWidget *>(
        QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *editor : editors) {
        if (!editor->isVisible())
            continue;
        QMetaObject::invokeMethod(View_Inconsistencia, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(View_Inconsistencia, "closeEditor", Q_ARG(QWidget *, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    const std::optional<int> row = Q_MovimentoExtrato->linhaAlterada();
    if (!row) {
        // Nothing changed: the re-check and refresh still run, as after a save.
        const importer::ImportOutcome outcome = session_.verificaInconsistencias();
        if (!outcome.ok()) {
            ui::message(kindOf(outcome), outcome.text, QMessageBox::Ok, {}, this);
            return false;
        }
        HabilitaBotao();
        return true;
    }
    const importer::LinhaExtrato linha = Q_MovimentoExtrato->linha(*row);
    const QString texto = Q_MovimentoExtrato->historicoAlterado();
    const QDate dia = linha.dataLancamento;
    const bool lembrar = !chkLembrarCorrespondencia->isHidden() && chkLembrarCorrespondencia->isChecked();
    if (lembrar) {
        // Refused before anything is written: the correction stays pending,
        // so it can be saved without remembering.
        const importer::ImportOutcome recusa =
            importer::podeLembrar(session_.connection(), {linha.banco, linha.historico, texto});
        if (!recusa.ok()) {
            View_Inconsistencia->setCurrentIndex(Q_MovimentoExtrato->index(*row, MovimentoExtratoModel::Historico));
            ui::message(ui::MessageKind::Warning, recusa.text, QMessageBox::Ok, {}, this);
            return false;
        }
    }
    importer::ImportOutcome outcome;
    {
        ui::WaitCursor wait;
        outcome = session_.corrigeHistorico(linha, texto, lembrar);
    }
    if (outcome.kind == importer::ImportOutcome::Kind::Error) {
        // The save failed: the error window, and the line back in edit mode.
        ui::reportError(std::make_exception_ptr(data::DatabaseError(outcome.text)));
        const QModelIndex cell = Q_MovimentoExtrato->index(*row, MovimentoExtratoModel::Historico);
        View_Inconsistencia->setCurrentIndex(cell);
        View_Inconsistencia->edit(cell);
        return false;
    }
    Q_MovimentoExtrato->descartaAlteracao();
    if (!outcome.ok()) {
        // The re-check refused (reconciled days): the window is not refreshed.
        ui::message(kindOf(outcome), outcome.text, QMessageBox::Ok, {}, this);
        return false;
    }
    HabilitaBotao();
    if (const int tab = int(dias_.indexOf(dia)); tab > 0) {
        const QSignalBlocker block(TabControl_Data);
        TabControl_Data->setCurrentIndex(tab);
        abreMovimento(dia);
    }
    return true;
}

void TF_ExtratoBancarioImportacaoExtrato::B_GravaClick()
{
    importer::GravacaoResult result = session_.verificaGravacao();
    if (result.status == importer::GravacaoResult::Status::Gravado) {
        ui::StepProgress progress(this);
        progress.step(tr("Gravando"));
        result = session_.grava();
    }
    switch (result.status) {
    case importer::GravacaoResult::Status::ComInconsistencias:
        return;
    case importer::GravacaoResult::Status::Recusado:
        ui::message(ui::MessageKind::Warning, result.outcome.text, QMessageBox::Ok, {}, this);
        return;
    case importer::GravacaoResult::Status::Ocupado:
        // Another user's work held the database: nothing was written, the
        // review stays open to try again.
        ui::message(ui::MessageKind::Warning, result.outcome.text, QMessageBox::Ok, {}, this);
        return;
    case importer::GravacaoResult::Status::Falhou:
        // A plain box: the window stays open and the user may try again.
        ui::message(ui::MessageKind::Plain, result.outcome.text, QMessageBox::Ok, {}, this);
        return;
    case importer::GravacaoResult::Status::Gravado:
        break;
    }
    ui::message(ui::MessageKind::Information, result.outcome.text, QMessageBox::Ok, {}, this);
    gravada_ = true;
    close();
}

void TF_ExtratoBancarioImportacaoExtrato::B_InconsistenciaClick()
{
    if (!btnAlterarClick())
        return;
    if (!session_.temInconsistencias()) {
        ui::message(ui::MessageKind::Information, tr("Não existe Inconsistências"), QMessageBox::Ok, {}, this);
        return;
    }
    if (mostraInconsistencias) {
        mostraInconsistencias(session_, this);
        return;
    }
    const RB_Inconsistencias rb(session_.inconsistencias(), session::UsuarioAtual(session_.connection()));
    framework::TF_Preview preview(this);
    preview.Execute(rb.report());
}

void TF_ExtratoBancarioImportacaoExtrato::B_SairClick()
{
    close();
}

void TF_ExtratoBancarioImportacaoExtrato::done(int result)
{
    // Every way out (button, Esc, the title bar) asks and undoes alike.
    if (!gravada_ && B_Grava->isEnabled() &&
        ui::message(ui::MessageKind::Confirmation, tr("Deseja realmente sair sem gravar o extrato importado?"),
                    QMessageBox::Yes | QMessageBox::No, {}, this) != QMessageBox::Yes)
        return;
    if (!gravada_)
        handler([this] { session_.abandona(); });
    TF_Single_Form5::done(result);
}

} // namespace statements
