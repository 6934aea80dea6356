// Every value a reader stages fits its column of the staging table, or the
// file is refused naming line, field and text, the same on both backends
// (SQLite would store an over-long text, PostgreSQL would fail).

#include "PipelineTestSupport.h"
#include "import/StagingChecks.h"
#include "import/StagingWidths.h"
#include "platform/data/Money.h"
#include "support/TestDatabase.h"

#include <QTest>

using namespace import;
using namespace pipelinetest;

namespace {

// Fixed date for every base line, well inside the date column's range.
const QDate kDay(2023, 1, 10);

// Builds a line with every field at a small valid value, so only the field setValue changes can
// exceed its column. sourceLine is the number the refusal quotes, 7 in the table.
StagingLine baseLine(qsizetype sourceLine)
{
    StagingLine l;
    l.banco = 237;
    l.agencia = 1234;
    l.digitoAgencia = QStringLiteral("5");
    l.conta = 123456;
    l.digitoConta = QStringLiteral("7");
    l.dataLancamento = kDay;
    l.valor = 100;
    l.tipo = QStringLiteral("D");
    l.historico = QStringLiteral("TARIFA BANCARIA");
    l.numeroDocumento = QStringLiteral("1");
    l.sourceLine = sourceLine;
    return l;
}

// The value at the column's limit (`over` false) or just past it.
void setValue(StagingColumn column, bool over, StagingLine &l, FileTotals &t)
{
    // A text of max characters, or max+1 when over; for example text(60, u'0') gives 60 zeros, or
    // 61.
    const auto text = [over](int max, QChar fill) { return QString(max + (over ? 1 : 0), fill); };
    // The table shows 2147483647 accepted and 2147483648 refused for banco and agência.
    const qint64 integer = kMaxStagedInteger + (over ? 1 : 0);
    const Cents amount = kMaxStagedCents + (over ? 1 : 0);
    switch (column) {
    case StagingColumn::Banco:
        l.banco = integer;
        break;
    case StagingColumn::Agencia:
        l.agencia = integer;
        break;
    case StagingColumn::DigitoAgencia:
        l.digitoAgencia = text(1, u'9');
        break;
    case StagingColumn::Conta:
        // Conta always gets the qint64 maximum because no larger qint64 exists; its row has an
        // empty refusal, so only the at-limit half runs.
        l.conta = std::numeric_limits<qint64>::max();
        break;
    case StagingColumn::DigitoConta:
        l.digitoConta = text(2, u'1');
        break;
    case StagingColumn::DataLancamento:
        // Year 9999 is the last one accepted; 1 January 10000 is the first past it.
        l.dataLancamento = over ? QDate(10000, 1, 1) : QDate(9999, 12, 31);
        break;
    case StagingColumn::Valor:
        l.valor = amount;
        break;
    case StagingColumn::Tipo:
        l.tipo = text(1, u'D');
        break;
    // Characters as the databases count them: accented letters and a
    // character outside the 16-bit plane count one each.
    case StagingColumn::Historico:
        // 398 É, one emoji and 'A' make 400 characters as the databases count them, but QString
        // size 401 because the emoji takes two UTF-16 units. The over case has 399 É, so 401
        // characters.
        l.historico = text(398, u'É') + QStringLiteral("\U0001F600") + u'A';
        break;
    case StagingColumn::NumeroDocumento:
        l.numeroDocumento = text(60, u'0');
        break;
    case StagingColumn::SaldoInicial:
        // The opening balance is set negative so its limit is tested on the negative side,
        // expecting "-9999999999999.99".
        t.saldoInicial = -amount;
        break;
    case StagingColumn::TotalDebito:
        t.totalDebito = amount;
        break;
    case StagingColumn::TotalCredito:
        t.totalCredito = amount;
        break;
    }
}

// The staged row's column as text.
QString stored(const data::Connection &conn, const char *column)
{
    // Reads only the first row; the at-limit check stages exactly one.
    data::Cursor q(conn, QStringLiteral("SELECT %1 FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO").arg(QLatin1String(column)));
    if (!q.next())
        return QStringLiteral("(no row)");
    const QString name = QLatin1String(column);
    // Dates and money are turned into text in one fixed form, ISO dates and decimalText of cents,
    // so a row compares the same on SQLite and PostgreSQL.
    if (name == u"DATA_LANCAMENTO")
        return data::dateOf(q.value(0)).toString(Qt::ISODate);
    if (name == u"VALOR" || name.startsWith(u"SALDO") || name.startsWith(u"TOTAL"))
        return data::decimalText(data::centsOf(q.value(0)).value_or(0));
    return data::textOf(q.value(0));
}

} // namespace

