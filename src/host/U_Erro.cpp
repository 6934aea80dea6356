/*
 * A frameless, fixed-size message dialog that the module's error handler passes error texts to.
 * For most messages, Translate shows the server's readable wording and keeps the raw message for
 * the "copy technical information" menu action. Messages containing CTB_ONLINE never show the
 * dialog: the accounting inconsistencies are recorded, shown through the viewer and then cleared.
 * The connection is fetched from the supplied function on each call rather than stored.
 */
#include "host/U_Erro.h"

#include "host/U_ProcessarContabilizacaoInconsistencia.h"
#include "session/ServerRoutines.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace host {

namespace {
const QString kNavy = QStringLiteral("#000080");
}

TF_Erro::TF_Erro(std::function<data::Connection()> database, InconsistencyViewer viewer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), database_(std::move(database)),
      viewer_(viewer ? std::move(viewer)
                     : InconsistencyViewer(&TF_ProcessarContabilizacaoInconsistencia::showInconsistencies))
{
    setObjectName(QStringLiteral("F_Erro"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#F_Erro { background: white; border: 1px solid #7a8aa8; }"));
    setFixedSize(460, 230);

    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: %1; }").arg(kNavy));
    // The default context menu is replaced by PopupMenu1, which is opened at the click position by
    // the lambda connected below.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: bold; }").arg(kNavy));

    PopupMenu1 = new QMenu(this);
    CopiarInformacoesTecnicas1 = PopupMenu1->addAction(QString());
    Fechar1 = PopupMenu1->addAction(QString());
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1); // Enter closes the window wherever the focus is

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(Memo1, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(SpeedButton1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 10);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    connect(SpeedButton1, &QToolButton::clicked, this, &QDialog::accept);
    connect(Fechar1, &QAction::triggered, this, &QDialog::accept);
    connect(CopiarInformacoesTecnicas1, &QAction::triggered, this, &TF_Erro::CopiarInformacoesTecnicas1Click);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    // The texts are set here once and set again on every LanguageChange through changeEvent.
    retranslateUi();
}

void TF_Erro::retranslateUi()
{
    setWindowTitle(tr("Mensagem"));
    SpeedButton1->setText(tr("&OK"));
    CopiarInformacoesTecnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_Erro::Translate(QObject *, const QString &message)
{
    const data::Connection conn = database_();
    if (message.contains(QStringLiteral("CTB_ONLINE"))) {
        accountingBranch(conn);
        return;
    }
    sMensagemTecnica = message;
    Memo1->setPlainText(session::ServerRoutines(conn).mensagemErro(message));
    // exec blocks until the OK button, the Fechar action or Enter accepts the dialog.
    exec();
}

void TF_Erro::accountingBranch(const data::Connection &conn)
{
    const session::ServerRoutines server(conn);
    server.gravaInconsistenciaContabil();
    // The viewer's exception is held so that the zeroing and the DELETE below run even when the
    // viewer fails. It is then rethrown to the caller.
    std::exception_ptr failure;
    try {
        viewer_(conn);
    } catch (...) {
        failure = std::current_exception();
    }
    server.zeraInconsistenciaContabil();
    // After zeroing, every row of the inconsistency table is deleted, not only the rows this call
    // recorded.
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO"));
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::CopiarInformacoesTecnicas1Click()
{
    // The clipboard receives a header, the displayed text, a blank line, a second header and the
    // raw message, each followed by a newline.
    const QStringList lines{QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                            QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    QApplication::clipboard()->setText(text);
}

} // namespace host
