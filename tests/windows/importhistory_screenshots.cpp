// Writes pictures of the import history window (three imports of demo
// account 123456-7, one of them with reconciled days) and of a review that
// skips the days imported before into the folder given:
//   QT_QPA_PLATFORM=offscreen importhistory_screenshots docs/screenshots
#include "../import/PipelineTestSupport.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "platform/widgets/MessageBox.h"
#include "session/ServerRoutines.h"
#include "support/ScreenshotSession.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"
#include "windows/U_ExtratoBancarioImportacoes.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

using namespace pipelinetest;

namespace {

// Cleared by any failed import, commit or picture; main then exits with 1, but every step still
// runs.
bool ok = true;

// Writes the lines to dir as a CNAB file of bank 237, imports it on kAccountBradesco with the
// Febraban layout and commits it; an import that is not ok, or a commit with any status but
// Committed, clears ok.
void commit(const data::Connection &conn, const QTemporaryDir &dir, const QString &name, const QList<CnabLine> &lines)
{
    import::ImportSession s = pipelinetest::session(conn, kAccountBradesco, import::Layout::Febraban);
    s.setFilePath(writeFile(dir, name, cnabFile(Cnab::Bank237, lines)));
    ok &= s.importFile().ok() && s.commit().status == import::CommitResult::Status::Committed;
}

// Two lines per day from the 1st of monthNumber in 2024: a debit of 1290 and a credit of 150000 +
// d, numbered 1 and 2 on day 1, 3 and 4 on day 2, and so on. A file of n days therefore holds 2n
// records; 2024 is a leap year, so month(2, 29) ends on 29 February.
QList<CnabLine> month(int monthNumber, int days)
{
    QList<CnabLine> lines;
    for (int d = 0; d < days; ++d) {
        const QDate day(2024, monthNumber, d + 1);
        lines << cnabLine(day, 1290, 'D', QStringLiteral("TARIFA BANCARIA"), QString::number(d * 2 + 1))
              << cnabLine(day, 150000 + d, 'C', QStringLiteral("PIX RECEBIDO"), QString::number(d * 2 + 2));
    }
    return lines;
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
    const data::Connection conn = db.connection();
    // The company is set on this connection before any import commits.
    session::ServerRoutines(conn).setCurrentCompany(1);
    QTemporaryDir dir;
    // January gives 62 lines, February 58, and March 1 to 5 gives 10: the three imports the
    // history window lists.
    commit(conn, dir, QStringLiteral("extrato_bradesco_janeiro.ret"), month(1, 31));
    commit(conn, dir, QStringLiteral("extrato_bradesco_fevereiro.ret"), month(2, 29));
    commit(conn, dir, QStringLiteral("retorno_0301.ret"), month(3, 5));
    // Marks the February 1 and 2 movements of account sequence 2 as reconciled, with a
    // reconciliation date and user.
    conn.execute(QStringLiteral("UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET SITUACAO = 'C', DATA_CONCILIACAO = SYSDATE(),\n"
                                "       USUARIO_CONCILIACAO = 'ANA.PEREIRA'\n"
                                " WHERE SEQUENCIAL_CONTA_CORRENTE = 2 AND DATA_MOVIMENTO IN (:A, :B)"),
                 {{QStringLiteral("A"), QDate(2024, 2, 1)}, {QStringLiteral("B"), QDate(2024, 2, 2)}});

    // Opened after the commits and the update, so its list already holds the three imports.
    windows::TF_ExtratoBancarioImportacoes window(conn, QVariant(qint64(kAccountBradesco)));
    window.show();
    QApplication::processEvents();
    widgets::LanguageSwitcher language;
    // Language numbers for the switcher with each picture's file suffix; Portuguese, number 1,
    // takes none.
    const struct
    {
        int number;
        const char *suffix;
    } languages[] = {{1, ""}, {2, "_es"}, {3, "_en"}};
    for (const auto &l : languages) {
        language.setLanguage(l.number);
        QApplication::processEvents();
        // February, with its two reconciled days.
        window.MainTable->setRow(1);
        ok &= testsupport::saveScreenshot(
            &window,
            folder.filePath(QStringLiteral("TF_ExtratoBancarioImportacoes%1.png").arg(QString::fromLatin1(l.suffix))));
    }

    // A file of 3 to 8 March over the import of 1 to 5 March, only new days.
    QList<CnabLine> overlap = month(3, 8).mid(4);
    import::ImportSession review = pipelinetest::session(conn, kAccountBradesco, import::Layout::Febraban);
    // month(3, 8).mid(4) drops the four lines of March 1 and 2, leaving days 3 to 8 (12 lines);
    // days 3 to 5 were imported before, and only the new days are to be kept.
    review.setNewDaysOnly(true);
    // Answers yes to every already-imported question, so the import goes on with no box.
    review.confirmAlreadyImported = [](const import::ImportRecord &) { return true; };
    review.setFilePath(writeFile(dir, QStringLiteral("retorno_0308.ret"), cnabFile(Cnab::Bank237, overlap)));
    ok &= review.importFile().ok();
    windows::TF_ExtratoBancarioImportacaoExtrato reviewWindow(review);
    const import::SelectedAccount &account = review.account();
    // The account labels are filled by hand from the session's selected account.
    reviewWindow.Lbl_Conta->setText(account.contaDigito);
    reviewWindow.Lbl_Banco->setText(account.codigoBanco);
    reviewWindow.Lbl_Agencia->setText(account.codigoAgencia);
    reviewWindow.show();
    QApplication::processEvents();
    // The same open review window is pictured once per language.
    for (const auto &l : languages) {
        language.setLanguage(l.number);
        QApplication::processEvents();
        ok &= testsupport::saveScreenshot(
            &reviewWindow, folder.filePath(QStringLiteral("TF_ExtratoBancarioImportacaoExtrato_diasImportados%1.png")
                                               .arg(QString::fromLatin1(l.suffix))));
    }
    return ok && !db.failed() ? 0 : 1;
}
