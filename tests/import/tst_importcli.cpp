// orvik-import on a demo database: what it prints and its exit status.

#include "PipelineTestSupport.h"
#include "import/ImportHistory.h"
#include "import/RememberedCorrection.h"
#include "platform/data/Query.h"
#include "statements/StatementRecords.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <sys/stat.h>

using namespace import;
using namespace pipelinetest;

namespace {

// The outcome of one run of the executable: exit stays -1 until run fills it, and both streams are
// decoded as UTF-8.
struct Run
{
    int exit = -1;
    QString out;
    QString err;
};

} // namespace

class TestImportCli : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole class, so every test function shares one demo database. Cases
    // therefore use their own days and file names to avoid seeing each other's imports.
    void initTestCase();

    void commitsThenRefusesTheSameFile();
    void againImportsTheOtherDays();
    void importHistoryCommands();
    void newDaysSkipsTheDaysImportedAlike();
    void exitStatus_data();
    void exitStatus();
    void databaseFailure();
    void notARegularFile_data();
    void notARegularFile();
    void json();
    void jsonBalanceNotChecked();
    void busyDatabase_data();
    void busyDatabase();
    void rememberBeforeTheCheck();
    void rememberRefused_data();
    void rememberRefused();
    void rememberAtOnce_data();
    void rememberAtOnce();
    void suggestionsThenAFamilyRule();
    void listAccounts();
    void accountFromTheFile_data();
    void accountFromTheFile();

private:
    Run run(const QStringList &arguments);
    QString file(const QString &name, const QByteArray &bytes);
    int listed(QDate first, QDate last);

    // The database shared by all test functions; only accountFromTheFile uses twinsDb_ instead.
    std::unique_ptr<testsupport::TestDatabase> db_;
    // The demo data and BB's 98765 without digit (account 7, company 2)
    // beside Itaú's 98765-4 (account 3, company 2).
    std::unique_ptr<testsupport::TestDatabase> twinsDb_;
    // Holds every file the tests write; file names differ per case so that no case overwrites
    // another's bytes.
    QTemporaryDir dir_;
};

void TestImportCli::initTestCase()
{
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
}

// Starts the import executable with the given arguments and waits up to 120 s. If it does not
// finish, qFatal stops the whole test program rather than reading a running process. Returns the
// exit code and both outputs.
Run TestImportCli::run(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral(ORVIK_IMPORT_EXE), arguments);
    if (!p.waitForFinished(120000))
        qFatal("orvik-import did not finish");
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Writes the bytes under dir_ and returns the path, which is passed to the executable.
QString TestImportCli::file(const QString &name, const QByteArray &bytes)
{
    return writeFile(dir_, name, bytes);
}

// Counts the statements of the Bradesco account whose dates fall in the period, using the same
// query and fields as the statement list. A statement is one per day here: 3 lines on 2 days count
// as 2.
int TestImportCli::listed(QDate first, QDate last)
{
    data::Query list(db_->connection(), statements::records::statementListSql());
    for (const data::FieldDef &def : statements::records::statementListFields())
        list.defineField(def);
    list.setParam(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), double(kAccountBradesco));
    list.setParam(QStringLiteral("DATA_INICIAL"), first);
    list.setParam(QStringLiteral("DATA_FINAL"), last);
    list.open();
    return list.recordCount();
}

