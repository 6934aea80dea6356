// The common functions, DUAL, sequences, creation defaults and date storage:
// the same SQL text gives the same answer on both backends.
#include "Fixture.h"
#include "TestDatabase.h"
#include "platform/backends/Backends.h"

#include <QtTest/QTest>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using testsupport::TestDatabase;

namespace {

// Builds a bind map from name/value pairs, turning each Latin-1 name into a QString key;
// QMap::insert overwrites, so if a name repeats, the last value wins.
QVariantMap params(std::initializer_list<std::pair<const char *, QVariant>> list)
{
    QVariantMap map;
    for (const auto &[name, value] : list)
        map.insert(QString::fromLatin1(name), value);
    return map;
}

// Reads the server clock as text in a fixed whole-second format and parses it with the matching Qt
// pattern, so both backends give the same comparable value whatever their native date type.
QDateTime sysdate(const data::Connection &conn)
{
    const QString text =
        conn.scalar(QStringLiteral("SELECT TO_CHAR(SYSDATE(), 'YYYY-MM-DD HH24:MI:SS') FROM DUAL")).toString();
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// QTest runs initTestCase first, then each slot in declaration order, then cleanupTestCase; every
// slot ending in _data fills the rows that its same-named test slot runs once per row.
class TstBackendFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dualHasOneRow();
    void sysdateIsServerClockWithAdjustment();
    void dbUserIsSessionUser();
    void truncOfBoundDateAndDateTime_data();
    void truncOfBoundDateAndDateTime();
    void conversions_data();
    void conversions();
    void toDateRefusesImpossibleDates();
    void toCharOfCompanyCodeColumn();
    void sequencesAdvance();
    void unknownSequenceFails();
    void headerCreationIsFilledByDatabase();
    void movementDayIsStoredWithoutTime();
    void headerDeleteTakesItsItems();
    void checksRefuseBadCodes_data();
    void checksRefuseBadCodes();
    void clausulaInStoresDateFromSessionText();
    void clausulaInRefusesBadValues_data();
    void clausulaInRefusesBadValues();

private:
    // For the tests that only read or are refused: one database, with the
    // fixture and one statement with one item.
    std::unique_ptr<TestDatabase> shared_;
};

// Loads the fixture plus one statement (id 1, account 100, day 10/05/2024) with one item into the
// shared database; the refusal tests update these rows, and an UPDATE with no row to touch would
// raise nothing.
void TstBackendFunctions::initTestCase()
{
    shared_ = std::make_unique<TestDatabase>();
    ORVIK_REQUIRE_DATABASE(*shared_);
    backends::runScript(shared_->connection(), fixtureSql() + QStringLiteral(R"SQL(
INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM)
    VALUES (1, 100, TO_DATE('10/05/2024', 'DD/MM/YYYY'), 'A', 'M');
INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO,
    VALOR, CODIGO_ESPECIE_MOVIMENTO) VALUES (1, 1, 1, 10.00, 'DEB');
)SQL"));
}

void TstBackendFunctions::cleanupTestCase()
{
    // Drops the shared database at the end of the run instead of waiting for the test object's
    // destructor.
    shared_.reset();
}

void TstBackendFunctions::dualHasOneRow()
{
    // A fresh database, so DUAL is counted exactly as a new database creates it.
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
    // Every session has it, a second one too.
    QCOMPARE(db.openSecondConnection().scalar(QStringLiteral("SELECT COUNT(*) FROM DUAL")).toInt(), 1);
}

