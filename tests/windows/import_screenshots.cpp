// Writes pictures of the import dialog (each layout, and with the inbox's
// pending files), of the review window
// with inconsistencies, offering to remember a correction, ready, and ready
// over a file that lost a line (its balances no longer add up), the
// suggestions under a red line's history editor and the remember box with a
// begins-with rule, the inconsistency report's pages, and the question a
// file of another account asks, in Portuguese, Spanish and English, into the
// folder given:
//   QT_QPA_PLATFORM=offscreen import_screenshots docs/screenshots
#include "../import/PipelineTestSupport.h"
#include "platform/report/PdfOutput.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/Language.h"
#include "platform/widgets/MessageBox.h"
#include "session/ServerRoutines.h"
#include "support/ScreenshotSession.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "windows/RB_Inconsistencias.h"
#include "windows/U_ExtratoBancario.h"
#include "windows/U_ExtratoBancarioImportacaoExtrato.h"
#include "windows/U_ExtratoBancarioImportar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>

using namespace windows;
using namespace pipelinetest;

namespace {

bool ok = true;

void save(QWidget *window, const QString &path)
{
    ok &= testsupport::saveScreenshot(window, path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);

    // Messages and errors are printed: nothing may stop the pictures.
    testsupport::ScreenshotSession db(true);
    if (!db.ready())
        return 1;

    QTemporaryDir dir;
    const QDate day(2023, 1, 10);
    const QByteArray cnab =
        cnabFile(Cnab::Bank237,
                 {cnabLine(day, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                  cnabLine(day, 35000, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("2")),
                  cnabLine(day, 12000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("3")),
                  cnabLine(day.addDays(1), 4550, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("4")),
                  cnabLine(day.addDays(2), 990, 'C', QStringLiteral("DEP DINHEIRO"), QStringLiteral("5"))},
                 250000);
    const QString path = writeFile(dir, QStringLiteral("extrato.ret"), cnab);
    // The same file without the credit of 120.00 (record 4: header, lot
    // header, then the lines) and without the line to correct.
    QList<QByteArray> records = cnab.split('\n');
    records.removeAt(4);
    records.removeAt(3);
    const QString missingLine = writeFile(dir, QStringLiteral("sem-linha.ret"), records.join('\n'));
    // Payers of one kind of line, none with a correspondence of its own.
    const QString payers =
        writeFile(dir, QStringLiteral("pix.ret"),
                  cnabFile(Cnab::Bank237,
                           {cnabLine(day, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                            cnabLine(day, 35000, 'C', QStringLiteral("PIX RECEBIDO JOAO SILVA"), QStringLiteral("2")),
                            cnabLine(day, 12000, 'C', QStringLiteral("PIX RECEBIDO MARIA SOUZA"), QStringLiteral("3")),
                            cnabLine(day, 8000, 'C', QStringLiteral("PIX RECEBIDO ANA COSTA"), QStringLiteral("4")),
                            cnabLine(day, 4550, 'D', QStringLiteral("PAGTO COBRANCA 0001234"), QStringLiteral("5"))},
                           250000));
    // A file of the company's other account, BB 3064-3 / 45678-9.
    const QString otherAccount = writeFile(
        dir, QStringLiteral("bb.ret"),
        cnabFile(Cnab::OtherBanks, {bbLine(day, 2500, 'C', QStringLiteral("PIX - RECEBIDO"), QStringLiteral("1"))}));

    // The dialog's settings are the pictures' own; the inbox holds two
    // pending files with their reports, as orvik-import --inbox leaves them.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("config")));
    // A folder named as an administrator would name it, gone at the end.
    QTemporaryDir inboxRoot(QDir::temp().filePath(QStringLiteral("extratos-XXXXXX")));
    const QString inbox = inboxRoot.filePath(QStringLiteral("empresa1"));
    QDir().mkpath(inbox + QStringLiteral("/pendentes"));
    for (const auto &[name, count] : {std::pair{"bradesco_20230110.ret", 1}, std::pair{"itau_20230111.ofx", 3}}) {
        const QString file = QStringLiteral("empresa1/pendentes/") + QLatin1String(name);
        writeFile(inboxRoot, file, cnab);
        writeFile(inboxRoot, file + QStringLiteral(".json"),
                  QStringLiteral("{\"numeroInconsistencias\": %1}").arg(count).toUtf8());
        writeFile(inboxRoot, file + QStringLiteral(".txt"), "");
    }

    widgets::LanguageSwitcher language;
    const QStringList suffixes = {QString(), QStringLiteral("_es"), QStringLiteral("_en")};
    for (int lang = 1; lang <= 3; ++lang) {
        ok &= language.setLanguage(lang);
        const QString suffix = suffixes.at(lang - 1);
        TF_ExtratoBancario listWindow(db.connection(), {});
        listWindow.show();
        listWindow.DataInicial->setDate(QDate(2023, 1, 1));
        listWindow.DataFinal->setDate(QDate(2023, 12, 31));
        QApplication::processEvents();
        listWindow.Edit_Conta->setText(QStringLiteral("123456"));
        listWindow.PesquisarConta = true;
        listWindow.Edit_ContaExit();

        TF_ExtratoBancarioImportar dialog(listWindow);
        dialog.show();
        QApplication::processEvents();
        dialog.edArquivo->setText(path);
        const char *names[] = {"febraban", "ofx", "txt"};
        for (int layout : {0, 1, 2}) {
            dialog.RadioGroup1->findChild<QRadioButton *>(QStringLiteral("item%1").arg(layout))->click();
            if (layout == 2)
                dialog.rdgOpcoesImportacao->findChild<QRadioButton *>(QStringLiteral("item1"))->click();
            save(&dialog,
                 folder.filePath(
                     QStringLiteral("TF_ExtratoBancarioImportar_%1%2.png").arg(QLatin1String(names[layout]), suffix)));
        }
        dialog.RadioGroup1->findChild<QRadioButton *>(QStringLiteral("item0"))->click();
        dialog.rdgOpcoesImportacao->findChild<QRadioButton *>(QStringLiteral("item0"))->click();

        // The inbox's pending files, the first one taken.
        dialog.edPastaEntrada->setText(inbox);
        dialog.edPastaEntradaExit();
        dialog.lstPendentes->setCurrentRow(0);
        dialog.lstPendentesClick();
        save(&dialog, folder.filePath(QStringLiteral("TF_ExtratoBancarioImportar_pendentes%1.png").arg(suffix)));
        dialog.edPastaEntrada->clear();
        dialog.edPastaEntradaExit();
        dialog.edArquivo->setText(path);

        // Imports `file` and runs `step` in its review window, which then closes.
        QTimer poll;
        poll.setInterval(20);
        const auto review = [&](const QString &file,
                                const std::function<void(TF_ExtratoBancarioImportacaoExtrato *)> &step) {
            dialog.edArquivo->setText(file);
            QObject::disconnect(&poll, nullptr, nullptr, nullptr);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto *r = qobject_cast<TF_ExtratoBancarioImportacaoExtrato *>(QApplication::activeModalWidget());
                if (!r || !r->isVisible())
                    return;
                poll.stop();
                r->resize(820, 520);
                step(r);
                r->close();
            });
            poll.start();
            dialog.SpeedButton2Click();
        };
        const auto rowOf = [](TF_ExtratoBancarioImportacaoExtrato *r, const QString &historico) {
            for (int row = 0; row < r->Q_MovimentoExtrato->rowCount(); ++row)
                if (r->Q_MovimentoExtrato->line(row).historico == historico)
                    return r->Q_MovimentoExtrato->index(row, 0);
            return QModelIndex();
        };

        // The review: with its inconsistency, then corrected and ready.
        review(path, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
            save(r, folder.filePath(
                        QStringLiteral("TF_ExtratoBancarioImportacaoExtrato_inconsistente%1.png").arg(suffix)));
            {
                const RB_Inconsistencias rb(dialog.session()->inconsistencies(), QStringLiteral("ORVIK"));
                const QString name = QStringLiteral("RB_Inconsistencias") + suffix;
                const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
                std::printf("wrote %s (%d pages)\n", qPrintable(pdf), report::printToPdf(rb.report(), pdf));
                // Its pages as pictures, at 80 dots per inch.
                ok &= QProcess::execute(QStringLiteral("pdftoppm"),
                                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                         folder.filePath(name)}) == 0;
            }
            r->Q_MovimentoExtrato->setData(rowOf(r, QStringLiteral("SERVICO XYZ")), QStringLiteral("pix recebido"),
                                           Qt::EditRole);
            // The correction offers to remember the bank's text; it is not
            // remembered here, so every language's import shows the same.
            r->chkLembrarCorrespondencia->setChecked(true);
            save(r, folder.filePath(QStringLiteral("TF_ExtratoBancarioImportacaoExtrato_lembrar%1.png").arg(suffix)));
            r->chkLembrarCorrespondencia->setChecked(false);
            r->btnAlterarClick();
            save(r, folder.filePath(QStringLiteral("TF_ExtratoBancarioImportacaoExtrato_pronto%1.png").arg(suffix)));
        });