void TestImportCli::commitsThenRefusesTheSameFile()
{
    // Three lines: two on kDay1 and one on kDay2, with one debit and two credits.
    const QString path = file(
        QStringLiteral("consistente.ret"),
        cnabFile(Cnab::Bank237, {cnabLine(kDay1, 1290, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                 cnabLine(kDay1, 150000, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("2")),
                                 cnabLine(kDay2, 4000, 'C', QStringLiteral("DEP DINHEIRO"), QStringLiteral("3"))}));
    // The account is chosen by company and account number, not by id.
    const QStringList args{
        QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--company"), QStringLiteral("1"),
        QStringLiteral("--account"),  QStringLiteral("123456"),   QStringLiteral("--commit"),  path};
    // No statement exists yet for these days, so the counts below come from this run only.
    QCOMPARE(listed(kDay1, kDay2), 0);

    const Run first = run(args);
    // Exit 0 here means the file was consistent and was committed.
    QVERIFY2(first.exit == 0, qPrintable(first.out + first.err));
    QVERIFY(first.out.contains(QStringLiteral("Dias: 10/01/2023, 11/01/2023\n")));
    QVERIFY(first.out.contains(QStringLiteral("Lançamentos: 3\n")));
    // Credits 150000 + 4000 cents = 1.540,00, and the debit 1290 cents = 12,90, both in Brazilian
    // format.
    QVERIFY(first.out.contains(QStringLiteral("Crédito: 1.540,00\n")));
    QVERIFY(first.out.contains(QStringLiteral("Débito: 12,90\n")));
    QVERIFY(first.out.contains(QStringLiteral("Não existe Inconsistências\n")));
    QVERIFY(first.out.contains(QStringLiteral("Arquivo Importado com Sucesso! ")));
    // Two statements, one for each of the two days.
    QCOMPARE(listed(kDay1, kDay2), 2);

    // The same bytes again: refused before reading, with the first import.
    const Run same = run(args);
    // Exit 2 for a file already imported.
    QVERIFY2(same.exit == 2, qPrintable(same.out + same.err));
    // listImports returns the newest first, so first() is the import just committed. Its date and
    // user must appear in the refusal message.
    const ImportRecord record = listImports(db_->connection(), kAccountBradesco).first();
    QVERIFY2(
        same.out.contains(QStringLiteral("Este arquivo já foi importado em %1 por %2 (2 extratos, de 10/01/2023 a "
                                         "11/01/2023). Importar mesmo assim?\nPara importá-lo de novo, use --again.\n")
                              .arg(record.dataImportacao.toString(QStringLiteral("dd/MM/yyyy hh:mm")), record.usuario)),
        qPrintable(same.out));
    // No "Dias:" line means the file was refused before it was read.
    QVERIFY(!same.out.contains(QStringLiteral("Dias:")));

    // --again reads it, and the existing statements refuse it as before.
    const Run again = run(QStringList{QStringLiteral("--again")} + args);
    QVERIFY2(again.exit == 2, qPrintable(again.out + again.err));
    QVERIFY2(again.out.contains(QStringLiteral("Já existe um Extrato Importado para a data 10/01/2023 nesta mesma "
                                               "Conta Corrente! É necessário excluí-lo\npara conseguir importa-lo "
                                               "novamete! Por favor, verifique!")),
             qPrintable(again.out));
    // The re-check's rule for the last day is in the report too.
    QVERIFY(
        again.out.contains(QStringLiteral("Tipo: Conta\n  Erro: Já Existe Extrato Bancário para essa Data e Conta!")));
    // The refused re-import left the two statements as they were.
    QCOMPARE(listed(kDay1, kDay2), 2);
}

// A file committed for its first day only; the second day comes with
// --again, the history then holding two imports of the same bytes.
void TestImportCli::againImportsTheOtherDays()
{
    const QDate first(2023, 8, 1);
    const QDate second(2023, 8, 2);
    const QString path = file(
        QStringLiteral("agosto.ret"),
        cnabFile(Cnab::Bank237, {cnabLine(first, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1")),
                                 cnabLine(second, 200, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("2"))}));
    // Account id 2 is the Bradesco account that listed and listImports read through
    // kAccountBradesco.
    const QStringList base{QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                           QStringLiteral("2"),          QStringLiteral("--commit"), path};
    // --to limits the commit to the first day, so the second day's line is not written.
    const Run day1 = run(base + QStringList{QStringLiteral("--to"), QStringLiteral("01/08/2023")});
    QVERIFY2(day1.exit == 0, qPrintable(day1.out + day1.err));
    const QStringList day2Args = base + QStringList{QStringLiteral("--from"), QStringLiteral("02/08/2023")};
    // Without --again the same bytes are refused with exit 2, even though the second day was never
    // written.
    QCOMPARE(run(day2Args).exit, 2);
    QCOMPARE(listed(second, second), 0);
    const Run day2 = run(QStringList{QStringLiteral("--again")} + day2Args);
    QVERIFY2(day2.exit == 0, qPrintable(day2.out + day2.err));
    // Both days are now written, one statement each.
    QCOMPARE(listed(first, second), 2);
    const QList<ImportRecord> list = listImports(db_->connection(), kAccountBradesco);
    QVERIFY(list.size() >= 2);
    // The two imports have the same hash because they came from the same bytes. They are newest
    // first: at(0) started on the second day, at(1) on the first.
    QCOMPARE(list.at(0).sha256, list.at(1).sha256);
    QCOMPARE(list.at(0).dataInicial, second);
    QCOMPARE(list.at(1).dataInicial, first);
}

// --imports in text and JSON, and --undo-import.
void TestImportCli::importHistoryCommands()
{
    const QDate day(2023, 9, 5);
    const QString path = file(
        QStringLiteral("setembro.ret"),
        cnabFile(Cnab::Bank237, {cnabLine(day, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))}));
    const QString database = db_->location().toString();
    // The import listed below has to exist first, so the commit must succeed.
    QCOMPARE(run({QStringLiteral("--database"), database, QStringLiteral("--account-id"), QStringLiteral("2"),
                  QStringLiteral("--commit"), path})
                 .exit,
             0);
    // --imports with --json and an account id returns an object whose "importacoes" array is
    // newest first.
    const Run list = run({QStringLiteral("--database"), database, QStringLiteral("--imports"),
                          QStringLiteral("--account-id"), QStringLiteral("2"), QStringLiteral("--json")});
    QCOMPARE(list.exit, 0);
    const QJsonArray imports =
        QJsonDocument::fromJson(list.out.toUtf8()).object().value(QStringLiteral("importacoes")).toArray();
    QVERIFY(!imports.isEmpty());
    const QJsonObject newest = imports.first().toObject();
    QCOMPARE(newest.value(QStringLiteral("arquivo")).toString(), QStringLiteral("setembro.ret"));
    QCOMPARE(newest.value(QStringLiteral("leiaute")).toString(), QStringLiteral("FEBRABAN"));
    QCOMPARE(newest.value(QStringLiteral("dataInicial")).toString(), QStringLiteral("05/09/2023"));
    QCOMPARE(newest.value(QStringLiteral("extratos")).toInt(), 1);
    // The id is read as a JSON integer and passed back as text to --undo-import below.
    const QString id = QString::number(newest.value(QStringLiteral("id")).toInteger());

    // Without --account-id the text listing covers every account. The line is tab-separated: id,
    // account, period, file, layout name and counts.
    const Run text = run({QStringLiteral("--database"), database, QStringLiteral("--imports")});
    QCOMPARE(text.exit, 0);
    QVERIFY2(text.out.contains(
                 id + QStringLiteral("\t123456-7\t05/09/2023 a 05/09/2023\tsetembro.ret\tPadrão Febraban\t1\t1\t")),
             qPrintable(text.out));

    // Undoing deletes the statements the import wrote; listed then finds none for that day.
    const Run undone = run({QStringLiteral("--database"), database, QStringLiteral("--undo-import"), id});
    QVERIFY2(undone.exit == 0, qPrintable(undone.out + undone.err));
    QCOMPARE(undone.out, QStringLiteral("Importação desfeita: 1 extratos excluídos.\n"));
    QCOMPARE(listed(day, day), 0);
    // An unknown import id gives exit 2, and the JSON message says so.
    const Run missing = run({QStringLiteral("--database"), database, QStringLiteral("--undo-import"),
                             QStringLiteral("999999"), QStringLiteral("--json")});
    QCOMPARE(missing.exit, 2);
    QCOMPARE(QJsonDocument::fromJson(missing.out.toUtf8())
                 .object()
                 .value(QStringLiteral("mensagem"))
                 .toObject()
                 .value(QStringLiteral("texto"))
                 .toString(),
             QStringLiteral("Importação 999999 não encontrada."));
}

// Days 1-3 of October, then a file of days 2-4: refused as designed, and
// with --new-days only day 4 is written.
void TestImportCli::newDaysSkipsTheDaysImportedAlike()
{
    // Builds an OFX file for the Bradesco account with one DEBIT per day from first to last. Day d
    // has amount -d.00, FITID "F" plus d, and check number d.
    const auto october = [this](int first, int last, const QString &name) {
        QList<OfxTransaction> t;
        for (int d = first; d <= last; ++d)
            t << OfxTransaction{QStringLiteral("DEBIT"),      QDate(2023, 10, d), QStringLiteral("-%1.00").arg(d),
                                QStringLiteral("F%1").arg(d), QString::number(d), QStringLiteral("TARIFA BANCARIA")};
        return file(name, ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"), t));
    };
    const QStringList base{QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                           QStringLiteral("2"), QStringLiteral("--commit")};
    // Days 1 to 3 committed first, giving three statements.
    QCOMPARE(run(base + QStringList{october(1, 3, QStringLiteral("out_1.ofx"))}).exit, 0);
    const QString overlapping = october(2, 4, QStringLiteral("out_2.ofx"));
    // Days 2 to 4 overlap the committed days 2 and 3, so the whole file is refused with exit 2.
    const Run refused = run(base + QStringList{overlapping});
    QCOMPARE(refused.exit, 2);
    QVERIFY2(refused.out.contains(QStringLiteral("Já existe um Extrato Importado para a data 02/10/2023")),
             qPrintable(refused.out));
    // The refusal covers the whole file: day 4, which is new, is not written either.
    QCOMPARE(listed(QDate(2023, 10, 4), QDate(2023, 10, 4)), 0);

    // --new-days reads all three days but writes only those without a statement.
    const Run newDays = run(base + QStringList{QStringLiteral("--new-days"), overlapping});
    QVERIFY2(newDays.exit == 0, qPrintable(newDays.out + newDays.err));
    QVERIFY(newDays.out.contains(QStringLiteral("Dias: 02/10/2023, 03/10/2023, 04/10/2023\n")));
    QVERIFY(newDays.out.contains(QStringLiteral("Dias já importados (não serão gravados): 02/10/2023, 03/10/2023\n")));
    QVERIFY(newDays.out.contains(QStringLiteral("Arquivo Importado com Sucesso! ")));
    // 3 days from the first file plus day 4 from the second gives 4 statements.
    QCOMPARE(listed(QDate(2023, 10, 1), QDate(2023, 10, 4)), 4);
}

void TestImportCli::exitStatus_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exit");
    // The report's lines, and its last word (JSON "mensagem").
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QString>("message");

    const QDate day(2023, 3, 1);
    // One line of each kind the check rejects: SERVICO XYZ on debit and TARIFA BANCARIA. The
    // report groups them into 2 inconsistencies.
    const QByteArray inconsistentFile =
        cnabFile(Cnab::Bank237, {cnabLine(day, 100, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("7")),
                                 cnabLine(day, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("8"))});
    const QByteArray consistentFile =
        cnabFile(Cnab::Bank237, {cnabLine(day, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("8"))});
    // Drops the last two bytes and appends "X" plus CRLF. The file's last record then no longer
    // has the layout's structure, and the row expects exit 2.
    QByteArray shortLine = consistentFile;
    shortLine.chop(2);
    shortLine += "X\r\n";
    // The Bradesco account by company and number, shared by most rows below.
    const QStringList bradesco{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--account"),
                               QStringLiteral("123456")};
    const QString noData = QStringLiteral("Não existe dados para o período selecionado.");
    const QString accountNotFound = QStringLiteral("Conta não encontrada! Por favor, verifique!");
    const QString invertido = QStringLiteral("ATENÇÃO! A Data Inicial deve ser menor ou igual a Data Final.");

    // Inconsistencies give exit 1 even with --commit, and nothing is written.
    QTest::addRow("inconsistencies: report, nothing committed")
        << (bradesco + QStringList{QStringLiteral("--commit")}) << "a.ret" << inconsistentFile << 1
        << QStringList{"Relatório de Inconsistências\nTipo: Espécie de Movimento\n  Erro: Espécie de Movimento "
                       "Inválida!",
                       "Tipo: Histórico\n  Erro: Histórico Bancário não configurado no Sistema!",
                       "Número de inconsistências encontradas: 2\n"}
        << "Número de inconsistências encontradas: 2";
    // A consistent file without --commit gives exit 0, the line count and no write.
    QTest::addRow("consistent without --commit") << bradesco << "b.ret" << consistentFile << 0
                                                 << QStringList{"Lançamentos: 1\n"} << "Não existe Inconsistências";
    QTest::addRow("invalid structure") << bradesco << "c.ret" << shortLine << 2
                                       << QStringList{"Estrutura do arquivo inválida!"}
                                       << "Estrutura do arquivo inválida!";
    // The period takes both "dd/MM/yyyy" and ISO dates. A period in April finds none of the March
    // lines, which gives exit 2.
    QTest::addRow("no data in the period, account by id")
        << QStringList{"--account-id", "2", "--from", "01/04/2023", "--to", "2023-04-30"} << "d.ret" << consistentFile
        << 2 << QStringList{"Não existe dados para o período selecionado.! "} << noData;
    // An OFX transaction type the database does not know stops the import with exit 2.
    QTest::addRow("unregistered OFX species")
        << bradesco << "e.ofx"
        << ofxFile(
               QStringLiteral("237"), QStringLiteral("123456-7"),
               {{QStringLiteral("ZZZ"), day, QStringLiteral("-1.00"), QStringLiteral("F1"), {}, QStringLiteral("X")}})
        << 2 << QStringList{"A Espécie de Movimento ZZZ não foi Cadastrada. Por favor, verique!"}
        << "A Espécie de Movimento ZZZ não foi Cadastrada.";
    // The layout: from the content first, --layout over it, the extension
    // when the content is none of the three.
    QTest::addRow("layout from the content over the extension")
        << bradesco << "k.txt" << consistentFile << 0
        << QStringList{"Leiaute: Padrão Febraban (reconhecido pelo conteúdo do arquivo)\n",
                       "Conciliação de saldo:\n  Conta 1234-5 / 123456-7 em 01/03/2023: saldo confere; saldo inicial "
                       "0,00, créditos 0,00, débitos 1,00, esperado -1,00, saldo final do arquivo -1,00, diferença "
                       "0,00.\n"}
        << "Não existe Inconsistências";
    // --layout wins over the content, even when the content fits another layout; the TXT reader
    // then finds the structure invalid.
    QTest::addRow("--layout over the content")
        << (bradesco + QStringList{"--layout", "txt"}) << "l.ret" << consistentFile << 2
        << QStringList{"Leiaute: TXT (informado em --layout)\nEste arquivo parece ser Padrão Febraban.\n",
                       "Estrutura do arquivo inválida!"}
        << "Estrutura do arquivo inválida!";
    // Content that fits none of the three layouts falls back to the extension. Here .ret means
    // Febraban, whose reader then rejects the content.
    QTest::addRow("none of the three: the extension")
        << bradesco << "m.ret" << QByteArray("Extrato de janeiro\r\n") << 2
        << QStringList{"Leiaute: Padrão Febraban (pela extensão do arquivo)\nO conteúdo não é de nenhum dos três "
                       "leiautes; primeira linha: \"Extrato de janeiro\"\n",
                       "Estrutura do arquivo inválida!"}
        << "Estrutura do arquivo inválida!";
    // A lost line informs and blocks nothing.
    QByteArray missingLine = inconsistentFile;
    {
        // Splits on LF, so each record keeps its CR, and joining with LF restores the bytes of
        // every record that is kept.
        QList<QByteArray> records = missingLine.split('\n');
        records.removeAt(2); // the line of "SERVICO XYZ"
        missingLine = records.join('\n');
    }
    // Without the lost line only 1,00 of debit is read. Expected is 0 - 1,00 = -1,00, against the
    // file's -2,00, a difference of -1,00. This is reported and still gives exit 0.
    QTest::addRow("balance difference, consistent lines")
        << bradesco << "n.ret" << missingLine << 0
        << QStringList{"Conta 1234-5 / 123456-7 em 01/03/2023: saldo NÃO confere; saldo inicial 0,00, créditos 0,00, "
                       "débitos 1,00, esperado -1,00, saldo final do arquivo -2,00, diferença -1,00, totais do "
                       "arquivo: créditos 0,00, débitos 2,00.\n",
                       "Não existe Inconsistências\n"}
        << "Não existe Inconsistências";
    // A period alone at one end is open at the other: valid, without lines.
    QTest::addRow("--from alone, after every line") << (bradesco + QStringList{"--from", "01/01/9999"}) << "o.ret"
                                                    << consistentFile << 2 << QStringList{noData} << noData;
    QTest::addRow("--to alone, before every line") << (bradesco + QStringList{"--to", "01/01/1800"}) << "p.ret"
                                                   << consistentFile << 2 << QStringList{noData} << noData;

    // Wrong usage: exit 3 on both databases, before the database is asked.
    QTest::addRow("missing file") << bradesco << "" << QByteArray() << 3 << QStringList{"Arquivo Inexistente !"}
                                  << "Arquivo Inexistente !";
    // Company 2 has no account 123456, so the account is not found: exit 3.
    QTest::addRow("unknown account") << QStringList{"--company", "2", "--account", "123456"} << "f.ret"
                                     << consistentFile << 3 << QStringList{accountNotFound} << accountNotFound;
    QTest::addRow("account number that is no number")
        << QStringList{"--company", "1", "--account", "12a"} << "f2.ret" << consistentFile << 3
        << QStringList{accountNotFound} << accountNotFound;
    // Numbers too large for the server's column types are reported as an account not found, not as
    // a database error.
    QTest::addRow("account number past the server's bigint")
        << QStringList{"--company", "1", "--account", "999999999999999999999999999999"} << "f3.ret" << consistentFile
        << 3 << QStringList{accountNotFound} << accountNotFound;
    QTest::addRow("company code past the server's integer")
        << QStringList{"--company", "99999999999", "--account", "123456"} << "f4.ret" << consistentFile << 3
        << QStringList{accountNotFound} << accountNotFound;
    QTest::addRow("account id past the server's integer")
        << QStringList{"--account-id", "2147483648"} << "f5.ret" << consistentFile << 3 << QStringList{accountNotFound}
        << accountNotFound;
    // A company code that is not a number is refused by name, with the value quoted.
    QTest::addRow("company code that is no number")
        << QStringList{"--company", "um", "--account", "123456"} << "f6.ret" << consistentFile << 3
        << QStringList{"--company: \"um\" não é um número."} << "--company: \"um\" não é um número.";
    QTest::addRow("unknown layout") << (bradesco + QStringList{"--layout", "cnab400"}) << "g.ret" << consistentFile << 3
                                    << QStringList{"--layout"} << "--layout: use febraban, ofx ou txt.";
    QTest::addRow("unknown option") << (bradesco + QStringList{"--commitar"}) << "g2.ret" << consistentFile << 3
                                    << QStringList{"commitar"} << "commitar";
    // From after to is wrong usage, exit 3, with the program's own wording.
    QTest::addRow("period the wrong way round")
        << (bradesco + QStringList{"--from", "02/03/2023", "--to", "01/03/2023"}) << "h.ret" << consistentFile << 3
        << QStringList{invertido} << invertido;
    // 31 February is no date; the option and the value are both named.
    QTest::addRow("a day that is none") << (bradesco + QStringList{"--from", "31/02/2023"}) << "h2.ret"
                                        << consistentFile << 3 << QStringList{"--from: \"31/02/2023\" não é uma data"}
                                        << "--from: \"31/02/2023\" não é uma data";

    // The database: exit 4 with what could not be done first.
    backends::Location missing = db_->location();
    if (missing.backend == data::Backend::Sqlite)
        missing.folder = dir_.filePath(QStringLiteral("nao_existe"));
    else
        missing.database = QStringLiteral("orvik_nao_existe");
    // The first words of the message depend on the backend: "not found" for a SQLite folder,
    // "could not connect" otherwise.
    const QString cannotOpen = missing.backend == data::Backend::Sqlite
                                   ? QStringLiteral("Banco de dados não encontrado em ")
                                   : QStringLiteral("Não foi possível conectar ao banco de dados ");
    QTest::addRow("database that cannot be opened")
        << (bradesco + QStringList{"--database", missing.toString()}) << "q.ret" << consistentFile << 4
        << QStringList{cannotOpen} << cannotOpen;
}

void TestImportCli::exitStatus()
{
    QFETCH(QStringList, options);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, exit);
    QFETCH(QStringList, printed);
    QFETCH(QString, message);

    // An empty fileName gives a path inside dir_ that is never created.
    const QString path = fileName.isEmpty() ? dir_.filePath(QStringLiteral("nao-existe.ret")) : file(fileName, content);
    // The statement count before both runs; every row must leave it unchanged.
    const qint64 before = count(db_->connection(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO"));
    const QStringList args = QStringList{QStringLiteral("--database"), db_->location().toString()} + options;
    const Run r = run(args + QStringList{path});
    // On failure this shows the actual exit code before the outputs.
    QVERIFY2(r.exit == exit, qPrintable(QString::number(r.exit) + u'\n' + r.out + r.err));
    for (const QString &text : printed)
        QVERIFY2(QString(r.out + r.err).contains(text), qPrintable(r.out + r.err));

    // The same run with --json: one object on standard output, whatever the
    // exit status.
    const Run j = run(args + QStringList{QStringLiteral("--json"), path});
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(j.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(j.out + j.err));
    QCOMPARE(j.exit, exit);
    // toInt(-1) makes a missing key fail instead of passing as exit 0.
    QCOMPARE(root.value(QStringLiteral("codigoSaida")).toInt(-1), exit);
    const QString text = root.value(QStringLiteral("mensagem")).toObject().value(QStringLiteral("texto")).toString();
    QVERIFY2(text.contains(message), qPrintable(j.out));
    // Neither the text run nor the JSON run wrote a statement, whatever the exit status.
    QCOMPARE(count(db_->connection(), QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO")), before);
}

// A database error the run meets after opening the database: the report
// says so in Portuguese before the database's own words.
void TestImportCli::databaseFailure()
{
    const data::Connection conn = db_->connection();
    const QString path =
        file(QStringLiteral("falha.ret"),
             cnabFile(Cnab::Bank237,
                      {cnabLine(QDate(2023, 3, 2), 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))}));
    // Renaming the account table makes the run fail after it has opened the database, so the error
    // comes from the database itself.
    conn.execute(QStringLiteral("ALTER TABLE ORVIK_FIN.CONTA_CORRENTE RENAME TO CONTA_CORRENTE_FORA"));
    const Run r = run({QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                       QStringLiteral("2"), QStringLiteral("--json"), path});
    // The table is renamed back before any check. A failed check returns at once, and a check
    // placed first would leave the shared database broken for the cases after this one.
    conn.execute(QStringLiteral("ALTER TABLE ORVIK_FIN.CONTA_CORRENTE_FORA RENAME TO CONTA_CORRENTE"));
    QCOMPARE(r.exit, 4);
    const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(root.value(QStringLiteral("codigoSaida")).toInt(), 4);
    const QJsonObject mensagem = root.value(QStringLiteral("mensagem")).toObject();
    QCOMPARE(mensagem.value(QStringLiteral("tipo")).toString(), QStringLiteral("erro"));
    const QString text = mensagem.value(QStringLiteral("texto")).toString();
    // The table name is compared case-insensitively because the backend may report it in lower
    // case.
    QVERIFY2(text.startsWith(QStringLiteral("Falha no banco de dados: ")) &&
                 text.contains(QStringLiteral("conta_corrente"), Qt::CaseInsensitive),
             qPrintable(text));
}

void TestImportCli::notARegularFile_data()
{
    QTest::addColumn<QString>("path");

    // Reading a pipe would wait for a writer, a device may never end.
    const QString folder = dir_.filePath(QStringLiteral("pasta.ret"));
    // A folder with a .ret name, so the extension alone does not make it a file.
    QVERIFY(QDir().mkpath(folder));
    const QString fifo = dir_.filePath(QStringLiteral("canal.ofx"));
    // A named pipe with mode 0600. The data function can check its own setup with QVERIFY.
    QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::addRow("folder") << folder;
    QTest::addRow("pipe") << fifo;
    // A device that never reaches the end of its data.
    QTest::addRow("device") << QStringLiteral("/dev/zero");
}

void TestImportCli::notARegularFile()
{
    QFETCH(QString, path);

    const Run r = run({QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                       QStringLiteral("2"), path});
    // Each of these paths is wrong usage (exit 3), refused before anything is read from it.
    QVERIFY2(r.exit == 3, qPrintable(QString::number(r.exit) + u'\n' + r.out + r.err));
    QVERIFY2(r.err.contains(QStringLiteral("O caminho informado não é um arquivo comum e não pode ser importado")),
             qPrintable(r.err));
    // The message on stderr names the path it refused.
    QVERIFY(r.err.contains(path));
}

void TestImportCli::json()
{
    const QDate day(2023, 5, 2);
    // One debit of 100 cents and one credit of 2550 cents on the same day, both flagged by the
    // check.
    const QString path =
        file(QStringLiteral("json.ret"),
             cnabFile(Cnab::Bank237, {cnabLine(day, 100, 'D', QStringLiteral("SERVICO XYZ"), QStringLiteral("7")),
                                      cnabLine(day, 2550, 'C', QStringLiteral("PIX RECEBIDO"), QStringLiteral("8"))}));
    const Run r = run({QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                       QStringLiteral("2"), QStringLiteral("--json"), path});
    // Exit 1 for inconsistencies; without --commit nothing would be written anyway.
    QCOMPARE(r.exit, 1);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root.value(QStringLiteral("dias")).toArray(), QJsonArray{QStringLiteral("02/05/2023")});
    QCOMPARE(root.value(QStringLiteral("lancamentos")).toInt(), 2);
    // Amounts in JSON are strings with a point: 2550 cents is "25.50".
    QCOMPARE(root.value(QStringLiteral("totalCredito")).toString(), QStringLiteral("25.50"));
    QCOMPARE(root.value(QStringLiteral("totalDebito")).toString(), QStringLiteral("1.00"));
    QCOMPARE(root.value(QStringLiteral("numeroInconsistencias")).toInt(), 2);
    const QJsonArray groups = root.value(QStringLiteral("inconsistencias")).toArray();
    // One group per inconsistency type, species first and history second, matching the text
    // report's order.
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups.at(0).toObject().value(QStringLiteral("tipo")).toString(), QStringLiteral("Espécie de Movimento"));
    QCOMPARE(groups.at(1).toObject().value(QStringLiteral("tipo")).toString(), QStringLiteral("Histórico"));
    QCOMPARE(root.value(QStringLiteral("codigoSaida")).toInt(), 1);
    QCOMPARE(root.value(QStringLiteral("leiaute")).toString(), QStringLiteral("Padrão Febraban"));
    QCOMPARE(root.value(QStringLiteral("origemLeiaute")).toString(), QStringLiteral("conteudo"));
    QCOMPARE(root.value(QStringLiteral("leiauteReconhecido")).toString(), QStringLiteral("Padrão Febraban"));
    // The lines agree with the file's balances.
    const QJsonArray findings = root.value(QStringLiteral("conciliacaoSaldo")).toArray();
    QCOMPARE(findings.size(), 1);
    const QJsonObject finding = findings.at(0).toObject();
    QCOMPARE(finding.value(QStringLiteral("conta")).toString(), QStringLiteral("1234-5 / 123456-7"));
    QCOMPARE(finding.value(QStringLiteral("dia")).toString(), QStringLiteral("02/05/2023"));
    QCOMPARE(finding.value(QStringLiteral("situacao")).toString(), QStringLiteral("confere"));
    QCOMPARE(finding.value(QStringLiteral("saldoInicial")).toString(), QStringLiteral("0.00"));
    QCOMPARE(finding.value(QStringLiteral("creditos")).toString(), QStringLiteral("25.50"));
    QCOMPARE(finding.value(QStringLiteral("debitos")).toString(), QStringLiteral("1.00"));
    // 0.00 opening + 25.50 credits - 1.00 debits = 24.50, equal to the file's closing balance, so
    // the difference is 0.00.
    QCOMPARE(finding.value(QStringLiteral("esperado")).toString(), QStringLiteral("24.50"));
    QCOMPARE(finding.value(QStringLiteral("encontrado")).toString(), QStringLiteral("24.50"));
    QCOMPARE(finding.value(QStringLiteral("diferenca")).toString(), QStringLiteral("0.00"));
    // "motivo" appears only when the balance could not be checked.
    QVERIFY(!finding.contains(QStringLiteral("motivo")));
}

void TestImportCli::jsonBalanceNotChecked()
{
    // OFX gives only the closing balance: never "confere".
    const QDate day(2023, 5, 3);
    // OFX content in a .txt file, with a closing balance of 97.50 on the same day.
    const QString path = file(QStringLiteral("saldo.txt"), ofxFile(QStringLiteral("237"), QStringLiteral("123456-7"),
                                                                   {{QStringLiteral("DEBIT"),
                                                                     day,
                                                                     QStringLiteral("-2.50"),
                                                                     QStringLiteral("F1"),
                                                                     {},
                                                                     QStringLiteral("TARIFA BANCARIA")}},
                                                                   QStringLiteral("97.50"), day));
    const Run r = run({QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                       QStringLiteral("2"), QStringLiteral("--json"), path});
    QVERIFY2(r.exit == 0, qPrintable(r.out + r.err));
    const QJsonObject root = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(root.value(QStringLiteral("leiaute")).toString(), QStringLiteral("OFX"));
    QCOMPARE(root.value(QStringLiteral("origemLeiaute")).toString(), QStringLiteral("conteudo"));
    // The one finding for this account and day.
    const QJsonObject finding = root.value(QStringLiteral("conciliacaoSaldo")).toArray().at(0).toObject();
    QCOMPARE(finding.value(QStringLiteral("situacao")).toString(), QStringLiteral("nao conferido"));
    QCOMPARE(finding.value(QStringLiteral("motivo")).toString(), QStringLiteral("sem saldo inicial (OFX)"));
    QCOMPARE(finding.value(QStringLiteral("encontrado")).toString(), QStringLiteral("97.50"));
    // The closing 97.50 plus the 2.50 debit implies an opening of 100.00, reported apart from a
    // checked balance.
    QCOMPARE(finding.value(QStringLiteral("saldoInicialImplicito")).toString(), QStringLiteral("100.00"));
    // No expected balance and no difference are given when the balance is not checked.
    QVERIFY(finding.value(QStringLiteral("esperado")).isNull());
    QVERIFY(finding.value(QStringLiteral("diferenca")).isNull());
}

void TestImportCli::busyDatabase_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<QString>("timeoutMs");
    QTest::addColumn<int>("exit");

    // IMMEDIATE: the write lock, as any import or window save takes it;
    // EXCLUSIVE: a commit writing the files, which keeps even readers out.
    QTest::addRow("held past the wait: busy, nothing written") << "IMMEDIATE" << 3000 << "300" << 5;
    // A 1000 ms hold is inside the 30000 ms wait, so the run waits, commits and exits 0.
    QTest::addRow("held for a moment: the import waits and commits") << "IMMEDIATE" << 1000 << "30000" << 0;
    QTest::addRow("files being written while it opens the database: busy") << "EXCLUSIVE" << 3000 << "300" << 5;
}

