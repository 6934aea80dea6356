/*
 * Builds and runs the report preview window: the screen viewer fills the top, and below it sit a
 * divider line, a tool strip with exit and print buttons, a paging group and a zoom list, and then
 * a status line. The constructor builds these in that order, adds the popup menu, wires the
 * controls to their handlers, and only then sets the texts through retranslateUi. FormShow resets
 * the state on each showing. The viewer's page and status signals keep the page box and the status
 * line in step. Focusing the page box generates all pages, once per showing.
 */
#include "framework/U_Preview.h"

#include "framework/NumEdit.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "platform/report/ScreenViewer.h"
#include "platform/widgets/ErrorHook.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

namespace {

// The strip's buttons are larger here than in the other windows.
constexpr int kButtonWidth = 87;
constexpr int kButtonHeight = 50;

// Wraps a page action in a flat, icon-only button; with NoFocus a click runs the action without
// taking the focus from the page box or the viewer.
QToolButton *pageButton(SpeedButton *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(20, 20));
    return button;
}

// Heading for a toolbar group: centred, bold, and navy through the palette's WindowText colour.
QLabel *groupLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette navy = label->palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    label->setPalette(navy);
    return label;
}

} // namespace

TF_Preview::TF_Preview(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Stretch factor 1 gives the viewer all the height that the line, the strip and the status
    // panel leave.
    ppViewer1 = new report::ScreenViewer(this);
    layout->addWidget(ppViewer1, 1);

    ToolBar1 = new ToolStrip(this, kButtonHeight - 20);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->Bevel_Panel->hide();
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addWidget(ToolBar1);
    // The exit and print buttons and the divider go on the strip first, because the two groups are
    // appended to the same strip after them, in order.
    createButtons();
    ToolBar1->ToolBar1->addWidget(createPagingGroup());
    ToolBar1->ToolBar1->addWidget(createZoomGroup());
    layout->addWidget(createStatusPanel());
    createMenu();
    connectControls();

    retranslateUi();
    resize(900, 700);
}

void TF_Preview::createButtons()
{
    B_Sair = ToolBar1->addButton(QString(), QString(), widgets::IconId::Exit);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    B_Imprime = ToolBar1->addButton(QString(), QString(), widgets::IconId::Print);
    B_Imprime->setObjectName(QStringLiteral("B_Imprime"));
    // widgetForAction gives null for an action that has no widget on the toolbar, hence the test
    // before enlarging the button to 87 by 50 pixels.
    for (QAction *action : {static_cast<QAction *>(B_Sair), static_cast<QAction *>(B_Imprime)}) {
        if (QWidget *button = ToolBar1->ToolBar1->widgetForAction(action))
            button->setMinimumSize(kButtonWidth, kButtonHeight);
    }
    ToolButton7 = ToolBar1->addDivider();
}

