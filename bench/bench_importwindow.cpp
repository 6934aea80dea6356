// The import in the program against the command line, on the same generated
// CNAB-240 file (account 2 of the demo data, four days): from the dialog's OK
// to the review window's grid first painted, beside the command line's path
// from the file to the review ready (ImportSession::importFile, as bench_import
// measures it), run in turn in the same process. On the 100,000-line file,
// also the time from a click on a day's tab to that day's grid painted.
// Goals: the review shown within 1.5x the command line; a tab switch under
// 0.2 s.
//
//   bench_importwindow [--quick] [--lines N]
//
// The backend is the tests' (ORVIK_TEST_BACKEND; PostgreSQL needs
// ORVIK_PG_HOST / ORVIK_PG_PORT / ORVIK_PG_USER).

#include "BenchSupport.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "import/ImportSession.h"
#include "import/PipelineTestSupport.h"
#include "import/StagingChecks.h"
#include "platform/widgets/DialogRecorder.h"
#include "session/ServerRoutines.h"
#include "support/ModalWindow.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"
#include "windows/U_ExtratoBancarioImportar.h"

#include <QApplication>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace windows;

namespace {

constexpr int kDays = 4;
const QDate kFirstDay(2023, 6, 5);

// Lines the demo rules of bank 237 map (consistent) or that no rule knows.
QByteArray generatedFile(int lines, bool consistent)
{
    static const QStringList known{QStringLiteral("TARIFA BANCARIA"), QStringLiteral("PIX RECEBIDO"),
                                   QStringLiteral("DEP DINHEIRO"), QStringLiteral("PAGTO COBRANCA 4471")};
    static const char sides[] = {'D', 'C', 'C', 'D'};
    QList<pipelinetest::CnabLine> out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        const int k = i % int(known.size());
        const QString history = consistent ? known.at(k) : QStringLiteral("SERVICO AVULSO %1").arg(i % 50);
        out << pipelinetest::cnabLine(kFirstDay.addDays(qint64(i) * kDays / lines), 100 + (i * 37) % 250000, sides[k],
                                      history, QString::number(i + 1));
    }
    return pipelinetest::cnabFile(pipelinetest::Cnab::Bank237, out);
}

