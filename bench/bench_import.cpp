// The import on generated files of 3,000 and 100,000 lines per layout:
// lines per second for reading alone, for file-to-review-ready (staged,
// checked, log written) and for the commit, beside the limit measured in the
// same run: reading plus one prepared insert of the same rows in one
// transaction. OFX reading is also set beside libofx parsing the same file
// when the benchmark was built with it, and measured with and without the cut
// of tags sharing a line (the reader before that cut existed reads the file's
// lines as they are), on the same file and on its body written on one line.
//
//   bench_import [sqlite|postgres|all] [--quick] [--layout CNAB-240|OFX|TXT] [--lines N]
//   bench_import --memory [--lines N]   peak memory of reading an OFX file of N
//                                       transactions (1,000,000 by default)
//
// PostgreSQL needs ORVIK_PG_HOST / ORVIK_PG_PORT / ORVIK_PG_USER.

#include "BenchSupport.h"
#include "import/BalanceCheck.h"
#include "import/ImportSession.h"
#include "import/LayoutRecognition.h"
#include "import/OfxImport.h"
#include "import/ReaderDispatch.h"
#include "import/StagingChecks.h"
#include "import/YMOFXReader.h"
#include "platform/backends/Backends.h"
#include "platform/data/NativeHandle.h"
#include "platform/data/SqlParams.h"
#include "platform/data/SqlRows.h"
#include "session/SessionRoutines.h"
#include "statements/StatementRecords.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>

#ifdef ORVIK_BENCH_LIBOFX
#include <libofx/libofx.h>
#endif

#include <cstdio>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace import;