// The four page buttons and the page-number box.
QWidget *TF_Preview::createPagingGroup()
{
    auto *paging = new QWidget(ToolBar1);
    paging->setObjectName(QStringLiteral("Panel_Paginacao"));
    paging->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *pagingLayout = new QVBoxLayout(paging);
    pagingLayout->setContentsMargins(6, 2, 6, 2);
    pagingLayout->setSpacing(2);
    L_Paginacao = groupLabel(paging);
    pagingLayout->addWidget(L_Paginacao);
    auto *pagingRow = new QHBoxLayout;
    pagingRow->setSpacing(1);
    // The page actions are parented to the window, not the group, and are shown through
    // pageButton; the lambda only names them and sets their icons.
    const auto makePageButton = [&](const char *name, widgets::IconId icon) {
        auto *action = new SpeedButton(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setIcon(widgets::icon(icon));
        return action;
    };
    SpeedButton3 = makePageButton("SpeedButton3", widgets::IconId::FirstPage);
    SpeedButton4 = makePageButton("SpeedButton4", widgets::IconId::PriorPage);
    SpeedButton5 = makePageButton("SpeedButton5", widgets::IconId::NextPage);
    SpeedButton6 = makePageButton("SpeedButton6", widgets::IconId::LastPage);
    pagingRow->addWidget(pageButton(SpeedButton3, paging));
    pagingRow->addWidget(pageButton(SpeedButton4, paging));
    // Whole numbers with a separator, starting at page 1; FormShow and the viewer's page-change
    // signal overwrite the value later.
    NumEdit1 = new TNumEdit(paging);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setValue(1);
    NumEdit1->setFixedWidth(64);
    pagingRow->addWidget(NumEdit1);
    pagingRow->addWidget(pageButton(SpeedButton5, paging));
    pagingRow->addWidget(pageButton(SpeedButton6, paging));
    pagingLayout->addLayout(pagingRow);
    return paging;
}

QWidget *TF_Preview::createZoomGroup()
{
    auto *zoom = new QWidget(ToolBar1);
    zoom->setObjectName(QStringLiteral("Panel_Zoom"));
    zoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *zoomLayout = new QVBoxLayout(zoom);
    zoomLayout->setContentsMargins(6, 2, 6, 2);
    zoomLayout->setSpacing(2);
    L_Zoom = groupLabel(zoom);
    zoomLayout->addWidget(L_Zoom);
    ComboZoom = new QComboBox(zoom);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    ComboZoom->setEditable(false);
    ComboZoom->setMinimumWidth(150);
    // Nine blank items, one per ZoomChoice value; retranslateUi sets their texts by index, so the
    // count must match both the enum and its choices array.
    for (int i = 0; i < 9; ++i)
        ComboZoom->addItem(QString());
    zoomLayout->addWidget(ComboZoom);
    return zoom;
}

QWidget *TF_Preview::createStatusPanel()
{
    auto *statusPanel = new QFrame(this);
    statusPanel->setObjectName(QStringLiteral("Panel_Status"));
    statusPanel->setFrameShape(QFrame::StyledPanel);
    auto *statusLayout = new QHBoxLayout(statusPanel);
    statusLayout->setContentsMargins(6, 2, 6, 2);
    // The placeholder stays until the viewer reports a status.
    L_Status = new QLabel(QStringLiteral("..."), statusPanel);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    statusLayout->addWidget(L_Status);
    return statusPanel;
}

void TF_Preview::createMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = PopupMenu1->addAction(QString());
    Imprime1->setObjectName(QStringLiteral("Imprime1"));
    Imprime1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = PopupMenu1->addAction(QString());
    Irparapgina1->setObjectName(QStringLiteral("Irparapgina1"));
    Irparapgina1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addAction(QString());
    Zoom1->setObjectName(QStringLiteral("Zoom1"));
    Zoom1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1 = PopupMenu1->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    addActions({Imprime1, Irparapgina1, Zoom1, Sair1}); // shortcuts work with the menu closed
}

void TF_Preview::connectControls()
{
    connect(B_Sair, &QAction::triggered, this, &TF_Preview::B_SairClick);
    connect(B_Imprime, &QAction::triggered, this, &TF_Preview::B_ImprimeClick);
    connect(SpeedButton3, &QAction::triggered, this, &TF_Preview::SpeedButton3Click);
    connect(SpeedButton4, &QAction::triggered, this, &TF_Preview::SpeedButton4Click);
    connect(SpeedButton5, &QAction::triggered, this, &TF_Preview::SpeedButton5Click);
    connect(SpeedButton6, &QAction::triggered, this, &TF_Preview::SpeedButton6Click);
    // The box is read when the user leaves it, not on every keystroke; Return and Enter reach the
    // same handler through the event filter.
    connect(NumEdit1, &TNumEdit::exited, this, &TF_Preview::NumEdit1Exit);
    connect(ComboZoom, &QComboBox::activated, this, &TF_Preview::ComboZoomChange);
    connect(ppViewer1, &report::ScreenViewer::pageChanged, this, &TF_Preview::ppViewer1PageChange);
    connect(ppViewer1, &report::ScreenViewer::statusChanged, this, &TF_Preview::ppViewer1StatusChange);
    connect(Imprime1, &QAction::triggered, this, &TF_Preview::Imprime1Click);
    connect(Irparapgina1, &QAction::triggered, this, &TF_Preview::Irparapgina1Click);
    connect(Zoom1, &QAction::triggered, this, &TF_Preview::Zoom1Click);
    connect(Sair1, &QAction::triggered, this, &TF_Preview::Sair1Click);
    // The filter catches the box's focus, key and shortcut-override events; see eventFilter.
    NumEdit1->installEventFilter(this);
}

