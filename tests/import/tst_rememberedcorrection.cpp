// Remembered corrections: a corrected line's own history text becomes an
// equal-text rule of its bank, with the correction, so the next import of
// the same file needs none; never twice, never without the user's insert
// permission, and never when not asked for.

#include "PipelineTestSupport.h"
#include "import/RememberedCorrection.h"
#include "import/StagingChecks.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;
using namespace pipelinetest;

namespace {

// A line whose text no rule maps, and one that maps.
QByteArray sampleFile()
{
    // Both lines are dated kDay1, the only day lineOf searches. SERVICO XYZ is the line the tests
    // correct; the first test expects inconsistencies right after import and none once SERVICO XYZ
    // is corrected.
    return cnabFile(Cnab::Bank237, {cnabLine(kDay1, 1000, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                    cnabLine(kDay1, 700, 'C', QStringLiteral("SERVICO XYZ"), QStringLiteral("5"))});
}

// The rules of a bank for one text, as "kind|in use|credit|debit" lines.
QStringList rules(const data::Connection &conn, qint64 banco, const QString &text)
{
    // Each rule becomes one string with its four columns joined by '|'. The expected values, such
    // as "0|1|2|", show a null column as an empty field. Ordering by the id keeps the list order
    // stable, so whole lists can be compared, e.g. a pre-inserted rule 990 followed by a newly
    // written one.
    QStringList out;
    data::Cursor q(conn,
                   QStringLiteral("SELECT FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO,\n"
                                  "       CODIGO_HISTORICO_BANCARIO_DEB\n"
                                  "  FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
                                  " WHERE CODIGO_BANCO = :BANCO AND HISTORICO_CORRESPONDENTE = :TEXTO\n"
                                  " ORDER BY ID_HISTORICO_CONCILIACAO"),
                   {{QStringLiteral("BANCO"), banco}, {QStringLiteral("TEXTO"), text}});
    while (q.next())
        out << QStringList{q.text(0), q.text(1), q.text(2), q.text(3)}.join(u'|');
    return out;
}

// Counts the rules of every bank, not one text's. Tests compare this count before and after, which
// proves that nothing at all was written.
qint64 allRules(const data::Connection &conn)
{
    return count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO"));
}

} // namespace

// Each test starts from a fresh demo database built in init and dropped in cleanup. Rule writes
// therefore never leak into the next test.
class TestRememberedCorrection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nextImportNeedsNoCorrection();
    void notAskedNothingRemembered();
    void takesTheCorrectedTextsRule_data();
    void takesTheCorrectedTextsRule();
    void existingRuleNotDuplicated_data();
    void existingRuleNotDuplicated();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void withoutInsertPermissionNothingIsWritten();
    void failedCorrectionKeepsNoRule();
    void commandLinePairs_data();
    void commandLinePairs();
    void beginningCoversTheFamily_data();
    void beginningCoversTheFamily();
    void pairsAllOrNone();

private:
    // Imports sampleFile for the Bradesco account and returns the session, usually left in review.
    ImportSession importFile();
    // Finds a staged kDay1 line by its bank history text; the run aborts if there is none.
    ReviewLine lineOf(ImportSession &s, const QString &historico);

    // Owned through a pointer so cleanup can drop the database before the next init builds a new
    // one; conn_ is taken from it.
    std::unique_ptr<testsupport::TestDatabase> db_;
    data::Connection conn_;
    QTemporaryDir dir_;
};

void TestRememberedCorrection::init()
{
    // The expectations in the data tables rely on the demo rules, e.g. PIX RECEBIDO giving credit
    // history 2, and rule id 29 being updated in the accented case.
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    conn_ = db_->connection();
}

void TestRememberedCorrection::cleanup()
{
    // Dropping the database here throws away every rule and staged line the test wrote.
    db_.reset();
}

ImportSession TestRememberedCorrection::importFile()
{
    // Each call writes the same file name again and runs a full import, so a second call sees
    // whatever rules the first session left committed.
    ImportSession s = session(conn_, kAccountBradesco, Layout::Febraban);
    s.setFilePath(writeFile(dir_, QStringLiteral("extrato.ret"), sampleFile()));
    const ImportOutcome outcome = s.importFile();
    // A failed import only warns. The caller's own state and inconsistency checks then report the
    // failure with more context.
    if (!outcome.ok())
        qWarning("import: %s", qPrintable(outcome.text));
    return s;
}