namespace {

// ------------------------------------------------------------ generated files

// Spread over a few days: every new statement stores the whole file.
constexpr int kDays = 4;
const QDate kFirstDay(2023, 6, 5);

QDate dayOf(int i, int lines)
{
    return kFirstDay.addDays(static_cast<qint64>(i) * kDays / lines);
}

// Overwrites text.size() characters from a 1-based position, keeping the line's length: put(blank,
// 143, "05062023") fills columns 143 to 150.
QString put(QString line, int position, const QString &text)
{
    line.replace(position - 1, text.size(), text);
    return line;
}

QString num(qint64 value, int width)
{
    // Zero-pads on the left to width, so num(42, 6) gives "000042"; a longer number is kept whole.
    return QString::number(value).rightJustified(width, u'0');
}

QByteArray encode(const QStringList &lines)
{
    // Lines are joined and ended with CRLF, the last one included, and encoded as Latin-1. This
    // lets writeOfxFile write a file piece by piece and still get the same bytes.
    QStringEncoder latin1(QStringConverter::Latin1);
    return latin1.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Account 2 of the demo data (Bradesco 237, 1234-5, 123456-7); consistent
// lines use texts its rules map, inconsistent ones texts no rule knows.
struct Movement
{
    QString history;
    bool debit;
};

// Consistent lines cycle through the layout's known texts: i = 7 of five gives the third, "DEP
// DINHEIRO". Inconsistent lines use one of 50 unknown texts and are debits unless i is a multiple
// of 3.
Movement movement(int i, bool consistent, const QList<Movement> &known)
{
    if (!consistent)
        return {QStringLiteral("SERVICO AVULSO %1").arg(i % 50), i % 3 != 0};
    return known.at(i % known.size());
}

// Fixed 240-column lines: two opening lines, one line per movement, then a line with the debit and
// credit totals of those movements, and a last line.
QByteArray cnabFile(int lines, bool consistent)
{
    static const QList<Movement> known{{QStringLiteral("TARIFA BANCARIA"), true},
                                       {QStringLiteral("PIX RECEBIDO"), false},
                                       {QStringLiteral("DEP DINHEIRO"), false},
                                       {QStringLiteral("PAGTO COBRANCA 4471"), true},
                                       {QStringLiteral("CHEQUE 000123"), true}};
    const QString blank(240, u' ');
    QStringList out;
    // First line: 237, with 0000 at column 4 and 0 at column 8. Second line: 2370001, with 1 at
    // column 8 and the amount 1,500,000 in 18 digits from column 151, marked C at 169.
    out << put(put(put(blank, 1, QStringLiteral("237")), 4, QStringLiteral("0000")), 8, QStringLiteral("0"));
    out << put(put(put(put(blank, 1, QStringLiteral("2370001")), 8, QStringLiteral("1")), 151, num(1500000, 18)), 169,
               QStringLiteral("C"));
    Cents debits = 0;
    Cents credits = 0;
    for (int i = 0; i < lines; ++i) {
        const Movement m = movement(i, consistent, known);
        // Amount in cents between 100 and 250,099; i = 10 gives 470. OFX and TXT use the same
        // formula, so the three layouts carry the same amounts.
        const Cents value = 100 + (i * 37) % 250000;
        QString d = put(blank, 1, QStringLiteral("2370001"));
        d = put(d, 8, QStringLiteral("3"));
        d = put(d, 14, QStringLiteral("E"));
        d = put(d, 53, QStringLiteral("012345000000123456"));
        d = put(d, 71, QStringLiteral("7"));
        // Date as ddMMyyyy at columns 143 to 150, amount in 18 digits from 151, D or C at 169,
        // text padded to 25 columns from 177, and sequence number in 10 digits from 212.
        d = put(d, 143, dayOf(i, lines).toString(QStringLiteral("ddMMyyyy")));
        d = put(d, 151, num(value, 18));
        d = put(d, 169, m.debit ? QStringLiteral("D") : QStringLiteral("C"));
        d = put(d, 177, m.history.leftJustified(25));
        d = put(d, 212, num(i + 1, 10));
        (m.debit ? debits : credits) += value;
        out << d;
    }
    out << put(put(put(put(blank, 1, QStringLiteral("2370001")), 8, QStringLiteral("5")), 177, num(debits, 18)), 195,
               num(credits, 18));
    out << put(put(put(blank, 1, QStringLiteral("237")), 4, QStringLiteral("9999")), 8, QStringLiteral("9"));
    return encode(out);
}

// Account 3 (Itaú 341, agency 912, 98765-4).
QByteArray txtFile(int lines, bool consistent)
{
    static const QList<Movement> known{{QStringLiteral("TAR PACOTE ITAU"), true},
                                       {QStringLiteral("DEP DINHEIRO"), false},
                                       {QStringLiteral("SISPAG FORNECEDORES"), true},
                                       {QStringLiteral("PIX TRANSF JOAO"), false}};
    // Fixed 200-column lines: a first line with a zero amount at column 87 marked C, then one line
    // per movement with code 105 for a debit and 205 for a credit. No closing line follows.
    const QString blank(200, u' ');
    QStringList out;
    out << put(put(put(blank, 1, QStringLiteral("1")), 87, num(0, 18)), 105, QStringLiteral("C"));
    for (int i = 0; i < lines; ++i) {
        const Movement m = movement(i, consistent, known);
        QString r = put(blank, 1, QStringLiteral("2"));
        r = put(r, 18, QStringLiteral("9120"));
        r = put(r, 22, num(98765, 19));
        r = put(r, 41, QStringLiteral("4"));
        r = put(r, 43, m.debit ? QStringLiteral("105") : QStringLiteral("205"));
        r = put(r, 50, m.history.leftJustified(25));
        // Document number runs from 1 to 999999, wrapping so it keeps six digits.
        r = put(r, 75, num(i % 999999 + 1, 6));
        // Date as ddMMyy from column 81, and the 18-digit amount from column 87.
        r = put(r, 81, dayOf(i, lines).toString(QStringLiteral("ddMMyy")));
        r = put(r, 87, num(100 + (i * 37) % 250000, 18));
        r = put(r, 192, QStringLiteral("341"));
        r = put(r, 195, QStringLiteral("000000"));
        out << r;
    }
    return encode(out);
}

// Account 2 again, in SGML OFX as banks write it: the lines before the
// transactions, transaction i of `lines`, and the lines after them.
QStringList ofxHead()
{
    // The empty entry becomes the blank line that ends the header; oneLineBody finds the body by
    // that blank line.
    return {QStringLiteral("OFXHEADER:100"),
            QStringLiteral("DATA:OFXSGML"),
            QStringLiteral("VERSION:102"),
            QStringLiteral("SECURITY:NONE"),
            QStringLiteral("ENCODING:USASCII"),
            QStringLiteral("CHARSET:1252"),
            QStringLiteral("COMPRESSION:NONE"),
            QStringLiteral("OLDFILEUID:NONE"),
            QStringLiteral("NEWFILEUID:NONE"),
            QString(),
            QStringLiteral("<OFX>"),
            QStringLiteral("<SIGNONMSGSRSV1>"),
            QStringLiteral("<SONRS>"),
            QStringLiteral("<STATUS>"),
            QStringLiteral("<CODE>0"),
            QStringLiteral("<SEVERITY>INFO"),
            QStringLiteral("</STATUS>"),
            QStringLiteral("<DTSERVER>20230701"),
            QStringLiteral("<LANGUAGE>POR"),
            QStringLiteral("</SONRS>"),
            QStringLiteral("</SIGNONMSGSRSV1>"),
            QStringLiteral("<BANKMSGSRSV1>"),
            QStringLiteral("<STMTTRNRS>"),
            QStringLiteral("<TRNUID>1"),
            QStringLiteral("<STATUS>"),
            QStringLiteral("<CODE>0"),
            QStringLiteral("<SEVERITY>INFO"),
            QStringLiteral("</STATUS>"),
            QStringLiteral("<STMTRS>"),
            QStringLiteral("<CURDEF>BRL"),
            QStringLiteral("<BANKACCTFROM>"),
            QStringLiteral("<BANKID>237"),
            QStringLiteral("<ACCTID>123456-7"),
            QStringLiteral("<ACCTTYPE>CHECKING"),
            QStringLiteral("</BANKACCTFROM>"),
            QStringLiteral("<BANKTRANLIST>"),
            QStringLiteral("<DTSTART>20230601"),
            QStringLiteral("<DTEND>20230630")};
}

QStringList ofxTransaction(int i, int lines, bool consistent)
{
    static const QList<Movement> known{{QStringLiteral("TARIFA BANCARIA"), true},
                                       {QStringLiteral("PIX RECEBIDO"), false}};
    const Movement m = movement(i, consistent, known);
    // Same amounts as the fixed-width files; a debit's TRNAMT gets a leading minus.
    const Cents value = 100 + (i * 37) % 250000;
    return {QStringLiteral("<STMTTRN>"),
            m.debit ? QStringLiteral("<TRNTYPE>DEBIT") : QStringLiteral("<TRNTYPE>CREDIT"),
            QStringLiteral("<DTPOSTED>") + dayOf(i, lines).toString(QStringLiteral("yyyyMMdd")) +
                QStringLiteral("120000[-3:BRT]"),
            QStringLiteral("<TRNAMT>") + (m.debit ? QStringLiteral("-") : QString()) + data::decimalText(value),
            QStringLiteral("<FITID>") + num(i + 1, 9),
            QStringLiteral("<CHECKNUM>") + num(i + 1, 6),
            QStringLiteral("<MEMO>") + m.history,
            QStringLiteral("</STMTTRN>")};
}

// Closes the lists that ofxHead opened, with a ledger balance of 0.00.
QStringList ofxTail()
{
    return {QStringLiteral("</BANKTRANLIST>"),  QStringLiteral("<LEDGERBAL>"),     QStringLiteral("<BALAMT>0.00"),
            QStringLiteral("<DTASOF>20230630"), QStringLiteral("</LEDGERBAL>"),    QStringLiteral("</STMTRS>"),
            QStringLiteral("</STMTTRNRS>"),     QStringLiteral("</BANKMSGSRSV1>"), QStringLiteral("</OFX>")};
}

QByteArray ofxFile(int lines, bool consistent)
{
    // Holds every line as a string at once; writeOfxFile avoids that for the memory benchmark.
    QStringList out = ofxHead();
    for (int i = 0; i < lines; ++i)
        out << ofxTransaction(i, lines, consistent);
    return encode(out + ofxTail());
}

// The same file written a transaction at a time, for sizes whose lines
// would not fit in memory as texts.
void writeOfxFile(const QString &path, int lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // Each piece ends with CRLF, so the file has the same bytes as ofxFile(lines, true).
    f.write(encode(ofxHead()));
    for (int i = 0; i < lines; ++i)
        f.write(encode(ofxTransaction(i, lines, true)));
    f.write(encode(ofxTail()));
}

// The same file with its body (everything after the header's blank line) on
// one line, as some banks write it.
QByteArray oneLineBody(const QByteArray &file)
{
    // The first blank line ends the header. The header and that blank line are kept as they are,
    // and every CRLF after them is removed, the final one included.
    const qsizetype body = file.indexOf("\r\n\r\n");
    if (body < 0)
        qFatal("no header in the generated OFX file");
    QByteArray out = file.left(body + 4);
    out += file.mid(body + 4).replace("\r\n", "");
    return out;
}

// One layout under test: the layout the session is given, the account number passed to
// readSelectedAccount, the generator and the file suffix.
struct LayoutCase
{
    const char *name;
    Layout layout;
    qint64 conta;
    QByteArray (*generate)(int lines, bool consistent);
    const char *suffix;
};

// Benchmarked in this order; --layout selects one by name, ignoring case.
const LayoutCase kLayouts[] = {
    {"CNAB-240", Layout::Febraban, 2, cnabFile, "ret"},
    {"OFX", Layout::Ofx, 2, ofxFile, "ofx"},
    {"TXT", Layout::Txt, 3, txtFile, "txt"},
};

// Species and account as the demo data answers them, without a database:
// reading alone must not measure queries.
class FixedLookups : public OfxLookups
{
public:
    // Every code other than "CRE" and "CH" is taken as "D", so no code is left without a type.
    std::optional<QString> speciesType(const QString &code) override
    {
        return code == u"CRE" || code == u"CH" ? QStringLiteral("C") : QStringLiteral("D");
    }
    // The query is ignored: every file resolves to the same account.
    std::optional<OfxResolvedAccount> findAccount(const OfxAccountQuery &) override
    {
        return OfxResolvedAccount{123456, QStringLiteral("7"), 1234, QStringLiteral("5")};
    }
};

// A file that cannot be opened stops the benchmark.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// ------------------------------------------------------------ the limit

const QStringList kStagingColumns{QStringLiteral("BANCO"),          QStringLiteral("AGENCIA"),
                                  QStringLiteral("DIGITO_AGENCIA"), QStringLiteral("CONTA"),
                                  QStringLiteral("DIGITO_CONTA"),   QStringLiteral("DATA_LANCAMENTO"),
                                  QStringLiteral("VALOR"),          QStringLiteral("TIPO"),
                                  QStringLiteral("HISTORICO"),      QStringLiteral("NUMERO_DOCUMENTO"),
                                  QStringLiteral("SALDO_INICIAL"),  QStringLiteral("TOTAL_DEBITO"),
                                  QStringLiteral("TOTAL_CREDITO")};

// Values come in kStagingColumns order, with the file totals repeated on every row. Amounts are
// decimal text on PostgreSQL and doubles elsewhere, so 12345 cents becomes 123.45.
QVariantList stagingValues(const StagingLine &l, const FileTotals &t, data::Backend backend)
{
    auto amount = [&](Cents c) -> QVariant {
        return backend == data::Backend::Postgres ? QVariant(data::decimalText(c))
                                                  : QVariant(static_cast<double>(c) / 100.0);
    };
    return {QVariant(l.banco),
            data::intValue(l.agencia),
            data::textValue(l.digitoAgencia),
            QVariant(l.conta),
            data::textValue(l.digitoConta),
            data::toDriverValue(l.dataLancamento, backend),
            amount(l.valor),
            data::textValue(l.tipo),
            data::textValue(l.historico),
            data::textValue(l.numeroDocumento),
            amount(t.saldoInicial),
            amount(t.totalDebito),
            amount(t.totalCredito)};
}

// Reading, then the rows with one prepared single-row INSERT through the SQL
// layer (QSqlQuery), in one transaction.
void limitSingleRow(data::Connection conn, ReaderKind kind, const QString &path, const ReaderOptions &options)
{
    FixedLookups lookups;
    // The file is read inside the timed work, so the limit covers reading plus inserting, like the
    // import it is set beside.
    const ReadResult read = readStatementFile(kind, readAll(path), options, &lookups);
    conn.startTransaction();
    QSqlQuery q(conn.database());
    QStringList holders;
    for (qsizetype i = 0; i < kStagingColumns.size(); ++i)
        holders << QStringLiteral("?");
    // Prepared once; only the bindings change per row.
    if (!q.prepare(QStringLiteral("INSERT INTO ORVIK_FIN.TEMP_EXTRATO_BANCARIO (") + kStagingColumns.join(u", ") +
                   QStringLiteral(") VALUES (") + holders.join(u", ") + u')'))
        qFatal("prepare: %s", qPrintable(q.lastError().text()));
    for (const StagingLine &l : read.lines) {
        const QVariantList values = stagingValues(l, read.totals, conn.backend());
        for (int c = 0; c < values.size(); ++c)
            q.bindValue(c, values.at(c));
        if (!q.exec())
            qFatal("insert: %s", qPrintable(q.lastError().text()));
    }
    conn.commit();
}

// The same with the bulk insert the import stages with (64-row statements;
// the engine's own statement on SQLite).
void limitMultiRow(data::Connection conn, ReaderKind kind, const QString &path, const ReaderOptions &options)
{
    FixedLookups lookups;
    const ReadResult read = readStatementFile(kind, readAll(path), options, &lookups);
    conn.startTransaction();
    writeStaging(conn, read.lines, read.totals);
    conn.commit();
}

// PostgreSQL only: reading, then the same rows by COPY ... FROM STDIN (text
// format, written straight from the read lines) on the session's connection,
// in one transaction: what the server itself needs to take the rows.
void limitCopy(data::Connection conn, ReaderKind kind, const QString &path, const ReaderOptions &options)
{
    FixedLookups lookups;
    const ReadResult read = readStatementFile(kind, readAll(path), options, &lookups);
    QByteArray rows;
    // Missing or empty text is written as \N, so both arrive as NULL. Backslash, tab, newline and
    // carriage return are each prefixed with a backslash.
    const auto text = [&rows](const std::optional<QString> &t) {
        if (!t || t->isEmpty()) {
            rows += "\\N";
            return;
        }
        for (const char c : t->toUtf8()) {
            if (c == '\\' || c == '\t' || c == '\n' || c == '\r')
                rows += '\\';
            rows += c;
        }
    };
    // The three totals end every row; they are formatted once, with the tab before them and the
    // newline after.
    const QByteArray totals = '\t' + data::decimalText(read.totals.saldoInicial).toLatin1() + '\t' +
                              data::decimalText(read.totals.totalDebito).toLatin1() + '\t' +
                              data::decimalText(read.totals.totalCredito).toLatin1() + '\n';
    // Each row holds the 13 columns of kStagingColumns, tab-separated, in that order.
    for (const StagingLine &l : read.lines) {
        // A missing agency is written as \N; the date goes out as ISO text and amounts as decimal
        // text.
        rows += QByteArray::number(l.banco) + '\t';
        rows += l.agencia ? QByteArray::number(*l.agencia) : QByteArray("\\N");
        rows += '\t';
        text(l.digitoAgencia);
        rows += '\t' + QByteArray::number(l.conta) + '\t';
        text(l.digitoConta);
        rows += '\t' + l.dataLancamento.toString(Qt::ISODate).toLatin1() + '\t' +
                data::decimalText(l.valor).toLatin1() + '\t';
        text(l.tipo);
        rows += '\t';
        text(l.historico);
        rows += '\t';
        text(l.numeroDocumento);
        rows += totals;
    }
    // The whole COPY text is built before the transaction starts, then sent in a single
    // PQputCopyData call.
    conn.startTransaction();
    // The raw libpq handle of the connection's database, so the COPY runs in the transaction just
    // started.
    PGconn *pg = data::postgresHandle(conn.database());
    PGresult *r =
        PQexec(pg, ("COPY ORVIK_FIN.TEMP_EXTRATO_BANCARIO_DADOS (" + kStagingColumns.join(u", ") + ") FROM STDIN")
                       .toUtf8()
                       .constData());
    // The server must answer with COPY_IN before any data is sent.
    if (PQresultStatus(r) != PGRES_COPY_IN)
        qFatal("copy: %s", PQerrorMessage(pg));
    PQclear(r);
    if (PQputCopyData(pg, rows.constData(), static_cast<int>(rows.size())) != 1 || PQputCopyEnd(pg, nullptr) != 1)
        qFatal("copy: %s", PQerrorMessage(pg));
    // libpq delivers the COPY's outcome after the end marker. Results are read until none is left,
    // and any that is not COMMAND_OK stops the benchmark.
    while ((r = PQgetResult(pg))) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            qFatal("copy: %s", PQresultErrorMessage(r));
        PQclear(r);
    }
    conn.commit();
}

// ------------------------------------------------------------ databases

struct BenchDatabase
{
    backends::Location location;
    QTemporaryDir dir;
    data::Connection conn;
    bool ok = false;
    QString connectionName = QStringLiteral("bench_import");

