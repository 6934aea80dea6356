#pragma once

#include "host/U_Datamodule_Library.h"
#include "host/U_Erro.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace host {

class ModuleContext;

// The windows this layer creates but does not define: the lookup dialogs of
// the window framework and the statement list window. The module library
// fills them in; a missing factory leaves its reference empty (and a
// placeholder stands in for the statement list window).
struct ModuleParts
{
    using WindowFactory = std::function<QWidget *(ModuleContext &)>;
    WindowFactory makePesquisaGlobal;
    WindowFactory makePesquisaGlobal2;
    WindowFactory makePesquisaGlobal5;
    WindowFactory makePesquisaGlobal5Report;
    std::function<QDialog *(ModuleContext &)> makeExtratoBancario;
    // A register's list window (Ex_F_Cadastro's number); null for a number
    // that names none.
    std::function<QDialog *(ModuleContext &, int cadastro)> makeCadastro;
    TF_Erro::InconsistencyViewer showInconsistencies; // empty: the built-in viewer
};

struct ModuleSettings
{
    QString configurationFile; // the module's INI file (standalone connection)
    QString hostFolder;        // where the grid kit's translation file is looked for
};

// The module's application object: owns the module-wide objects and every
// window the module creates, and holds the module-wide references. It lives
// from load to unload; the three entry points are its operations. Nothing
// below it reaches it except through what it hands over.
class ModuleContext : public QObject
{
    Q_OBJECT

public:
    // The module initialisation: creates the lookup dialogs, the error
    // window and the data module (its connection closed), and installs the
    // module's plain error handler.
    ModuleContext(ModuleParts parts, ModuleSettings settings);
    // Unload: every window still owned goes with it.
    ~ModuleContext() override;

    // Adopts the host's open connection (its Qt connection name), makes the
    // error window the application-wide handler, replaces the connection's
    // parameters by the host's session rows and selects the language.
    // Failures reach the caller.
    void DBSync(const QString &connectionName);

    // A new statement list window. Modal: refused with a warning when the
    // server's clock is more than 3 hours from the workstation's, destroyed
    // on return either way. Modeless: shown at once, no clock comparison;
    // closing hides it until unload.
    void Ex_F_ExtratoBancario(bool modal);

    // A new list window of a register (1 agencies, 2 current accounts, 3
    // correspondences of bank texts), as the host's "Cadastros" menu opens
    // it. Modal: destroyed on return; modeless: shown, kept until unload. A
    // number that names no register opens nothing.
    void Ex_F_Cadastro(int cadastro, bool modal);

    // Releases the lookup dialogs 1, 2 and 5, the error window and the data
    // module. No other operation may follow.
    void LibExit();

    // The module's session connection.
    data::Connection Data_Base() { return DataModule_Library->Data_Base(); }

    // Takes ownership of a window until unload.
    void adopt(QWidget *window);

    // Module-wide references.
    QPointer<QWidget> F_PesquisaGlobal;
    QPointer<QWidget> F_PesquisaGlobal2;
    QPointer<QWidget> F_PesquisaGlobal5;
    QPointer<QWidget> F_PesquisaGlobal5Report;
    TF_Erro *F_Erro = nullptr;
    TDataModule_Library *DataModule_Library = nullptr;
    // The statement list window of the most recent Ex_F_ExtratoBancario.
    QPointer<QDialog> F_ExtratoBancario;
    // Windows created per use by the statement windows.
    QPointer<QWidget> F_ExtratoBancarioImportar;
    QPointer<QWidget> F_ExtratoBancarioImportacaoExtrato;
    QPointer<QWidget> F_ExtratoBancarioDetalhe;
    QPointer<QWidget> F_ExtratoBancarioRelatorio;

private:
    void handleError(std::exception_ptr error);
    QWidget *create(const ModuleParts::WindowFactory &factory);

    ModuleParts parts_;
    std::vector<QPointer<QWidget>> windows_;
    std::unique_ptr<TDataModule_Library> dataModule_;
    std::unique_ptr<TF_Erro> errorWindow_;
    bool errorWindowInstalled_ = false;
    std::function<void(std::exception_ptr)> previousHandler_;
};

// Stands in for the statement list window until the statement windows plug
// their own factory in.
QDialog *makePlaceholderStatementWindow(ModuleContext &module);

} // namespace host
