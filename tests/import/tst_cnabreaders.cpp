/*
 * Feeds CNAB 240 fixture files and hand-cut byte arrays to readStatementFile for the three
 * Febraban reader kinds and checks what each one stages, refuses or rejects as incomplete.
 * stagedRows compares the rows, flattened by rowTexts into pipe-separated fields, and the file
 * totals. refusals checks the error text, whether the staging was cleared, and how many lines were
 * read before the failure. incompleteFiles checks that a file missing a trailer fails with nothing
 * staged and the staging not cleared. Every call passes nullptr as the last argument, and
 * wholeFile unless a row limits the days.
 */
#include "ReaderTestSupport.h"
#include "import/CnabReaders.h"
#include "import/ReaderDispatch.h"

#include <QTest>

using namespace import;
using readertest::period;
using readertest::rowTexts;

// Lets the reader kind, options and totals be carried as data columns.
Q_DECLARE_METATYPE(import::ReaderKind)
Q_DECLARE_METATYPE(import::ReaderOptions)
Q_DECLARE_METATYPE(import::FileTotals)

class TestCnabReaders : public QObject
{
    Q_OBJECT

private slots:
    void stagedRows_data();
    void stagedRows();
    void refusals_data();
    void refusals();
    void incompleteFiles_data();
    void incompleteFiles();
};

namespace {

// Default options are used wherever no period limits the lines; the period rows build theirs with
// readertest::period.
const ReaderOptions wholeFile;

// These bound the one period row that has lines; periodo.ret also has a line on the 21st that lies
// outside it.
const QDate may10{2024, 5, 10};
const QDate may20{2024, 5, 20};

} // namespace

void TestCnabReaders::stagedRows_data()
{
    QTest::addColumn<ReaderKind>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<ReaderOptions>("options");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<FileTotals>("totals");

    // basico.ret: a balance of 123.45 with "D"; history with blanks and lower
    // case; documents with leading zeros, of zeros only; a blank agency digit.
    QTest::addRow("237: trimmed upper-case history, document without zeros")
        << ReaderKind::Febraban237 << "cnab240/basico.ret" << wholeFile
        << QStringList{"237|1234|5|12345|6|2024-03-05|15075|D|TARIFA  BANCARIA|12345",
                       "237|1234|5|12345|6|2024-03-06|200000|C|DEP CRÉDITO PIX|NULL",
                       "237|1234| |12345|6|2024-03-07|1|D|CHEQUE COMPENSADO|43"}
        << FileTotals{-12345, 15076, 200000};
    // The 637 reader takes the document from 202, so the same file gives 777, NULL and 42 instead
    // of 12345, NULL and 43.
    QTest::addRow("637: document at 202") << ReaderKind::Febraban637 << "cnab240/basico.ret" << wholeFile
                                          << QStringList{"237|1234|5|12345|6|2024-03-05|15075|D|TARIFA  BANCARIA|777",
                                                         "237|1234|5|12345|6|2024-03-06|200000|C|DEP CRÉDITO PIX|NULL",
                                                         "237|1234| |12345|6|2024-03-07|1|D|CHEQUE COMPENSADO|42"}
                                          << FileTotals{-12345, 15076, 200000};
    // Reading the history from 181 cuts its first letters (ARIFA, CRÉDITO PIX); the 20-character
    // document keeps its zeros, and a blank agency digit becomes NULL instead of a blank.
    QTest::addRow("other banks: history at 181, document 202-240 keeps zeros, blank digit NULL")
        << ReaderKind::Febraban << "cnab240/basico.ret" << wholeFile
        << QStringList{"237|1234|5|12345|6|2024-03-05|15075|D|ARIFA  BANCARIA|00000007770000012345",
                       "237|1234|5|12345|6|2024-03-06|200000|C|CRÉDITO PIX|00000000000000000000",
                       "237|1234|NULL|12345|6|2024-03-07|1|D|UE COMPENSADO|00000000420000000043"}
        << FileTotals{-12345, 15076, 200000};
    // The same rows and totals as basico.ret, so LF line ends and a missing final break change
    // nothing.
    QTest::addRow("LF line ends, no line end after the last line")
        << ReaderKind::Febraban237 << "cnab240/lf_sem_quebra_final.ret" << wholeFile
        << QStringList{"237|1234|5|12345|6|2024-03-05|15075|D|TARIFA  BANCARIA|12345",
                       "237|1234|5|12345|6|2024-03-06|200000|C|DEP CRÉDITO PIX|NULL",
                       "237|1234| |12345|6|2024-03-07|1|D|CHEQUE COMPENSADO|43"}
        << FileTotals{-12345, 15076, 200000};
    // Both rows carry the second lot's totals, opening −99000 and debit 0, even though the first
    // lot has a 10.00 debit.
    QTest::addRow("two lots: the last lot's balance and totals on every row")
        << ReaderKind::Febraban237 << "cnab240/dois_lotes.ret" << wholeFile
        << QStringList{"237|1234|5|12345|6|2024-04-01|1000|D|TARIFA|1",
                       "237|1234|5|12345|6|2024-04-02|2500|C|DEPOSITO|2"}
        << FileTotals{-99000, 0, 2500};
    // The line of the 21st does not convert, but lies outside the period.
    QTest::addRow("period: both ends included, totals from the whole file")
        << ReaderKind::Febraban237 << "cnab240/periodo.ret" << period(may10, may20)
        << QStringList{"237|1234|5|12345|6|2024-05-10|200|D|PRIMEIRO DIA|10",
                       "237|1234|5|12345|6|2024-05-15|300|C|MEIO|15",
                       "237|1234|5|12345|6|2024-05-20|400|C|ULTIMO DIA|20"}
        << FileTotals{5000, 300, 700};
    // A period with no lines stages nothing, yet the read succeeds and still reports the whole
    // file's totals.
    QTest::addRow("period without lines: nothing staged")
        << ReaderKind::Febraban << "cnab240/periodo.ret" << period(QDate(2024, 6, 1), QDate(2024, 6, 30))
        << QStringList{} << FileTotals{5000, 300, 700};
    // A row of bank 1 is staged by the 237 reader, so the bank code is not compared at this stage.
    QTest::addRow("another bank's file is read in full (the checks refuse it)")
        << ReaderKind::Febraban237 << "cnab240/outro_banco.ret" << wholeFile
        << QStringList{"1|1234|5|12345|6|2024-06-03|990|C|CREDITO|5"} << FileTotals{0, 0, 990};
}