ReviewLine TestRememberedCorrection::lineOf(ImportSession &s, const QString &historico)
{
    // Returns the first line with an equal history. qFatal ends the whole run, so no value is
    // returned after it.
    for (const ReviewLine &l : s.dayLines(kDay1))
        if (l.historico == historico)
            return l;
    qFatal("no staged line %s", qPrintable(historico));
}

void TestRememberedCorrection::nextImportNeedsNoCorrection()
{
    {
        ImportSession s = importFile();
        QCOMPARE(s.state(), ImportSession::State::InReview);
        QVERIFY(s.hasInconsistencies());
        // The third argument asks for the correction to be remembered. notAskedNothingRemembered
        // calls without it and expects no rule.
        const ImportOutcome corrected =
            s.correctHistory(lineOf(s, QStringLiteral("SERVICO XYZ")), QStringLiteral("pix recebido"), true);
        QVERIFY2(corrected.ok(), qPrintable(corrected.text));
        // After the correction, no inconsistency is left in the session, even before any rule is
        // used.
        QVERIFY(!s.hasInconsistencies());
        // Committed with the correction: leaving the review keeps it.
        s.abandon();
    }
    // Equal text, in use, the credit history of "PIX RECEBIDO" (2).
    QCOMPARE(rules(conn_, 237, QStringLiteral("SERVICO XYZ")), QStringList{QStringLiteral("0|1|2|")});

    // The same file, imported again, is now mapped by the remembered rule, so it arrives without
    // inconsistencies.
    ImportSession again = importFile();
    QCOMPARE(again.state(), ImportSession::State::InReview);
    QVERIFY(!again.hasInconsistencies());
    QCOMPARE(again.inconsistencies(), QList<ListedInconsistency>{});
    bool found = false;
    // The staged row keeps its original text but carries the rule's credit history, 2.
    for (const CheckedRow &row : again.checkedRows()) {
        if (row.historico == QStringLiteral("SERVICO XYZ")) {
            found = true;
            QCOMPARE(row.codigoHistoricoBancario, std::optional<qint64>(2));
        }
    }
    QVERIFY(found);
    // The clean second import must commit all the way through.
    const CommitResult committed = again.commit();
    QCOMPARE(committed.status, CommitResult::Status::Committed);
}

void TestRememberedCorrection::notAskedNothingRemembered()
{
    // Counted before the session, so any rule written through the correction would show up as a
    // difference.
    const qint64 before = allRules(conn_);
    {
        ImportSession s = importFile();
        const ImportOutcome corrected =
            s.correctHistory(lineOf(s, QStringLiteral("SERVICO XYZ")), QStringLiteral("pix recebido"));
        QVERIFY2(corrected.ok(), qPrintable(corrected.text));
        QVERIFY(!s.hasInconsistencies());
        s.abandon();
    }
    // No rule was added for any bank.
    QCOMPARE(allRules(conn_), before);
    ImportSession again = importFile();
    // With nothing remembered, the same file stops at the same inconsistency again.
    QVERIFY(again.hasInconsistencies());
}

