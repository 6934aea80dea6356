#pragma once

#include <QDialog>

class QFrame;
class QToolBar;
class QVBoxLayout;

namespace framework {

class ToolStrip;

// Root of the framework's windows: the tool strip at the top and a client
// area below it; no behaviour of its own.
class TF_Global_Form5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    // The strip and its parts (the parts are owned by the strip).
    ToolStrip *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QWidget *Panel_Separator_1 = nullptr;

    // Where a derived window puts its controls (it gives it a layout).
    QWidget *clientArea() const { return clientArea_; }

protected:
    // Sets every caption and hint from tr(); runs again on a language change.
    virtual void retranslateUi();
    void changeEvent(QEvent *event) override;

private:
    QWidget *clientArea_ = nullptr;
};

} // namespace framework
