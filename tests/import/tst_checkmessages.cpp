// The solutions the line checks write: a value from the file appears as it
// is, and an empty one is named as missing instead of leaving a gap.
#include "import/CheckGrouping.h"
#include "import/StagingChecks.h"

#include <QTest>

using namespace import;

// Builds CheckedRow values by hand, with no database, passes them to lineRules and
// existingStatementInconsistency, and compares the solucao texts word for word, trailing spaces
// included.
class TestCheckMessages : public QObject
{
    Q_OBJECT

private slots:
    // Every row expects accountSolution2 first, then the agency and account solutions, with the
    // species solution last; only the row whose historicoCorrespondente is 0 also has the history
    // solution before the species one.
    void solutions_data()
    {
        QTest::addColumn<QString>("agencia");
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("especieConfigurada");     // empty: no species
        QTest::addColumn<qint64>("historicoCorrespondente"); // 0: none
        QTest::addColumn<QStringList>("solutions");

        const QString accountSolution2 =
            QStringLiteral("Voltar na tela principal e informar a Conta Corrente correta. ");
        // %1 takes the history, %2 the configured species description and %3 the correspondent
        // history code; the fixed "Crédito" matches the descTipo that solutions sets on every row.
        const QString especie = QStringLiteral(
            "A Espécie de Movimento encontrada para o histórico %1 é Crédito. Esta não confere com a espécie %2 "
            "configurada no Sistema para o Histórico Correspondente %3. É necessário reconfigurar! ");
        // Bank 341 comes from the code passed to CheckContext::forReview in solutions, not from
        // the row.
        const QString historySolution5 = QStringLiteral(
            "Cadastrar o Histórico Bancário Correspondente de Crédito no Cadastro de Bancos na Guia Extrato "
            "Bancário, para o histórico %1 e Banco 341. ");

        QTest::addRow("values as they are")
            << "3064-7"
            << "92471-3"
            << "PIX RECEBIDO"
            << "Débito" << qint64(12)
            << QStringList{accountSolution2, "Cadastrar a Agência 3064-7 no Cadastro de Agência. ",
                           "Cadastrar a Conta Corrente 92471-3 no Cadastro de Conta Corrente. ",
                           especie.arg("PIX RECEBIDO", "Débito", "12")};
        QTest::addRow("no digits at all")
            << "3064"
            << "92471"
            << "TED"
            << "Débito" << qint64(12)
            << QStringList{accountSolution2, "Cadastrar a Agência 3064 no Cadastro de Agência. ",
                           "Cadastrar a Conta Corrente 92471 no Cadastro de Conta Corrente. ",
                           especie.arg("TED", "Débito", "12")};
        // An empty agency is named "(sem agência no arquivo)", and a digit that is only a blank
        // turns "92471- " into "92471 sem dígito".
        QTest::addRow("OFX without a branch, blank digit")
            << ""
            << "92471- "
            << "TED"
            << "Débito" << qint64(12)
            << QStringList{accountSolution2, "Cadastrar a Agência (sem agência no arquivo) no Cadastro de Agência. ",
                           "Cadastrar a Conta Corrente 92471 sem dígito no Cadastro de Conta Corrente. ",
                           especie.arg("TED", "Débito", "12")};
        // A missing number before the dash is replaced by "(sem número)", and the digit is kept.
        QTest::addRow("no account number")
            << "3064-7"
            << "-3"
            << "TED"
            << "Débito" << qint64(12)
            << QStringList{accountSolution2, "Cadastrar a Agência 3064-7 no Cadastro de Agência. ",
                           "Cadastrar a Conta Corrente (sem número)-3 no Cadastro de Conta Corrente. ",
                           especie.arg("TED", "Débito", "12")};
        // When everything is empty, the account reads "(sem conta no arquivo)" and the history
        // "(sem histórico)"; in the species text, the empty species becomes "nenhuma" and the
        // unset correspondent "nenhum".
        QTest::addRow("unmapped history")
            << "3064-7"
            << ""
            << ""
            << "" << qint64(0)
            << QStringList{accountSolution2, "Cadastrar a Agência 3064-7 no Cadastro de Agência. ",
                           "Cadastrar a Conta Corrente (sem conta no arquivo) no Cadastro de Conta Corrente. ",
                           historySolution5.arg("(sem histórico)"),
                           especie.arg("(sem histórico)", "nenhuma", "nenhum")};
    }
    void solutions()
    {
        QFETCH(QString, agencia);
        QFETCH(QString, conta);
        QFETCH(QString, historico);
        QFETCH(QString, especieConfigurada);
        QFETCH(qint64, historicoCorrespondente);
        QFETCH(QStringList, solutions);

        CheckedRow row; // agency and account not found in the system
        row.agencia = agencia;
        row.conta = conta;
        row.historico = historico;
        // The line is a credit while a configured species is typed D, so each row that has a
        // species has a mismatched type; an empty species leaves the type unset.
        row.tipoLancamento = QStringLiteral("C");
        row.descTipo = QStringLiteral("Crédito");
        row.tipoEspecieMovimento = especieConfigurada.isEmpty() ? QString() : QStringLiteral("D");
        row.descTipoEspecieMovimento = especieConfigurada;
        // Zero means no correspondent history, so the field stays unset; that is the only row that
        // adds the history solution.
        if (historicoCorrespondente)
            row.codigoHistoricoBancario = historicoCorrespondente;
        QStringList found;
        // Only each inconsistency's solucao is kept, in the order lineRules returns them.
        for (const Inconsistency &i : lineRules(row, CheckContext::forReview(QStringLiteral("341"), 1)))
            found << i.solucao;
        QCOMPARE(found, solutions);
    }

    // The existing-statement refusal names the account the same way.
    void existingStatementNamesTheAccount_data()
    {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("shown");
        QTest::addRow("with digit") << "92471-3"
                                    << "92471-3";
        QTest::addRow("blank digit") << "92471- "
                                     << "92471 sem dígito";
    }
    void existingStatementNamesTheAccount()
    {
        QFETCH(QString, conta);
        QFETCH(QString, shown);
        CheckedRow row;
        row.conta = conta;
        row.dataLancamento = QDate(2026, 3, 2);
        // The date is written day first, as 02/03/2026, and the account uses the same blank-digit
        // wording as lineRules.
        QCOMPARE(existingStatementInconsistency(row).solucao,
                 QStringLiteral("Excluir o Extrato existente para a data 02/03/2026 e Conta ") + shown + u'.');
    }
};

QTEST_MAIN(TestCheckMessages)
#include "tst_checkmessages.moc"
