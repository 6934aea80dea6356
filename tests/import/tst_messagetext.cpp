// The import's texts as a window shows them: without a translator exactly
// as they were made, and with one each text is recognised whole and its
// values that are texts of ours are translated too, whichever reader, rule
// or step made it. The translator here brackets what it translates, so the
// result shows what was recognised.
#include "import/CheckGrouping.h"
#include "import/ImportFile.h"
#include "import/ImportSession.h"
#include "import/MessageText.h"
#include "import/Outcome.h"
#include "import/ReaderDispatch.h"
#include "import/RememberedCorrection.h"
#include "import/StagingChecks.h"
#include "import/StagingWidths.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

using namespace import;

namespace {

// A translator that wraps every source text it is asked for in brackets. The bracket nesting in a
// result shows which texts were looked up whole and which values were looked up inside them.
// isEmpty is forced to false because no translation file is ever loaded into it.
class Brackets : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char * = nullptr, int = -1) const override
    {
        // Any other context gets an empty string, which Qt treats as "no translation", so only
        // this context's texts change.
        if (qstrcmp(context, "import::messages") != 0)
            return {};
        return u'[' + QString::fromUtf8(source) + u']';
    }
};

// Every text the rules write for a line that breaks all of them.
QStringList ruleTexts(const CheckContext &context)
{
    // The values are chosen to trip the line rules: an agency with a hyphen and a trailing blank,
    // an empty account and an empty history. The erro and solucao of each Inconsistency are
    // collected, plus those of the already-imported check.
    CheckedRow row;
    row.banco = 1;
    row.agencia = QStringLiteral("3064- ");
    row.conta = QString();
    row.historico = QString();
    row.tipoLancamento = QStringLiteral("C");
    row.descTipo = QStringLiteral("Crédito");
    row.contaDebitoCredito = QStringLiteral("Histórico Bancário Crédito");
    row.dataLancamento = QDate(2026, 3, 2);
    QStringList texts;
    for (const Inconsistency &i : lineRules(row, context))
        texts << i.erro << i.solucao;
    const Inconsistency existing = existingStatementInconsistency(row);
    return texts << existing.erro << existing.solucao;
}

// Every message of the readers and the steps, with values.
QStringList stepTexts()
{
    using namespace messages;
    const QStringList days{QStringLiteral("02/03/2026"), QStringLiteral("03/03/2026")};
    // The last two entries are bare words rather than messages. They must also be recognised whole
    // when they stand alone.
    return {invalidFileStructure(),
            incompleteLot(2, 40),
            incompleteFile(),
            invalidOfxStructure(),
            noDataInPeriod(),
            unregisteredSpecies(QStringLiteral("XX")),
            reconciledDaysRefusal(days),
            invalidNumber(3, QStringLiteral("valor (10, 5)"), QStringLiteral("1A")),
            invalidDate(3, QStringLiteral("data"), QStringLiteral("31/02")),
            incompleteTransaction(12, 1),
            incompleteTransaction(12, 4, 2),
            transactionWithoutField(12, QStringLiteral("<TRNAMT>")),
            transactionWithoutField(12, QStringLiteral("<TRNAMT>"), 3),
            invalidBankCode(QStringLiteral("2X7")),
            valueExceedsField(0, QStringLiteral("histórico"), QStringLiteral("ABC"), QStringLiteral("400")),
            valueExceedsField(5, QStringLiteral("histórico"), QStringLiteral("ABC"), QStringLiteral("400")),
            noFileGiven(),
            fileNotFound(),
            notARegularFile(QStringLiteral("/tmp")),
            fileUnreadable(QStringLiteral("/tmp/x.ret")),
            startDateAfterEndDate(),
            statementAlreadyImported(QDate(2026, 3, 2)),
            commitCancelled(QStringLiteral("Falha no banco de dados: disco cheio")),
            fileImported({}),
            fileImported(days),
            databaseBusy(),
            lineNotFound(),
            rememberNotAllowed(QStringLiteral("TED")),
            rememberWithoutRule(QStringLiteral("TED"), 237),
            rememberWithoutHistory(),
            rememberMalformed(QStringLiteral("TED")),
            QStringLiteral("Débito"),
            QStringLiteral("Agência")};
}

} // namespace

class TestMessageText : public QObject
{
    Q_OBJECT