    // Creates the database, then installs the schema and the demo data. ok becomes true only after
    // all three, and the destructor does nothing while it is false. Without ORVIK_PG_HOST the
    // PostgreSQL case returns at once, leaving ok false.
    explicit BenchDatabase(const QString &backend)
    {
        if (backend == u"sqlite") {
            location.backend = data::Backend::Sqlite;
            location.folder = dir.filePath(QStringLiteral("db"));
        } else {
            if (qEnvironmentVariableIsEmpty("ORVIK_PG_HOST"))
                return;
            location.backend = data::Backend::Postgres;
            location.host = qEnvironmentVariable("ORVIK_PG_HOST");
            location.port = qEnvironmentVariableIntValue("ORVIK_PG_PORT");
            location.user = qEnvironmentVariable("ORVIK_PG_USER");
            // A per-process database name, dropped again by the destructor.
            location.database = QStringLiteral("bench_import_%1").arg(QCoreApplication::applicationPid());
        }
        conn = backends::open(location, connectionName, backends::OpenMode::CreateIfMissing);
        backends::installSchema(conn);
        backends::installDemoData(conn);
        ok = true;
    }

    ~BenchDatabase()
    {
        if (!ok)
            return;
        // The main connection is closed first. For SQLite nothing more is done here; the temporary
        // folder is removed with the object.
        backends::close(connectionName);
        if (location.backend != data::Backend::Postgres)
            return;
        // PostgreSQL cannot drop the database a session is connected to. The drop therefore goes
        // through the server's postgres database on a separate connection, which the block's end
        // releases before close.
        backends::Location admin = location;
        admin.database = QStringLiteral("postgres");
        {
            const data::Connection c = backends::open(admin, QStringLiteral("bench_import_admin"));
            c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + location.database);
        }
        backends::close(QStringLiteral("bench_import_admin"));
    }
};