void TF_Preview::retranslateUi()
{
    setWindowTitle(tr("Visualização"));
    B_Sair->setCaption(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a janela"));
    B_Imprime->setCaption(tr("&Imprime"));
    B_Imprime->setHint(tr("Imprimir o relatório"));
    L_Paginacao->setText(tr("Paginação"));
    SpeedButton3->setHint(tr("Primeira página"));
    SpeedButton4->setHint(tr("Página anterior"));
    SpeedButton5->setHint(tr("Próxima página"));
    SpeedButton6->setHint(tr("Última página"));
    NumEdit1->setToolTip(tr("Ir para a página ..."));
    L_Zoom->setText(tr("Zoom"));
    ComboZoom->setToolTip(tr("Zoom"));
    const QString choices[] = {tr("Largura da Página"), tr("Página Inteira"),   tr("Tamanho Normal"),
                               QStringLiteral("10%"),   QStringLiteral("25%"),  QStringLiteral("50%"),
                               QStringLiteral("75%"),   QStringLiteral("100%"), QStringLiteral("150%")};
    for (int i = 0; i < 9; ++i)
        ComboZoom->setItemText(i, choices[i]);
    Imprime1->setText(tr("Imprime"));
    Irparapgina1->setText(tr("Ir para página ..."));
    Zoom1->setText(tr("Zoom"));
    Sair1->setText(tr("Sair"));
}

// Rebuilds every visible text when the application's language changes, before the base class sees
// the event.
void TF_Preview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// The viewer gets the report's address, and exec blocks until the user closes the window, so the
// report is in use for that whole time.
void TF_Preview::Execute(const report::Report &report)
{
    ppViewer1->setReport(&report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show from show() or exec() resets the state; a spontaneous show from the window
    // system, such as restoring the window, keeps the current page, zoom and Executed flag.
    if (!event->spontaneous())
        FormShow();
}

void TF_Preview::FormShow()
{
    // Cleared on each showing, so the first visit to the page box generates the pages of the
    // report just given.
    Executed = false;
    // Set as the window's own state: no change handler, no move of the focus.
    ComboZoom->setCurrentIndex(LarguraDaPagina);
    ppViewer1->setZoomMode(report::ScreenViewer::ZoomMode::PageWidth);
    // The viewer takes the focus, so the page box (whose entry generates
    // every page) is entered only when the user wants it.
    ppViewer1->setFocus();
    // An empty status from the viewer falls back to the same placeholder the panel starts with.
    L_Status->setText(ppViewer1->statusText().isEmpty() ? QStringLiteral("...") : ppViewer1->statusText());
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::B_ImprimeClick()
{
    // Each handler that drives the viewer goes through widgets::guarded in the same way.
    widgets::guarded([this] { ppViewer1->print(); });
}

void TF_Preview::SpeedButton3Click()
{
    widgets::guarded([this] { ppViewer1->firstPage(); });
}

void TF_Preview::SpeedButton4Click()
{
    widgets::guarded([this] { ppViewer1->priorPage(); });
}

void TF_Preview::SpeedButton5Click()
{
    widgets::guarded([this] { ppViewer1->nextPage(); });
}

void TF_Preview::SpeedButton6Click()
{
    widgets::guarded([this] { ppViewer1->lastPage(); });
}

void TF_Preview::NumEdit1Enter()
{
    // Runs once per showing. Executed is set only after generateAllPages returns, so a generation
    // that fails is tried again on the next focus.
    if (Executed)
        return;
    widgets::guarded([this] {
        ppViewer1->generateAllPages();
        Executed = true;
    });
}

void TF_Preview::NumEdit1Exit()
{
    widgets::guarded([this] {
        // The typed number goes to gotoPage, then the box is rewritten with the page the viewer is
        // actually on, so the box always ends up showing the viewer's page.
        ppViewer1->gotoPage(static_cast<int>(NumEdit1->value()));
        NumEdit1->setValue(ppViewer1->absolutePageNo());
    });
}

bool TF_Preview::NumEdit1KeyDown(QKeyEvent *key)
{
    // Return and Enter jump to the typed page and are eaten, so the box sees neither. Any other
    // key is offered to the viewer first, and a key the viewer uses for navigation never reaches
    // the box.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        NumEdit1Exit();
        return true;
    }
    bool handled = false;
    widgets::guarded([&] { handled = ppViewer1->navigationKey(key); });
    return handled;
}

bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NumEdit1) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Focus entering the box, whether by click, Tab, the Ctrl+G item or a zoom choice,
            // starts the one-time page generation.
            NumEdit1Enter();
            break;
        case QEvent::KeyPress:
            if (NumEdit1KeyDown(static_cast<QKeyEvent *>(event)))
                return true;
            break;
        case QEvent::ShortcutOverride: {
            // The window's menu shortcuts win over the edit's own (Ctrl+Z undo).
            const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
            // Returning true filters the override out, so the edit does not claim Ctrl+P, Ctrl+G
            // or Ctrl+Z and the window's action fires instead; Escape is not in this list.
            for (const QAction *action : {Imprime1, Irparapgina1, Zoom1}) {
                if (action->shortcut() == pressed)
                    return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::ComboZoomChange(int index)
{
    using Mode = report::ScreenViewer::ZoomMode;
    // Percent per ZoomChoice index; the two zeros belong to the fitted modes handled above. For
    // example, index 2 (Tamanho Normal) and index 7 both give 100, and index 5 gives 50.
    static const int percents[] = {0, 0, 100, 10, 25, 50, 75, 100, 150};
    if (index == LarguraDaPagina)
        ppViewer1->setZoomMode(Mode::PageWidth);
    else if (index == PaginaInteira)
        ppViewer1->setZoomMode(Mode::WholePage);
    else if (index > PaginaInteira && index <= Zoom150)
        ppViewer1->setZoomPercent(percents[index]);
    // Moving the focus to the page box after any choice also starts the one-time generation of all
    // pages if it has not yet run.
    NumEdit1->setFocus();
}

void TF_Preview::ppViewer1PageChange(int page)
{
    // Keeps the box on the viewer's page when paging happens through the buttons or inside the
    // viewer itself.
    NumEdit1->setValue(page);
}

void TF_Preview::ppViewer1StatusChange(const QString &text)
{
    L_Status->setText(text);
}

void TF_Preview::Imprime1Click()
{
    B_ImprimeClick();
}

void TF_Preview::Irparapgina1Click()
{
    // Ctrl+G only moves the focus; the jump happens when the user leaves the box or presses
    // Return.
    NumEdit1->setFocus();
}

void TF_Preview::Zoom1Click()
{
    // Ctrl+Z only focuses the zoom list; a choice takes effect when it is activated.
    ComboZoom->setFocus();
}

void TF_Preview::Sair1Click()
{
    close();
}

void TF_Preview::contextMenuEvent(QContextMenuEvent *event)
{
    // The popup opens at the cursor for any right-click that the child widgets leave to the
    // window.
    PopupMenu1->exec(event->globalPos());
}

} // namespace framework
