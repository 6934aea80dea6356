// The module-wide routines against the demo database, on both backends.
#include "host/WidgetRoutines.h"
#include "platform/data/Query.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QTest>

using namespace host;
using namespace session;

// Each test gets its own demo database: init builds a fresh one and cleanup destroys it. Rows
// inserted by one test, such as session parameters or CLAUSULA_IN entries, are therefore gone
// before the next test starts.
class TestSessionRoutines : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::TestDatabase> db;
    data::Connection conn;

    // Runs a one-value query and reads the result as an int. The tests use it for COUNT(*) checks
    // after inserts and deletes.
    int count(const QString &sql) { return conn.scalar(sql).toInt(); }

    // Writes one ORVIK_SESSION row: the parameter's value goes to C_VALUE and its order to
    // N_VALUE. The map keys must match the :NAME, :VALOR and :ORDEM placeholders in the statement.
    void addSessionRow(const QString &name, const QVariant &value, int order)
    {
        // The value is bound, not pasted, so an invalid QVariant reaches the table as a NULL
        // C_VALUE. The "SEM VALOR" row relies on this.
        conn.execute(
            QStringLiteral("INSERT INTO ORVIK.ORVIK_SESSION (NAME, C_VALUE, N_VALUE) "
                           "VALUES (:NAME, :VALOR, :ORDEM)"),
            {{QStringLiteral("NAME"), name}, {QStringLiteral("VALOR"), value}, {QStringLiteral("ORDEM"), order}});
    }