// Another session holds a lock on the SQLite database while orvik-import
// runs.
void TestImportCli::busyDatabase()
{
    // Each row holds one lock for a set time while the import runs with its own busy wait.
    QFETCH(QString, lock);
    QFETCH(int, holdMs);
    QFETCH(QString, timeoutMs);
    QFETCH(int, exit);
    // The locks come from SQLite transaction modes, so other backends skip the test.
    if (db_->backend() != data::Backend::Sqlite)
        QSKIP("SQLite's locks");

    // The day depends on the expected exit. The committing row (exit 0) thus has a day of its own;
    // the two busy rows share a day, but neither writes.
    const QDate day = QDate(2023, 6, 1).addDays(exit);
    const QString path = file(
        QStringLiteral("ocupado%1.ret").arg(exit),
        cnabFile(Cnab::Bank237, {cnabLine(day, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))}));
    data::Connection other = db_->connection();
    const qint64 before = count(other, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO"));
    // The lock is taken before the process starts, so the import meets it from its first access.
    other.execute(QStringLiteral("BEGIN ") + lock);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable sets how long the import's SQLite connection waits on a lock.
    env.insert(QStringLiteral("ORVIK_SQLITE_BUSY_TIMEOUT_MS"), timeoutMs);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVIK_IMPORT_EXE),
            {QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
             QStringLiteral("2"), QStringLiteral("--commit"), QStringLiteral("--json"), path});
    QVERIFY(p.waitForStarted());
    // Holds the lock for holdMs after the process has started; the rollback then releases it
    // without writing anything.
    QThread::msleep(static_cast<unsigned long>(holdMs));
    other.rollback();
    QVERIFY(p.waitForFinished(120000));
    const QByteArray printed = p.readAllStandardOutput();
    const QJsonObject root = QJsonDocument::fromJson(printed).object();
    const QString text = root.value(QStringLiteral("mensagem")).toObject().value(QStringLiteral("texto")).toString();

    QVERIFY2(p.exitCode() == exit, printed.constData());
    QCOMPARE(root.value(QStringLiteral("codigoSaida")).toInt(-1), exit);
    const qint64 after = count(other, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO"));
    if (exit == 0) {
        QVERIFY2(text.contains(QStringLiteral("Arquivo Importado com Sucesso!")), printed.constData());
        QCOMPARE(after, before + 1);
    } else {
        // A busy database ends with exactly the program's busy message.
        QCOMPARE(text, messages::databaseBusy());
        QCOMPARE(after, before);
    }
}

