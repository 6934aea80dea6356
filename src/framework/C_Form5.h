#pragma once

#include "framework/C_Global_Form5.h"

class QAction;
class QKeyEvent;
class QMenu;

namespace framework {

class KeyPreview;
class SpeedButton;

// A closable window: "&Sair" and Esc close it, Enter moves to the next field.
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT

public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    SpeedButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

public slots:
    virtual void B_SairClick();
    void Sair1Click();

protected:
    // Sees every key press meant for the window's controls first; returns true
    // when the key is swallowed. The base applies the Enter rule.
    virtual bool FormKeyPress(QKeyEvent *key);

    void retranslateUi() override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    KeyPreview *keyPreview_ = nullptr;
};

} // namespace framework
