// Writes the print window and both reports of the statement list over the
// demo data in the three languages, the reports as PNG pages (pdftoppm):
//   QT_QPA_PLATFORM=offscreen statement_print_screenshots docs/screenshots
#include "framework/C_PesquisaGlobal5.h"
#include "platform/data/Query.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "platform/widgets/MessageBox.h"
#include "session/ServerRoutines.h"
#include "support/ScreenshotSession.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioRelatorio.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace windows;

namespace {

// Collects the result of every screenshot and every page conversion. A failure does not stop the
// later pictures, but `main` then returns 1.
bool ok = true;

// With `&=`, a later success cannot clear an earlier failure, so one missing picture is enough to
// fail the run.
void save(QWidget &window, const QString &path)
{
    ok &= testsupport::saveScreenshot(&window, path);
}

// The report's pages as <name>-N.png at 80 dots per inch.
void pages(const report::Report &r, const QDir &folder, const QString &name)
{
    // The PDF is only an intermediate file. It lives in a temporary folder that is removed when
    // this function returns, after `pdftoppm` has read it. The PNG pages go to `folder`.
    QTemporaryDir temporary;
    const QString pdf = temporary.filePath(name + QStringLiteral(".pdf"));
    report::printToPdf(r, pdf);
    // `pdftoppm -png -r 80 <pdf> <prefix>` writes one PNG per page, named after the prefix.
    // `QProcess::execute` blocks until the tool exits. It returns the exit code, or a negative
    // value if the tool could not be started or crashed; either way `status` is not 0 and the
    // pages count as failed.
    const int status =
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                       QStringLiteral("80"), pdf, folder.filePath(name)});
    // Printed for every report, so the console shows which pages were written and which failed.
    std::printf("%s %s pages\n", status == 0 ? "wrote" : "FAILED", qPrintable(name));
    ok &= status == 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);

    // Messages and errors are printed: nothing may stop the pictures.
    testsupport::ScreenshotSession db;
    // Without a ready session there is nothing to picture, so the program exits with 1 before
    // building any window.
    if (!db.ready())
        return 1;
    // The lookup asks for the connection through a lambda that captures `db` by reference. `db` is
    // declared first, so it outlives `lookup` and `list`.
    framework::TF_PesquisaGlobal5 lookup([&db] { return db.connection(); });
    ExtratoBancarioServices services;
    // The services hand the list the address of the local `lookup`. That is valid because both
    // live until `main` returns.
    services.pesquisaGlobal5 = [&lookup] { return &lookup; };
    TF_ExtratoBancario list(db.connection(), services);
    list.show();
    QApplication::processEvents();
    // The period starts 12 days before whatever final date the window set up, so the pictures
    // follow the demo data's current dates.
    list.DataInicial->setDate(list.DataFinal->date().addDays(-12));
    list.Edit_Conta->setText(QStringLiteral("45678"));
    list.PesquisarConta = true;
    // Runs the account box's exit handling directly, with `PesquisarConta` set, as leaving the box
    // after typing would.
    list.Edit_ContaExit();

    widgets::LanguageSwitcher switcher;
    // Each language number is paired with the file suffix. The first language's files carry no
    // suffix.
    for (const auto &[language, suffix] : {std::pair{1, ""}, std::pair{2, "_es"}, std::pair{3, "_en"}}) {
        // A language that fails to switch is counted as a failure, but its pictures are still
        // taken.
        ok &= switcher.setLanguage(language);
        const QString tail = QString::fromLatin1(suffix);
        // The account query is closed and reopened after every language switch, so the report
        // reads it again under the language just set.
        list.Q_Conta->close();
        list.Q_Conta->open();
        pages(*list.ppReport1(), folder, QStringLiteral("report_extrato_listagem") + tail);
        // The reconciled import, which has the most items.
        list.MainTable->locate(QStringLiteral("SITUACAO"), QStringLiteral("C"));
        // The statement query is reopened after the locate, so the conference report is read again
        // with the statement now current.
        list.Q_ExtratoBancario->close();
        list.Q_ExtratoBancario->open();
        pages(*list.ppReportConferencia(), folder, QStringLiteral("report_extrato_conferencia") + tail);
        // A fresh print window is built over the list in each language and destroyed at the end of
        // the loop pass.
        TF_ExtratoBancarioRelatorio print(list);
        save(print, folder.filePath(QStringLiteral("TF_ExtratoBancarioRelatorio%1.png").arg(tail)));
    }
    // Succeeds only if every picture and page set was written and the session recorded no failure.
    return ok && !db.failed() ? 0 : 1;
}