// --remember writes the rule before the check: the file is consistent at
// once and stays so without the option; remembering again adds nothing.
void TestImportCli::rememberBeforeTheCheck()
{
    const QDate day(2023, 7, 3);
    // SERVICO LEMBRADO has no correspondence yet, so the plain run finds an inconsistency.
    const QString path = file(
        QStringLiteral("lembrar.ret"),
        cnabFile(Cnab::Bank237, {cnabLine(day, 700, 'C', QStringLiteral("SERVICO LEMBRADO"), QStringLiteral("5")),
                                 cnabLine(day, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("6"))}));
    const QStringList base{QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                           QStringLiteral("2")};
    const QString rules = QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                                         "WHERE CODIGO_BANCO = 237 AND HISTORICO_CORRESPONDENTE = 'SERVICO LEMBRADO'");

    const Run plain = run(base + QStringList{path});
    QVERIFY2(plain.exit == 1, qPrintable(plain.out + plain.err));

    // The rule is written before the check, so the same run already finds the file consistent. The
    // text was given in lower case.
    const Run remembered =
        run(base + QStringList{QStringLiteral("--remember"), QStringLiteral("servico lembrado=>PIX RECEBIDO"),
                               QStringLiteral("--json"), path});
    QVERIFY2(remembered.exit == 0, qPrintable(remembered.out + remembered.err));
    const QJsonObject root = QJsonDocument::fromJson(remembered.out.toUtf8()).object();
    // The JSON echoes the text as given. comecaCom is false without a trailing "*", and gravada is
    // true because a rule was written.
    QCOMPARE(root.value(QStringLiteral("correspondenciasLembradas")).toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("historico"), QStringLiteral("servico lembrado")},
                                     {QStringLiteral("correspondente"), QStringLiteral("PIX RECEBIDO")},
                                     {QStringLiteral("comecaCom"), false},
                                     {QStringLiteral("gravada"), true}}}));
    QCOMPARE(root.value(QStringLiteral("numeroInconsistencias")).toInt(), 0);
    QCOMPARE(count(db_->connection(), rules), 1);

    // The same pair in upper case adds no rule: the count stays 1 and the report says the
    // correspondence already exists.
    const Run again =
        run(base + QStringList{QStringLiteral("--remember"), QStringLiteral("SERVICO LEMBRADO=>PIX RECEBIDO"), path});
    QVERIFY2(again.exit == 0, qPrintable(again.out + again.err));
    QVERIFY2(again.out.contains(QStringLiteral("Correspondência já existente: SERVICO LEMBRADO => PIX RECEBIDO\n")),
             qPrintable(again.out));
    QCOMPARE(count(db_->connection(), rules), 1);

    // Without --remember the stored rule keeps the file consistent.
    const Run after = run(base + QStringList{path});
    QVERIFY2(after.exit == 0, qPrintable(after.out + after.err));
    QVERIFY(after.out.contains(QStringLiteral("Não existe Inconsistências\n")));
}