class TestStagingWidths : public QObject
{
    Q_OBJECT

private slots:
    // init builds a fresh demo-data database before each test function and each data row, and
    // cleanup drops it, so no row sees another's staging.
    void init();
    void cleanup();

    void everyColumn_data();
    void everyColumn();
    void ofxAccountDigitTooLong();

private:
    std::unique_ptr<testsupport::TestDatabase> db_;
    data::Connection conn_;
    // Holds the OFX file that ofxAccountDigitTooLong writes.
    QTemporaryDir dir_;
};

void TestStagingWidths::init()
{
    db_ = std::make_unique<testsupport::TestDatabase>(testsupport::TestDatabase::WithDemoData);
    ORVIK_REQUIRE_DATABASE(*db_);
    conn_ = db_->connection();
}

void TestStagingWidths::cleanup()
{
    db_.reset();
}

void TestStagingWidths::everyColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("atLimit"); // as stored
    // Empty when no value past the limit exists; only Conta uses this.
    QTest::addColumn<QString>("refusal"); // of the value past the limit; empty: none exists

    const QString integers = QStringLiteral("de -2147483648 a 2147483647");
    const QString amounts = QStringLiteral("no máximo 13 dígitos antes dos centavos");
    // Row names are taken from stagingColumnLimits by the enum's integer value, so that list must
    // follow StagingColumn's order.
    const auto row = [](StagingColumn c) -> QTestData & {
        return QTest::addRow("%s", stagingColumnLimits().at(int(c)).name) << int(c);
    };
    row(StagingColumn::Banco) << "2147483647"
                              << "Linha 7, campo banco: \"2147483648\" excede o tamanho do campo (" + integers + ").";
    row(StagingColumn::Agencia) << "2147483647"
                                << "Linha 7, campo agência: \"2147483648\" excede o tamanho do campo (" + integers +
                                       ").";
    row(StagingColumn::DigitoAgencia)
        << "9"
        << "Linha 7, campo dígito da agência: \"99\" excede o tamanho do campo (no máximo 1 caractere).";
    row(StagingColumn::Conta) << "9223372036854775807" << QString();
    row(StagingColumn::DigitoConta)
        << "11"
        << "Linha 7, campo dígito da conta: \"111\" excede o tamanho do campo (no máximo 2 caracteres).";
    row(StagingColumn::DataLancamento)
        << "9999-12-31"
        << "Linha 7, campo data do lançamento: \"01/01/10000\" excede o tamanho do campo (do ano 1 ao ano 9999).";
    row(StagingColumn::Valor) << "9999999999999.99"
                              << "Linha 7, campo valor: \"10000000000000.00\" excede o tamanho do campo (" + amounts +
                                     ").";
    row(StagingColumn::Tipo) << "D"
                             << "Linha 7, campo tipo: \"DD\" excede o tamanho do campo (no máximo 1 caractere).";
    // Stored back unchanged, emoji included, so both backends count the emoji as one character.
    row(StagingColumn::Historico) << QString(398, u'É') + QStringLiteral("\U0001F600") + u'A'
                                  << "Linha 7, campo histórico: \"" + QString(399, u'É') +
                                         QStringLiteral("\U0001F600") +
                                         "A\" excede o tamanho do campo (no máximo 400 caracteres).";
    row(StagingColumn::NumeroDocumento) << QString(60, u'0')
                                        << "Linha 7, campo número do documento: \"" + QString(61, u'0') +
                                               "\" excede o tamanho do campo (no máximo 60 caracteres).";
    // Totals belong to the file, not a line, so their messages carry no line number.
    row(StagingColumn::SaldoInicial) << "-9999999999999.99"
                                     << "Campo saldo inicial: \"-10000000000000.00\" excede o tamanho do campo (" +
                                            amounts + ").";
    row(StagingColumn::TotalDebito) << "9999999999999.99"
                                    << "Campo total de débitos: \"10000000000000.00\" excede o tamanho do campo (" +
                                           amounts + ").";
    row(StagingColumn::TotalCredito) << "9999999999999.99"
                                     << "Campo total de créditos: \"10000000000000.00\" excede o tamanho do campo (" +
                                            amounts + ").";
}