// The new rule takes both bank histories of the rule the check uses for
// the corrected text.
void TestRememberedCorrection::takesTheCorrectedTextsRule_data()
{
    // Each row's new rule is expected as kind 0 and in use, even when the rule found for the
    // corrected text is a beginning rule.
    QTest::addColumn<QString>("antes"); // a statement run first, or none
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("rule"); // kind|in use|credit|debit

    // A lower-case correction still finds the PIX RECEBIDO rule and takes only its credit history.
    QTest::addRow("equal text, credit only") << ""
                                             << "pix recebido"
                                             << "0|1|2|";
    // The corrected text is matched by a beginning rule that has both sides. The new rule copies 6
    // and 5, yet is written as an equal-text rule.
    QTest::addRow("beginning of the text, both sides") << ""
                                                       << "CHEQUE 000123"
                                                       << "0|1|6|5";
    // The inserted equal-text rule's histories, debit 3 only, are expected. That rule wins for
    // this exact text over any beginning that also matches.
    QTest::addRow("equal text before a beginning")
        << "INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, "
           "HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO, "
           "CODIGO_HISTORICO_BANCARIO_DEB) VALUES (990, 237, 'TARIFA BANCARIA ESPECIAL', 0, 1, NULL, 3)"
        << "TARIFA BANCARIA ESPECIAL"
        << "0|1||3";
    // The inserted beginning rule 'TARIFA MENSAL' is the longest beginning of the corrected text,
    // and its debit history 3 is the one expected.
    QTest::addRow("longest beginning")
        << "INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, "
           "HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO, "
           "CODIGO_HISTORICO_BANCARIO_DEB) VALUES (990, 237, 'TARIFA MENSAL', 1, 1, NULL, 3)"
        << "TARIFA MENSAL 01/2023"
        << "0|1||3";
    // Rule 29 is rewritten with accents. A lower-case accented correction with a trailing " 5"
    // must still reach it, as the check would.
    QTest::addRow("accented text folded as the check folds it")
        << "UPDATE ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO SET HISTORICO_CORRESPONDENTE = 'DÉBITO AUTOMÁTICO' "
           "WHERE ID_HISTORICO_CONCILIACAO = 29"
        << "débito automático 5"
        << "0|1||14";
}

void TestRememberedCorrection::takesTheCorrectedTextsRule()
{
    QFETCH(QString, antes);
    QFETCH(QString, corrected);
    QFETCH(QString, rule);
    // The setup statement runs outside the transaction opened next.
    if (!antes.isEmpty())
        conn_.execute(antes);
    // rememberCorrespondence works inside a transaction the caller owns. The test opens and
    // commits one so that rules() can read the result.
    conn_.startTransaction();
    const RememberResult r = rememberCorrespondence(conn_, {237, QStringLiteral("SERVICO XYZ"), corrected});
    QVERIFY2(r.outcome.ok(), qPrintable(r.outcome.text));
    // written tells whether a row was inserted, as opposed to the call succeeding.
    QVERIFY(r.written);
    conn_.commit();
    QCOMPARE(rules(conn_, 237, QStringLiteral("SERVICO XYZ")), QStringList{rule});
}

void TestRememberedCorrection::existingRuleNotDuplicated_data()
{
    // The value is a VALUES tuple appended to an INSERT in the test body.
    QTest::addColumn<QString>("antes"); // a rule written first, or none
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("depois");

    // The test remembers once first, so this second call finds its own rule and writes nothing.
    QTest::addRow("remembered twice") << "" << false << QStringList{"0|1|2|"};
    // An equal-text rule that is switched off still counts as existing. It is not re-enabled or
    // doubled.
    QTest::addRow("a rule switched off stays off")
        << "(990, 237, 'SERVICO XYZ', 0, 0, NULL, 3)" << false << QStringList{"0|0||3"};
    // A beginning rule (kind 1) with the same text does not block. The new equal-text rule is
    // added after it.
    QTest::addRow("a beginning rule of the same text is no equal-text rule")
        << "(990, 237, 'SERVICO XYZ', 1, 0, NULL, 3)" << true << QStringList{"1|0||3", "0|1|2|"};
    // A rule of bank 341 does not count for bank 237, so the rule is written, and only the new one
    // is listed for 237.
    QTest::addRow("another bank's rule of the same text")
        << "(990, 341, 'SERVICO XYZ', 0, 1, NULL, 3)" << true << QStringList{"0|1|2|"};
}

