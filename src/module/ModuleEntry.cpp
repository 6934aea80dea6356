// The module library's entry points and its one module-wide object.
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "host/ModuleContext.h"
#include "host/U_Datamodule_Library.h"
#include "module/ModuleApi.h"
#include "platform/widgets/OpenDocument.h"
#include "windows/U_Cadastro.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioDetalhe.h"
#include "windows/U_ExtratoBancarioRelatorio.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>

#define ORVIK_EXPORT __attribute__((visibility("default")))

namespace {

// The windows of the layers above the host boundary. Each layer plugs its
// factory in here as it comes; until then the context's placeholders serve.
using namespace framework;

host::ModuleSettings moduleSettings();

// The TXT layout document: the module's setting, else the copy installed
// beside the host program (share/orvik), else the one in the source tree.
QString layoutTxtDocument()
{
    const QString configured = host::ModuleConfiguration::read(moduleSettings().configurationFile).layoutTxt;
    if (!configured.isEmpty())
        return configured;
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/orvik/layout-txt.md"));
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    return QStringLiteral(ORVIK_LAYOUT_TXT_SOURCE);
}

// The clerks' guide in `language`: the copy installed with the package's
// documentation, else the one in the source tree.
QString guideDocument(widgets::Language language)
{
    const QString name = language == widgets::Language::Spanish   ? QStringLiteral("guia_es.md")
                         : language == widgets::Language::English ? QStringLiteral("guia_en.md")
                                                                  : QStringLiteral("guia.md");
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../share/doc/orvik-extrato/guia/") + name);
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    return QStringLiteral(ORVIK_GUIDE_SOURCE "/") + name;
}

// F1 in the list window or in a module window opened over it (items,
// import, review, print, preview) opens the guide. An application filter, not a shortcut: a
// shortcut of the list is blocked while its modal windows are open.
class GuideKey : public QObject
{
public:
    GuideKey(QWidget *root, std::function<void()> open) : QObject(root), root_(root), open_(std::move(open))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        QWidget *active = QApplication::activeWindow();
        if (!active || !root_->isVisible() || !ownWindow(active))
            return false;
        open_();
        return true;
    }

private:
    // The list, or a window of the module's own classes opened from it (the
    // print and import windows have no parent).
    bool ownWindow(QWidget *window) const
    {
        for (QObject *o = window; o; o = o->parent()) {
            if (o == root_)
                return true;
        }
        const QLatin1StringView name(window->metaObject()->className());
        return name.startsWith(QLatin1StringView("windows::")) || name.startsWith(QLatin1StringView("framework::"));
    }

    QWidget *root_;
    std::function<void()> open_;
};
windows::TF_Cadastro::Services cadastroServices(host::ModuleContext &ctx)
{
    return {[&ctx] { return qobject_cast<TF_PesquisaGlobal5 *>(ctx.F_PesquisaGlobal5.data()); }};
}

// The register's entry window for what an import asks, its list kept out
// of sight; true when a row was saved.
bool registerFromImport(host::ModuleContext &ctx, const registers::RegisterRequest &request, QWidget *parent)
{
    windows::TF_Cadastro list(ctx.Data_Base(), windows::cadastroDescription(request.which), cadastroServices(ctx),
                              parent);
    return list.newRecord(request.values);
}