void TestImportCli::rememberRefused_data()
{
    QTest::addColumn<QStringList>("remember");
    QTest::addColumn<bool>("noInsert");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("printed");

    // A value without "=>" is wrong usage: exit 3.
    QTest::addRow("not a pair") << QStringList{"SERVICO RECUSADO"} << false << 3
                                << "--remember: \"SERVICO RECUSADO\" não está na forma";
    // The second pair fails after a good first one. "Nada foi gravado" and the unchanged rule
    // count show that neither is written.
    QTest::addRow("mapped text without a rule, after a good pair")
        << QStringList{"SERVICO RECUSADO=>PIX RECEBIDO", "OUTRO RECUSADO=>NADA CONFIGURADO"} << false << 2
        << "O histórico \"NADA CONFIGURADO\" não tem correspondência configurada para o Banco 237. Nada foi gravado.";
    // A permission row with NO_INSERT set refuses the new rule: exit 2.
    QTest::addRow("no insert permission") << QStringList{"SERVICO RECUSADO=>PIX RECEBIDO"} << true << 2
                                          << "Você não tem permissão para incluir a correspondência do histórico "
                                             "\"SERVICO RECUSADO\". Nada foi gravado.";
}

// A refused --remember writes no rule and imports nothing.
void TestImportCli::rememberRefused()
{
    QFETCH(QStringList, remember);
    QFETCH(bool, noInsert);
    QFETCH(int, exit);
    QFETCH(QString, printed);

    const data::Connection conn = db_->connection();
    // The permission row is for the connecting database user, so the executable running as that
    // user meets it.
    if (noInsert)
        conn.execute(QStringLiteral("INSERT INTO ORVIK.PERMISSAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                                    "SELECT DB_USER(), 1, 0, 0 FROM DUAL"));
    const QString path = file(
        QStringLiteral("recusado.ret"),
        cnabFile(Cnab::Bank237,
                 {cnabLine(QDate(2023, 7, 4), 700, 'C', QStringLiteral("SERVICO RECUSADO"), QStringLiteral("5"))}));
    const QString allRules = QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO");
    const qint64 before = count(conn, allRules);
    QStringList args{QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                     QStringLiteral("2"), QStringLiteral("--commit")};
    for (const QString &pair : remember)
        args << QStringLiteral("--remember") << pair;
    const Run r = run(args + QStringList{path});
    // The row is removed right after the run and before any check, so a failed check cannot leave
    // the shared database refusing inserts.
    if (noInsert)
        conn.execute(QStringLiteral("DELETE FROM ORVIK.PERMISSAO_USUARIO WHERE USUARIO = DB_USER()"));
    QVERIFY2(r.exit == exit, qPrintable(QString::number(r.exit) + u'\n' + r.out + r.err));
    QVERIFY2(QString(r.out + r.err).contains(printed), qPrintable(r.out + r.err));
    // No rule was written, not even the good pair of the second row.
    QCOMPARE(count(conn, allRules), before);
    // A refused --remember also stops the import: nothing is written for the file's day.
    QCOMPARE(count(conn, QStringLiteral(
                             "SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE DATA_MOVIMENTO = '2023-07-04'")),
             0);
}

void TestImportCli::rememberAtOnce_data()
{
    QTest::addColumn<bool>("held");
    QTest::addRow("four at once") << false;
    QTest::addRow("while another session holds a rule it has not committed") << true;
}

// Runs remembering rules of several banks at the same time each get a rule
// of their own; two of one bank and text make one rule.
void TestImportCli::rememberAtOnce()
{
    QFETCH(bool, held);
    // Each row uses its own text, so the second row does not find the rules of the first in the
    // shared database.
    const QString text = QStringLiteral("SERVICO SIMULTANEO %1").arg(held ? 2 : 1);
    struct Pedido
    {
        qint64 conta;
        qint64 banco;
        QString corrected;
    };
    // Four runs, one per request. Two of them ask bank 237 for the same text, and one runs on
    // account 4 for bank 637.
    const QList<Pedido> pedidos{{kAccountBradesco, 237, QStringLiteral("PIX RECEBIDO")},
                                {4, 637, QStringLiteral("CREDITO PIX")},
                                {kAccountItau, 341, QStringLiteral("DEP DINHEIRO")},
                                {kAccountBradesco, 237, QStringLiteral("PIX RECEBIDO")}};
    const QString path =
        file(QStringLiteral("simultaneo.ret"),
             cnabFile(Cnab::Bank237,
                      {cnabLine(QDate(2023, 8, 1), 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("1"))}));
    data::Connection holder = db_->connection();
    if (held) {
        // With held, an uncommitted transaction has already written bank 237's rule. The runs must
        // then wait for it or see it after the commit.
        holder.startTransaction();
        const RememberResult r = rememberCorrespondence(holder, {237, text, QStringLiteral("PIX RECEBIDO")});
        QVERIFY2(r.written, qPrintable(r.outcome.text));
    }

    // All runs start before any is waited for, so their remember steps overlap.
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const Pedido &p : pedidos) {
        auto &process = runs.emplace_back(std::make_unique<QProcess>());
        process->start(QStringLiteral(ORVIK_IMPORT_EXE),
                       {QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                        QString::number(p.conta), QStringLiteral("--remember"),
                        text + QStringLiteral("=>") + p.corrected, QStringLiteral("--json"), path});
    }
    if (held) {
        // Every run reaches the rules before the holder lets go: on
        // PostgreSQL they are seen waiting for a lock.
        QElapsedTimer waited;
        waited.start();
        const QString waiting = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                               "WHERE wait_event_type = 'Lock' AND datname = current_database()");
        if (db_->backend() == data::Backend::Postgres) {
            // Not the holder: a transaction sees the activity as it first read it.
            const data::Connection watcher = db_->openSecondConnection();
            // Polls for up to 30 s until every run is waiting on a lock, then checks the count
            // once more.
            while (count(watcher, waiting) < pedidos.size() && waited.elapsed() < 30000)
                QThread::msleep(50);
            QCOMPARE(count(watcher, waiting), pedidos.size());
        } else {
            // SQLite has no view of waiting sessions, so it only sleeps.
            QThread::msleep(2000);
        }
        // The commit lets the waiting runs go on, and bank 237's rule is now committed.
        holder.commit();
    }

    // Counts written rules: the holder's rule counts as one. Without held, 237, 637 and 341 each
    // write one and the second 237 run finds it existing: 3. With held, 1 plus 637 and 341 is also
    // 3.
    int perItem = held ? 1 : 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        QProcess &process = *runs[i];
        QVERIFY(process.waitForFinished(120000));
        const QByteArray printed = process.readAllStandardOutput();
        const QJsonObject root = QJsonDocument::fromJson(printed).object();
        // The import after the rules may find anything in a file of another
        // bank; the rules were written.
        QVERIFY2(process.exitCode() <= 2, printed.constData());
        const QJsonArray lembradas = root.value(QStringLiteral("correspondenciasLembradas")).toArray();
        QVERIFY2(lembradas.size() == 1, printed.constData());
        perItem += lembradas.at(0).toObject().value(QStringLiteral("gravada")).toBool() ? 1 : 0;
    }
    QCOMPARE(perItem, 3);
    // Exactly one rule per bank and text, with no duplicate from the two bank 237 runs.
    for (qint64 banco : {237, 637, 341})
        QCOMPARE(count(holder, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                                              "WHERE CODIGO_BANCO = %1 AND HISTORICO_CORRESPONDENTE = '%2'")
                                   .arg(banco)
                                   .arg(text)),
                 1);
}

