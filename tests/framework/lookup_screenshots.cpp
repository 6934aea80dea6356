// Writes a picture of the criteria filter and of each lookup dialog, over
// the demo data, into the folder given as argument:
//   QT_QPA_PLATFORM=offscreen lookup_screenshots docs/screenshots
#include "framework/C_FiltroGlobal2.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "platform/data/MemTable.h"
#include "platform/data/Query.h"
#include "platform/widgets/Language.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <functional>

using namespace framework;

namespace {

// Every picture ANDs into this flag, so one failed save makes main return 1 without stopping the
// rest.
bool ok = true;

// Grabs `dialog` once its modal run is under way (no picture without a
// path), then closes it.
void grabWhileShown(QDialog *dialog, const QString &path, std::function<void()> prepare = {})
{
    // Must be called before the blocking modal call. The 50 ms timer fires inside that run and is
    // parented to the dialog. The lambda copies path and prepare because grabWhileShown returns
    // long before the timer fires. prepare runs first so its changes appear in the picture, and
    // reject ends the run even when no picture is taken.
    QTimer::singleShot(50, dialog, [=] {
        if (prepare)
            prepare();
        if (!path.isEmpty())
            ok &= testsupport::saveScreenshot(dialog, path);
        dialog->reject();
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QDir folder = testsupport::screenshotFolder(argc, argv);

    testsupport::TestDatabase db(testsupport::TestDatabase::WithDemoData);
    if (db.status() != testsupport::TestDatabase::Status::Ready) {
        std::printf("no database: %s\n", qPrintable(db.problem()));
        return 1;
    }
    // The provider captures db by reference, which holds because db lives until main returns.
    const ConnectionProvider connection = [&db] { return db.connection(); };

    // Each language number is paired with a file suffix; number 1 writes files with no suffix.
    // Every dialog is built anew inside the loop, after setLanguage.
    widgets::LanguageSwitcher language;
    const struct
    {
        int number;
        const char *suffix;
    } languages[] = {{1, ""}, {2, "_es"}, {3, "_en"}};
    for (const auto &l : languages) {
        language.setLanguage(l.number);
        const QString suffix = QString::fromLatin1(l.suffix);
        {
            // Opened before Filtro, which receives it as the data the criteria apply to.
            data::Query list(db.connection(),
                             QStringList{"SELECT * FROM (",
                                         "SELECT NUMERO_CONTA, NOME, ATIVA, CODIGO_EMPRESA, SALDO_INICIAL",
                                         "FROM ORVIK_FIN.CONTA_CORRENTE", ") T"});
            list.open();
            TF_FiltroGlobal2 dialog;
            // Each row holds connector, field, operator and two values. They are written to
            // Q_Criterio fields 0 to 4 in that order, so this relies on Q_Criterio's field order.
            const struct
            {
                const char *conector, *campo, *operador, *v1, *v2;
            } rows[] = {{"E", "NOME", "CONTENDO", "Bradesco", ""},
                        {"E", "SALDO_INICIAL", "ENTRE", "1000", "50000"},
                        {"OU", "CODIGO_EMPRESA", "DENTRO", "1, 2", ""}};
            for (const auto &r : rows) {
                dialog.Q_Criterio->append();
                const QList<const char *> values{r.conector, r.campo, r.operador, r.v1, r.v2};
                for (int f = 0; f < values.size(); ++f)
                    dialog.Q_Criterio->field(f).setValue(QString::fromUtf8(values[f]));
                dialog.Q_Criterio->post();
            }
            // Before the picture, the focus goes to DBEdit2 of the second criterion row (index 1).
            grabWhileShown(&dialog, folder.filePath(QStringLiteral("TF_FiltroGlobal2%1.png").arg(suffix)),
                           [&] { dialog.rowPanel(1).DBEdit2->setFocus(); });
            // Filtro runs the dialog modally; the timer armed above takes the picture and rejects
            // it.
            dialog.Filtro(list);
        }

        // Quoted aliases give the column headings. Only accounts with ATIVA = 'S' are listed.
        const QStringList accounts{
            QStringLiteral("SELECT CC.NUMERO_CONTA \"Número Conta\", CC.NOME \"Nome\", AG.NOME \"Agência\","),
            QStringLiteral("       CC.SEQUENCIAL_CONTA_CORRENTE \"ID\""),
            QStringLiteral("FROM ORVIK_FIN.CONTA_CORRENTE CC"),
            QStringLiteral("JOIN ORVIK_FIN.AGENCIA AG ON AG.SEQUENCIAL_AGENCIA = CC.SEQUENCIAL_AGENCIA"),
            QStringLiteral("WHERE CC.ATIVA = 'S'")};
        {
            TF_PesquisaGlobal5 dialog(connection);
            // One callback takes two pictures. It sets WA_UnderMouse, sends an enter event and
            // calls processEvents so the OK button repaints as hovered. It clears the attribute
            // afterwards so later pictures do not show the hover. If B_OK has no widget, the hover
            // picture is skipped without affecting ok.
            grabWhileShown(&dialog, folder.filePath(QStringLiteral("TF_PesquisaGlobal5%1.png").arg(suffix)), [&] {
                dialog.Word_Search->setText(QStringLiteral("Conta"));
                dialog.Word_Search->selectAll();
                // The same dialog with the mouse over "OK".
                if (QWidget *okButton = dialog.Panel_ToolBar->ToolBar1->widgetForAction(dialog.B_OK)) {
                    okButton->setAttribute(Qt::WA_UnderMouse, true);
                    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                    QApplication::sendEvent(okButton, &enter);
                    QApplication::processEvents();
                    ok &= testsupport::saveScreenshot(
                        &dialog, folder.filePath(QStringLiteral("TF_PesquisaGlobal5_hover%1.png").arg(suffix)));
                    okButton->setAttribute(Qt::WA_UnderMouse, false);
                }
            });
            // Open is called three times on the same dialog object. Each run is ended by a timer
            // armed just before it.
            dialog.Open(accounts, 4, 1, 1, pgStyle::pgWordSearch, QStringLiteral("Nome"));
            // A search on "Nome" containing "co", left with Esc; opened again,
            // as the statement list reuses it, the search is as it was left.
            grabWhileShown(&dialog, {}, [&] {
                dialog.ComboBox1->setCurrentIndex(1);
                dialog.ComboBox2->setCurrentIndex(2);
                dialog.Word_Search->setText(QStringLiteral("co"));
                dialog.B_LocalizaClick();
            });
            dialog.Open(accounts, 4, 1, 1, pgStyle::pgWordSearch, QStringLiteral("Nome"));
            grabWhileShown(&dialog, folder.filePath(QStringLiteral("TF_PesquisaGlobal5_segunda%1.png").arg(suffix)));
            dialog.Open(accounts, 4, 1, 1, pgStyle::pgWordSearch, QStringLiteral("Nome"));
        }
        {
            TF_PesquisaGlobal2 dialog(connection);
            grabWhileShown(&dialog, folder.filePath(QStringLiteral("TF_PesquisaGlobal2%1.png").arg(suffix)));
            dialog.Open(QStringLiteral("SELECT CODIGO_HISTORICO_BANCARIO \"Código\", DESCRICAO \"Descrição\"\n"
                                       "FROM ORVIK_FIN.HISTORICO_BANCARIO"),
                        1, 2, 1, pgStyle::pgWordSearch);
        }
        {
            // :WordSearch is the parameter the LIKE is tested against, and WordSearch is switched
            // on for it. The timer rejects the dialog, so result is never read.
            TF_PesquisaGlobal dialog(connection);
            dialog.Query().setSql(QStringLiteral("SELECT CODIGO_CLIENTE \"Código\", RAZAO_SOCIAL \"Razão Social\", "
                                                 "CNPJ_CPF \"CNPJ/CPF\" FROM ORVIK_FIN.CLIENTE "
                                                 "WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch"));
            dialog.WordSearch = true;
            grabWhileShown(&dialog, folder.filePath(QStringLiteral("TF_PesquisaGlobal%1.png").arg(suffix)));
            QVariant result;
            dialog.Open(result);
        }
        {
            TF_PesquisaGlobal5Report dialog(connection);
            // "SELECT 0 SEL" gives every row a selection column that starts at 0, which the
            // multiple-selection mode works with.
            dialog.parametrosPesquisa.Sql =
                QStringLiteral("SELECT 0 SEL, CODIGO_OBJETO_CUSTO \"Código\", DESCRICAO \"Descrição\", "
                               "ATIVO FROM ORVIK_GER.OBJETO_CUSTO");
            dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
            // The callback includes inactive rows, searches, selects all, then clears SEL on row 1
            // inside an edit/post pair. It leaves the cursor on row 2, so the picture shows every
            // row selected but one.
            grabWhileShown(&dialog, folder.filePath(QStringLiteral("TF_PesquisaGlobal5Report%1.png").arg(suffix)), [&] {
                dialog.chkInativos->setChecked(true);
                dialog.B_LocalizaClick();
                dialog.b_SelecionarTodosClick();
                dialog.Query().setRow(1);
                dialog.Query().edit();
                dialog.Query().fieldByName(QStringLiteral("SEL")).setValue(0);
                dialog.Query().post();
                dialog.Query().setRow(2);
            });
            dialog.Open();
        }
    }
    return ok ? 0 : 1;
}