void TstBackendFunctions::sysdateIsServerClockWithAdjustment()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();

    // The two-second window around the call absorbs the cut to whole seconds: local 10:00:00.400
    // gives before 09:59:59.400, and a server reading of 10:00:00 falls inside.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    const QDateTime server = sysdate(conn);
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1000);
    QVERIFY2(server >= before && server <= after, qPrintable(server.toString(Qt::ISODate)));
    // Whole seconds: nothing below the second survives.
    QCOMPARE(
        conn.scalar(QStringLiteral("SELECT TO_CHAR(SYSDATE(), 'YYYY-MM-DD HH24:MI:SS') FROM DUAL")).toString().size(),
        19);

    // A test (or a deployment) moves the server clock through the database.
    const int ahead = 3 * 3600 + 1;
    // Row ID 1 of AJUSTE_RELOGIO holds an offset in seconds, here 10801, which SYSDATE adds to the
    // real clock.
    conn.execute(QStringLiteral("UPDATE ORVIK.AJUSTE_RELOGIO SET SEGUNDOS = :S WHERE ID = 1"), params({{"S", ahead}}));
    const QDateTime moved = sysdate(conn);
    // The upper bound reads the local clock again after the call, with one second of slack beyond
    // the offset.
    QVERIFY2(moved >= before.addSecs(ahead) && moved <= QDateTime::currentDateTime().addSecs(ahead + 1),
             qPrintable(moved.toString(Qt::ISODate)));
    // The offset is stored in a table row, not in the session, so a second connection opened
    // afterwards sees it as well.
    QVERIFY(sysdate(db.openSecondConnection()) >= before.addSecs(ahead));
}

void TstBackendFunctions::dbUserIsSessionUser()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    const QString user = conn.scalar(QStringLiteral("SELECT DB_USER() FROM DUAL")).toString();
    // On PostgreSQL DB_USER reports the login role upper-cased, and changing it for the session is
    // refused with DatabaseError.
    if (db.backend() == data::Backend::Postgres) {
        QCOMPARE(user, db.location().user.toUpper());
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, backends::setSessionUser(conn, QStringLiteral("maria")));
        return;
    }
    // Otherwise the session starts as the process's effective OS user, upper-cased, and the test
    // needs that passwd entry to exist.
    const passwd *pw = getpwuid(geteuid());
    QVERIFY(pw);
    QCOMPARE(user, QString::fromLocal8Bit(pw->pw_name).toUpper());
    // A mixed-case name set for the session comes back upper-cased from DB_USER.
    backends::setSessionUser(conn, QStringLiteral("maria.souza"));
    QCOMPARE(conn.scalar(QStringLiteral("SELECT DB_USER() FROM DUAL")).toString(), QStringLiteral("MARIA.SOUZA"));
    // Per session: another connection keeps its own user.
    QCOMPARE(db.openSecondConnection().scalar(QStringLiteral("SELECT DB_USER() FROM DUAL")).toString(), user);
}

void TstBackendFunctions::truncOfBoundDateAndDateTime_data()
{
    QTest::addColumn<QVariant>("value");
    // A plain date, a mid-day date-time and the last second of the day; all three must truncate to
    // midnight of 31/01/2024, and the last one also shows that nothing rounds up into February.
    QTest::addRow("date") << QVariant(QDate(2024, 1, 31));
    QTest::addRow("date-time") << QVariant(QDateTime(QDate(2024, 1, 31), QTime(14, 30, 15)));
    QTest::addRow("last second") << QVariant(QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)));
}

void TstBackendFunctions::truncOfBoundDateAndDateTime()
{
    QFETCH(QVariant, value);
    TestDatabase &db = *shared_;
    const data::Connection conn = db.connection();
    // The text form and an equality test against TO_DATE are both checked, so the truncated value
    // must be equal to a pure date, not merely print the same.
    QCOMPARE(conn.scalar(QStringLiteral("SELECT TO_CHAR(TRUNC(:D), 'DD/MM/YYYY HH24:MI:SS') FROM DUAL"),
                         params({{"D", value}}))
                 .toString(),
             QStringLiteral("31/01/2024 00:00:00"));
    QCOMPARE(conn.scalar(QStringLiteral("SELECT CASE WHEN TRUNC(:D) = TO_DATE('31/01/2024', 'DD/MM/YYYY') "
                                        "THEN 1 ELSE 0 END FROM DUAL"),
                         params({{"D", value}}))
                 .toInt(),
             1);
}