// Between runs the staging tables are emptied and, on PostgreSQL, vacuumed,
// as autovacuum does between a company's imports: run back to back, the dead
// rows of every earlier 100,000-line run would pile up in the tables the
// next run scans, and each figure would depend on how many ran before it.
void resetStaging(const data::Connection &conn)
{
    DesfazTransacao(conn);
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_EXTRATO_BANCARIO"));
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
    // VACUUM cannot run inside a transaction block on PostgreSQL. It is given the _DADOS tables,
    // while the deletes name the tables without that suffix.
    if (conn.backend() == data::Backend::Postgres)
        conn.execute(
            QStringLiteral("VACUUM ORVIK_FIN.TEMP_EXTRATO_BANCARIO_DADOS, ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO_DADOS"));
}

void deleteBenchStatements(const data::Connection &conn)
{
    DesfazTransacao(conn);
    // The range covers every date dayOf produces, kFirstDay up to kFirstDay plus 3, and one day
    // more.
    conn.execute(QStringLiteral("DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE DATA_MOVIMENTO BETWEEN :A AND :B"),
                 {{QStringLiteral("A"), kFirstDay}, {QStringLiteral("B"), kFirstDay.addDays(kDays)}});
}

ImportSession sessionFor(const data::Connection &conn, const LayoutCase &lc, const QString &path)
{
    // A fresh session for one file; a missing demo account stops the benchmark.
    ImportSession s(conn);
    const auto conta = readSelectedAccount(conn, lc.conta);
    if (!conta)
        qFatal("demo account missing");
    s.setAccount(*conta);
    s.setLayout(lc.layout);
    s.setFilePath(path);
    return s;
}

