// Writes pictures of the three registers over the demo data, each list with
// its entry window on a row, in Portuguese, Spanish and English:
//   QT_QPA_PLATFORM=offscreen register_screenshots docs/screenshots
#include "framework/C_PesquisaGlobal5.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "platform/widgets/MessageBox.h"
#include "session/ServerRoutines.h"
#include "support/ScreenshotSession.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "windows/U_Cadastro.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

using namespace windows;

namespace {

// Cleared by any picture that could not be saved; main then exits with 1.
bool ok = true;

void save(QWidget *window, const QString &path)
{
    ok &= testsupport::saveScreenshot(window, path);
    // Flushed after each picture so that anything printed so far is written out before the next
    // window opens.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);
    // Messages and errors are printed: nothing may stop the pictures.
    testsupport::ScreenshotSession db;
    if (!db.ready())
        return 1;
    // The lookup window is declared before the lists, so it outlives them; the services hand out
    // its address.
    framework::TF_PesquisaGlobal5 lookup([&db] { return db.connection(); });
    const TF_Cadastro::Services services{[&lookup] { return &lookup; }};

    // Each register with the key field and value of the row that is located before its pictures.
    const struct
    {
        registers::Register which;
        const char *name;
        const char *locateField;
        int locateValue;
    } registersShown[] = {
        {registers::Register::Agency, "TF_Agencia", "SEQUENCIAL_AGENCIA", 3},
        {registers::Register::Account, "TF_ContaCorrente", "SEQUENCIAL_CONTA_CORRENTE", 2},
        {registers::Register::Correspondence, "TF_CorrespondenciaHistorico", "ID_HISTORICO_CONCILIACAO", 43}};
    widgets::LanguageSwitcher language;
    const struct
    {
        int number;
        const char *suffix;
    } languages[] = {{1, ""}, {2, "_es"}, {3, "_en"}};
    for (const auto &r : registersShown) {
        // A new list window is built for each register and dropped at the end of its iteration.
        TF_Cadastro list(db.connection(), cadastroDescription(r.which), services);
        list.show();
        QApplication::processEvents();
        for (const auto &l : languages) {
            language.setLanguage(l.number);
            QApplication::processEvents();
            const QString name = QString::fromLatin1(r.name);
            const QString suffix = QString::fromLatin1(l.suffix);
            // Locating again for each language keeps the same row current in both pictures.
            list.MainTable->locate(QString::fromLatin1(r.locateField), r.locateValue);
            save(&list, folder.filePath(name + suffix + QStringLiteral(".png")));
            // The timer is set before AlteraRegistro opens the entry window on the located row;
            // after 200 ms it pictures that window and closes it.
            QTimer::singleShot(200, &list, [&] {
                save(list.F_Detalhe,
                     folder.filePath(name + QStringLiteral("Detalhe") + suffix + QStringLiteral(".png")));
                list.F_Detalhe->close();
            });
            list.F_Detalhe->AlteraRegistro(list.MainTable);
        }
        // Back to Portuguese before the next register's list window is built.
        language.setLanguage(1);
    }
    return ok && !db.failed() ? 0 : 1;
}