    QStringList allTexts() const
    {
        // The rule texts are gathered once for each of the three reader profiles and once for the
        // review context. Texts that depend on the CheckContext are then all covered.
        QStringList texts = stepTexts();
        for (const ReaderKind kind : {ReaderKind::Febraban237, ReaderKind::Febraban637, ReaderKind::Ofx})
            texts += ruleTexts(CheckContext::forReader(readerProfile(kind, QStringLiteral("1")), 9));
        return texts + ruleTexts(CheckContext::forReview(QStringLiteral("341"), 9));
    }

private slots:
    void portugueseStaysAsMade()
    {
        // With no translator installed, shown() must return each text exactly as it was built.
        for (const QString &text : allTexts())
            QCOMPARE(messages::shown(text), text);
    }

    void everyTextIsRecognisedWhole()
    {
        // Installation must succeed, or the bracket checks below would fail for a reason unrelated
        // to recognition.
        Brackets brackets;
        QVERIFY(QCoreApplication::installTranslator(&brackets));
        for (const QString &text : allTexts()) {
            const QString shown = messages::shown(text);
            // An outer pair of brackets means the whole text was found as one source, not only
            // some piece of it.
            QVERIFY2(shown.startsWith(u'[') && shown.endsWith(u']'), qPrintable(text));
        }
        // brackets is a local variable, so it is removed before it goes out of scope. This also
        // keeps it from reaching later tests.
        QCoreApplication::removeTranslator(&brackets);
    }

    // Values that are texts of ours are translated in place, other values
    // are left as they are, and a text of no one's is not touched.
    void valuesOfOursTranslatedToo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // "(sem agência no arquivo)" is a value of ours, so it gets its own bracket inside the
        // outer one.
        QTest::addRow("a missing branch")
            << QStringLiteral("Cadastrar a Agência (sem agência no arquivo) no Cadastro de Agência. ")
            << QStringLiteral("[Cadastrar a Agência [(sem agência no arquivo)] no Cadastro de Agência. ]");
        QTest::addRow("a branch without its digit")
            << QStringLiteral("Cadastrar a Agência 3064 sem dígito no Cadastro de Agência. ")
            << QStringLiteral("[Cadastrar a Agência [3064 sem dígito] no Cadastro de Agência. ]");
        // Values nest: the whole suffix "PIX e Banco 341. " is a text of ours and is bracketed,
        // but "PIX" inside it is a file value and stays as it is.
        QTest::addRow("the bank after the history")
            << QStringLiteral("Cadastrar o Histórico Bancário Correspondente de Crédito no Cadastro de Bancos "
                              "na Guia Extrato Bancário, para o histórico PIX e Banco 341. ")
            << QStringLiteral("[Cadastrar o Histórico Bancário Correspondente de [Crédito] no Cadastro de "
                              "Bancos na Guia Extrato Bancário, para o histórico [PIX e Banco 341. ]]");
        QTest::addRow("the wide bank suffix, no history")
            << QStringLiteral("Cadastrar o Histórico de Débito no Cadastro de Bancos na Guia Extrato Bancário "
                              "para o campo Histórico Bancário Débito, para o histórico (sem histórico)  e "
                              "Banco 237.  ")
            << QStringLiteral("[Cadastrar o Histórico de [Débito] no Cadastro de Bancos na Guia Extrato "
                              "Bancário para o campo [Histórico Bancário Débito], para o histórico "
                              "[[(sem histórico)]  e Banco 237.  ]]");
        // The database's own message, "Falha no banco de dados: ...", is not a text of ours and
        // gets no inner bracket.
        QTest::addRow("the database's own text")
            << QStringLiteral("Processo Cancelado!\nFalha no banco de dados: disco cheio")
            << QStringLiteral("[Processo Cancelado!\nFalha no banco de dados: disco cheio]");
        // A text that matches nothing comes back with no brackets at all.
        QTest::addRow("no text of ours") << QStringLiteral("TARIFA BANCARIA") << QStringLiteral("TARIFA BANCARIA");
    }
    void valuesOfOursTranslatedToo()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Brackets brackets;
        QVERIFY(QCoreApplication::installTranslator(&brackets));
        QCOMPARE(messages::shown(text), shown);
        QCoreApplication::removeTranslator(&brackets);
    }

    // A value is put in once: a "%2" inside a value stays as it is.
    void fillReplacesOnce()
    {
        // After "%1" becomes "%2", that new "%2" is not filled again with "237". Only the
        // template's own "%2" is.
        QCOMPARE(messages::fill("%1 e Banco %2. ", {QStringLiteral("%2"), QStringLiteral("237")}),
                 QStringLiteral("%2 e Banco 237. "));
    }
};

// The test's main function; each test that uses a translator installs its own.
QTEST_MAIN(TestMessageText)
#include "tst_messagetext.moc"
