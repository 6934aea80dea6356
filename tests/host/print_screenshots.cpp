// Writes pictures of the print base window, the export window and the
// accounting inconsistency viewer with its printed report, in Portuguese,
// Spanish and English, into
// the folder given as argument:
//   QT_QPA_PLATFORM=offscreen print_screenshots docs/screenshots
#include "../platform/report/PdfProbe.h"
#include "framework/C_Print_Form5.h"
#include "framework/PrintableReport.h"
#include "framework/U_RelatorioExportar.h"
#include "framework/U_Relatorio_Default5.h"
#include "host/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/Query.h"
#include "platform/widgets/Language.h"
#include "session/ServerRoutines.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Returns whether the picture was written, so main can fold failures into its exit code.
bool save(QWidget &window, const QDir &folder, const QString &name)
{
    return testsupport::saveScreenshot(&window, folder.filePath(name));
}

// A report that does nothing, given to the export window, which needs a report source only to be
// built and shown.
class NoReport : public framework::PrintableReport
{
public:
    void preview(QWidget *) override {}
    void printToPdf(const QString &) override {}
};

// Converts the PDF to a PNG and prints one wrote or FAILED line per file, so a run shows which
// pictures exist.
bool pageToPng(const QString &pdf, const QString &png)
{
    const bool ok = pdfprobe::pageToPng(pdf, png);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(png));
    return ok;
}

// One row per language: the id passed to the language switcher, the file name suffix, the two
// radio labels and the group title.
struct Texts
{
    int language;
    const char *suffix;
    const char *listing, *checkReport, *group;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);

    // Without a ready demo database, no picture can be taken, so main prints the problem and exits
    // with 1.
    testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
    if (db.status() != testsupport::TestDatabase::Status::Ready) {
        std::printf("no database: %s\n", qPrintable(db.problem()));
        return 1;
    }
    data::Connection conn = db.connection();
    // Company 1 matches the CODIGO_EMPRESA of the rows inserted below.
    session::ServerRoutines(conn).setCurrentCompany(1);
    const QString descriptions[] = {
        QStringLiteral("Conta contábil 1.1.1.02.0003 sem correspondência para o histórico 105 "
                       "(TARIFA BANCARIA)."),
        QStringLiteral("Lançamento de crédito sem objeto de custo informado. O objeto de custo é exigido "
                       "pela conta contábil 3.1.2.01.0007 (RECEITAS FINANCEIRAS) desde a revisão do plano de "
                       "contas; informe o objeto de custo no histórico padrão do banco ou na regra de "
                       "correspondência e contabilize o extrato novamente. Sem ele o lançamento fica fora "
                       "do balancete do período."),
        QStringLiteral("Período contábil de 03/2026 encerrado para a empresa 1."),
    };
    const char *species[] = {"EXTRATO", "EXTRATO", "BAIXA"};
    // Inserts three rows whose values derive from i: the key is EXT-1041+i and the document is
    // 88412+7i, so i = 2 gives EXT-1043 and 88426.
    for (int i = 0; i < 3; ++i) {
        conn.execute(QStringLiteral("INSERT INTO ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                    "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                    "VALUES (1, :DATA, :CHAVE, :ESPECIE, :DOCUMENTO, :ERRO)"),
                     {{QStringLiteral("DATA"), QVariant(QDate(2026, 3, 2 + i))},
                      {QStringLiteral("CHAVE"), QVariant(QStringLiteral("EXT-%1").arg(1041 + i))},
                      {QStringLiteral("ESPECIE"), QVariant(QString::fromLatin1(species[i]))},
                      {QStringLiteral("DOCUMENTO"), QVariant(QString::number(88412 + i * 7))},
                      {QStringLiteral("ERRO"), QVariant(descriptions[i])}});
    }
    // An opened query over the same table feeds the export window.
    data::Query query(conn, {QStringLiteral("SELECT * FROM ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO")});
    query.open();
    NoReport report;
    QTemporaryDir temp;

    // Portuguese has an empty suffix, so its files are named, for example, TF_Print_Form5.png,
    // against TF_Print_Form5_es.png.
    const Texts languages[] = {
        {1, "", "Listagem", "Conferência", "Relatório"},
        {2, "_es", "Listado", "Conferencia", "Informe"},
        {3, "_en", "Listing", "Check", "Report"},
    };
    widgets::LanguageSwitcher switcher;
    bool ok = true;
    for (const Texts &t : languages) {
        // A failed switch clears ok but the loop goes on, so the remaining pictures are still
        // written.
        if (!switcher.setLanguage(t.language)) {
            std::printf("FAILED language %d\n", t.language);
            ok = false;
        }
        const QString suffix = QString::fromLatin1(t.suffix) + QStringLiteral(".png");

        // The print window is rebuilt for each language, so its labels come from the language just
        // set.
        framework::TF_Print_Form5 print;
        {
            auto *layout = new QVBoxLayout(print.clientArea());
            layout->setContentsMargins(12, 10, 12, 12);
            auto *group = new QGroupBox(QString::fromUtf8(t.group), print.clientArea());
            auto *choices = new QVBoxLayout(group);
            auto *listing = new QRadioButton(QString::fromUtf8(t.listing), group);
            listing->setChecked(true);
            choices->addWidget(listing);
            choices->addWidget(new QRadioButton(QString::fromUtf8(t.checkReport), group));
            layout->addWidget(group);
            print.resize(360, 190);
        }
        // ok is and-ed with each result, so one failure gives exit code 1 while every later
        // picture is still attempted.
        ok &= save(print, folder, QStringLiteral("TF_Print_Form5") + suffix);

        framework::TF_RelatorioExportar exporter;
        exporter.setSources(&query, &report);
        exporter.caminho->setText(QStringLiteral("/home/usuario/Documentos/extrato_marco.xlsx"));
        exporter.resize(480, 200);
        ok &= save(exporter, folder, QStringLiteral("TF_RelatorioExportar") + suffix);

        // Opening Q_Inconsistencia before the shot makes the viewer show the inserted rows.
        host::TF_ProcessarContabilizacaoInconsistencia viewer(conn);
        viewer.Q_Inconsistencia->open();
        viewer.resize(860, 300);
        ok &= save(viewer, folder, QStringLiteral("TF_ProcessarContabilizacaoInconsistencia") + suffix);
        // Its printed report, first page.
        viewer.QuickRepBeforePrint();
        // The same temporary PDF path is overwritten in each language pass; the folder is removed
        // when temp goes out of scope.
        const QString pdf = temp.filePath(QStringLiteral("inconsistencias.pdf"));
        viewer.QuickRep_Inconsistencia->printToPdf(pdf);
        ok &= pageToPng(pdf,
                        folder.filePath(QStringLiteral("TF_ProcessarContabilizacaoInconsistencia_relatorio") + suffix));
    }
    // 0 only if every language switch, screenshot and page conversion succeeded.
    return ok ? 0 : 1;
}
