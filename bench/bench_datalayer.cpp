// Staging 100,000 rows and reading them back: the data layer beside plain
// QSqlQuery on the same database, in the same run, on both backends. The
// rows are read back twice: into a dataset (data::Query, what the windows
// hold), and forward only through data::Cursor's typed readers (what the
// import's checks and review read).
#include "BenchSupport.h"
#include "platform/data/Query.h"
#include "platform/data/SqlRows.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kCreate =
    QStringLiteral("CREATE TABLE T_STAGE (BANCO NUMERIC, AGENCIA NUMERIC, DIGITO_AGENCIA VARCHAR(1), CONTA NUMERIC, "
                   "DIGITO_CONTA VARCHAR(2), DATA_LANCAMENTO DATE, VALOR NUMERIC(15,2), TIPO VARCHAR(1), "
                   "HISTORICO VARCHAR(100), NUMERO_DOCUMENTO VARCHAR(30), SALDO_INICIAL NUMERIC(15,2), "
                   "TOTAL_DEBITO NUMERIC(15,2), TOTAL_CREDITO NUMERIC(15,2))");
// Same order as the table's columns, so an index here is the column index that valueFor and the
// readers use: 5 is DATA_LANCAMENTO and 6 is VALOR.
const QStringList kColumns = {"BANCO",           "AGENCIA",      "DIGITO_AGENCIA", "CONTA",     "DIGITO_CONTA",
                              "DATA_LANCAMENTO", "VALOR",        "TIPO",           "HISTORICO", "NUMERO_DOCUMENTO",
                              "SALDO_INICIAL",   "TOTAL_DEBITO", "TOTAL_CREDITO"};

// Deterministic value of one cell, so every backend and every run stages the same rows. For row
// 12345 this gives the date 2026-01-01 plus 300 days (12345 % 365), VALOR 123.45, TIPO "C" because
// 12345 % 3 is 0, and document "112345".
QVariant valueFor(int row, int column)
{
    switch (column) {
    case 0:
        return 237;
    case 1:
        return 1234;
    case 2:
        return QStringLiteral("5");
    case 3:
        return 56789;
    case 4:
        return QStringLiteral("0");
    case 5:
        return QDate(2026, 1, 1).addDays(row % 365);
    case 6:
        return static_cast<double>(row % 100000) / 100.0;
    case 7:
        return row % 3 ? QStringLiteral("D") : QStringLiteral("C");
    case 8:
        return QStringLiteral("PAGAMENTO FORNECEDOR %1").arg(row % 97);
    case 9:
        return QString::number(100000 + row);
    case 10:
        return 1500.25;
    case 11:
        return 987654.32;
    default:
        return 123456.78;
    }
}

// Named placeholders (:BANCO, :AGENCIA, ...) for data::Query, which binds by column name; question
// marks for QSqlQuery, which binds by position.
QString insertSql(bool named)
{
    QStringList holders;
    for (const QString &c : kColumns)
        holders << (named ? u':' + c : QStringLiteral("?"));
    return QStringLiteral("INSERT INTO T_STAGE (") + kColumns.join(u", ") + QStringLiteral(") VALUES (") +
           holders.join(u", ") + u')';
}

const QString kSelect = QStringLiteral("SELECT * FROM T_STAGE");

// One prepared statement is reused for every row inside one transaction; any failed insert aborts
// the benchmark rather than timing a partial load.
void stagePlain(QSqlDatabase db, int rows)
{
    db.transaction();
    QSqlQuery q(db);
    q.prepare(insertSql(false));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns.size(); ++c)
            q.bindValue(c, valueFor(r, c));
        if (!q.exec())
            qFatal("plain insert failed: %s", qPrintable(q.lastError().text()));
    }
    db.commit();
}

// The plain reader does what a caller of the driver must do to get the same
// typed values: SQLite hands dates over as text.
double readPlain(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Forward only, so the query does not keep the rows it has already passed.
    q.setForwardOnly(true);
    q.exec(kSelect);
    const int columns = q.record().count();
    const bool textDates = db.driverName() == u"QSQLITE";
    double sum = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.value(c);
            // The parsed date is discarded: only the cost of the conversion is wanted.
            if (c == 5 && textDates)
                (void)QDate::fromString(v.toString(), Qt::ISODate);
            // The sum of VALOR is what main compares across the three readers.
            if (c == 6)
                sum += v.toDouble();
        }
    }
    return sum;
}

void stageLayer(const data::Connection &conn, int rows)
{
    // The transaction is taken on the underlying QSqlDatabase, as stagePlain does, so both
    // variants commit once.
    conn.database().transaction();
    data::Query q(conn, {insertSql(true)});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns.size(); ++c)
            q.setParam(kColumns[c], valueFor(r, c));
        q.execSql();
    }
    conn.database().commit();
}