void TstBackendFunctions::conversions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *expression, const char *expected) {
        // Each row is named after its own expression, so a failure report shows the SQL that
        // failed.
        QTest::addRow("%s", expression) << QString::fromUtf8(expression) << QString::fromUtf8(expected);
    };
    row("TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'YYYY-MM-DD')", "2024-03-05");
    // Text written with '/' parsed with a pattern that uses '-' still reads as 05/03/2024, so the
    // separators are interchangeable.
    row("TO_CHAR(TO_DATE('05/03/2024', 'DD-MM-YYYY'), 'DD/MM/YYYY')", "05/03/2024");
    row("TO_CHAR(TO_DATE('2024-03-05', 'YYYY-MM-DD'), 'DD/MM/YYYY')", "05/03/2024");
    // TO_DATE drops the time: 14:07:09 becomes 00:00:00, while TO_DATETIME in the next row keeps
    // it.
    row("TO_CHAR(TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')",
        "05/03/2024 00:00:00");
    row("TO_CHAR(TO_DATETIME('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'DD/MM/YYYY "
        "HH24:MI:SS')",
        "05/03/2024 14:07:09");
    // 2024 is a leap year: 28/02 plus 2 days passes 29/02 and lands on 01/03.
    row("TO_CHAR(ADD_DAYS(TO_DATE('28/02/2024', 'DD/MM/YYYY'), 2), 'DD/MM/YYYY')", "01/03/2024");
    // A negative count moves back and keeps the hour: 01/03 08:00 minus one day is 29/02 08:00.
    row("TO_CHAR(ADD_DAYS(TO_DATETIME('01/03/2024 08:00:00', 'DD/MM/YYYY HH24:MI:SS'), -1), "
        "'DD/MM/YYYY HH24:MI:SS')",
        "29/02/2024 08:00:00");
    // The '09' format keeps a sign position and pads to two digits: 1 gives " 01", 12 gives " 12"
    // and -3 gives "-03".
    row("TO_CHAR(1, '09')", " 01");
    row("TO_CHAR(12, '09')", " 12");
    row("TO_CHAR(-3, '09')", "-03");
    row("TO_CHAR(TRUNC(TO_DATETIME('31/12/2023 23:59:59', 'DD/MM/YYYY HH24:MI:SS')), 'DD/MM/YYYY "
        "HH24:MI:SS')",
        "31/12/2023 00:00:00");
    // BETWEEN on values built with mixed separator patterns still compares them as dates.
    row("CASE WHEN TO_DATE('10/01/2024', 'DD/MM/YYYY') BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') "
        "AND TO_DATE('31/01/2024', 'DD-MM-YYYY') THEN 'dentro' ELSE 'fora' END",
        "dentro");
    // TO_DATE of NULL is NULL, and TO_CHAR keeps it NULL, so COALESCE falls back to its default.
    row("COALESCE(TO_CHAR(TO_DATE(NULL, 'DD/MM/YYYY'), 'DD/MM/YYYY'), 'nulo')", "nulo");
    // Case of every letter, as the server changes it; plain ASCII text too.
    row("UPPER('Tarifa bancária ção')", "TARIFA BANCÁRIA ÇÃO");
    row("LOWER('ÁGUA E LUZ Ç')", "água e luz ç");
    row("UPPER('pix recebido 12')", "PIX RECEBIDO 12");
    row("UPPER('TARIFA 12/03')", "TARIFA 12/03");
    // Brackets and '@' pass through unchanged; only the letters change case.
    row("LOWER('Pix Recebido [A-Z]@')", "pix recebido [a-z]@");
    row("COALESCE(UPPER(NULL), 'nulo')", "nulo");
}

void TstBackendFunctions::conversions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    TestDatabase &db = *shared_;
    // Wraps the expression in SELECT … FROM DUAL on the shared database and compares its text
    // form.
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM DUAL")).toString(),
             expected);
}