// Lets the event loop run until `done` or a minute has passed.
void waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!done())
        qFatal("timed out");
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The fastest run: on a machine shared with other work, the figure least
// disturbed by it.
double best(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

void clickButton(QToolBar *bar, QAction *action)
{
    QWidget *button = bar->widgetForAction(action);
    if (!button || !action->isEnabled())
        qFatal("%s cannot be clicked", qPrintable(action->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Stops a clock when a widget is painted for the first time after arm().
class FirstPaint : public QObject
{
public:
    void arm(QWidget *widget, const QElapsedTimer *clock)
    {
        widget_ = widget;
        clock_ = clock;
        ms_ = -1;
        widget->installEventFilter(this);
    }
    double ms() const { return ms_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint && ms_ < 0) {
            ms_ = double(clock_->nsecsElapsed()) / 1e6;
            widget_->removeEventFilter(this);
        }
        return false;
    }

private:
    QPointer<QWidget> widget_;
    const QElapsedTimer *clock_ = nullptr;
    double ms_ = -1;
};

struct Bench
{
    data::Connection conn;
    std::unique_ptr<TF_ExtratoBancario> listWindow;
    QPointer<TF_ExtratoBancarioImportacaoExtrato> review;
    FirstPaint firstPaint;
    QElapsedTimer clock;

    void open(const data::Connection &c)
    {
        conn = c;
        ExtratoBancarioServices services;
        services.importDialog.reviewOpened = [this](QWidget *w) {
            review = qobject_cast<TF_ExtratoBancarioImportacaoExtrato *>(w);
            if (review)
                firstPaint.arm(review->View_Inconsistencia->viewport(), &clock);
        };
        listWindow = std::make_unique<TF_ExtratoBancario>(conn, services);
        listWindow->show();
        if (!QTest::qWaitForWindowExposed(listWindow.get()))
            qFatal("the list window did not show");
        listWindow->DataInicial->setDate(QDate(2023, 1, 1));
        listWindow->DataFinal->setDate(QDate(2023, 12, 31));
        listWindow->Edit_Conta->setFocus();
        QTest::keyClicks(listWindow->Edit_Conta, QStringLiteral("123456"));
        listWindow->DataInicial->setFocus();
        QApplication::processEvents();
        if (!listWindow->B_Importar->isEnabled())
            qFatal("\"I&mportar\" is not enabled");
    }

    // The command line's path: file to review ready, then undone.
    double commandLine(const QString &path)
    {
        import::ImportSession s = pipelinetest::session(conn, pipelinetest::kAccountBradesco, import::Layout::Febraban);
        s.setFilePath(path);
        QElapsedTimer t;
        t.start();
        const import::ImportOutcome outcome = s.importFile();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!outcome.ok())
            qFatal("import: %s", qPrintable(outcome.text));
        import::DesfazTransacao(conn);
        return ms;
    }

    // "I&mportar", the path, OK: the time from OK to the review's grid
    // painted. `inReview` runs in the review once it is shown; the review and
    // the dialog are then left.
    double program(const QString &path, const std::function<void(TF_ExtratoBancarioImportacaoExtrato *)> &inReview)
    {
        double shown = -1;
        testsupport::whenModal<TF_ExtratoBancarioImportar>(
            [&](TF_ExtratoBancarioImportar *d) {
                d->edArquivo->setText(path);
                testsupport::whenModal<TF_ExtratoBancarioImportacaoExtrato>(
                    [&](TF_ExtratoBancarioImportacaoExtrato *r) {
                        waitFor([this] { return firstPaint.ms() >= 0; });
                        shown = firstPaint.ms();
                        if (inReview)
                            inReview(r);
                        widgets::MessageRecorder yes; // leaving without "&Grava"
                        clickButton(r->ToolBar1, r->B_Sair);
                    },
                    1);
                clock.start();
                clickButton(d->ToolBar1, d->SpeedButton2);
                if (d->isVisible())
                    clickButton(d->ToolBar1, d->SpeedButton1);
            },
            1);
        clickButton(listWindow->ToolBar1, listWindow->B_Importar);
        if (shown < 0)
            qFatal("the review window was not shown");
        return shown;
    }
};

void printComparison(int lines, const char *what, const std::vector<double> &cli, const std::vector<double> &window)
{
    const double ratio = median(window) / median(cli);
    std::printf("%8d  %-17s  command line %9.1f ms   program %9.1f ms   %.2fx  (goal 1.5x: %s)   "
                "best runs %.1f / %.1f ms, %.2fx\n",
                lines, what, median(cli), median(window), ratio, ratio <= 1.5 ? "met" : "MISSED", best(cli),
                best(window), best(window) / best(cli));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool quick = args.removeAll(QStringLiteral("--quick")) > 0;
    QList<int> sizes = quick ? QList<int>{3000} : QList<int>{3000, 100000};
    if (const qsizetype i = args.indexOf(QStringLiteral("--lines")); i >= 0 && i + 1 < args.size())
        sizes = {args.at(i + 1).toInt()};

    testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
    if (db.status() != testsupport::TestDatabase::Status::Ready) {
        std::printf("no database: %s\n", qPrintable(db.problem()));
        return 1;
    }
    session::ServerRoutines(db.connection()).setCurrentCompany(1);
    Bench bench;
    bench.open(db.connection());
    QTemporaryDir dir;

    std::printf("%s: import through the dialog to the review shown, against the command line's file to review "
                "ready on the same file; medians, run in turn.\n\n",
                qPrintable(db.backendName()));
    for (const int lines : sizes) {
        const int runs = quick ? 1 : lines > 10000 ? 3 : 7;
        for (const bool consistent : {true, false}) {
            const QString path = pipelinetest::writeFile(
                dir, QStringLiteral("extrato_%1_%2.ret").arg(lines).arg(consistent), generatedFile(lines, consistent));
            std::vector<double> cli, window;
            for (int i = 0; i < runs; ++i) {
                if (i % 2 == 0) {
                    cli.push_back(bench.commandLine(path));
                    window.push_back(bench.program(path, {}));
                } else {
                    window.push_back(bench.program(path, {}));
                    cli.push_back(bench.commandLine(path));
                }
            }
            printComparison(lines, consistent ? "consistent" : "all inconsistent", cli, window);
        }
    }

    // Day tabs on the largest file: each click until the day's grid is painted.
    const int lines = sizes.last();
    const QString path = pipelinetest::writeFile(dir, QStringLiteral("abas.ret"), generatedFile(lines, true));
    std::vector<double> switches, reads;
    int rowsPerDay = 0;
    bench.program(path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
        QTabBar *tabs = r->TabControl_Data;
        // Of that, the day's lines read from the staging table.
        auto *dialog = qobject_cast<TF_ExtratoBancarioImportar *>(r->parentWidget());
        if (!dialog || !dialog->session())
            qFatal("the review has no import dialog");
        const QList<QDate> days = dialog->session()->days();
        for (int round = 0; round < (quick ? 1 : 3); ++round)
            for (const QDate &day : days) {
                QElapsedTimer t;
                t.start();
                const qsizetype n = dialog->session()->dayLines(day).size();
                reads.push_back(double(t.nsecsElapsed()) / 1e6);
                if (n == 0)
                    qFatal("no lines on %s", qPrintable(day.toString(Qt::ISODate)));
            }
        for (int round = 0; round < (quick ? 1 : 3); ++round) {
            for (int i = 1; i <= tabs->count(); ++i) {
                const int tab = i % tabs->count();
                bench.firstPaint.arm(r->View_Inconsistencia->viewport(), &bench.clock);
                bench.clock.start();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                waitFor([&bench] { return bench.firstPaint.ms() >= 0; });
                switches.push_back(bench.firstPaint.ms());
                rowsPerDay = std::max(rowsPerDay, r->Q_MovimentoExtrato->rowCount());
            }
        }
    });
    const double worst = *std::max_element(switches.begin(), switches.end());
    std::printf("\n%8d  tab switch (%d days, up to %d lines a day): median %.1f ms, slowest %.1f ms, fastest "
                "%.1f ms of %zu  (goal 200 ms: %s)\n",
                lines, kDays, rowsPerDay, median(switches), worst, best(switches), switches.size(),
                median(switches) < 200 ? "met" : "MISSED");
    std::printf("%8d  of which reading a day's lines (ImportSession::movimento): median %.1f ms, fastest %.1f ms\n",
                lines, median(reads), best(reads));
    return 0;
}
