/*
 * Sets up the framework's root dialog. It creates the tool strip, copies pointers to the strip's
 * parts into public fields, lays the strip out above a client area and sets the placeholder
 * caption.
 */
#include "framework/C_Global_Form5.h"

#include "framework/ToolStrip.h"

#include <QEvent>
#include <QVBoxLayout>

namespace framework {

TF_Global_Form5::TF_Global_Form5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    // Fixed single border: derived windows that may be resized say so.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);

    Panel_ToolBar = new ToolStrip(this);
    Panel_TopToolBar = Panel_ToolBar->Panel_TopToolBar;
    ToolBar1 = Panel_ToolBar->ToolBar1;
    Bevel_Panel = Panel_ToolBar->Bevel_Panel;
    Panel_Separator_1 = Panel_ToolBar->Panel_Separator_1;
    // The widget returned here is the one below the strip that clientArea() hands to derived
    // windows.
    clientArea_ = layOutWindow(this, Panel_ToolBar);

    retranslateUi();
}

void TF_Global_Form5::retranslateUi()
{
    setWindowTitle(tr("<Inserir um Título>"));
}

void TF_Global_Form5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace framework