void TestRememberedCorrection::existingRuleNotDuplicated()
{
    QFETCH(QString, antes);
    QFETCH(bool, written);
    QFETCH(QStringList, depois);

    const RememberedCorrection correction{237, QStringLiteral("SERVICO XYZ"), QStringLiteral("PIX RECEBIDO")};
    // A default ImportOutcome is the success value these calls are compared with.
    if (antes.isEmpty()) {
        QCOMPARE(rememberCorrespondences(conn_, {correction}), ImportOutcome{});
    } else {
        conn_.execute(QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
                                     " (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE,\n"
                                     "  FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO,\n"
                                     "  CODIGO_HISTORICO_BANCARIO_DEB) VALUES ") +
                      antes);
    }
    QList<RememberResult> results;
    // The results list receives one entry per correction passed in.
    QCOMPARE(rememberCorrespondences(conn_, {correction}, &results), ImportOutcome{});
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first().written, written);
    QCOMPARE(rules(conn_, 237, QStringLiteral("SERVICO XYZ")), depois);

    // Through the review too: the correction is saved, the rule not doubled.
    ImportSession s = importFile();
    // An existing rule makes the remember step write nothing, but the correction itself must still
    // succeed.
    const ImportOutcome corrected =
        s.correctHistory(lineOf(s, QStringLiteral("SERVICO XYZ")), QStringLiteral("PIX RECEBIDO"), true);
    QVERIFY2(corrected.ok(), qPrintable(corrected.text));
    // The staging table holds the reviewed lines; exactly one now carries the corrected text.
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                         "WHERE HISTORICO = 'PIX RECEBIDO'")),
             1);
    s.abandon();
    // Leaving the review does not add a rule either: the list is the same as before the import.
    QCOMPARE(rules(conn_, 237, QStringLiteral("SERVICO XYZ")), depois);
}

void TestRememberedCorrection::refusalsWriteNothing_data()
{
    // message is the full refusal text expected from rememberCorrespondence.
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<QString>("message");

    // The corrected text has no rule for bank 237, so there is nothing to copy.
    QTest::addRow("corrected text without a rule")
        << "SERVICO XYZ"
        << "NADA CONFIGURADO"
        << "O histórico \"NADA CONFIGURADO\" não tem correspondência configurada para o Banco 237. Nada foi gravado.";
    // A rule for this text under another bank is not used for bank 237.
    QTest::addRow("only another bank's rule") << "SERVICO XYZ"
                                              << "PIX - RECEBIDO"
                                              << "O histórico \"PIX - RECEBIDO\" não tem correspondência configurada "
                                                 "para o Banco 237. Nada foi gravado.";
    // This row runs under bank 1 (see the test body), where the TARIFA rule is expected to be
    // switched off.
    QTest::addRow("the bank's rule switched off")
        << "SERVICO XYZ"
        << "TARIFA"
        << "O histórico \"TARIFA\" não tem correspondência configurada para o Banco 1. Nada foi gravado.";
    // A history of only blanks counts as having no text to remember.
    QTest::addRow("no text of its own") << "  "
                                        << "PIX RECEBIDO"
                                        << "O lançamento não tem histórico do banco para ser lembrado. Nada foi "
                                           "gravado.";
    // 201 characters, one past the 200 that the refusal message states as the limit.
    const QString longText(201, u'X');
    QTest::addRow("longer than the rule takes")
        << longText << "PIX RECEBIDO"
        << QStringLiteral("Campo histórico correspondente: \"%1\" excede o tamanho do campo (no máximo 200 "
                          "caracteres).")
               .arg(longText);
}

void TestRememberedCorrection::refusalsWriteNothing()
{
    QFETCH(QString, original);
    QFETCH(QString, corrected);
    QFETCH(QString, message);
    // Only the TARIFA row uses bank 1; every other row uses 237.
    const qint64 banco = corrected == u"TARIFA" ? 1 : 237;
    const qint64 before = allRules(conn_);
    // The commit runs even on refusal. The unchanged count afterwards proves that nothing was
    // inserted before the refusal.
    conn_.startTransaction();
    const RememberResult r = rememberCorrespondence(conn_, {banco, original, corrected});
    conn_.commit();
    QCOMPARE(r.outcome, ImportOutcome::error(message));
    QVERIFY(!r.written);
    QCOMPARE(allRules(conn_), before);
}

