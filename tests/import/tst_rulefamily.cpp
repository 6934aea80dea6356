// The beginning a "begins with" rule keeps: the part of a bank text that
// varies from line to line (numbers, dates, the other party's name) is cut,
// a text with nothing varying is kept whole, and the count of lines the rule
// covers is the check's own comparison.
#include "import/RuleFamily.h"

#include <QTest>

using namespace import;

// Data-driven QtTest class: QTest runs each check slot once for every row that the matching _data
// slot adds, and each row is named in the test output.
class TestRuleFamily : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a bank text, the file's other red lines and the beginning familyPrefix must
    // return. The comparison is exact, so the case, accents and spacing of the expected prefix all
    // count.
    void prefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("prefix");

        // Real texts of the sample files.
        QTest::addRow("document number") << "RDCARD MCDBTO 014797470" << QStringList{} << "RDCARD MCDBTO";
        // "637.0001BCDRUB" opens with digits, so the varying part starts there and only the first
        // word, "TED", is kept.
        QTest::addRow("bank and agency glued to a name") << "TED 637.0001BCDRUB IJHYR" << QStringList{} << "TED";
        QTest::addRow("number before the kind") << "CXE     000489 SAQUE" << QStringList{} << "CXE";
        QTest::addRow("date with punctuation before it") << "RSHOP-TREVO      -03/09" << QStringList{} << "RSHOP-TREVO";
        QTest::addRow("date after words")
            << "COMPRA CARTAO MAESTRO  08/09 GRAO EXPRESSO C" << QStringList{} << "COMPRA CARTAO MAESTRO";
        QTest::addRow("lower case and trailing blanks")
            << "Pagto conta telefone   " << QStringList{} << "PAGTO CONTA TELEFONE";
        // With a number as the first word, no words come before the varying part, so the whole
        // text is expected back rather than an empty prefix.
        QTest::addRow("starts with a number: nothing before it to keep")
            << "000123 TARIFA" << QStringList{} << "000123 TARIFA";
        // A name after a known kind.
        QTest::addRow("payer after PIX RECEBIDO") << "PIX RECEBIDO JOAO DA SILVA" << QStringList{} << "PIX RECEBIDO";
        QTest::addRow("accented kind") << "TRANSFERÊNCIA RECEBIDA MARIA" << QStringList{} << "TRANSFERÊNCIA RECEBIDA";
        QTest::addRow("the kind alone is kept whole") << "PIX RECEBIDO" << QStringList{} << "PIX RECEBIDO";
        QTest::addRow("a kind's word inside another word is no kind")
            << "PIX ENVIADOR LTDA" << QStringList{} << "PIX ENVIADOR LTDA";
        // The longest beginning shared with the file's other red lines.
        QTest::addRow("shared with another line")
            << "SISPAG FORNECEDORES ACME LTDA" << QStringList{"SISPAG FORNECEDORES BETA SA", "TARIFA"}
            << "SISPAG FORNECEDORES";
        // "PAGTO" is the only word shared with "PAGTO CARTAO CREDITO", and a single shared word is
        // not taken as a family, so the text is kept whole.
        QTest::addRow("one shared word is not a family")
            << "PAGTO CONTA TELEFONE" << QStringList{"PAGTO CARTAO CREDITO"} << "PAGTO CONTA TELEFONE";
        // "SEM" and "SEMESTRAL" share letters but not a whole word, so the shared beginning stops
        // at the last whole word, "DEB AUTOR".
        QTest::addRow("shared up to the middle of a word")
            << "DEB AUTOR SEM PARAR" << QStringList{"DEB AUTOR SEMESTRAL"} << "DEB AUTOR";
        QTest::addRow("the same text elsewhere leaves it whole")
            << "COMPRA COM CARTÃO" << QStringList{"COMPRA COM CARTÃO"} << "COMPRA COM CARTÃO";
        // Two cuts apply here: "SAQUE NO TAA" before the token starting with a digit, and "SAQUE
        // NO" shared with the other line. The shorter one is expected.
        QTest::addRow("the shortest cut wins")
            << "SAQUE NO TAA 24H 0012" << QStringList{"SAQUE NO TERMINAL"} << "SAQUE NO";
    }
    void prefix()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, others);
        QFETCH(QString, prefix);
        QCOMPARE(familyPrefix(text, others), prefix);
    }

    // Each row gives a rule text, whether it is a "begins with" rule and how many of the five
    // fixed lines of covered it matches.
    void covered_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("beginsWith");
        QTest::addColumn<int>("lines");
        QTest::addRow("begins with covers the family") << "PIX RECEBIDO" << true << 3;
        QTest::addRow("lower-case rule as the check upper-cases") << "pix recebido" << true << 3;
        // Without "begins with", a rule must equal a whole line, so only the first line counts.
        QTest::addRow("equal text covers only itself") << "PIX RECEBIDO JOAO" << false << 1;
        QTest::addRow("a beginning inside no text") << "TED" << true << 0;
        QTest::addRow("an empty rule covers nothing") << "" << true << 0;
    }
    void covered()
    {
        QFETCH(QString, rule);
        QFETCH(bool, beginsWith);
        QFETCH(int, lines);
        // Three lines begin with PIX RECEBIDO once upper-cased, counting "pix recebido ana".
        // "TARIFA PIX RECEBIDO" contains the rule but does not begin with it, which is why the
        // begins-with rows expect 3.
        const QStringList file = {"PIX RECEBIDO JOAO", "PIX RECEBIDO MARIA", "pix recebido ana", "PIX ENVIADO JOAO",
                                  "TARIFA PIX RECEBIDO"};
        // linesCovered returns a qsizetype and QCOMPARE needs both sides to have the same type, so
        // the int column is converted.
        QCOMPARE(linesCovered(rule, beginsWith, file), qsizetype(lines));
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp rather than in a
// header.
QTEST_GUILESS_MAIN(TestRuleFamily)
#include "tst_rulefamily.moc"