void TstBackendFunctions::toDateRefusesImpossibleDates()
{
    TestDatabase &db = *shared_;
    // An impossible day such as 31 February must raise DatabaseError rather than roll over into
    // March.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, db.connection().scalar(QStringLiteral(
                                                      "SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL")));
    // Text that is no date at all, bound as a parameter, is refused the same way.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError,
                             db.connection().scalar(QStringLiteral("SELECT TO_DATE(:T, 'DD/MM/YYYY') FROM DUAL"),
                                                    params({{"T", QStringLiteral("abc")}})));
}

void TstBackendFunctions::toCharOfCompanyCodeColumn()
{
    // Against the fixture's company 1, whose code gets the leading space and zero padding of '09'.
    TestDatabase &db = *shared_;
    // The company list's composed text: "(" + to_char(code,'09') + ") " + name.
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT '(' || to_char(codigo_empresa,'09') || ') ' || razao_social "
                                        "FROM ORVIK_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"))
                 .toString(),
             QStringLiteral("( 01) Empresa Teste Ltda"));
}

void TstBackendFunctions::sequencesAdvance()
{
    // A fresh database, so the sequences start from the state the schema creates.
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    for (const char *name : {"ORVIK_FIN.SQ_EXTRATO_BANCARIO", "ORVIK_FIN.SQ_EXTRATO_BANCARIO_ITEM"}) {
        const QString sql = QStringLiteral("SELECT NEXTVAL('%1') FROM DUAL").arg(QLatin1String(name));
        const qint64 first = conn.scalar(sql).toLongLong();
        QVERIFY(first >= 1);
        // Each draw on the same session adds exactly one.
        QCOMPARE(conn.scalar(sql).toLongLong(), first + 1);
        // Another session draws the next value, never the same one.
        QCOMPARE(db.openSecondConnection().scalar(sql).toLongLong(), first + 2);
    }
    // The name may come as a bound parameter (ProximaSequencia builds it).
    QCOMPARE(conn.scalar(QStringLiteral("SELECT NEXTVAL(:N) FROM DUAL"),
                         params({{"N", QStringLiteral("ORVIK_FIN.SQ_EXTRATO_BANCARIO")}}))
                 .toLongLong(),
             4);
}

void TstBackendFunctions::unknownSequenceFails()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    // A sequence name that does not exist raises DatabaseError instead of returning a value.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, db.connection().scalar(QStringLiteral(
                                                      "SELECT NEXTVAL('ORVIK_FIN.SQ_NAO_EXISTE') FROM DUAL")));
}

void TstBackendFunctions::headerCreationIsFilledByDatabase()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    backends::runScript(conn, fixtureSql());
    // The server clock is 2 hours ahead: the creation time follows it.
    conn.execute(QStringLiteral("UPDATE ORVIK.AJUSTE_RELOGIO SET SEGUNDOS = 7200 WHERE ID = 1"));
    // With the 7200-second offset the window is now+7199 s to now+7201 s, taken on either side of
    // the insert.
    const QDateTime before = QDateTime::currentDateTime().addSecs(7200 - 1);
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                                "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) "
                                "VALUES (:ID, :CONTA, TRUNC(:DATA), 'A', 'M')"),
                 params({{"ID", 1.0}, {"CONTA", 100.0}, {"DATA", QDate(2024, 5, 10)}}));
    const QDateTime after = QDateTime::currentDateTime().addSecs(7200 + 1);
    const QString created = conn.scalar(QStringLiteral("SELECT TO_CHAR(DATA_CRIACAO, 'YYYY-MM-DD HH24:MI:SS') "
                                                       "FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = 1"))
                                .toString();
    const QDateTime createdAt = QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY2(createdAt >= before && createdAt <= after, qPrintable(created));
    // The creator recorded on the row must equal the session user that DB_USER reports.
    QCOMPARE(conn.scalar(QStringLiteral("SELECT CASE WHEN USUARIO_CRIACAO = DB_USER() THEN 1 ELSE 0 END "
                                        "FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = 1"))
                 .toInt(),
             1);
}