// The module's insert permission: refused with its message, and neither the
// rule nor the correction is written.
void TestRememberedCorrection::withoutInsertPermissionNothingIsWritten()
{
    // Inserts a permission row for the current database user with NO_INSERT set, which the
    // expected message below treats as a missing insert permission.
    conn_.execute(QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                 "SELECT DB_USER(), 1, 0, 0 FROM DUAL"));
    const qint64 before = allRules(conn_);
    ImportSession s = importFile();
    const ReviewLine l = lineOf(s, QStringLiteral("SERVICO XYZ"));
    const QString message = QStringLiteral("Você não tem permissão para incluir a correspondência do histórico "
                                           "\"SERVICO XYZ\". Nada foi gravado.");
    // canRemember gives the same refusal up front, before anything is corrected.
    QCOMPARE(canRemember(conn_, {l.banco, l.historico, QStringLiteral("pix recebido")}), ImportOutcome::error(message));
    // The refusal covers the whole correction, not just the rule.
    QCOMPARE(s.correctHistory(l, QStringLiteral("pix recebido"), true), ImportOutcome::error(message));
    s.abandon();
    QCOMPARE(allRules(conn_), before);
    // The staged line still has its original text, so the correction was not saved either.
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO "
                                         "WHERE HISTORICO = 'SERVICO XYZ'")),
             1);
    // The batch call refuses with the same message for a pair it receives directly.
    QCOMPARE(rememberCorrespondences(conn_, {{237, QStringLiteral("SERVICO XYZ"), QStringLiteral("PIX RECEBIDO")}}),
             ImportOutcome::error(message));
    QCOMPARE(allRules(conn_), before);
}

// The rule shares the correction's transaction: a correction that fails
// takes the rule with it.
void TestRememberedCorrection::failedCorrectionKeepsNoRule()
{
    const qint64 before = allRules(conn_);
    ImportSession s = importFile();
    ReviewLine l = lineOf(s, QStringLiteral("SERVICO XYZ"));
    // The real line has document "5". With "999" no staged row matches, so the correction fails
    // after the rule step could have run.
    l.numeroDocumento = QStringLiteral("999"); // no such line any more
    QCOMPARE(s.correctHistory(l, QStringLiteral("pix recebido"), true), ImportOutcome::error(messages::lineNotFound()));
    s.abandon();
    // The rule was rolled back with the failed correction.
    QCOMPARE(allRules(conn_), before);
}

void TestRememberedCorrection::commandLinePairs_data()
{
    // The rows show the parsing rules. The text is split at the first "=>" and both sides are
    // trimmed. A star ending the left side marks a beginning rule and is dropped together with
    // blanks before it. Any other star stays as text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("original"); // empty: refused
    QTest::addColumn<QString>("corrected");
    QTest::addColumn<bool>("beginsWith");

    QTest::addRow("plain") << "SERVICO XYZ=>PIX RECEBIDO"
                           << "SERVICO XYZ"
                           << "PIX RECEBIDO" << false;
    QTest::addRow("blanks around") << "  SERVICO XYZ  =>  PIX RECEBIDO "
                                   << "SERVICO XYZ"
                                   << "PIX RECEBIDO" << false;
    QTest::addRow("split at the first arrow") << "A=>B=>C"
                                              << "A"
                                              << "B=>C" << false;
    QTest::addRow("beginning") << "PIX RECEBIDO*=>PIX RECEBIDO"
                               << "PIX RECEBIDO"
                               << "PIX RECEBIDO" << true;
    QTest::addRow("beginning, blank before the star") << "SERVICO *  => PIX RECEBIDO"
                                                      << "SERVICO"
                                                      << "PIX RECEBIDO" << true;
    QTest::addRow("a star inside stays text") << "A*B=>C"
                                              << "A*B"
                                              << "C" << false;
    // A pair is refused when there is no arrow, when the left side is empty or only a star, or
    // when the right side is blank.
    QTest::addRow("no arrow") << "SERVICO XYZ"
                              << ""
                              << "" << false;
    QTest::addRow("nothing before") << "=>PIX RECEBIDO"
                                    << ""
                                    << "" << false;
    QTest::addRow("only the star before") << " * =>PIX RECEBIDO"
                                          << ""
                                          << "" << false;
    QTest::addRow("nothing after") << "SERVICO XYZ=> "
                                   << ""
                                   << "" << false;
}