void TestCnabReaders::stagedRows()
{
    QFETCH(ReaderKind, kind);
    QFETCH(QString, file);
    QFETCH(ReaderOptions, options);
    QFETCH(QStringList, rows);
    QFETCH(FileTotals, totals);

    // Fixtures are found under ../data through QFINDTESTDATA and loaded by readertest::fixture.
    const QByteArray bytes = readertest::fixture(QFINDTESTDATA(QStringLiteral("../data/") + file));
    const ReadResult result = readStatementFile(kind, bytes, options, nullptr);
    // Comparing the text first shows the reader's message when a row fails, which the bare ok()
    // check alone would not.
    QCOMPARE(result.outcome.text, QString());
    QVERIFY(result.ok());
    QVERIFY(result.stagingCleared);
    QCOMPARE(rowTexts(result), rows);
    // Totals in basico.ret: a debit total of 15076 = 15075 + 1 from its two debits, and an opening
    // balance of 123.45 marked D, read as −12345.
    QCOMPARE(result.totals.saldoInicial, totals.saldoInicial);
    QCOMPARE(result.totals.totalDebito, totals.totalDebito);
    QCOMPARE(result.totals.totalCredito, totals.totalCredito);
}

void TestCnabReaders::refusals_data()
{
    QTest::addColumn<ReaderKind>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<ReaderOptions>("options");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<int>("stagedBefore");

    // Structure errors name no line or field, unlike the field errors further down.
    const QString structure = QStringLiteral("Estrutura do arquivo inválida!");
    const std::pair<ReaderKind, const char *> readers[] = {
        {ReaderKind::Febraban237, "237"}, {ReaderKind::Febraban637, "637"}, {ReaderKind::Febraban, "other banks"}};
    // Each structural case runs once for each reader kind, named after its bank; none clears the
    // staging or keeps a line.
    for (const auto &[kind, name] : readers) {
        QTest::addRow("%s: blank last line", name)
            << kind << "cnab240/linha_em_branco_no_fim.ret" << wholeFile << structure << false << 0;
        QTest::addRow("%s: a line of 239", name)
            << kind << "cnab240/linha_curta.ret" << wholeFile << structure << false << 0;
    }
    // The message quotes the field exactly as read, here 18 blanks, after the line number and the
    // field name.
    QTest::addRow("blank lot balance: first pass, nothing cleared")
        << ReaderKind::Febraban237 << "cnab240/saldo_em_branco.ret" << wholeFile
        << QStringLiteral("Linha 2, campo saldo inicial (151, 18): \"%1\" não é um número válido.")
               .arg(QString(18, u' '))
        << false << 0;
    // The bad amount is reached after one detail was kept, so the staging is already cleared and
    // one line remains.
    QTest::addRow("amount with a letter: second pass, earlier rows staged")
        << ReaderKind::Febraban << "cnab240/valor_invalido.ret" << wholeFile
        << QStringLiteral("Linha 4, campo valor (151, 18): \"000000000000012A45\" não é um número válido.") << true
        << 1;
    // An impossible date is refused as a date and quoted in dd/MM/yyyy form; the staging is
    // cleared but no line is kept yet.
    QTest::addRow("31 April")
        << ReaderKind::Febraban637 << "cnab240/data_invalida.ret" << wholeFile
        << QStringLiteral("Linha 3, campo data do lançamento (143, 8): \"31/04/2024\" não é uma data válida.") << true
        << 0;
    QTest::addRow("bad amount inside the whole-file period")
        << ReaderKind::Febraban237 << "cnab240/periodo.ret" << wholeFile
        << QStringLiteral("Linha 7, campo valor (151, 18): \"00000000000000ABCD\" não é um número válido.") << true
        << 4;
}