        // A file that lost a line: ready, with the balance difference.
        review(missingLine, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
            save(r, folder.filePath(QStringLiteral("TF_ExtratoBancarioImportacaoExtrato_saldo%1.png").arg(suffix)));
        });

        // The suggestions under the history being corrected, then the
        // remember box keeping the beginning of the text.
        review(payers, [&](TF_ExtratoBancarioImportacaoExtrato *r) {
            const QModelIndex cell = rowOf(r, QStringLiteral("PIX RECEBIDO JOAO SILVA"));
            r->View_Inconsistencia->setFocus();
            r->View_Inconsistencia->setCurrentIndex(cell);
            r->View_Inconsistencia->edit(cell);
            QApplication::processEvents();
            save(r, folder.filePath(QStringLiteral("TF_ExtratoBancarioImportacaoExtrato_sugestoes%1.png").arg(suffix)));
            r->AceitaSugestaoClick();
            const QModelIndex next = rowOf(r, QStringLiteral("PIX RECEBIDO MARIA SOUZA"));
            r->View_Inconsistencia->setCurrentIndex(next);
            r->Q_MovimentoExtrato->setData(next, QStringLiteral("PIX RECEBIDO"), Qt::EditRole);
            r->chkLembrarCorrespondencia->setChecked(true);
            r->RB_ComecaCom->setChecked(true);
            QApplication::processEvents();
            save(r, folder.filePath(QStringLiteral("TF_ExtratoBancarioImportacaoExtrato_comecacom%1.png").arg(suffix)));
            r->chkLembrarCorrespondencia->setChecked(false);
            r->Q_MovimentoExtrato->discardChange();
        });

        // The file of another account: the question before reading, as the
        // real box shows it; Não, and the review is left.
        dialog.edArquivo->setText(otherAccount);
        {
            std::optional<widgets::ScopedMessageHandler> realBoxes(std::in_place, widgets::MessageHandler{});
            QObject::disconnect(&poll, nullptr, nullptr, nullptr);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget *modal = QApplication::activeModalWidget();
                if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible() && realBoxes) {
                    save(box, folder.filePath(
                                  QStringLiteral("TF_ExtratoBancarioImportar_contaDoArquivo%1.png").arg(suffix)));
                    realBoxes.reset();
                    box->button(QMessageBox::No)->click();
                } else if (auto *r = qobject_cast<TF_ExtratoBancarioImportacaoExtrato *>(modal); r && r->isVisible()) {
                    poll.stop();
                    r->close();
                }
            });
            poll.start();
            dialog.SpeedButton2Click();
        }
        dialog.close();
    }
    return ok && !db.failed() ? 0 : 1;
}
