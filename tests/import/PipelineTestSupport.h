#pragma once

// Small bank files written for one case each, and helpers to import them
// into a test database. The demo data's account 2 (Bradesco, bank 237,
// agency 1234-5, account 123456-7, company 1) is the usual target; its
// correspondence rules map "TARIFA BANCARIA" (debit, history 1, species TAR),
// "PIX RECEBIDO" (credit, history 2, PXC), "DEP DINHEIRO" (credit, history
// 4), "CHEQUE..." (both sides) and "PAGTO COBRANCA..." (debit, history 9).
// Days are in 2023, far from the demo statements (counted back from today).

#include "import/ImportSession.h"
#include "platform/data/Connection.h"
#include "platform/data/SqlRows.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace pipelinetest {

using import::Cents;

inline constexpr qint64 kAccountBradesco = 2; // 237 / 1234-5 / 123456-7
inline constexpr qint64 kAccountBB = 1;       // 1 / 3064-3 / 45678-9
inline constexpr qint64 kAccountItau = 3;     // 341 / 912 / 98765-4

struct CnabLine
{
    QDate day;
    Cents valor = 0;
    char tipo = 'D';
    QString historico;
    QString documento;
    QString banco = QStringLiteral("237");
    QString agencia = QStringLiteral("01234");
    QString digitoAgencia = QStringLiteral("5");
    QString conta = QStringLiteral("000000123456");
    QString digitoConta = QStringLiteral("7");
};

// A line of demo account 123456-7 (bank 237, agency 01234-5).
inline CnabLine cnabLine(QDate day, Cents valor, char tipo, const QString &historico, const QString &documento)
{
    CnabLine l;
    l.day = day;
    l.valor = valor;
    l.tipo = tipo;
    l.historico = historico;
    l.documento = documento;
    return l;
}

// A line of demo account 1 (bank 001, agency 03064-3, account 45678-9).
inline CnabLine bbLine(QDate day, Cents valor, char tipo, const QString &historico, const QString &documento)
{
    CnabLine l = cnabLine(day, valor, tipo, historico, documento);
    l.banco = QStringLiteral("001");
    l.agencia = QStringLiteral("03064");
    l.digitoAgencia = QStringLiteral("3");
    l.conta = QStringLiteral("000000045678");
    l.digitoConta = QStringLiteral("9");
    return l;
}

// A line of demo account 3 (bank 341, agency 00912 without digit, account
// 98765-4).
inline CnabLine itauLine(QDate day, Cents valor, char tipo, const QString &historico, const QString &documento)
{
    CnabLine l = cnabLine(day, valor, tipo, historico, documento);
    l.banco = QStringLiteral("341");
    l.agencia = QStringLiteral("00912");
    l.digitoAgencia = QStringLiteral(" ");
    l.conta = QStringLiteral("000000098765");
    l.digitoConta = QStringLiteral("4");
    return l;
}

// Days the import tests' files use.
inline const QDate kDay1(2023, 1, 10);
inline const QDate kDay2(2023, 1, 11);
inline const QDate kDay3(2023, 1, 12);

// Where the reader takes history and document from.
enum class Cnab { Bank237, Bank637, OtherBanks };

inline void put(QString &line, int position, const QString &text)
{
    line.replace(position - 1, text.size(), text);
}

inline QString cnabRecord(const QString &bank, char type)
{
    QString line(240, u' ');
    put(line, 1, bank);
    put(line, 4, QStringLiteral("0001"));
    line[7] = QLatin1Char(type);
    return line;
}