void TestCnabReaders::refusals()
{
    QFETCH(ReaderKind, kind);
    QFETCH(QString, file);
    QFETCH(ReaderOptions, options);
    QFETCH(QString, message);
    QFETCH(bool, cleared);
    QFETCH(int, stagedBefore);

    const QByteArray bytes = readertest::fixture(QFINDTESTDATA(QStringLiteral("../data/") + file));
    const ReadResult result = readStatementFile(kind, bytes, options, nullptr);
    QCOMPARE(result.outcome.kind, ImportOutcome::Kind::Error);
    QCOMPARE(result.outcome.text, message);
    QCOMPARE(result.stagingCleared, cleared);
    // lines holds what was read before the error, so its size is the number of lines kept before
    // the failure.
    QCOMPARE(result.lines.size(), stagedBefore);
}

void TestCnabReaders::incompleteFiles_data()
{
    QTest::addColumn<ReaderKind>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // basico.ret: records 0 header, 1 lot header, 2-4 details, 5 lot trailer,
    // 6 file trailer. dois_lotes.ret: lots at records 1-3 and 4-6, trailer 7.
    const QByteArray basico = READER_FIXTURE("cnab240/basico.ret");
    const QByteArray doisLotes = READER_FIXTURE("cnab240/dois_lotes.ret");
    // The file-trailer message names no line, while the lot message names the lot, its trailer
    // record 5 and the line where the lot begins.
    const QString noFileTrailer = QStringLiteral("Arquivo incompleto: falta o trailer do arquivo (registro 9).");
    const QString firstLot =
        QStringLiteral("Arquivo incompleto: falta o trailer do lote 1 (registro 5), que começa na linha 2.");
    using readertest::records;
    using readertest::without;

    QTest::addRow("237: no file trailer") << ReaderKind::Febraban237 << without(basico, 6) << noFileTrailer;
    QTest::addRow("637: no file trailer") << ReaderKind::Febraban637 << without(basico, 6) << noFileTrailer;
    QTest::addRow("other banks: no file trailer") << ReaderKind::Febraban << without(basico, 6) << noFileTrailer;
    // A missing lot trailer is reported even when the file trailer is present.
    QTest::addRow("no lot trailer") << ReaderKind::Febraban << without(basico, 5) << firstLot;
    // With both trailers missing, the lot's trailer is the one reported.
    QTest::addRow("neither trailer") << ReaderKind::Febraban237 << without(without(basico, 6), 5) << firstLot;
    // first(3) keeps the header, the lot header and one detail, so the file ends inside lot 1.
    QTest::addRow("cut among the details")
        << ReaderKind::Febraban << readertest::joined(records(basico).first(3)) << firstLot;
    // With only the header there is no open lot, so only the file trailer is reported as missing.
    QTest::addRow("header alone") << ReaderKind::Febraban << readertest::joined(records(basico).first(1))
                                  << noFileTrailer;
    QTest::addRow("first of two lots without trailer") << ReaderKind::Febraban237 << without(doisLotes, 3) << firstLot;
    QTest::addRow("second of two lots without trailer")
        << ReaderKind::Febraban237 << without(doisLotes, 6)
        << QStringLiteral("Arquivo incompleto: falta o trailer do lote 2 (registro 5), que começa na linha 5.");
    // A detail after the file trailer is reported as a missing file trailer, so the trailer must
    // be the last record.
    QTest::addRow("records after the file trailer") << ReaderKind::Febraban << basico + records(basico).at(2) + '\n'
                                                    << noFileTrailer;
    // An empty file fails with the structure message, not as an incomplete one.
    QTest::addRow("empty file") << ReaderKind::Febraban << QByteArray()
                                << QStringLiteral("Estrutura do arquivo inválida!");
}

void TestCnabReaders::incompleteFiles()
{
    // A cut file is refused whole, before the staging is touched.
    QFETCH(ReaderKind, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    const ReadResult result = readStatementFile(kind, bytes, wholeFile, nullptr);
    QCOMPARE(result.outcome.kind, ImportOutcome::Kind::Error);
    QCOMPARE(result.outcome.text, message);
    QVERIFY(!result.stagingCleared);
    QVERIFY(result.lines.isEmpty());
}

QTEST_GUILESS_MAIN(TestCnabReaders)
#include "tst_cnabreaders.moc"