// The accounts a script may pass as --account-id, as text and as JSON;
// --company keeps the company's.
// Each text without a history gets the rules closest to it, or none; a
// begins-with rule remembered for the family maps all of its lines.
void TestImportCli::suggestionsThenAFamilyRule()
{
    // The shared database must have nothing on this day, so the unmapped list holds only this
    // file's texts.
    const QDate day(2023, 9, 15); // a day no other case of this database imports
    const QString path = file(
        QStringLiteral("sugestoes.ret"),
        cnabFile(Cnab::Bank237, {cnabLine(day, 700, 'C', QStringLiteral("PIX RECEBIDO ANA LIMA"), QStringLiteral("1")),
                                 cnabLine(day, 800, 'C', QStringLiteral("PIX RECEBIDO BRUNO"), QStringLiteral("2")),
                                 cnabLine(day, 100, 'D', QStringLiteral("ZZQX WKLM"), QStringLiteral("3"))}));
    const QStringList base{QStringLiteral("--database"), db_->location().toString(), QStringLiteral("--account-id"),
                           QStringLiteral("2")};

    // Without --commit the unmapped texts make the run exit 1, and the JSON lists them.
    const Run listed = run(base + QStringList{QStringLiteral("--json"), path});
    QVERIFY2(listed.exit == 1, qPrintable(listed.out + listed.err));
    const QJsonArray unmapped = QJsonDocument::fromJson(listed.out.toUtf8())
                                    .object()
                                    .value(QStringLiteral("historicosSemCorrespondencia"))
                                    .toArray();
    // Two PIX RECEBIDO texts and ZZQX WKLM, each with no correspondence.
    QCOMPARE(unmapped.size(), 3);
    const QJsonObject first = unmapped.at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("historico")).toString(), QStringLiteral("PIX RECEBIDO ANA LIMA"));
    QCOMPARE(first.value(QStringLiteral("tipo")).toString(), QStringLiteral("C"));
    QCOMPARE(first.value(QStringLiteral("lancamentos")).toInt(), 1);
    const QJsonObject suggestion = first.value(QStringLiteral("sugestoes")).toArray().at(0).toObject();
    QCOMPARE(suggestion.value(QStringLiteral("historicoBancario")).toInt(), 2);
    QCOMPARE(suggestion.value(QStringLiteral("correspondencia")).toString(), QStringLiteral("PIX RECEBIDO"));
    QCOMPARE(suggestion.value(QStringLiteral("banco")).toInt(), 237);
    // The first suggestion for ANA LIMA is bank 237's PIX RECEBIDO with history 2, at a confidence
    // of at least 0.6.
    QVERIFY(suggestion.value(QStringLiteral("confianca")).toDouble() >= 0.6);
    QCOMPARE(unmapped.at(2).toObject().value(QStringLiteral("historico")).toString(), QStringLiteral("ZZQX WKLM"));
    // A text close to no rule is listed with an empty suggestion array rather than left out.
    QCOMPARE(unmapped.at(2).toObject().value(QStringLiteral("sugestoes")).toArray(), QJsonArray{});

    // The text report shows the same suggestions, one block per text, with type and line count.
    const Run text = run(base + QStringList{path});
    QVERIFY2(
        text.out.contains(QStringLiteral("Sugestões para os históricos sem correspondência\n"
                                         "  PIX RECEBIDO ANA LIMA (Crédito, 1 lançamento):\n"
                                         "    Histórico bancário 2  correspondência \"PIX RECEBIDO\" do Banco 237")),
        qPrintable(text.out));
    QVERIFY2(text.out.contains(QStringLiteral("  ZZQX WKLM (Débito, 1 lançamento): nenhuma sugestão\n")),
             qPrintable(text.out));

    // A trailing "*" remembers a begins-with rule, which covers both PIX RECEBIDO lines.
    const Run family =
        run(base + QStringList{QStringLiteral("--remember"), QStringLiteral("PIX RECEBIDO*=>PIX RECEBIDO"),
                               QStringLiteral("--json"), path});
    // ZZQX WKLM is still unmapped, so the run still exits 1.
    QVERIFY2(family.exit == 1, qPrintable(family.out + family.err));
    const QJsonObject root = QJsonDocument::fromJson(family.out.toUtf8()).object();
    QCOMPARE(root.value(QStringLiteral("correspondenciasLembradas"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(QStringLiteral("comecaCom")),
             QJsonValue(true));
    const QJsonArray left = root.value(QStringLiteral("historicosSemCorrespondencia")).toArray();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).toObject().value(QStringLiteral("historico")).toString(), QStringLiteral("ZZQX WKLM"));
    // The stored rule has FORMA_BUSCA_HIST_BANCARIO = 1, the same value the JSON reports as
    // comecaCom true.
    QCOMPARE(
        count(db_->connection(),
              QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE CODIGO_BANCO = 237 "
                             "AND HISTORICO_CORRESPONDENTE = 'PIX RECEBIDO' AND FORMA_BUSCA_HIST_BANCARIO = 1")),
        1);
}

