/*
 * Builds a closable window on top of the framework's root window. It adds an exit button to the
 * tool strip, a context menu whose one action carries the Esc shortcut, and a key preview that
 * sends key presses to FormKeyPress. The menu action only triggers the button, so Esc, the menu
 * and the button all end in B_SairClick, which derived windows may override.
 */
#include "framework/C_Form5.h"

#include "framework/KeyPreview.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace framework {

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Sizeable, with the system menu and minimise only.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    B_Sair = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Exit);
    B_Sair->setObjectName(QStringLiteral("B_Sair"));
    connect(B_Sair, &QAction::triggered, this, &TF_Single_Form5::B_SairClick);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Sair1); // the shortcut works without opening the menu
    connect(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);

    // The preview calls FormKeyPress through this pointer only when a key arrives, after
    // construction, so an override in a derived window is the one that runs.
    keyPreview_ = new KeyPreview(this, [this](QKeyEvent *key) { return FormKeyPress(key); });

    // B_Sair and Sair1 only exist from here on, so the base constructor's own retranslateUi call
    // could not caption them; this call runs the base part again and then adds them.
    TF_Single_Form5::retranslateUi();
}

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    B_Sair->setCaption(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    B_Sair->trigger();
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent *key)
{
    return isEnterKey(key) && applyEnterRule(this, EnterVariant::SingleForm);
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu3->exec(event->globalPos());
}

} // namespace framework