host::ModuleParts moduleParts()
{
    host::ModuleParts parts;
    // The lookups exist from load on, before DBSync attaches the session:
    // they ask for the connection each time they open.
    auto lookup = [](auto make) {
        return [make](host::ModuleContext &ctx) -> QWidget * { return make([&ctx] { return ctx.Data_Base(); }); };
    };
    parts.makePesquisaGlobal = lookup([](ConnectionProvider c) { return new TF_PesquisaGlobal(std::move(c)); });
    parts.makePesquisaGlobal2 = lookup([](ConnectionProvider c) { return new TF_PesquisaGlobal2(std::move(c)); });
    parts.makePesquisaGlobal5 = lookup([](ConnectionProvider c) { return new TF_PesquisaGlobal5(std::move(c)); });
    parts.makePesquisaGlobal5Report =
        lookup([](ConnectionProvider c) { return new TF_PesquisaGlobal5Report(std::move(c)); });
    parts.makeExtratoBancario = [](host::ModuleContext &ctx) -> QDialog * {
        windows::ExtratoBancarioServices services;
        services.pesquisaGlobal5 = [&ctx] { return qobject_cast<TF_PesquisaGlobal5 *>(ctx.F_PesquisaGlobal5.data()); };
        services.openPrintWindow = [&ctx](windows::TF_ExtratoBancario &listWindow) {
            windows::TF_ExtratoBancarioRelatorio::openFor(listWindow, &ctx.F_ExtratoBancarioRelatorio);
        };
        services.importDialog.layoutTxt = layoutTxtDocument();
        services.importDialog.dialogOpened = [&ctx](QWidget *w) { ctx.F_ExtratoBancarioImportar = w; };
        services.importDialog.reviewOpened = [&ctx](QWidget *w) { ctx.F_ExtratoBancarioImportacaoExtrato = w; };
        services.importDialog.registerRequested = [&ctx](const registers::RegisterRequest &request, QWidget *parent) {
            return registerFromImport(ctx, request, parent);
        };
        services.openRegister = [&ctx](registers::Register which, QWidget *parent) {
            windows::TF_Cadastro list(ctx.Data_Base(), windows::cadastroDescription(which), cadastroServices(ctx),
                                      parent);
            list.exec();
        };
        auto *window = new windows::TF_ExtratoBancario(ctx.Data_Base(), std::move(services));
        ctx.F_ExtratoBancarioDetalhe = window->F_ExtratoBancarioDetalhe;
        new GuideKey(window, [&ctx] {
            widgets::openDocument(guideDocument(ctx.DataModule_Library->siLangDispatcher_Main.language()));
        });
        return window;
    };
    parts.makeCadastro = [](host::ModuleContext &ctx, int cadastro) -> QDialog * {
        static const std::map<int, registers::Register> registersByNumber{
            {module::kCadastroAgencia, registers::Register::Agency},
            {module::kCadastroContaCorrente, registers::Register::Account},
            {module::kCadastroCorrespondencia, registers::Register::Correspondence}};
        const auto found = registersByNumber.find(cadastro);
        if (found == registersByNumber.end())
            return nullptr;
        return new windows::TF_Cadastro(ctx.Data_Base(), windows::cadastroDescription(found->second),
                                        cadastroServices(ctx));
    };
    return parts;
}

QString libraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&moduleParts), &info) == 0 || !info.dli_fname)
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

host::ModuleSettings moduleSettings()
{
    host::ModuleSettings settings;
    settings.hostFolder = QCoreApplication::applicationDirPath();
    const QString fromEnvironment = qEnvironmentVariable("ORVIK_MODULE_CONFIG");
    settings.configurationFile = fromEnvironment.isEmpty()
                                     ? QDir(libraryFolder()).filePath(QStringLiteral("orvikextrato.ini"))
                                     : fromEnvironment;
    return settings;
}

// The module's application object, from load to unload. Unloading destroys
// what is left of it; at process exit after the application object is gone
// the windows can no longer be destroyed and are left to the process.
class Module
{
public:
    ~Module()
    {
        if (!QCoreApplication::instance())
            (void)context_.release();
    }

    host::ModuleContext &context()
    {
        if (!context_)
            context_ = std::make_unique<host::ModuleContext>(moduleParts(), moduleSettings());
        return *context_;
    }
    bool loaded() const { return context_ != nullptr; }

private:
    std::unique_ptr<host::ModuleContext> context_;
};

Module &moduleInstance()
{
    static Module instance;
    return instance;
}

// The load-time initialisation, when the host loads the module into a
// running application (otherwise it runs on the first call).
const bool initialisedAtLoad = [] {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    try {
        moduleInstance().context();
        return true;
    } catch (const std::exception &e) {
        qWarning() << "orvikextrato: initialisation failed:" << e.what();
        return false;
    }
}();

} // namespace

extern "C" {

ORVIK_EXPORT void DBSync(std::intptr_t, std::intptr_t handle, std::intptr_t)
{
    const auto *name = reinterpret_cast<const char *>(handle);
    moduleInstance().context().DBSync(name ? QString::fromUtf8(name) : QString());
}

ORVIK_EXPORT void Ex_F_ExtratoBancario(std::intptr_t, bool modal)
{
    moduleInstance().context().Ex_F_ExtratoBancario(modal);
}

ORVIK_EXPORT void Ex_F_Cadastro(std::intptr_t, int cadastro, bool modal)
{
    moduleInstance().context().Ex_F_Cadastro(cadastro, modal);
}

ORVIK_EXPORT void LibExit()
{
    if (moduleInstance().loaded())
        moduleInstance().context().LibExit();
}

} // extern "C"
