#pragma once

#include <QDialog>

class QFrame;
class QKeyEvent;
class QToolBar;

namespace framework {

class KeyPreview;
class SpeedButton;
class ToolStrip;

// An OK/Cancel parameter dialog, shown modally; the caller reads the result.
class TFilter5 : public QDialog
{
    Q_OBJECT

public:
    explicit TFilter5(QWidget *parent = nullptr);

    ToolStrip *Panel_ToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    SpeedButton *SpeedButton2 = nullptr; // "&OK"
    SpeedButton *SpeedButton1 = nullptr; // "&Cancela"

    QWidget *clientArea() const { return clientArea_; }

public slots:
    // Commit the value being edited, then end with OK / Cancel.
    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();

protected:
    virtual bool FormKeyPress(QKeyEvent *key);
    virtual void retranslateUi();
    void changeEvent(QEvent *event) override;

    KeyPreview *keyPreview_ = nullptr;

private:
    QWidget *clientArea_ = nullptr;
};

} // namespace framework
