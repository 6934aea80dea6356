// The inconsistency report shows the suggestions under the solution of the
// history line they are for, and under no other line.

#include "import/MessageText.h"
#include "windows/RB_Inconsistencias.h"

#include <QTest>

using namespace import;
using windows::RB_Inconsistencias;

namespace {

// The solution the report gives for a history line with no mapping: the catalogue's history text
// filled with the type's name and the line's text, followed by the bank suffix filled with an
// empty first argument and bank 237.
QString missing(const char *tipo, const char *historico)
{
    return messages::fill(messages::text::historyMissingSolution,
                          {QString::fromUtf8(tipo), QString::fromUtf8(historico)}) +
           messages::fill(messages::text::bankSuffix, {QString(), QStringLiteral("237")});
}

// One unmapped history of bank 237 covering a single line, carrying the given suggestions.
UnmappedHistory unmapped(const char *historico, QChar tipo, QList<SuggestedHistory> suggestions)
{
    UnmappedHistory u;
    u.banco = 237;
    u.historico = QString::fromUtf8(historico);
    u.tipo = tipo;
    u.lines = 1;
    u.suggestions = std::move(suggestions);
    return u;
}

} // namespace

class TestInconsistencyReport : public QObject
{
    Q_OBJECT

private slots:
    void suggestionsBesideTheirLine_data()
    {
        QTest::addColumn<QString>("solucao");
        QTest::addColumn<QString>("shown");
        // Scores 0.874 and 0.61 are expected as 87% and 61%. The entry whose fourth field is true
        // is expected with an asterisk after its text, as "TED*".
        const QList<SuggestedHistory> pix{{2, 237, QStringLiteral("PIX RECEBIDO"), false, 0.874},
                                          {10, 237, QStringLiteral("TED"), true, 0.61}};
        // The same text appears once as credit and once as debit, so suggestions must be picked by
        // text and type together; "PIX" has none.
        suggestions_ = {unmapped("PIX RECEBIDO ANA", u'C', pix), unmapped("PIX", u'C', {}),
                        unmapped("PIX RECEBIDO ANA", u'D', {{3, 237, QStringLiteral("PIX ENVIADO"), false, 0.7}})};
        QTest::addRow("the line's text and type")
            << missing("Crédito", "PIX RECEBIDO ANA")
            << "Sugestões: 2 pela correspondência \"PIX RECEBIDO\" (87%); 10 pela correspondência \"TED*\" (61%)";
        QTest::addRow("the same text as a debit")
            << missing("Débito", "PIX RECEBIDO ANA") << "Sugestões: 3 pela correspondência \"PIX ENVIADO\" (70%)";
        // A text that is only the start of another does not pick up that other's suggestions, and
        // having none shows nothing.
        QTest::addRow("a text that begins another's, without suggestions") << missing("Crédito", "PIX") << "";
        // A longer text that begins with one that was asked for gets nothing either, so the match
        // is on the whole text.
        QTest::addRow("a text nothing was asked for") << missing("Crédito", "PIX RECEBIDO ANAMARIA") << "";
        QTest::addRow("another kind of line")
            << messages::fill(messages::text::agencyMissingSolution, {QStringLiteral("1234")}) << "";
    }
    void suggestionsBesideTheirLine()
    {
        QFETCH(QString, solucao);
        QFETCH(QString, shown);
        // The text alone, before the report puts it together.
        QCOMPARE(RB_Inconsistencias::suggestionsText(solucao, suggestions_), shown);

        // In the report, under the solution.
        const RB_Inconsistencias report(
            {{messages::fill(messages::text::historyMissing), solucao, QStringLiteral("Histórico")}},
            QStringLiteral("ORVIK"), suggestions_);
        // One inconsistency row goes in, so one record must come out.
        const data::MemTable &table = report.Q_Inconsistencias();
        QCOMPARE(table.recordCount(), 1);
        const QString text = table.fieldByName(QStringLiteral("SOLUCAO")).asString();
        // With suggestions, the solution ends with a line break and then them; without, it must
        // not end that way, so no trailing empty line is added.
        QCOMPARE(text.endsWith(QStringLiteral("\n") + shown), !shown.isEmpty());
    }

private:
    // Filled by the data function and read by every row of the test function on the same object.
    QList<UnmappedHistory> suggestions_;
};

QTEST_MAIN(TestInconsistencyReport)
#include "tst_inconsistencyreport.moc"