void TstBackendFunctions::movementDayIsStoredWithoutTime()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    backends::runScript(conn, fixtureSql());
    conn.execute(
        QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, "
                       "SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM) "
                       "VALUES (:ID, :CONTA, TRUNC(:DATA_MOVIMENTO), 'A', 'M')"),
        params({{"ID", 7.0}, {"CONTA", 100.0}, {"DATA_MOVIMENTO", QDateTime(QDate(2024, 5, 10), QTime(14, 0))}}));
    // Found by the day, as the list and the import look statements up.
    QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO E "
                                        "WHERE E.DATA_MOVIMENTO = :DATA_MOVIMENTO AND "
                                        "E.SEQUENCIAL_CONTA_CORRENTE = :CONTA"),
                         params({{"DATA_MOVIMENTO", QDate(2024, 5, 10)}, {"CONTA", 100.0}}))
                 .toInt(),
             1);
    // The same holds for a range that ends on that day: 10/05 14:00 would fall after the 10/05
    // upper bound.
    QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO "
                                        "WHERE DATA_MOVIMENTO BETWEEN :INI AND :FIM"),
                         params({{"INI", QDate(2024, 5, 1)}, {"FIM", QDate(2024, 5, 10)}}))
                 .toInt(),
             1);
}

void TstBackendFunctions::headerDeleteTakesItsItems()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    // One header with two items, so the cascade has more than one child row to remove.
    backends::runScript(conn, fixtureSql() + QStringLiteral(R"SQL(
INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM)
    VALUES (1, 100, TO_DATE('10/05/2024', 'DD/MM/YYYY'), 'A', 'M');
INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO_ITEM (ID_EXTRATO_BANCARIO_ITEM, ID_EXTRATO_BANCARIO, CODIGO_HISTORICO_BANCARIO,
    VALOR, CODIGO_ESPECIE_MOVIMENTO) VALUES (1, 1, 1, 10.00, 'DEB'), (2, 1, 2, 5.50, 'CRE');
)SQL"));
    // execute returns the number of rows affected, here only the header.
    QCOMPARE(conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = :OLD_ID"),
                          params({{"OLD_ID", 1.0}})),
             1);
    // Both items are gone, although only the header was deleted.
    QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM")).toInt(), 0);
}

void TstBackendFunctions::checksRefuseBadCodes_data()
{
    // Each row breaks one rule on the rows that initTestCase stored: a code outside its allowed
    // set, or 999, which matches no account or history row.
    QTest::addColumn<QString>("sql");
    QTest::addRow("situation") << "UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET SITUACAO = 'X'";
    QTest::addRow("origin") << "UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET ORIGEM = 'Z'";
    QTest::addRow("item origin") << "UPDATE ORVIK_FIN.EXTRATO_BANCARIO_ITEM SET ORIGEM = 'X'";
    QTest::addRow("species type") << "UPDATE ORVIK_FIN.ESPECIE_MOVIMENTO SET TIPO = 'X'";
    QTest::addRow("account of statement") << "UPDATE ORVIK_FIN.EXTRATO_BANCARIO SET SEQUENCIAL_CONTA_CORRENTE = 999";
    QTest::addRow("history of item") << "UPDATE ORVIK_FIN.EXTRATO_BANCARIO_ITEM SET CODIGO_HISTORICO_BANCARIO = 999";
    QTest::addRow("active flag") << "UPDATE ORVIK_FIN.CONTA_CORRENTE SET ATIVA = 'X'";
}

void TstBackendFunctions::checksRefuseBadCodes()
{
    QFETCH(QString, sql);
    // Runs on the shared database; each statement is expected to be refused, so the shared rows
    // stay as the later tests need them.
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, shared_->connection().execute(sql));
}

