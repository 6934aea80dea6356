// Writes pictures of the statement list window (demo statements in all
// three situations) and of the items window into the folder given:
//   QT_QPA_PLATFORM=offscreen statement_screenshots docs/screenshots
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DBGrid.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "platform/widgets/MessageBox.h"
#include "session/ServerRoutines.h"
#include "support/ScreenshotSession.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioDetalhe.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

using namespace windows;

namespace {

bool ok = true;

void save(QWidget *window, const QString &path)
{
    const bool saved = testsupport::saveScreenshot(window, path);
    std::fflush(stdout);
    ok &= saved;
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
    framework::TF_PesquisaGlobal5 lookup([&db] { return db.connection(); });
    ExtratoBancarioServices services;
    services.pesquisaGlobal5 = [&lookup] { return &lookup; };
    TF_ExtratoBancario list(db.connection(), services);
    list.show();
    QApplication::processEvents();
    list.DataInicial->setDate(list.DataFinal->date().addDays(-12));
    list.Edit_Conta->setText(QStringLiteral("45678"));
    list.PesquisarConta = true;
    list.Edit_ContaExit();
    // Portuguese as the main pictures; Spanish and English beside them.
    widgets::LanguageSwitcher language;
    const struct
    {
        int number;
        const char *suffix;
    } languages[] = {{1, ""}, {2, "_es"}, {3, "_en"}};
    for (const auto &l : languages) {
        language.setLanguage(l.number);
        QApplication::processEvents();
        const QString suffix = QString::fromLatin1(l.suffix);
        // The open manual statement is current.
        list.MainTable->locate(QStringLiteral("ORIGEM"), QStringLiteral("M"));
        save(&list, folder.filePath(QStringLiteral("TF_ExtratoBancario%1.png").arg(suffix)));
        // An open imported statement: "Desfazer I&mportar".
        for (int r = 0; r < list.MainTable->recordCount(); ++r) {
            list.MainTable->setRow(r);
            if (list.MainTable->value(QStringLiteral("SITUACAO")).toString() == u"A" &&
                list.MainTable->value(QStringLiteral("ORIGEM")).toString() == u"A")
                break;
        }
        save(&list, folder.filePath(QStringLiteral("TF_ExtratoBancario_desfazer%1.png").arg(suffix)));
        // Ordered by a click on "Total Crédito": its title shows the indicator.
        emit list.DBGrid1->titleClick(4);
        save(&list, folder.filePath(QStringLiteral("TF_ExtratoBancario_ordem%1.png").arg(suffix)));
        emit list.DBGrid1->titleClick(1);

        list.MainTable->locate(QStringLiteral("ORIGEM"), QStringLiteral("M"));
        QTimer::singleShot(200, &list, [&] {
            save(list.F_ExtratoBancarioDetalhe,
                 folder.filePath(QStringLiteral("TF_ExtratoBancarioDetalhe%1.png").arg(suffix)));
            list.F_ExtratoBancarioDetalhe->close();
        });
        list.F_ExtratoBancarioDetalhe->AlteraRegistro(list.MainTable);
    }
    return ok && !db.failed() ? 0 : 1;
}