// Medians of several variants of the same work, run in turn and each run
// starting with the next variant, so that none profits from the order.
std::vector<double> rotatedMedians(int runs, const std::function<void()> &setup,
                                   const std::vector<std::function<void()>> &variants)
{
    // Setup runs before every single run and is not timed. Each variant gets runs timings, so runs
    // must be at least 1.
    const std::size_t n = variants.size();
    std::vector<std::vector<double>> times(n);
    for (int r = 0; r < runs; ++r) {
        for (std::size_t k = 0; k < n; ++k) {
            // The last variant runs last in the final round.
            const int shift = ((r - runs + 1) % static_cast<int>(n) + static_cast<int>(n)) % static_cast<int>(n);
            const std::size_t v = (k + static_cast<std::size_t>(shift)) % n;
            if (setup)
                setup();
            QElapsedTimer t;
            t.start();
            variants[v]();
            times[v].push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    }
    std::vector<double> medians;
    for (auto &t : times) {
        std::sort(t.begin(), t.end());
        // Upper middle value: with an even count such as 4 timings, this is index 2 of the sorted
        // list.
        medians.push_back(t[t.size() / 2]);
    }
    return medians;
}

double perSecond(int lines, double ms)
{
    // Zero for a zero time; 3,000 lines in 150 ms give 20,000 lines/s.
    return ms > 0 ? lines / (ms / 1000.0) : 0;
}

QString writeTemp(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write stops the benchmark, so no run reads a truncated file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

#ifdef ORVIK_BENCH_LIBOFX
int countTransaction(const struct OfxTransactionData, void *counter)
{
    // Counts each transaction libofx hands to the callback, through the int passed as its data.
    ++*static_cast<int *>(counter);
    return 0;
}

int libofxParse(const QString &path)
{
    int transactions = 0;
    // A fresh context per parse, freed afterwards; the result of libofx_proc_file is not used,
    // only the count.
    LibofxContextPtr ctx = libofx_get_new_context();
    ofx_set_transaction_cb(ctx, countTransaction, &transactions);
    libofx_proc_file(ctx, QFile::encodeName(path).constData(), OFX);
    libofx_free_context(ctx);
    return transactions;
}
#endif

void benchOfxReading(const QTemporaryDir &dir, int lines, int runs)
{
    // The consistent OFX file of the given size, written once and shared by every variant below.
    const QString path = writeTemp(dir, QStringLiteral("leitura_%1.ofx").arg(lines), ofxFile(lines, true));
    qsizetype ours = 0;
    auto oursParse = [&] {
        TYMOFXReader reader;
        reader.Process(readAll(path), QString(), 0);
        // Count of transactions read, printed beside libofx's so the two can be compared.
        ours = reader.Count();
    };
#ifdef ORVIK_BENCH_LIBOFX
    // Every one of libofx's message switches is set to 0 before any timed parse.
    ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg =
        ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
    int theirs = 0;
    // libofx (an SGML parser) grows faster than linearly with the file: one
    // pair of runs for the large file.
    const auto [oursMs, libofxMs] =
        bench::pairedMedianMs(lines > 10000 ? 1 : runs, {}, oursParse, [&] { theirs = libofxParse(path); });
    std::printf("%-9s %-9s %8d %-34s %10.1f ms %12.0f lines/s   libofx %10.1f ms %12.0f lines/s  (%.1fx; %lld/%d "
                "transactions)\n",
                "-", "OFX", lines, "parse: TYMOFXReader vs libofx", oursMs, perSecond(lines, oursMs), libofxMs,
                perSecond(lines, libofxMs), libofxMs / oursMs, static_cast<long long>(ours), theirs);
#else
    const double oursMs = bench::medianMs(runs, {}, oursParse);
    std::printf("%-9s %-9s %8d %-34s %10.1f ms %12.0f lines/s   (libofx not found at build time)\n", "-", "OFX", lines,
                "parse: TYMOFXReader", oursMs, perSecond(lines, oursMs));
#endif
    std::fflush(stdout);

    // The cut of tags sharing a line, against reading the file's lines as
    // they are, in turn on the same file; then the one-line form (which only
    // the cut reads).
    auto readWith = [&](const QString &file, bool tagLines) {
        TYMOFXReader reader;
        // TagLines chooses between cutting tags that share a line and reading the lines as they
        // are. Every variant must still find all transactions.
        reader.TagLines = tagLines;
        reader.Process(readAll(file), QString(), 0);
        if (reader.Count() != lines)
            qFatal("OFX: read %lld of %d transactions", static_cast<long long>(reader.Count()), lines);
    };
    const auto [asIsMs, cutMs] = bench::pairedMedianMs(
        runs, {}, [&] { readWith(path, false); }, [&] { readWith(path, true); });
    std::printf("%-9s %-9s %8d %-34s %10.1f ms %12.0f lines/s\n", "-", "OFX", lines, "read: file lines as they are",
                asIsMs, perSecond(lines, asIsMs));
    std::printf("%-9s %-9s %8d %-34s %10.1f ms %12.0f lines/s   (%+.1f%% against the lines as they are)\n", "-", "OFX",
                lines, "read: tags sharing a line cut", cutMs, perSecond(lines, cutMs), (cutMs / asIsMs - 1.0) * 100.0);
    const QString oneLine = writeTemp(dir, QStringLiteral("uma_linha_%1.ofx").arg(lines), oneLineBody(readAll(path)));
    const double oneLineMs = bench::medianMs(runs, {}, [&] { readWith(oneLine, true); });
    std::printf("%-9s %-9s %8d %-34s %10.1f ms %12.0f lines/s\n", "-", "OFX", lines, "read: body on one line, cut",
                oneLineMs, perSecond(lines, oneLineMs));
    std::fflush(stdout);
}

// Resident memory now, in bytes (Linux).
double residentBytes()
{
    // The second field of /proc/self/statm is resident pages, multiplied here by the page size;
    // the result is 0 when the file cannot be read.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Peak memory of reading a large OFX file, each step in a child process of
// its own so that no step's peak hides another's: how far the peak rises
// over the resident memory the step starts with, beside the file's size.
// Reading should take about the file plus the rows it stages.
void benchOfxMemory(const QTemporaryDir &dir, int lines)
{
    const QString path = dir.filePath(QStringLiteral("memoria_%1.ofx").arg(lines));
    writeOfxFile(path, lines);
    // File size in megabytes, the yardstick each peak is set against; a 190 MB file with a 380 MB
    // peak prints 2.00x.
    const double fileMb = static_cast<double>(QFileInfo(path).size()) / 1e6;
    auto measure = [&](const char *step, const std::function<qsizetype()> &work) {
        // Flushed before fork, so the child does not inherit text still buffered and print it
        // again.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0)
            qFatal("fork failed");
        if (child == 0) {
            // Resident memory before the step, subtracted from the peak so each figure counts only
            // what the step adds.
            const double before = residentBytes();
            const qsizetype count = work();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            // ru_maxrss is in kilobytes on Linux, hence the multiplication by 1024.
            const double peakMb = (static_cast<double>(usage.ru_maxrss) * 1024.0 - before) / 1e6;
            std::printf("%-9s %-9s %8d %-34s %10.1f MB peak  %5.2fx the file of %.1f MB  (%lld)\n", "-", "OFX", lines,
                        step, peakMb, peakMb / fileMb, fileMb, static_cast<long long>(count));
            std::fflush(stdout);
            // _exit leaves without running destructors or exit handlers in the child, so nothing
            // inherited from the parent is torn down or flushed there.
            _exit(0);
        }
        // The parent waits, so the steps run and print one after another.
        waitpid(child, nullptr, 0);
    };
    measure("memory: file read", [&] { return readAll(path).size(); });
    measure("memory: file read + OFX import read", [&] {
        ReaderOptions options;
        options.bankCode = QStringLiteral("237");
        FixedLookups lookups;
        const ReadResult r = readStatementFile(ReaderKind::Ofx, readAll(path), options, &lookups);
        // All lines must be read, or the figure would describe a partial read.
        if (r.lines.size() != lines)
            qFatal("OFX: read %lld of %d lines", static_cast<long long>(r.lines.size()), lines);
        return r.lines.size();
    });
    measure("memory: staged rows alone", [&] {
        // The rows the read gives, built without the file: what reading
        // cannot do without.
        QList<StagingLine> rows;
        // Reserved up front, so growing the list does not add to the peak.
        rows.reserve(lines);
        for (int i = 0; i < lines; ++i) {
            StagingLine l;
            l.banco = 237;
            l.agencia = 1234;
            l.digitoAgencia = QStringLiteral("5");
            l.conta = 123456;
            l.digitoConta = QStringLiteral("7");
            l.dataLancamento = dayOf(i, lines);
            l.valor = 100 + (i * 37) % 250000;
            l.tipo = QStringLiteral("D");
            // A text of its own on each row, as the reader makes it.
            l.historico = (i % 2 == 0 ? QStringView(u"TARIFA BANCARIA") : QStringView(u"PIX RECEBIDO")).toString();
            l.numeroDocumento = num(i + 1, 6);
            rows.append(std::move(l));
        }
        return rows.size();
    });
    // Balance check over the whole file read into memory; the count returned is only printed.
    measure("memory: file read + balance check", [&] { return checkBalances(readAll(path), Layout::Ofx).size(); });
}

// Prints one result row with its rate, flushing so output appears while long runs continue.
void row(const QString &backend, const char *layout, int lines, const char *step, double ms, const QString &note = {})
{
    std::printf("%-9s %-9s %8d %-34s %10.1f ms %12.0f lines/s  %s\n", qPrintable(backend), layout, lines, step, ms,
                perSecond(lines, ms), qPrintable(note));
    std::fflush(stdout);
}

void benchBackend(const QString &backend, const QList<int> &sizes, bool quick, const QString &onlyLayout)
{
    BenchDatabase database(backend);
    if (!database.ok) {
        std::printf("%-9s skipped: no database (set ORVIK_PG_HOST/PORT/USER for PostgreSQL)\n", qPrintable(backend));
        return;
    }
    const data::Connection conn = database.conn;
    QTemporaryDir files;

    for (const LayoutCase &lc : kLayouts) {
        if (!onlyLayout.isEmpty() && onlyLayout.compare(QLatin1String(lc.name), Qt::CaseInsensitive) != 0)
            continue;
        for (int lines : sizes) {
            // One run with --quick, 5 above 10,000 lines, and 9 otherwise.
            const int runs = quick ? 1 : lines > 10000 ? 5 : 9;
            const QString consistent = writeTemp(
                files, QStringLiteral("ok_%1.%2").arg(lines).arg(QLatin1String(lc.suffix)), lc.generate(lines, true));
            const QString inconsistent =
                writeTemp(files, QStringLiteral("ruim_%1.%2").arg(lines).arg(QLatin1String(lc.suffix)),
                          lc.generate(lines, false));
            // Used only for the reader kind and the account's bank code; the timed work opens its
            // own sessions.
            ImportSession probe = sessionFor(conn, lc, consistent);
            const ReaderKind kind = probe.readerKind();
            ReaderOptions options;
            options.bankCode = probe.account().codigoBanco;

            // Reading alone.
            const double readMs = bench::medianMs(runs, {}, [&] {
                FixedLookups lookups;
                const ReadResult r = readStatementFile(kind, readAll(consistent), options, &lookups);
                // Every line of the file must come back, or the rate would be that of a partial
                // read.
                if (r.lines.size() != lines)
                    qFatal("%s: read %lld of %d lines", lc.name, static_cast<long long>(r.lines.size()), lines);
            });
            row(backend, lc.name, lines, "read", readMs);

            // What the import tells beside the lines: the layout the first
            // bytes show, and the file's balances against its lines.
            const QByteArray bytes = readAll(consistent);
            // Recognition must find the layout the file was made for, and the consistent file must
            // still yield at least one balance finding.
            const double besideMs = bench::medianMs(runs, {}, [&] {
                if (recognizeLayout(bytes).layout != lc.layout)
                    qFatal("%s: layout not recognised", lc.name);
                if (checkBalances(bytes, lc.layout).isEmpty())
                    qFatal("%s: no balance finding", lc.name);
            });
            row(backend, lc.name, lines, "layout recognition + balances", besideMs);

            // File to review-ready, consistent and all inconsistent, each in
            // rotation with the limit measured two or three ways: through the
            // SQL layer (QSqlQuery, one prepared single-row INSERT), with the
            // bulk insert the import stages with, and on PostgreSQL by a bare
            // COPY of the same rows.
            const bool postgres = conn.backend() == data::Backend::Postgres;
            double copyConsistentMs = 0;
            for (const bool good : {true, false}) {
                const QString &path = good ? consistent : inconsistent;
                // The review-ready import is kept last in the list, so rotatedMedians runs it last
                // in the final round and ms.back() is its median.
                std::vector<std::function<void()>> variants{[&] { limitSingleRow(conn, kind, path, options); },
                                                            [&] { limitMultiRow(conn, kind, path, options); },
                                                            [&] {
                                                                ImportSession s = sessionFor(conn, lc, path);
                                                                const ImportOutcome outcome = s.importFile();
                                                                if (!outcome.ok())
                                                                    qFatal("%s: %s", lc.name, qPrintable(outcome.text));
                                                                // A consistent file must leave no inconsistency, and
                                                                // an inconsistent one must leave some.
                                                                if (s.hasInconsistencies() == good)
                                                                    qFatal("%s: unexpected consistency", lc.name);
                                                            }};
                if (postgres)
                    variants.insert(variants.begin() + 2, [&] { limitCopy(conn, kind, path, options); });
                // Staging is emptied before every run of every variant, so no variant writes on
                // top of another's rows.
                const std::vector<double> ms = rotatedMedians(
                    runs, [&] { resetStaging(conn); }, variants);
                const double reviewMs = ms.back();
                // The review ran last: its log is still there.
                const qint64 logged =
                    data::intOf(
                        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO")))
                        .value_or(0);
                const char *what = good ? "consistent" : "all inconsistent";
                row(backend, lc.name, lines,
                    qPrintable(QStringLiteral("limit, SQL layer (%1)").arg(QLatin1String(what))), ms[0]);
                row(backend, lc.name, lines,
                    qPrintable(QStringLiteral("limit, bulk insert (%1)").arg(QLatin1String(what))), ms[1]);
                // Review time over each limit; 300 ms against a 120 ms limit prints 2.50x.
                QString note =
                    QStringLiteral("%1x / %2x").arg(reviewMs / ms[0], 0, 'f', 2).arg(reviewMs / ms[1], 0, 'f', 2);
                if (postgres) {
                    row(backend, lc.name, lines,
                        qPrintable(QStringLiteral("limit, COPY (%1)").arg(QLatin1String(what))), ms[2]);
                    note += QStringLiteral(" / %1x").arg(reviewMs / ms[2], 0, 'f', 2);
                    if (good)
                        copyConsistentMs = ms[2];
                }
                row(backend, lc.name, lines, qPrintable(QStringLiteral("review-ready (%1)").arg(QLatin1String(what))),
                    reviewMs, note + QStringLiteral(" the limits; %1 log rows").arg(logged));
            }

            // The commit of the consistent file.
            std::optional<ImportSession> ready;
            qsizetype statementCount = 0;
            // Only the commit is timed. Each setup deletes earlier bench statements, empties
            // staging and imports the file afresh into a new session, so every commit starts from
            // the same staged rows.
            const double commitMs = bench::medianMs(
                runs,
                [&] {
                    deleteBenchStatements(conn);
                    resetStaging(conn);
                    // emplace replaces the previous run's session.
                    ready.emplace(sessionFor(conn, lc, consistent));
                    if (!ready->importFile().ok())
                        qFatal("%s: import before commit failed", lc.name);
                },
                [&] {
                    // Any status other than Committed stops the benchmark.
                    const CommitResult r = ready->commit();
                    if (r.status != CommitResult::Status::Committed)
                        qFatal("%s: commit: %s", lc.name, qPrintable(r.outcome.text));
                    // Number of statements the last commit created; the store limit below writes
                    // as many.
                    statementCount = r.createdStatements.size();
                });
            QString commitNote = QStringLiteral("%1 statements, file of %2 MB on each")
                                     .arg(statementCount)
                                     .arg(static_cast<double>(QFileInfo(consistent).size()) / 1e6, 0, 'f', 1);
            if (postgres) {
                // The stored file's transfer: the same statements written
                // with the file on each, rolled back.
                const double storeMs = bench::medianMs(
                    runs, [&] { DesfazTransacao(conn); },
                    [&] {
                        data::Connection c = conn;
                        c.startTransaction();
                        for (qsizetype k = 0; k < statementCount; ++k) {
                            const auto id = static_cast<qint64>(
                                session::ProximaSequencia(conn, statements::records::kStatementSequence));
                            // DATA_MOVIMENTO starts 40 years before kFirstDay, one day per
                            // statement. Each statement gets its own date, outside the range that
                            // deleteBenchStatements removes.
                            conn.execute(statements::records::importHeaderInsertSql().join(u'\n'),
                                         {{QStringLiteral("ID_EXTRATO_BANCARIO"), id},
                                          {QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), lc.conta},
                                          {QStringLiteral("DATA_MOVIMENTO"), kFirstDay.addYears(-40).addDays(k)}});
                            // The consistent file's bytes, read earlier into bytes, are stored on
                            // each statement.
                            data::execWithBytes(conn, statements::records::importFileUpdateSql(),
                                                {{QStringLiteral("ARQUIVO_IMPORTADO"), bytes},
                                                 {QStringLiteral("ID_EXTRATO_BANCARIO"), id}});
                        }
                        c.rollback();
                    });
                row(backend, lc.name, lines, "limit, files stored", storeMs,
                    QStringLiteral("%1 statements").arg(statementCount));
                // Commit time over the COPY limit of the consistent file plus the storing of the
                // files.
                commitNote += QStringLiteral("; %1x the COPY limit plus the files")
                                  .arg(commitMs / (copyConsistentMs + storeMs), 0, 'f', 2);
            }
            row(backend, lc.name, lines, "commit", commitMs, commitNote);
            // Leaves the database as the next size or layout expects it.
            deleteBenchStatements(conn);
            resetStaging(conn);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Flags may stand anywhere; removing them leaves the backend name and the options that take
    // values.
    const bool quick = args.removeAll(QStringLiteral("--quick")) > 0;
    const bool memory = args.removeAll(QStringLiteral("--memory")) > 0;
    QString onlyLayout;
    bool linesGiven = false;
    // Default sizes: 3,000 only with --quick, otherwise 3,000 and 100,000.
    QList<int> sizes = quick ? QList<int>{3000} : QList<int>{3000, 100000};
    // Takes an option and its value together. The loop stops before the last argument, so an
    // option without a value is left in args.
    for (qsizetype i = 0; i + 1 < args.size();) {
        if (args.at(i) == u"--layout") {
            onlyLayout = args.at(i + 1);
            args.remove(i, 2);
        } else if (args.at(i) == u"--lines") {
            // --lines replaces the sizes with a single one.
            sizes = {args.at(i + 1).toInt()};
            linesGiven = true;
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    // The first argument left names the backend: sqlite, postgres or all, with sqlite by default.
    const QString which = args.value(0, QStringLiteral("sqlite"));

    std::printf("Import of generated files; median of 9 runs (3,000 lines) or 5 runs (100,000 lines).\n"
                "limit = reading plus one prepared insert of the same rows in one transaction, through the\n"
                "SQL layer (QSqlQuery) and with the import's own bulk insert, and on PostgreSQL by a bare\n"
                "COPY ... FROM STDIN; each review-ready figure is measured in rotation with them. The commit\n"
                "on PostgreSQL is set beside the COPY limit plus storing the file on each statement.\n\n");
    QTemporaryDir dir;
    // The memory mode runs alone and exits; without --lines it uses 1,000,000 transactions.
    if (memory) {
        // 1,000,000 transactions: a file of about 190 MB.
        for (int lines : linesGiven ? sizes : QList<int>{1000000})
            benchOfxMemory(dir, lines);
        return 0;
    }
    // OFX reading is benchmarked without a database, once per size, when no layout or OFX is asked
    // for. It uses 1 run with --quick, 3 above 10,000 lines, and 7 otherwise.
    if (onlyLayout.isEmpty() || onlyLayout.compare(QLatin1String("OFX"), Qt::CaseInsensitive) == 0)
        for (int lines : sizes)
            benchOfxReading(dir, lines, quick ? 1 : lines > 10000 ? 3 : 7);
    std::printf("\n");
    for (const QString &backend : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
        // Any other name runs neither backend.
        if (which == u"all" || which == backend)
            benchBackend(backend, sizes, quick, onlyLayout);
    }
    return 0;
}