void TstBackendFunctions::clausulaInStoresDateFromSessionText()
{
    TestDatabase db;
    ORVIK_REQUIRE_DATABASE(db);
    const data::Connection conn = db.connection();
    // InsereClausulaIn binds every value as text; a date in "dd/mm/yyyy".
    const QString insert = QStringLiteral("INSERT INTO ORVIK.CLAUSULA_IN ( CHAVE , DATA )\nVALUES ( :CHAVE , :DADOS )");
    // "02/01/2025" is read day first, so it must equal 2 January 2025.
    conn.execute(insert, params({{"CHAVE", 7}, {"DADOS", QStringLiteral("02/01/2025")}}));
    // "15/12/2024" is the earlier date, so MIN below must return it.
    conn.execute(insert, params({{"CHAVE", 7}, {"DADOS", QStringLiteral("15/12/2024")}}));
    QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK.CLAUSULA_IN WHERE CHAVE = 7 AND DATA = :D"),
                         params({{"D", QDate(2025, 1, 2)}}))
                 .toInt(),
             1);
    QCOMPARE(
        conn.scalar(QStringLiteral("SELECT TO_CHAR(MIN(DATA), 'DD/MM/YYYY') FROM ORVIK.CLAUSULA_IN WHERE CHAVE = 7"))
            .toString(),
        QStringLiteral("15/12/2024"));
    // A date bound as a date lands the same way.
    conn.execute(insert, params({{"CHAVE", 8}, {"DADOS", QDate(2024, 3, 1)}}));
    // Key 8 holds the row bound as a QDate; it reads back as 01/03/2024.
    QCOMPARE(conn.scalar(QStringLiteral("SELECT TO_CHAR(DATA, 'DD/MM/YYYY') FROM ORVIK.CLAUSULA_IN WHERE CHAVE = 8"))
                 .toString(),
             QStringLiteral("01/03/2024"));
    // The bind name's case differs from the column's; deleting key 7 removes its two rows and
    // leaves key 8's one.
    conn.execute(QStringLiteral("DELETE FROM ORVIK.CLAUSULA_IN WHERE CHAVE = :Chave"), params({{"Chave", 7}}));
    QCOMPARE(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK.CLAUSULA_IN")).toInt(), 1);
}

void TstBackendFunctions::clausulaInRefusesBadValues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("value");
    QTest::addRow("no such day") << "INSERT INTO ORVIK.CLAUSULA_IN (CHAVE, DATA) VALUES (7, :V)"
                                 << QVariant(QStringLiteral("31/02/2024"));
    // Free text that is no date must not become a NULL date.
    QTest::addRow("not a date") << "INSERT INTO ORVIK.CLAUSULA_IN (CHAVE, DATA) VALUES (7, :V)"
                                << QVariant(QStringLiteral("amanhã"));
    // A null QVariant of type double, so the row would carry no value at all.
    QTest::addRow("no value") << "INSERT INTO ORVIK.CLAUSULA_IN (CHAVE, NUMERO) VALUES (7, :V)"
                              << QVariant(QMetaType(QMetaType::Double));
    // NUMERO and CARACTER both set in one row must also be refused.
    QTest::addRow("two values") << "INSERT INTO ORVIK.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (7, 1, :V)"
                                << QVariant(QStringLiteral("x"));
}

void TstBackendFunctions::clausulaInRefusesBadValues()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, value);
    TestDatabase &db = *shared_;
    QVERIFY_THROWS_EXCEPTION(data::DatabaseError, db.connection().execute(sql, params({{"V", value}})));
    // initTestCase stores no CLAUSULA_IN rows, so a count of 0 shows that each refused insert left
    // nothing behind.
    QCOMPARE(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK.CLAUSULA_IN")).toInt(), 0);
}

// Creates a QCoreApplication-only main; the Q_OBJECT class is declared in this .cpp, so its moc
// output is included right after.
QTEST_GUILESS_MAIN(TstBackendFunctions)
#include "tst_backend_functions.moc"