double readLayer(const data::Connection &conn)
{
    data::Query q(conn, {kSelect});
    q.open();
    double sum = 0;
    // Looked up once before the loop and read through the same reference on every row.
    const data::Field &valor = q.fieldByName(QStringLiteral("VALOR"));
    // Every column's value is fetched, as readPlain does, so both readers touch the same cells.
    for (q.first(); !q.eof(); q.next()) {
        for (int c = 0; c < q.fieldCount(); ++c)
            (void)q.field(c).value();
        sum += valor.asFloat();
    }
    return sum;
}

// The import's reader: every column through the cursor's typed readers.
double readCursor(const data::Connection &conn)
{
    data::Cursor q(conn, kSelect);
    data::Cents cents = 0;
    // Sums in integer cents, with a null VALOR counted as 0. Dividing once at the end gives the
    // same units as the other readers: 12345 cents gives 123.45.
    while (q.next()) {
        for (const int c : {0, 1, 3})
            (void)q.integer(c);
        for (const int c : {2, 4, 7, 8, 9})
            (void)q.text(c);
        (void)q.date(5);
        for (const int c : {6, 10, 11, 12})
            (void)q.cents(c);
        cents += q.cents(6).value_or(0);
    }
    return static_cast<double>(cents) / 100.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Row count comes from the first argument; 100,000 when none is given.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int runs = 5;
    // Reading back is short, and the build machine is shared: more pairs.
    const int readRuns = 15;
    std::printf("Staging %d rows (prepared insert, one transaction) and reading them back; median of %d runs "
                "(%d for reading back)\n\n",
                rows, runs, readRuns);
    std::printf("%-9s %-11s %12s %12s %8s\n", "backend", "step", "QSqlQuery", "data layer", "ratio");
    for (const QString &backend : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        // Lives for one loop pass: at its end the scratch database is closed and, on PostgreSQL,
        // dropped.
        bench::ScratchDatabase scratch(backend, QStringLiteral("bench_") + backend);
        if (!scratch.ok) {
            std::printf("%-9s skipped: no database (set ORVIK_PG_HOST/PORT/USER for PostgreSQL)\n",
                        qPrintable(backend));
            continue;
        }
        QSqlDatabase db = QSqlDatabase::database(scratch.connectionName);
        // The table is created once per backend; the result is not checked.
        QSqlQuery(db).exec(kCreate);
        const data::Connection conn(scratch.connectionName);
        // Runs before each staging run, so every run inserts into an empty table.
        auto clear = [&] { QSqlQuery(db).exec(QStringLiteral("DELETE FROM T_STAGE")); };

        const auto [plainStage, layerStage] = bench::pairedMedianMs(
            runs, clear, [&] { stagePlain(db, rows); }, [&] { stageLayer(conn, rows); });
        double plainSum = 0, layerSum = 0;
        // No setup: both readers read the rows the last staging run left.
        const auto [plainRead, layerRead] = bench::pairedMedianMs(
            readRuns, {}, [&] { plainSum = readPlain(db); }, [&] { layerSum = readLayer(conn); });
        double cursorSum = 0;
        const auto [plainScan, cursorScan] = bench::pairedMedianMs(
            readRuns, {}, [&] { plainSum = readPlain(db); }, [&] { cursorSum = readCursor(conn); });
        // Compared in whole cents, so sums that differ only in their last floating bits still
        // agree; 123.45 and 123.4500001 both round to 12345.
        if (qRound64(plainSum * 100) != qRound64(layerSum * 100) ||
            qRound64(plainSum * 100) != qRound64(cursorSum * 100))
            qFatal("the reads disagree");
        std::printf("%-9s %-11s %10.1f ms %10.1f ms %7.2fx\n", qPrintable(backend), "stage", plainStage, layerStage,
                    layerStage / plainStage);
        std::printf("%-9s %-11s %10.1f ms %10.1f ms %7.2fx\n", qPrintable(backend), "read back", plainRead, layerRead,
                    layerRead / plainRead);
        std::printf("%-9s %-11s %10.1f ms %10.1f ms %7.2fx\n", qPrintable(backend), "cursor", plainScan, cursorScan,
                    cursorScan / plainScan);
        // The staging and read-back medians added together, and the ratio of those sums.
        std::printf("%-9s %-11s %10.1f ms %10.1f ms %7.2fx\n", qPrintable(backend), "both", plainStage + plainRead,
                    layerStage + layerRead, (layerStage + layerRead) / (plainStage + plainRead));
    }
    return 0;
}