private slots:
    void init()
    {
        // The connection is taken only after the database has passed the ORVIK_REQUIRE_DATABASE
        // check on the next line.
        db = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*db);
        conn = db->connection();
    }
    // Dropping the database here is what gives the next init a clean copy of the demo data.
    void cleanup() { db.reset(); }

    void testNomeDaEmpresa()
    {
        // No query for "all companies": a connection that is not there is
        // never asked.
        QCOMPARE(NomeDaEmpresa(data::Connection(), 0), QStringLiteral("<Todas>"));
        // A negative code is treated like zero. Again the empty connection is never queried.
        QCOMPARE(NomeDaEmpresa(data::Connection(), -3), QStringLiteral("<Todas>"));
        // The expected name is the upper-case form of the RAZAO_SOCIAL that testBuscaCampo reads
        // for company 1.
        QCOMPARE(NomeDaEmpresa(conn, 1), QStringLiteral("DISTRIBUIDORA SERRA AZUL LTDA"));
        // An unknown company gives an empty string rather than an error.
        QCOMPARE(NomeDaEmpresa(conn, 99), QString());
    }

    void testProximaSequencia()
    {
        // The name is padded with blanks on both sides. The routine must trim them, because the
        // next call, without blanks, continues the same sequence: if the first call returns n, the
        // second returns n + 1.
        const double first = ProximaSequencia(conn, QStringLiteral("  ORVIK_FIN.SQ_EXTRATO_BANCARIO  "));
        const double second = ProximaSequencia(conn, QStringLiteral("ORVIK_FIN.SQ_EXTRATO_BANCARIO"));
        QCOMPARE(second, first + 1);
        try {
            // An unknown sequence throws data::DatabaseError. The message names the sequence with
            // its blanks removed.
            ProximaSequencia(conn, QStringLiteral(" ORVIK_FIN.SQ_NAO_EXISTE "));
            QFAIL("an unknown sequence must fail");
        } catch (const data::DatabaseError &e) {
            QCOMPARE(e.message(), QStringLiteral("Sequence ORVIK_FIN.SQ_NAO_EXISTE não existe!"));
        }
    }

    // Each row pairs a value with the one CLAUSULA_IN column it must land in. Dates and date-times
    // go to DATA, all three numeric kinds go to NUMERO, and text goes to CARACTER.
    void clausulaInColumnByKind_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("column");
        QTest::addRow("date") << QVariant(QDate(2024, 12, 25)) << QStringLiteral("DATA");
        QTest::addRow("date and time") << QVariant(QDateTime(QDate(2024, 12, 25), QTime(14, 0)))
                                       << QStringLiteral("DATA");
        QTest::addRow("int") << QVariant(12) << QStringLiteral("NUMERO");
        // A short counts as a number, just like an int.
        QTest::addRow("short") << QVariant::fromValue<short>(3) << QStringLiteral("NUMERO");
        QTest::addRow("double") << QVariant(2.5) << QStringLiteral("NUMERO");
        // The apostrophe checks that text is stored exactly as given.
        QTest::addRow("text") << QVariant(QStringLiteral("O'Brien")) << QStringLiteral("CARACTER");
    }
    void clausulaInColumnByKind()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, column);
        // 7 is the list key: it is stored in CHAVE beside the value.
        InsereClausulaIn(conn, 7, value);
        data::Query rows(conn, {QStringLiteral("SELECT CHAVE, NUMERO, DATA, CARACTER FROM ORVIK.CLAUSULA_IN")});
        rows.open();
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.fieldByName(QStringLiteral("CHAVE")).asInteger(), 7);
        // Exactly one of the three value columns is filled. The other two must stay NULL.
        for (const char *name : {"NUMERO", "DATA", "CARACTER"}) {
            const QString other = QString::fromLatin1(name);
            QCOMPARE(rows.fieldByName(other).isNull(), other != column);
        }
        const data::Field &stored = rows.fieldByName(column);
        if (column == u"DATA")
            QCOMPARE(stored.asDate(), QDate(2024, 12, 25));
        else if (column == u"NUMERO")
            QCOMPARE(stored.asFloat(), value.toDouble());
        else
            QCOMPARE(stored.asString(), value.toString());
    }

    // Kinds the routine does not accept: bool, 64-bit and unsigned integers, an invalid QVariant,
    // and a typed but null QString.
    void clausulaInRefusesOtherKinds_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addRow("boolean") << QVariant(true);
        QTest::addRow("64-bit integer") << QVariant(qint64(5));
        QTest::addRow("unsigned") << QVariant(5u);
        QTest::addRow("empty") << QVariant();
        QTest::addRow("null text") << QVariant(QMetaType::fromType<QString>());
    }
    void clausulaInRefusesOtherKinds()
    {
        QFETCH(QVariant, value);
        try {
            InsereClausulaIn(conn, 7, value);
            QFAIL("the value must be refused");
        } catch (const data::DatabaseError &e) {
            QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
        }
        // A refused value leaves no row behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK.CLAUSULA_IN")), 0);
    }

    // Two lists with different keys: clearing key 7 must remove both of its dates and leave key
    // 8's single row.
    void limpaClausulaInEmptiesOneList()
    {
        InsereClausulaIn(conn, 7, QDate(2024, 1, 2));
        InsereClausulaIn(conn, 7, QDate(2024, 1, 3));
        InsereClausulaIn(conn, 8, 1);
        LimpaClausulaIn(conn, 7);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK.CLAUSULA_IN WHERE CHAVE = 7")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK.CLAUSULA_IN WHERE CHAVE = 8")), 1);
    }

    void testLeParametrosSessao()
    {
        // Only rows whose NAME starts with "*BDE*" are parameters. The row named "OUTRA COISA"
        // must survive the read.
        addSessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 2);
        addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
        // Every "*BDE*" in a name is removed, not only the leading one: "*BDE*A*BDE*B" comes out
        // as "AB".
        addSessionRow(QStringLiteral("*BDE*A*BDE*B"), QStringLiteral("x"), 3);
        addSessionRow(QStringLiteral("*BDE*SEM VALOR"), QVariant(), 4);
        addSessionRow(QStringLiteral("OUTRA COISA"), QStringLiteral("fica"), 0);

        // Lines are ordered by N_VALUE: LANGUAGE (order 1) comes before DEFAULT COMPANY (order 2).
        // Each line is NAME=VALUE, lines are joined by "\n", and a NULL value gives "SEM VALOR=".
        QCOMPARE(LeParametrosSessao(conn), QStringLiteral("LANGUAGE=2\nDEFAULT COMPANY=5\nAB=x\nSEM VALOR="));
        // Reading consumes the parameter rows. Only the row without the prefix remains, so a
        // second read returns an empty string.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ORVIK.ORVIK_SESSION")), 1);
        QCOMPARE(LeParametrosSessao(conn), QString());
    }

    // The arguments are: table, column to return, key column, extra filter, key value. The key may
    // be an int or text ("1"), and an empty filter adds no condition.
    void testBuscaCampo()
    {
        const QString table = QStringLiteral("ORVIK_FIS.EMPRESA");
        QCOMPARE(
            BuscaCampo(conn, table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), {}, 2).toString(),
            QStringLiteral("Distribuidora Serra Azul Ltda - Filial Campinas"));
        QCOMPARE(BuscaCampo(conn, table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                            QStringLiteral("CNPJ = '12.345.678/0001-90'"), QStringLiteral("1"))
                     .toString(),
                 QStringLiteral("Distribuidora Serra Azul Ltda"));
        // A filter that matches nothing gives a null QVariant, even though the key exists.
        QVERIFY(BuscaCampo(conn, table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                           QStringLiteral("CNPJ = 'outro'"), 1)
                    .isNull());
        // An unknown key also gives a null QVariant rather than throwing.
        QVERIFY(
            BuscaCampo(conn, table, QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), {}, 99).isNull());
        // The key is bound, never pasted into the statement.
        QVERIFY(BuscaCampo(conn, table, QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL"), {},
                           QStringLiteral("x' OR '1'='1"))
                    .isNull());
    }

    void configurationCompanyAndUser()
    {
        // In the demo configuration, plano_contas_unificado is 1.
        QCOMPARE(LeConfiguracao(conn, QStringLiteral("plano_contas_unificado")).toInt(), 1);
        // The company set through ServerRoutines is read back by EmpresaAtual as an int QVariant.
        ServerRoutines(conn).setCurrentCompany(2);
        QCOMPARE(EmpresaAtual(conn), QVariant(2));
        // On SQLite the session user is set by the test itself. On the other backend it is the
        // login user from the database location, in upper case.
        if (db->backend() == data::Backend::Sqlite) {
            backends::setSessionUser(conn, QStringLiteral("FULANO"));
            QCOMPARE(UsuarioAtual(conn), QStringLiteral("FULANO"));
        } else {
            QCOMPARE(UsuarioAtual(conn), db->location().user.toUpper());
        }
    }

    // AJUSTE_RELOGIO row 1 holds an offset in seconds that is added to the server's time.
    void dataHoraServidorFollowsTheServerClock()
    {
        const QDateTime before = DataHoraServidor(conn);
        conn.execute(QStringLiteral("UPDATE ORVIK.AJUSTE_RELOGIO SET SEGUNDOS = 86400 WHERE ID = 1"));
        const QDateTime after = DataHoraServidor(conn);
        QVERIFY(before.isValid());
        // The result is cut to whole seconds.
        QCOMPARE(before.time().msec(), 0);
        const qint64 moved = before.secsTo(after);
        // Setting the offset to 86400 moves the clock one day ahead. The window of 86400 to 86402
        // allows for up to two seconds passing between the two calls.
        QVERIFY2(moved >= 86400 && moved <= 86402, qPrintable(QString::number(moved)));
    }

    void testLogotipoDaEmpresa()
    {
        // The logo belongs to the current company, so company 1 is selected first. It has no logo
        // in the demo data.
        ServerRoutines(conn).setCurrentCompany(1);
        QVERIFY(LogotipoDaEmpresa(conn).isNull());

        // A 24x12 picture is encoded as BMP into a byte array through a QBuffer and stored in
        // LOGOTIPO. Reading it back must give the same size.
        QImage logo(24, 12, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "BMP");
        const QString update = QStringLiteral("UPDATE ORVIK_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = 1");
        conn.execute(update, {{QStringLiteral("LOGO"), bytes}});
        QCOMPARE(LogotipoDaEmpresa(conn).size(), QSize(24, 12));

        // Bytes that are not a picture give a null image rather than an error.
        conn.execute(update, {{QStringLiteral("LOGO"), QByteArray("not a picture")}});
        QVERIFY(LogotipoDaEmpresa(conn).isNull());
        // Failures are swallowed too.
        QVERIFY(LogotipoDaEmpresa(data::Connection()).isNull());
    }

    // RegistroAlterado compares the current values with those the record had. A null query, or one
    // that is unopened or just browsing, counts as unchanged.
    void testRegistroAlterado()
    {
        QVERIFY(!RegistroAlterado(nullptr));
        data::Query q(conn, {QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM ORVIK_FIS.EMPRESA "
                                            "ORDER BY CODIGO_EMPRESA")});
        QVERIFY(!RegistroAlterado(&q));
        q.open();
        QVERIFY(!RegistroAlterado(&q));

        q.edit();
        const QString name = q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
        q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(QStringLiteral("Outra"));
        QVERIFY(RegistroAlterado(&q));
        // Writing the old name back makes the record unchanged again, so the routine compares
        // values rather than only noting that a field was written.
        q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(name);
        QVERIFY(!RegistroAlterado(&q));
        // A large field counts once written, whatever it holds.
        q.fieldByName(QStringLiteral("LOGOTIPO")).setValue(q.fieldByName(QStringLiteral("LOGOTIPO")).value());
        QCOMPARE(q.fieldByName(QStringLiteral("LOGOTIPO")).type(), data::FieldType::Blob);
        QVERIFY(RegistroAlterado(&q));
        q.cancel();

        // A freshly appended record counts as unchanged until one of its fields is given a value.
        q.append();
        QVERIFY(!RegistroAlterado(&q));
        q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(77);
        QVERIFY(RegistroAlterado(&q));
        q.cancel();
    }

    // The first argument picks between the second and third: true or a non-zero int picks the
    // second, false or 0 picks the third.
    void testCondicional()
    {
        QCOMPARE(Condicional(true, QStringLiteral("DESC"), QStringLiteral("ASC")), QVariant(QStringLiteral("DESC")));
        QCOMPARE(Condicional(0, QStringLiteral("DESC"), QStringLiteral("ASC")), QVariant(QStringLiteral("ASC")));
        QCOMPARE(Condicional(1, 10, 20), QVariant(10));
    }
};

QTEST_MAIN(TestSessionRoutines)
#include "tst_sessionroutines.moc"