void TestImportCli::listAccounts()
{
    const QString database = db_->location().toString();
    const Run text = run({QStringLiteral("--database"), database, QStringLiteral("--list-accounts")});
    QCOMPARE(text.exit, 0);
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    // A header plus six accounts. Inactive accounts are listed too, marked "N" in the last column.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(0), QStringLiteral("Empresa\tSequencial\tBanco\tAgência\tConta\tDescrição\tAtiva"));
    QCOMPARE(lines.at(1), QStringLiteral("1\t1\t1\t3064-3\t45678-9\tBB Conta Movimento\tS"));
    QVERIFY(lines.contains(QStringLiteral("1\t6\t237\t1234-5\t654321-0\tBradesco Conta Antiga\tN")));

    // --company 2 limits the list to that company's two accounts, and the message counts them.
    const Run json = run({QStringLiteral("--database"), database, QStringLiteral("--list-accounts"),
                          QStringLiteral("--company"), QStringLiteral("2"), QStringLiteral("--json")});
    QCOMPARE(json.exit, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(root.value(QStringLiteral("codigoSaida")).toInt(), 0);
    QCOMPARE(root.value(QStringLiteral("mensagem")).toObject().value(QStringLiteral("texto")).toString(),
             QStringLiteral("2 contas correntes."));
    const QJsonArray accounts = root.value(QStringLiteral("contas")).toArray();
    QCOMPARE(accounts.size(), 2);
    const QJsonObject first = accounts.at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("empresa")).toInt(), 2);
    // The first of company 2 is account 3, Itaú's 98765-4.
    QCOMPARE(first.value(QStringLiteral("sequencialContaCorrente")).toInt(), 3);
    QCOMPARE(first.value(QStringLiteral("banco")).toInt(), 341);
    QCOMPARE(first.value(QStringLiteral("agencia")).toString(), QStringLiteral("912"));
    QCOMPARE(first.value(QStringLiteral("conta")).toString(), QStringLiteral("98765-4"));
    QCOMPARE(first.value(QStringLiteral("descricao")).toString(), QStringLiteral("Itaú Filial Campinas"));
    QCOMPARE(first.value(QStringLiteral("ativa")).toBool(), true);
}

