// Writes pictures of the statement list window (demo statements in all
// three situations) and of the items window into the folder given:
//   QT_QPA_PLATFORM=offscreen statement_screenshots docs/screenshots
#include "framework/C_FiltroGlobal2.h"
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
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace windows;

namespace {

bool ok = true;

void save(QWidget *window, const QString &path)
{
    const bool saved = testsupport::saveScreenshot(window, path);
    std::fflush(stdout);
    ok &= saved;
}

// Fills the current row of the open filter dialog: the column by its name,
// the operator and the value.
void fillCriterion(framework::TF_FiltroGlobal2 &dialog, const QString &field, const QString &operador,
                   const QString &value)
{
    const framework::TF_FiltroGlobal2::RowPanel row = dialog.rowPanel(-1);
    row.DBComboBox1->setCurrentIndex(row.DBComboBox1->findData(field, Qt::UserRole, Qt::MatchFixedString));
    row.DBComboBox2->setCurrentIndex(row.DBComboBox2->findData(operador));
    row.DBEdit1->setText(value);
    row.DBEdit1->setFocus();
}

// Runs the list's filter button; `script` acts on the dialog once it is up.
void withFilterDialog(TF_ExtratoBancario &list, std::function<void(framework::TF_FiltroGlobal2 &)> script)
{
    QTimer::singleShot(100, &list, [&list, script] {
        if (framework::TF_FiltroGlobal2 *dialog = list.F_FiltroGlobal2) {
            script(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    list.B_FiltroClick();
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

        // The criteria filter over the list: the grid's captions to choose
        // from (as it was, the query's column names), an amount typed with
        // its grouping, a date the calendar has not kept in the dialog; then
        // the list with the filter said above it (as it was, nothing said).
        {
            framework::TF_FiltroGlobal2 before(&list);
            QTimer::singleShot(100, &before, [&] {
                before.insertRow();
                fillCriterion(before, QStringLiteral("VALOR_CREDITO"), QStringLiteral("MAIOR"),
                              QStringLiteral("1.000,00"));
                save(&before, folder.filePath(QStringLiteral("TF_FiltroGlobal2_lista_antes%1.png").arg(suffix)));
                before.reject();
            });
            before.Filtro(*list.MainTable);
        }
        withFilterDialog(list, [&](framework::TF_FiltroGlobal2 &dialog) {
            dialog.insertRow();
            fillCriterion(dialog, QStringLiteral("VALOR_CREDITO"), QStringLiteral("MAIOR"), QStringLiteral("1.000,00"));
            save(&dialog, folder.filePath(QStringLiteral("TF_FiltroGlobal2_lista%1.png").arg(suffix)));
            dialog.B_OK1Click();
        });
        save(&list, folder.filePath(QStringLiteral("TF_ExtratoBancario_filtro%1.png").arg(suffix)));
        list.Panel_Filtro->hide();
        save(&list, folder.filePath(QStringLiteral("TF_ExtratoBancario_filtro_antes%1.png").arg(suffix)));
        list.Panel_Filtro->show();
        withFilterDialog(list, [&](framework::TF_FiltroGlobal2 &dialog) {
            dialog.insertRow();
            fillCriterion(dialog, QStringLiteral("DATA_MOVIMENTO"), QStringLiteral("IGUAL"),
                          QStringLiteral("31/02/2026"));
            {
                // the refusal's own box, as the clerk sees it
                const widgets::ScopedMessageHandler shown{widgets::MessageHandler()};
                QTimer::singleShot(100, &dialog, [&] {
                    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                        save(box, folder.filePath(
                                      QStringLiteral("TF_FiltroGlobal2_data_invalida_mensagem%1.png").arg(suffix)));
                        box->accept();
                    }
                });
                dialog.B_OK1Click(); // refused: the message, and the dialog stays
            }
            save(&dialog, folder.filePath(QStringLiteral("TF_FiltroGlobal2_data_invalida%1.png").arg(suffix)));
        });
        list.LimparFiltroClick();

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