inline QString digits(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// A CNAB-240 return: header, lot header with the opening balance, the lines,
// lot trailer with the closing balance and the totals, trailer; CR LF line
// ends, Windows-1252.
inline QByteArray cnabFile(Cnab layout, const QList<CnabLine> &lines, Cents saldo = 0)
{
    const QString bank = lines.isEmpty() ? QStringLiteral("237") : lines.first().banco;
    QStringList out;
    QString header = cnabRecord(bank, '0');
    put(header, 4, QStringLiteral("0000"));
    out << header;
    QString lot = cnabRecord(bank, '1');
    put(lot, 9, QStringLiteral("E0440"));
    if (!lines.isEmpty()) {
        put(lot, 53, lines.first().agencia.left(5));
        put(lot, 58, lines.first().digitoAgencia.left(1));
        put(lot, 59, lines.first().conta.left(12));
        put(lot, 71, lines.first().digitoConta.left(1));
        put(lot, 143, lines.first().day.toString(QStringLiteral("ddMMyyyy")));
    }
    put(lot, 151, digits(std::abs(saldo), 18));
    put(lot, 169, saldo < 0 ? QStringLiteral("D") : QStringLiteral("C"));
    out << lot;
    Cents debits = 0;
    Cents credits = 0;
    for (const CnabLine &l : lines) {
        QString d = cnabRecord(l.banco, '3');
        put(d, 14, QStringLiteral("E"));
        put(d, 53, l.agencia);
        put(d, 58, l.digitoAgencia);
        put(d, 59, l.conta);
        put(d, 71, l.digitoConta);
        put(d, 143, l.day.toString(QStringLiteral("ddMMyyyy")));
        put(d, 151, digits(l.valor, 18));
        put(d, 169, QString(QLatin1Char(l.tipo)));
        if (layout == Cnab::OtherBanks) {
            put(d, 181, l.historico.leftJustified(21).left(21));
            put(d, 202, l.documento.leftJustified(39).left(39));
        } else {
            put(d, 177, l.historico.leftJustified(25).left(25));
            // Numeric there: zero-filled, as banks write it.
            put(d, layout == Cnab::Bank237 ? 212 : 202, l.documento.rightJustified(10, u'0').left(10));
        }
        (l.tipo == 'D' ? debits : credits) += l.valor;
        out << d;
    }
    QString trailer = cnabRecord(bank, '5');
    // The closing balance the bank would write: the lines add up to it.
    const Cents closing = saldo + credits - debits;
    if (!lines.isEmpty())
        put(trailer, 143, lines.last().day.toString(QStringLiteral("ddMMyyyy")));
    put(trailer, 151, digits(std::abs(closing), 18));
    put(trailer, 169, closing < 0 ? QStringLiteral("D") : QStringLiteral("C"));
    put(trailer, 177, digits(debits, 18));
    put(trailer, 195, digits(credits, 18));
    out << trailer;
    QString end = cnabRecord(bank, '9');
    put(end, 4, QStringLiteral("9999"));
    out << end;
    QStringEncoder latin1(QStringConverter::Latin1);
    return latin1.encode(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

struct TxtLine
{
    QDate day;
    Cents valor = 0;
    QString categoria; // 200 or more: credit
    QString historico;
    QString documento; // (75, 6)
    QString banco = QStringLiteral("341");
    QString agencia = QStringLiteral("912");
    QString digitoAgencia = QStringLiteral("0");
    QString conta = QStringLiteral("0000000000000098765");
    QString digitoConta = QStringLiteral("4");
};

// The module's own 200-character layout: a balance record, then movements.
inline QByteArray txtFile(const QList<TxtLine> &lines)
{
    QStringList out;
    QString balance(200, u' ');
    put(balance, 1, QStringLiteral("1"));
    put(balance, 87, digits(0, 18));
    put(balance, 105, QStringLiteral("C"));
    out << balance;
    for (const TxtLine &l : lines) {
        QString m(200, u' ');
        put(m, 1, QStringLiteral("2"));
        put(m, 18, l.agencia);
        put(m, 21, l.digitoAgencia);
        put(m, 22, l.conta);
        put(m, 41, l.digitoConta);
        put(m, 43, l.categoria);
        put(m, 50, l.historico.leftJustified(25).left(25));
        put(m, 75, l.documento.rightJustified(6, u'0').left(6));
        put(m, 81, l.day.toString(QStringLiteral("ddMMyy")));
        put(m, 87, digits(l.valor, 18));
        put(m, 192, l.banco);
        put(m, 195, QStringLiteral("000000"));
        out << m;
    }
    QStringEncoder latin1(QStringConverter::Latin1);
    return latin1.encode(out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

struct OfxTransaction
{
    QString tipo; // DEBIT, CREDIT, XFER, CHECK...
    QDate day;
    QString valor; // as written: "-50.00"
    QString fitid;
    QString documento; // <CHECKNUM>, omitted when empty
    QString memo;
};

// An SGML OFX statement, one element per line, in the order banks write;
// with a ledger balance ("123.45") a LEDGERBAL as of `asOf` follows the list.
inline QByteArray ofxFile(const QString &bankId, const QString &accountId, const QList<OfxTransaction> &transactions,
                          const QString &ledgerBalance = {}, QDate asOf = {})
{
    QStringList out{QStringLiteral("OFXHEADER:100"), QStringLiteral("DATA:OFXSGML"),
                    QStringLiteral("VERSION:102"),   QStringLiteral("ENCODING:USASCII"),
                    QStringLiteral("CHARSET:1252"),  QString(),
                    QStringLiteral("<OFX>"),         QStringLiteral("<BANKMSGSRSV1>"),
                    QStringLiteral("<STMTTRNRS>"),   QStringLiteral("<STMTRS>"),
                    QStringLiteral("<BANKACCTFROM>")};
    if (!bankId.isEmpty())
        out << QStringLiteral("<BANKID>") + bankId;
    out << QStringLiteral("<ACCTID>") + accountId << QStringLiteral("</BANKACCTFROM>")
        << QStringLiteral("<BANKTRANLIST>");
    for (const OfxTransaction &t : transactions) {
        out << QStringLiteral("<STMTTRN>") << QStringLiteral("<TRNTYPE>") + t.tipo
            << QStringLiteral("<DTPOSTED>") + t.day.toString(QStringLiteral("yyyyMMdd"))
            << QStringLiteral("<TRNAMT>") + t.valor << QStringLiteral("<FITID>") + t.fitid;
        if (!t.documento.isEmpty())
            out << QStringLiteral("<CHECKNUM>") + t.documento;
        out << QStringLiteral("<MEMO>") + t.memo << QStringLiteral("</STMTTRN>");
    }
    out << QStringLiteral("</BANKTRANLIST>");
    if (!ledgerBalance.isEmpty())
        out << QStringLiteral("<LEDGERBAL>") << QStringLiteral("<BALAMT>") + ledgerBalance
            << QStringLiteral("<DTASOF>") + asOf.toString(QStringLiteral("yyyyMMdd")) << QStringLiteral("</LEDGERBAL>");
    out << QStringLiteral("</STMTRS>") << QStringLiteral("</STMTTRNRS>") << QStringLiteral("</BANKMSGSRSV1>")
        << QStringLiteral("</OFX>");
    return out.join(QStringLiteral("\r\n")).toLatin1();
}

// Writes bytes into a folder that lives as long as the test object.
inline QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A session for one of the demo accounts.
inline import::ImportSession session(const data::Connection &conn, qint64 conta, import::Layout layout)
{
    import::ImportSession s(conn);
    const auto selected = import::readSelectedAccount(conn, conta);
    if (!selected)
        qFatal("demo account %lld missing", static_cast<long long>(conta));
    s.setAccount(*selected);
    s.setLayout(layout);
    return s;
}

inline qint64 count(const data::Connection &conn, const QString &sql, const QVariantMap &params = {})
{
    return conn.scalar(sql, params).toLongLong();
}

// A statement as a test needs it, on the given day and account.
inline void insertStatement(const data::Connection &conn, qint64 conta, QDate day, const QString &situacao)
{
    conn.execute(
        QStringLiteral("INSERT INTO ORVIK_FIN.EXTRATO_BANCARIO\n"
                       " (ID_EXTRATO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE, DATA_MOVIMENTO, SITUACAO, ORIGEM)\n"
                       "SELECT NEXTVAL('ORVIK_FIN.SQ_EXTRATO_BANCARIO'), :CONTA, :DIA, :SITUACAO, 'M' FROM DUAL"),
        {{QStringLiteral("CONTA"), conta}, {QStringLiteral("DIA"), day}, {QStringLiteral("SITUACAO"), situacao}});
}

// The log as "tipo|erro|solucao|historico|documento|dd/MM/yyyy" lines, sorted.
inline QStringList logLines(const data::Connection &conn)
{
    QStringList out;
    data::Cursor q(conn, QStringLiteral("SELECT TIPO, ERRO, SOLUCAO, HISTORICO, NUMERO_DOCUMENTO, DATA_MOVIMENTO\n"
                                        "  FROM ORVIK_FIN.TEMP_ERRO_EXTRATO_BANCARIO"));
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(),
                           q.value(2).toString(), q.value(3).toString(),
                           q.value(4).toString(), data::dateOf(q.value(5)).toString(QStringLiteral("dd/MM/yyyy"))}
                   .join(u'|');
    out.sort();
    return out;
}

} // namespace pipelinetest