// Without --account the file goes into the account it names, or is refused
// (3) saying why; with it, a file of another account says so.
void TestImportCli::accountFromTheFile_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QString>("situation"); // JSON contaDoArquivo.situacao
    // 0 means nothing was committed. The count for account 0 then finds no statements, and the
    // whole table is checked instead.
    QTest::addColumn<qint64>("account");    // where statements were committed, 0: none
    QTest::addColumn<QString>("notice");    // JSON avisoConta, empty: none

    const QDate day(2023, 6, 1);
    const QByteArray bradescoFile =
        cnabFile(Cnab::Bank237, {cnabLine(day, 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("8"))});
    // The Itaú line is a day after the Bradesco line, so the days of the rows differ.
    const CnabLine itau = itauLine(day.addDays(1), 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("9"));
    const QByteArray itauFile = cnabFile(Cnab::OtherBanks, {itau});
    // The same Itaú line with the account number and digit blanked, so the file names no account.
    CnabLine unnamed = itau;
    unnamed.conta = QStringLiteral("            ");
    unnamed.digitoConta = QStringLiteral(" ");
    const QList<OfxTransaction> debit{{QStringLiteral("DEBIT"),
                                       day.addDays(2),
                                       QStringLiteral("-1.00"),
                                       QStringLiteral("F1"),
                                       {},
                                       QStringLiteral("TARIFA")}};
    // Both accounts that the twins database matches for 98765: Itaú's 98765-4 and BB Reserva's
    // 98765 without digit.
    const QString twins = QStringLiteral("912 / 98765-4 (Itaú Filial Campinas); 3064-3 / 98765 (BB Reserva)");
    const QString hint = QStringLiteral(" Informe a conta: --company e --account, ou --account-id.");
    const QStringList bradesco{QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--account"),
                               QStringLiteral("123456")};

    // No account option: the file's own account is found and, with --commit, written to the
    // Bradesco account.
    QTest::addRow("its own account, committed")
        << QStringList{QStringLiteral("--commit")} << "own.ret" << bradescoFile << 0
        << QStringList{"Conta: 123456-7  Banco: 237  Agência: 1234\n"
                       "Conta do arquivo: 1234-5 / 123456-7 (Bradesco Cobrança)\n"}
        << "cadastrada" << kAccountBradesco << QString();
    // The Itaú account is among company 2's, so the file is read; its check then gives exit 1 and
    // nothing is committed.
    QTest::addRow("among the company's") << QStringList{QStringLiteral("--company"), QStringLiteral("2")} << "itau.ret"
                                         << itauFile << 1 << QStringList{"Conta: 98765-4  Banco: 341  Agência: 912\n"}
                                         << "cadastrada" << qint64(0) << QString();
    QTest::addRow("not among the company's")
        << QStringList{QStringLiteral("--company"), QStringLiteral("1")} << "itau1.ret" << itauFile << 3
        << QStringList{"O arquivo é da conta 912 / 98765-4 do banco 341, que não está cadastrada entre as contas "
                       "correntes ativas." +
                       hint}
        << "naoCadastrada" << qint64(0) << QString();
    // An OFX file without a bank gives only 98765, which two accounts match. The run refuses with
    // exit 3 and lists both.
    QTest::addRow("matched by two accounts")
        << QStringList() << "twins.ofx" << ofxFile(QString(), QStringLiteral("98765"), debit) << 3
        << QStringList{"O arquivo é da conta 98765, que corresponde a mais de uma conta corrente cadastrada: " + twins +
                       "." + hint}
        << "variasCadastradas" << qint64(0) << QString();
    QTest::addRow("names none") << QStringList() << "none.ret" << cnabFile(Cnab::OtherBanks, {unnamed}) << 3
                                << QStringList{"O arquivo não informa a conta corrente a que pertence." + hint}
                                << "naoInformada" << qint64(0) << QString();
    // --account decides; the report says whose file it is.
    const QString notice =
        QStringLiteral("Atenção: o arquivo é da conta 912 / 98765-4 (Itaú Filial Campinas), não da conta escolhida.");
    // --account picks Bradesco for an Itaú file. The report warns and the check finds the accounts
    // differ: exit 1.
    QTest::addRow("--account, another account's file")
        << bradesco << "other.ret" << itauFile << 1
        << QStringList{"Conta: 123456-7  Banco: 237  Agência: 1234\n"
                       "Conta do arquivo: 912 / 98765-4 (Itaú Filial Campinas)\n" +
                           notice + "\n",
                       "A Conta Corrente informada na tela é diferente da que está no arquivo"}
        << "cadastrada" << qint64(0) << notice;
    // --account-id 2 on a Bradesco file matches, without the notice; no --commit, so nothing is
    // written.
    QTest::addRow("--account-id, its own file")
        << QStringList{QStringLiteral("--account-id"), QStringLiteral("2")} << "same.ret"
        << cnabFile(Cnab::Bank237,
                    {cnabLine(day.addDays(3), 100, 'D', QStringLiteral("TARIFA BANCARIA"), QStringLiteral("8"))})
        << 0 << QStringList{"Conta do arquivo: 1234-5 / 123456-7 (Bradesco Cobrança)\n"} << "cadastrada" << qint64(0)
        << QString();
}

void TestImportCli::accountFromTheFile()
{
    QFETCH(QStringList, options);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, exit);
    QFETCH(QStringList, printed);
    QFETCH(QString, situation);
    QFETCH(qint64, account);
    QFETCH(QString, notice);

    // The twins database is built on the first row and kept for the rows after it. The extra
    // account 7 has a null digit and company 2.
    if (!twinsDb_) {
        twinsDb_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
        ORVIK_REQUIRE_DATABASE(*twinsDb_);
        twinsDb_->connection().execute(
            QStringLiteral("INSERT INTO ORVIK_FIN.CONTA_CORRENTE\n"
                           " (SEQUENCIAL_CONTA_CORRENTE, SEQUENCIAL_AGENCIA, NUMERO_CONTA, DIGITO, NOME, ATIVA,\n"
                           "  CODIGO_EMPRESA)\n"
                           "VALUES (7, 1, 98765, NULL, 'BB Reserva', 'S', 2)"));
    }
    // Checked on every row, including rows that reuse the database built earlier.
    ORVIK_REQUIRE_DATABASE(*twinsDb_);
    const data::Connection conn = twinsDb_->connection();
    const QString statementsSql = QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO\n"
                                                 " WHERE SEQUENCIAL_CONTA_CORRENTE = :C");
    // The count for the row's account before the runs; with account 0 it matches no statement.
    const QVariantMap ofAccount{{QStringLiteral("C"), account}};
    const qint64 before = count(conn, statementsSql, ofAccount);
    const qint64 all = count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO"));

    const QString path = file(fileName, content);
    const QStringList args = QStringList{QStringLiteral("--database"), twinsDb_->location().toString()} + options;
    // JSON first: the text run would find the committed file imported before.
    const Run j = run(args + QStringList{QStringLiteral("--json"), path});
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(j.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(j.out + j.err));
    QVERIFY2(j.exit == exit, qPrintable(j.out + j.err));
    QCOMPARE(root.value(QStringLiteral("contaDoArquivo")).toObject().value(QStringLiteral("situacao")).toString(),
             situation);
    QCOMPARE(root.value(QStringLiteral("avisoConta")).toString(), notice);
    // For usage refusals the JSON message is exactly the row's first printed text.
    if (exit == 3)
        QCOMPARE(root.value(QStringLiteral("mensagem")).toObject().value(QStringLiteral("texto")).toString(),
                 printed.first());
    if (account != 0) {
        QCOMPARE(count(conn, statementsSql, ofAccount), before + 1);
        // The JSON names the account the statements were written to.
        QCOMPARE(root.value(QStringLiteral("sequencialContaCorrente")).toInteger(), account);
    } else {
        // Nothing was written anywhere in the table.
        QCOMPARE(count(conn, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO")), all);
    }

    const Run r = run(args + QStringList{path});
    for (const QString &text : printed)
        QVERIFY2(QString(r.out + r.err).contains(text), qPrintable(r.out + r.err));
    // The exit is compared only when nothing was committed. After a commit, the text run meets the
    // same file already imported and ends differently.
    if (account == 0)
        QVERIFY2(r.exit == exit, qPrintable(r.out + r.err));
}

QTEST_GUILESS_MAIN(TestImportCli)
#include "tst_importcli.moc"