void TestRememberedCorrection::commandLinePairs()
{
    QFETCH(QString, text);
    QFETCH(QString, original);
    QFETCH(QString, corrected);
    QFETCH(bool, beginsWith);
    // The bank given here is copied into banco unchanged.
    const std::optional<RememberedCorrection> l = parseRememberedCorrection(text, 237);
    QCOMPARE(l.has_value(), !original.isEmpty());
    if (l) {
        QCOMPARE(l->banco, 237);
        QCOMPARE(l->original, original);
        QCOMPARE(l->corrected, corrected);
        QCOMPARE(l->beginsWith, beginsWith);
    }
}

// A beginning remembered from one text maps the family, in the check's
// order: an equal-text rule goes first.
void TestRememberedCorrection::beginningCoversTheFamily_data()
{
    // history is the credit history expected on the staged SERVICO XYZ row.
    QTest::addColumn<QString>("antes"); // a rule written first, or none
    QTest::addColumn<int>("history");   // SERVICO XYZ's credit history on the next import

    // With only the new beginning rule, SERVICO XYZ takes PIX RECEBIDO's credit history, 2.
    QTest::addRow("the new beginning") << "" << 2;
    // An equal-text rule with credit 10 is inserted first. It must beat the beginning rule, giving
    // 10.
    QTest::addRow("an equal-text rule goes first")
        << "INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, "
           "HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO, "
           "CODIGO_HISTORICO_BANCARIO_DEB) VALUES (990, 237, 'SERVICO XYZ', 0, 1, 10, NULL)"
        << 10;
}

void TestRememberedCorrection::beginningCoversTheFamily()
{
    QFETCH(QString, antes);
    QFETCH(int, history);
    if (!antes.isEmpty())
        conn_.execute(antes);
    // The star makes this a beginning rule whose text is "SERVICO".
    const std::optional<RememberedCorrection> family =
        parseRememberedCorrection(QStringLiteral("SERVICO*=>PIX RECEBIDO"), 237);
    QVERIFY(family);
    QList<RememberResult> results;
    const ImportOutcome remembered = rememberCorrespondences(conn_, {*family}, &results);
    QVERIFY2(remembered.ok(), qPrintable(remembered.text));
    QVERIFY(results.value(0).written);
    // Stored without the star, as kind 1 and in use, with credit 2 copied from the PIX RECEBIDO
    // rule.
    QCOMPARE(rules(conn_, 237, QStringLiteral("SERVICO")), QStringList{QStringLiteral("1|1|2|")});
    // Once only.
    QVERIFY(rememberCorrespondences(conn_, {*family}, &results).ok());
    QVERIFY(!results.value(0).written);

    // Both setups end in a clean import: the beginning rule maps SERVICO XYZ.
    ImportSession s = importFile();
    QVERIFY(!s.hasInconsistencies());
    bool found = false;
    for (const CheckedRow &row : s.checkedRows()) {
        if (row.historico == QStringLiteral("SERVICO XYZ")) {
            found = true;
            QCOMPARE(row.codigoHistoricoBancario, std::optional<qint64>(history));
        }
    }
    QVERIFY(found);
}

// A refused pair undoes the pairs before it.
void TestRememberedCorrection::pairsAllOrNone()
{
    // The first pair alone would be written; the second has no rule for its corrected text.
    const qint64 before = allRules(conn_);
    const ImportOutcome refused =
        rememberCorrespondences(conn_, {{237, QStringLiteral("SERVICO XYZ"), QStringLiteral("PIX RECEBIDO")},
                                        {237, QStringLiteral("SERVICO ABC"), QStringLiteral("NADA CONFIGURADO")}});
    QCOMPARE(refused.kind, ImportOutcome::Kind::Error);
    // The count is unchanged, so the first pair's rule was undone too.
    QCOMPARE(allRules(conn_), before);
    // The call leaves no transaction open after the refusal.
    QVERIFY(!conn_.inTransaction());
}

// The class is declared in this .cpp with Q_OBJECT, so the generated moc file is included at the
// end.
QTEST_MAIN(TestRememberedCorrection)
#include "tst_rememberedcorrection.moc"
