/*
 * Builds an OK/Cancel dialog: a tool strip with two buttons above a client area that layOutWindow
 * lays out, and a key preview that sends Enter through the filter variant of the Enter rule. Both
 * buttons commit the control being edited before they end the dialog, so the caller reads the
 * final value after exec returns.
 */
#include "framework/C_Filter5.h"

#include "framework/KeyPreview.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace framework {

TFilter5::TFilter5(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Filter5"));
    setSizeGripEnabled(true);

    Panel_ToolBar = new ToolStrip(this, 25);
    ToolBar1 = Panel_ToolBar->ToolBar1;
    SpeedButton2 = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Ok);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton1 = Panel_ToolBar->addButton(QString(), QString(), widgets::IconId::Cancel);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    connect(SpeedButton2, &QAction::triggered, this, &TFilter5::SpeedButton2Click);
    connect(SpeedButton1, &QAction::triggered, this, &TFilter5::SpeedButton1Click);

    clientArea_ = layOutWindow(this, Panel_ToolBar);

    keyPreview_ = new KeyPreview(this, [this](QKeyEvent *key) { return FormKeyPress(key); });

    // Sets the captions once here; changeEvent sets them again on each language change.
    TFilter5::retranslateUi();
}

void TFilter5::retranslateUi()
{
    SpeedButton2->setCaption(tr("&OK"));
    SpeedButton1->setCaption(tr("&Cancela"));
}

void TFilter5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFilter5::SpeedButton2Click()
{
    clearActiveControl(this);
    accept();
}

void TFilter5::SpeedButton1Click()
{
    clearActiveControl(this);
    reject();
}

bool TFilter5::FormKeyPress(QKeyEvent *key)
{
    // Swallows the key only when it is Enter and the rule handles it; every other key goes on to
    // its control.
    return isEnterKey(key) && applyEnterRule(this, EnterVariant::Filter);
}

} // namespace framework