void TestStagingWidths::everyColumn()
{
    QFETCH(int, column);
    QFETCH(QString, atLimit);
    QFETCH(QString, refusal);
    const StagingColumn c = StagingColumn(column);
    const char *name = stagingColumnLimits().at(column).name;

    // At the limit: accepted, and the database keeps it as it was.
    {
        ReadResult read;
        // Set as a reader would leave it after clearing staging, before the width check runs.
        read.stagingCleared = true;
        read.lines = {baseLine(7)};
        setValue(c, false, read.lines[0], read.totals);
        refuseOversizedValues(read);
        QVERIFY2(read.ok(), qPrintable(read.outcome.text));
        // The transaction is rolled back after the read, so the staged row does not outlive the
        // at-limit check.
        conn_.startTransaction();
        clearStaging(conn_);
        writeStaging(conn_, read.lines, read.totals);
        QCOMPARE(stored(conn_, name), atLimit);
        conn_.rollback();
    }
    if (refusal.isEmpty())
        return;

    // Past it: the rows before stay, the row and the rest go, and the
    // message names line, field and text.
    ReadResult read;
    read.stagingCleared = true;
    read.lines = {baseLine(5), baseLine(7), baseLine(9)};
    setValue(c, true, read.lines[1], read.totals);
    refuseOversizedValues(read);
    QCOMPARE(read.outcome.kind, ImportOutcome::Kind::Error);
    QCOMPARE(read.outcome.text, refusal);
    const bool totals =
        c == StagingColumn::SaldoInicial || c == StagingColumn::TotalDebito || c == StagingColumn::TotalCredito;
    QCOMPARE(read.lines.size(), totals ? 0 : 1);
}

// An OFX account whose digit is longer than the column: refused the same on
// both backends, with nothing staged.
void TestStagingWidths::ofxAccountDigitTooLong()
{
    ImportSession s = session(conn_, kAccountBradesco, Layout::Ofx);
    // The account "098-121" gives the digit "121", three characters against a two-character
    // column.
    s.setFilePath(writeFile(dir_, QStringLiteral("digito.ofx"),
                            ofxFile(QStringLiteral("237"), QStringLiteral("098-121"),
                                    {{QStringLiteral("DEBIT"),
                                      kDay,
                                      QStringLiteral("-1.00"),
                                      QStringLiteral("F1"),
                                      {},
                                      QStringLiteral("TARIFA")}})));
    const ImportOutcome outcome = s.importFile();
    QCOMPARE(outcome.kind, ImportOutcome::Kind::Error);
    QVERIFY2(outcome.text.contains(
                 QStringLiteral("campo dígito da conta: \"121\" excede o tamanho do campo (no máximo 2 caracteres).")),
             qPrintable(outcome.text));
    // After the refusal the session ends Refused and the staging table holds no row.
    QCOMPARE(s.state(), ImportSession::State::Refused);
    QCOMPARE(count(conn_, QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO")), 0);
}

QTEST_GUILESS_MAIN(TestStagingWidths)
#include "tst_stagingwidths.moc"
