#pragma once

#include "platform/data/Connection.h"

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace host {

// The error window: turns the raw text of an error that no window handled
// into the user's message by asking the server, shows it in a small
// borderless window and keeps the raw text for support. One instance lives
// from load to LibExit; DBSync makes Translate the application-wide handler.
class TF_Erro : public QDialog
{
    Q_OBJECT

public:
    // Shows the accounting inconsistencies the server has just recorded:
    // creates the viewer, reopens its query, shows it modally when it has
    // rows, and releases it.
    using InconsistencyViewer = std::function<void(const data::Connection &)>;

    // `database` gives the session connection when an error arrives.
    explicit TF_Erro(std::function<data::Connection()> database, InconsistencyViewer viewer = {},
                     QWidget *parent = nullptr);

    // The raw message of the last error shown.
    QString sMensagemTecnica;
    QPlainTextEdit *Memo1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *CopiarInformacoesTecnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // Handles one error: an accounting failure (the text holds "CTB_ONLINE")
    // opens the inconsistency viewer; anything else is shown here, modally.
    // A failure of the server while translating leaves this function.
    void Translate(QObject *sender, const QString &message);

    // "Copiar informações técnicas": the shown and the raw message.
    void CopiarInformacoesTecnicas1Click();

private:
    void retranslateUi();
    void changeEvent(QEvent *event) override;
    void accountingBranch(const data::Connection &conn);

    std::function<data::Connection()> database_;
    InconsistencyViewer viewer_;
};

} // namespace host
