#include "host/ModuleContext.h"

#include "framework/U_Relatorio_Default5.h"
#include "host/WidgetRoutines.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/MessageBox.h"
#include "session/ClockRule.h"
#include "session/SessionRoutines.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

namespace host {

namespace {

// The message of an error as the error window receives it; empty for a
// silent cancellation.
std::optional<QString> messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const data::Abort &) {
        return std::nullopt;
    } catch (const data::DatabaseError &e) {
        return e.message();
    } catch (...) {
        return widgets::errorText(std::current_exception());
    }
}

} // namespace

ModuleContext::ModuleContext(ModuleParts parts, ModuleSettings settings) : parts_(std::move(parts))
{
    F_PesquisaGlobal = create(parts_.makePesquisaGlobal);
    F_PesquisaGlobal2 = create(parts_.makePesquisaGlobal2);
    F_PesquisaGlobal5 = create(parts_.makePesquisaGlobal5);
    F_PesquisaGlobal5Report = create(parts_.makePesquisaGlobal5Report);

    errorWindow_ = std::make_unique<TF_Erro>([this] { return Data_Base(); }, parts_.showInconsistencies);
    F_Erro = errorWindow_.get();

    dataModule_ = std::make_unique<TDataModule_Library>(ModuleConfiguration::read(settings.configurationFile),
                                                        settings.hostFolder);
    DataModule_Library = dataModule_.get();

    // Dates are written "dd/mm/yyyy" everywhere through data::formatDate
    // and the data layer's fields; Qt has no process-wide short date format
    // to set.

    previousHandler_ = widgets::setErrorHandler([this](std::exception_ptr error) { handleError(error); });

    // The simple reports' page frame reads the logo on the session, when it
    // prints (the framework cannot reach this layer's routine itself).
    framework::setCompanyLogoProvider([this] { return LogotipoDaEmpresa(Data_Base()); });
}

ModuleContext::~ModuleContext()
{
    widgets::setErrorHandler(std::move(previousHandler_));
    framework::setCompanyLogoProvider({});
    for (const QPointer<QWidget> &window : windows_)
        delete window.data();
}

QWidget *ModuleContext::create(const ModuleParts::WindowFactory &factory)
{
    if (!factory)
        return nullptr;
    QWidget *window = factory(*this);
    adopt(window);
    return window;
}

void ModuleContext::adopt(QWidget *window)
{
    if (window)
        windows_.emplace_back(window);
}

void ModuleContext::handleError(std::exception_ptr error)
{
    const std::optional<QString> message = messageOf(error);
    if (!message)
        return;
    if (errorWindowInstalled_ && F_Erro) {
        try {
            F_Erro->Translate(this, *message);
            return;
        } catch (...) {
            // The error window could not translate it (the connection may be
            // gone): the plain message says what went wrong.
            const std::optional<QString> failure = messageOf(std::current_exception());
            qWarning().noquote() << "Error window failed:" << failure.value_or(QString());
            widgets::message(widgets::MessageKind::Error, failure.value_or(*message));
            return;
        }
    }
    widgets::message(widgets::MessageKind::Error, *message);
}

void ModuleContext::DBSync(const QString &connectionName)
{
    // Qt needs no hidden message window: the host's event loop serves.
    errorWindowInstalled_ = true;

    // Datasets keep their rows in memory and reach the session by name at
    // their next opening, so closing Database1 is all there is to close.
    SessionDatabase &database = DataModule_Library->Database1;
    database.close();
    database.attach(connectionName);

    const QString lines = session::LeParametrosSessao(database.connection());

    database.detach();
    database.setParams(lines.isEmpty() ? QStringList() : lines.split(u'\n'));
    database.attach(connectionName);

    bool ok = false;
    int language = database.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    if (!ok)
        language = 1;
    DataModule_Library->siLangDispatcher_Main.setLanguage(language);
}

void ModuleContext::Ex_F_ExtratoBancario(bool modal)
{
    QDialog *window =
        parts_.makeExtratoBancario ? parts_.makeExtratoBancario(*this) : makePlaceholderStatementWindow(*this);
    adopt(window);
    F_ExtratoBancario = window;

    const QDateTime server = session::DataHoraServidor(Data_Base());
    const QDateTime local = QDateTime::currentDateTime();

    if (!modal) {
        window->show();
        return;
    }
    const std::unique_ptr<QDialog> destroyOnReturn(window);
    if (!session::serverClockAcceptable(server, local)) {
        widgets::message(widgets::MessageKind::Warning,
                         tr("Data/hora do servidor é muito diferente do computador local."), QMessageBox::Ok);
        return;
    }
    window->exec();
}

void ModuleContext::Ex_F_Cadastro(int cadastro, bool modal)
{
    QDialog *window = parts_.makeCadastro ? parts_.makeCadastro(*this, cadastro) : nullptr;
    if (!window)
        return;
    adopt(window);
    if (!modal) {
        window->show();
        return;
    }
    const std::unique_ptr<QDialog> destroyOnReturn(window);
    window->exec();
}

void ModuleContext::LibExit()
{
    const auto release = [](QPointer<QWidget> &reference) {
        QWidget *window = reference.data();
        reference.clear();
        delete window;
    };
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);

    F_Erro = nullptr;
    errorWindowInstalled_ = false;
    errorWindow_.reset();

    DataModule_Library = nullptr;
    dataModule_.reset();
}

QDialog *makePlaceholderStatementWindow(ModuleContext &)
{
    auto *window = new QDialog;
    window->setWindowTitle(ModuleContext::tr("Lançamento de Extrato Bancário"));
    auto *label = new QLabel(ModuleContext::tr("Lançamento de Extrato Bancário"), window);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(label);
    window->resize(800, 500);
    return window;
}

} // namespace host
