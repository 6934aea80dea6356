/*
 * Exercises the OFX statement reader end to end. Each slot feeds bytes to TYMOFXReader::Process,
 * either read from fixtures under ../data/ofx or built in memory by body(), and then checks the
 * items, account and header fields or error text the reader leaves. Each _data slot declares
 * columns and rows that the slot of the same name without the suffix fetches by those column
 * names, so a renamed column must change in both. itemText flattens each item to a pipe-joined row
 * so whole item lists compare as string lists. lineCut and strPos call the line splitter ofxLines
 * and the static StrPos helper directly, outside Process.
 */
#include "ReaderTestSupport.h"
#include "import/OfxLines.h"
#include "import/YMOFXReader.h"

#include <QTest>

using namespace import;

// QtTest runs the private slots in declaration order, and each _data slot runs just before the
// slot it feeds.
class TestOfxReader : public QObject
{
    Q_OBJECT

private slots:
    void items_data();
    void items();
    void accountId_data();
    void accountId();
    void memoEndPosition_data();
    void memoEndPosition();
    void failures_data();
    void failures();
    void incompleteTransactions_data();
    void incompleteTransactions();
    void memoEncoding_data();
    void memoEncoding();
    void headerFields();
    void lineCut_data();
    void lineCut();
    void cutLineMessages_data();
    void cutLineMessages();
    void cutLineNumbers();
    void strPos_data();
    void strPos();
};

namespace {

// MovType|MovDate|Value|ID|Document|Desc
QString itemText(const TOFXItem &item)
{
    // The date prints in ISO form, yyyy-MM-dd, and an invalid date prints as an empty field. The
    // expected rows show amounts as whole numbers: "100,25" in the fixture appears as 10025.
    return QStringList{
        item.MovType, item.MovDate.toString(Qt::ISODate), QString::number(item.Value), item.ID, item.Document,
        item.Desc}
        .join(QLatin1Char('|'));
}

// Keeps the reader's own item order, so a reordering in the reader fails the comparison even when
// the set of items is the same.
QStringList itemTexts(const TYMOFXReader &reader)
{
    QStringList items;
    for (const TOFXItem &item : reader.Items())
        items << itemText(item);
    return items;
}

QByteArray ofxFixture(const QString &name)
{
    // QFINDTESTDATA looks the relative path up around the test's source and build directories.
    return readertest::fixture(QFINDTESTDATA(QStringLiteral("../data/ofx/") + name));
}

// A minimal body around the lines of one account or transaction, the
// statement opened on the first line.
QByteArray body(const QStringList &lines)
{
    return (QStringList{QStringLiteral("<OFX><STMTRS>")} + lines + QStringList{QStringLiteral("</OFX>")})
        .join(QLatin1Char('\n'))
        .toUtf8();
}

} // namespace

void TestOfxReader::items_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("items");

    // The second row keeps the memo's two leading blanks, and a comma decimal such as "100,25"
    // reads like a point.
    QTest::addRow("SGML, one element a line, comma decimals, CHECKNUM and REFNUM")
        << "sgml_basico.ofx"
        << QStringList{"DEBIT|2024-03-05|-5000|F001|000123|tarifa pacote",
                       "CREDIT|2024-03-06|10025|F002||  Deposito",
                       "XFER|2024-03-07|-5000|F003||TRANSF ENVIADA",
                       "XFER|2024-03-07|5000|F004||TRANSF RECEBIDA",
                       "CHECK|2024-03-08|3000|F005|777|CHEQUE",
                       "OTHER|2024-03-09|0|F006|R6|ZERO"};
    QTest::addRow("DTUSER after DTPOSTED is skipped")
        << "dtuser_depois.ofx" << QStringList{"DEBIT|2024-03-05|-1234|U1||COM DTUSER"};
    // Per the row title, values keep their blanks (" Pagamento ") while FITID is trimmed ("12
    // 34").
    QTest::addRow("closing tags: values untrimmed, FITID trimmed, leading '-' drops every '-'")
        << "tags_fechados_sem_bankid.ofx"
        << QStringList{"DEBIT|2024-03-10|-750|12 34|| Pagamento ", "CREDIT|2024-03-11|800|AB-1||Credito"};
    QTest::addRow("bank 21: any order, UTF-8 memo")
        << "banco21_utf8.ofx"
        << QStringList{"CREDIT|2024-03-13|1000|B1||TRANSFERÊNCIA RECEBIDA", "DEBIT|2024-03-14|-200|B2||SAÍDA"};
    // The same expected rows as bank 21, so a fixture whose tags follow the fixed order reads the
    // same either way.
    QTest::addRow("other banks: fixed order, UTF-8 memo")
        << "banco33_utf8.ofx"
        << QStringList{"CREDIT|2024-03-13|1000|B1||TRANSFERÊNCIA RECEBIDA", "DEBIT|2024-03-14|-200|B2||SAÍDA"};
    QTest::addRow("UTF-8 byte-order mark") << "bom_utf8.ofx" << QStringList{"CREDIT|2024-03-05|300|X||Crédito ação"};
    QTest::addRow("UTF-16 byte-order mark")
        << "bom_utf16le.ofx" << QStringList{"CREDIT|2024-03-05|300|X||Crédito ação"};
    // An empty expected list also means Process must return false, yet Error stays empty (see the
    // next slot).
    QTest::addRow("no <OFX> line: nothing read") << "sem_tag_ofx.ofx" << QStringList{};
}

void TestOfxReader::items()
{
    QFETCH(QString, file);
    QFETCH(QStringList, items);

    TYMOFXReader reader;
    // The second argument is the account mask used by accountId and the third the memo end
    // position used by memoEndPosition; 0 and an empty mask leave both unused.
    const bool body = reader.Process(ofxFixture(file), QString(), 0);
    QCOMPARE(reader.Error().text, QString());
    // Process returns true here exactly when items were read, so a file without an <OFX> line is a
    // false return without an error message.
    QCOMPARE(body, !items.isEmpty());
    QCOMPARE(itemTexts(reader), items);
}

void TestOfxReader::accountId_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("accountId");

    QTest::addRow("no mask, open tag") << "<ACCTID>12345-6"
                                       << ""
                                       << "12345-6";
    QTest::addRow("no mask, blanks kept") << "<ACCTID> 777 "
                                          << ""
                                          << " 777 ";
    QTest::addRow("no mask, closing tag") << "  <ACCTID>98765/4321</ACCTID>"
                                          << ""
                                          << "98765/4321";
    // The mask's C run covers positions 5 to 10 of "12340056789", giving "005678", and its D at 11
    // gives "9". The two are joined with '-' as "005678-9".
    QTest::addRow("mask C at 5, D at 11, closing tag") << "<ACCTID>12340056789</ACCTID>"
                                                       << "XXXXCCCCCCD"
                                                       << "005678-9";
    // C at 1 to 5 takes "12345" from "123456" and D at 6 takes "6", giving "12345-6".
    QTest::addRow("mask C at 1, D at 6, open tag") << "<ACCTID>123456"
                                                   << "CCCCCD"
                                                   << "12345-6";
    QTest::addRow("mask without D leaves the text") << "<ACCTID>1234</ACCTID>"
                                                    << "CCCC"
                                                    << "1234";
    // Only an upper-case D splits off a check digit; "d" counts as neither C nor D, so the text is
    // kept whole.
    QTest::addRow("lower-case D holds a place only") << "<ACCTID>123456</ACCTID>"
                                                     << "CCCCCd"
                                                     << "123456";
}

void TestOfxReader::accountId()
{
    QFETCH(QString, line);
    QFETCH(QString, mask);
    QFETCH(QString, accountId);

    TYMOFXReader reader;
    QVERIFY(reader.Process(body({QStringLiteral("<BANKID>1"), line}), mask, 0));
    QCOMPARE(reader.AccountID, accountId);
    QCOMPARE(reader.AccountLine, 3);
    QCOMPARE(reader.BankID, 1);
}

void TestOfxReader::memoEndPosition_data()
{
    QTest::addColumn<int>("memoEnd");
    QTest::addColumn<QString>("memo");

    // The memo's last character is at position 31 of its line.
    QTest::addRow("set two past the memo's end") << 33 << "COMPRA CARTAO      LOJA X";
    // Without an end position the memo runs to the end of its line, so whatever follows the memo
    // on that line, here ">2", is kept.
    QTest::addRow("not set: everything after the first '>'") << 0 << "COMPRA CARTAO      LOJA X>2";
    // A position inside the memo cuts it short rather than failing the read.
    QTest::addRow("set short") << 14 << "COMPRA";
}

void TestOfxReader::memoEndPosition()
{
    QFETCH(int, memoEnd);
    QFETCH(QString, memo);

    TYMOFXReader reader;
    QVERIFY(reader.Process(ofxFixture(QStringLiteral("memo_posicao_final.ofx")), QString(), memoEnd));
    QCOMPARE(reader.Count(), 1);
    QCOMPARE(reader.Get(0).Desc, memo);
}

void TestOfxReader::failures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");

    QTest::addRow("digit grouping in the amount")
        << "valor_com_milhar.ofx" << QStringLiteral("Linha 27, campo <TRNAMT>: \"1.234,56\" não é um número válido.");
    QTest::addRow("month 13") << "data_invalida.ofx"
                              << QStringLiteral("Linha 26, campo <DTPOSTED>: \"20241301\" não é uma data válida.");
    // The error gives both the transaction's first line and the file's line count.
    QTest::addRow("file ends inside a transaction")
        << "transacao_cortada.ofx"
        << QStringLiteral("A transação que começa na linha 24 continua além do fim do arquivo (27 linhas).");
    // The fixed order no longer meets DTPOSTED where it looks.
    QTest::addRow("DTUSER before DTPOSTED")
        << "dtuser_antes.ofx"
        << QStringLiteral("Estrutura do Arquivo inválida! A transação que começa na linha 24 não tem "
                          "<DTPOSTED>.");
}

void TestOfxReader::incompleteTransactions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString structure = QStringLiteral("Estrutura do Arquivo inválida! ");
    QTest::addRow("a million nested <STMTTRN>")
        << body({}).replace("</OFX>", QByteArray("<STMTTRN>\n").repeated(1000000))
        << structure + QStringLiteral("A transação que começa na linha 2 não tem <TRNTYPE>.");
    QTest::addRow("no type") << body({"<STMTTRN>", "<DTPOSTED>20240305", "<TRNAMT>-1.00", "<FITID>A", "<MEMO>A",
                                      "</STMTTRN>"})
                             << structure + QStringLiteral("A transação que começa na linha 2 não tem <TRNTYPE>.");
    // A TRNTYPE tag with no value counts as missing.
    QTest::addRow("an empty type") << body({"<STMTTRN>", "<TRNTYPE>", "<DTPOSTED>20240305", "<TRNAMT>-1.00", "<FITID>A",
                                            "<MEMO>A", "</STMTTRN>"})
                                   << structure +
                                          QStringLiteral("A transação que começa na linha 2 não tem <TRNTYPE>.");
    QTest::addRow("no amount") << body({"<STMTTRN>", "<TRNTYPE>DEBIT", "<DTPOSTED>20240305", "<FITID>A", "<MEMO>A",
                                        "</STMTTRN>", "x"})
                               << structure + QStringLiteral("A transação que começa na linha 2 não tem <TRNAMT>.");
    QTest::addRow("other banks read the tags in their order")
        << body({"<BANKID>33", "<STMTTRN>", "<MEMO>A", "<FITID>A", "<TRNAMT>-1.00", "<DTPOSTED>20240305",
                 "<TRNTYPE>DEBIT", "</STMTTRN>"})
        << structure + QStringLiteral("A transação que começa na linha 3 não tem <TRNTYPE>.");
    // Bank 21 accepts the tags in any order but still requires DTPOSTED.
    QTest::addRow("bank 21, no date") << body({"<BANKID>21", "<STMTTRN>", "<MEMO>A", "<TRNAMT>-1.00", "<TRNTYPE>DEBIT",
                                               "</STMTTRN>"})
                                      << structure +
                                             QStringLiteral("A transação que começa na linha 3 não tem <DTPOSTED>.");
    // When several transactions share a line, the message adds the transaction's number, here 2,
    // to the line it starts on.
    QTest::addRow("the second transaction of a line")
        << QByteArray("<OFX><STMTRS><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>A<MEMO>A"
                      "</STMTTRN><STMTTRN><TRNTYPE>DEBIT<TRNAMT>-1.00<FITID>B<MEMO>B</STMTTRN></OFX>")
        << structure + QStringLiteral("A transação 2, que começa na linha 1, não tem <DTPOSTED>.");
}

void TestOfxReader::incompleteTransactions()
{
    // A transaction without its type, day or amount is a fault of the file,
    // not a line of 30/12/1899 of an empty species.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    TYMOFXReader reader;
    // A fault discards every item already read, so Count is 0 rather than the transactions before
    // the bad one.
    QVERIFY(!reader.Process(bytes, QString(), 0));
    QCOMPARE(reader.Error().text, message);
    QCOMPARE(reader.Count(), 0);
}

void TestOfxReader::memoEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("memo");

    // The memo is inserted by replacing "@" after body() has encoded the text as UTF-8, so
    // Windows-1252 bytes reach the reader unconverted. Only one "@" occurs in the built file.
    auto file = [](const char *encoding, const char *bank, const QByteArray &memo) -> QByteArray {
        return QByteArray("OFXHEADER:100\nENCODING:") + encoding + "\nCHARSET:1252\n\n" +
               body({QStringLiteral("<BANKID>") + QLatin1String(bank), "<STMTTRN>", "<TRNTYPE>DEBIT",
                     "<DTPOSTED>20240305", "<TRNAMT>-1.00", "<FITID>A", "<MEMO>@", "</STMTTRN>"})
                   .replace("@", memo);
    };
    const QByteArray utf8 = QStringLiteral("TARIFA AÇÃO").toUtf8();
    const QByteArray cp1252 = "TARIFA A\xc7\xc3O";
    // The bytes decide, whatever the header declares and whatever the bank.
    QTest::addRow("USASCII declared, UTF-8 text") << file("USASCII", "341", utf8) << "TARIFA AÇÃO";
    QTest::addRow("UTF-8 declared, UTF-8 text, bank 33") << file("UTF-8", "33", utf8) << "TARIFA AÇÃO";
    QTest::addRow("UTF-8 declared, UTF-8 text, bank 21") << file("UTF-8", "21", utf8) << "TARIFA AÇÃO";
    QTest::addRow("UTF-8 declared, Windows-1252 text") << file("UTF-8", "21", cp1252) << "TARIFA AÇÃO";
    QTest::addRow("USASCII declared, Windows-1252 text") << file("USASCII", "1", cp1252) << "TARIFA AÇÃO";
    // One byte that is no UTF-8 makes the whole file single-byte.
    QTest::addRow("UTF-8 text beside a Windows-1252 byte")
        << file("USASCII", "1", utf8 + " \xe9") << QStringLiteral("TARIFA AÃ‡ÃƒO é");
}

void TestOfxReader::memoEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, memo);

    TYMOFXReader reader;
    QVERIFY(reader.Process(bytes, QString(), 0));
    QCOMPARE(reader.Count(), 1);
    QCOMPARE(reader.Get(0).Desc, memo);
}

void TestOfxReader::failures()
{
    QFETCH(QString, file);
    QFETCH(QString, message);

    TYMOFXReader reader;
    QVERIFY(!reader.Process(ofxFixture(file), QString(), 0));
    // Failures carry the Error kind, unlike the missing-file case in headerFields, whose outcome
    // stays ok.
    QCOMPARE(reader.Error().kind, ImportOutcome::Kind::Error);
    QCOMPARE(reader.Error().text, message);
    QCOMPARE(reader.Count(), 0);
}

void TestOfxReader::headerFields()
{
    TYMOFXReader reader;
    QVERIFY(reader.Process(ofxFixture(QStringLiteral("banco21_utf8.ofx")), QString(), 0));
    // From nine characters after ENCODING, without the line's last character.
    QCOMPARE(reader.FormatLing, QStringLiteral("UTF-"));
    QCOMPARE(reader.BankID, 21);

    // A BANKID that is not a whole number reads as 0; "0237" as 237.
    QVERIFY(reader.Process(body({QStringLiteral("<BANKID>BRADESCO")}), QString(), 0));
    QCOMPARE(reader.BankID, 0);
    QVERIFY(reader.Process(body({QStringLiteral("<BANKID>0237</BANKID>")}), QString(), 0));
    QCOMPARE(reader.BankID, 237);

    // This Process overload reads the file named by OFXFile. A path that does not exist returns
    // false with no error text and no items.
    TYMOFXReader fromPath;
    fromPath.OFXFile = QStringLiteral("/nonexistent/extrato.ofx");
    QVERIFY(!fromPath.Process(QString(), 0));
    QVERIFY(fromPath.Error().ok());
    QCOMPARE(fromPath.Count(), 0);

    // The same fixture read by path gives the 6 items items_data expects from it.
    fromPath.OFXFile = QFINDTESTDATA("../data/ofx/sgml_basico.ofx");
    QVERIFY(fromPath.Process(QString(), 0));
    QCOMPARE(fromPath.Count(), 6);
}

void TestOfxReader::lineCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tagLines");
    // Each line as "file line:text", with "*" after the number when the
    // file's line was cut.
    QTest::addColumn<QStringList>("lines");

    // With tagLines true, CR LF, LF and a lone CR each end a line, and leading blanks, tabs and
    // inner blanks stay in the text.
    QTest::addRow("one tag a line: blanks and line ends as they are")
        << "  <OFX>\r\n\t<BANKID>1\n<ACCTID>2\r<MEMO> x \r\n"
        << true << QStringList{"1:  <OFX>", "2:\t<BANKID>1", "3:<ACCTID>2", "4:<MEMO> x "};
    // "\r", "\r\n" and "\n" each end a line, giving "<A>", two empty lines and "<B>". The final
    // "\n" ends "<B>" without opening a fifth line.
    QTest::addRow("empty lines stay lines; the last terminator opens none")
        << "<A>\r\r\n\n<B>\n"
        << true << QStringList{"1:<A>", "2:", "3:", "4:<B>"};
    QTest::addRow("opening tag after another")
        << "<STMTTRN><TRNTYPE>CREDIT" << true << QStringList{"1*:<STMTTRN>", "1*:<TRNTYPE>CREDIT"};
    QTest::addRow("a value's own closing tag stays")
        << "<FITID>-2024-0305-1</FITID>" << true << QStringList{"1:<FITID>-2024-0305-1</FITID>"};
    QTest::addRow("closed values in a row") << "\t<TRNAMT>1</TRNAMT><FITID> 2 </FITID>x" << true
                                            << QStringList{"1*:\t<TRNAMT>1</TRNAMT>", "1*:<FITID> 2 </FITID>x"};
    QTest::addRow("blanks between tags go with the earlier one")
        << "<A> <B>x" << true << QStringList{"1*:<A> ", "1*:<B>x"};
    // After the leaf "<MEMO>x", each closing tag of an element still open becomes a piece of its
    // own.
    QTest::addRow("an open element's closing tag after a leaf")
        << "<BANKTRANLIST>\n<STMTTRN>\n<MEMO>x</STMTTRN></BANKTRANLIST>" << true
        << QStringList{"1:<BANKTRANLIST>", "2:<STMTTRN>", "3*:<MEMO>x", "3*:</STMTTRN>", "3*:</BANKTRANLIST>"};
    QTest::addRow("a closing tag that closes nothing open stays")
        << "<DTPOSTED>1</DTPOSTED>\n<DTUSER>2</DTPOSTED>" << true
        << QStringList{"1:<DTPOSTED>1</DTPOSTED>", "2:<DTUSER>2</DTPOSTED>"};
    // Declarations and comments start no piece: each stays with the tag or text before it.
    QTest::addRow("declarations are text")
        << "<?xml version=\"1.0\"?><?OFX OFXHEADER=\"200\"?><OFX><!-- x -->" << true
        << QStringList{"1*:<?xml version=\"1.0\"?><?OFX OFXHEADER=\"200\"?>", "1*:<OFX><!-- x -->"};
    // None of these starts a tag: a blank inside the name, a name starting with a digit, an empty
    // name, and "</ >".
    QTest::addRow("'<' that starts no tag is text")
        << "<MEMO>A < B <LOJA X> <1> <> </ >" << true << QStringList{"1:<MEMO>A < B <LOJA X> <1> <> </ >"};
    QTest::addRow("text before the first tag") << "abc<FITID>1" << true << QStringList{"1*:abc", "1*:<FITID>1"};
    // Tag names match regardless of case, so "</TRNTYPE>" closes "<trntype>" and stays on its
    // piece.
    QTest::addRow("tags in lower case") << "<stmttrn><trntype>credit</TRNTYPE><Memo>x" << true
                                        << QStringList{"1*:<stmttrn>", "1*:<trntype>credit</TRNTYPE>", "1*:<Memo>x"};
    QTest::addRow("names with dots, digits, '_' and '-'")
        << "<INTU.BID>1<X_2-A>3" << true << QStringList{"1*:<INTU.BID>1", "1*:<X_2-A>3"};
    // With tagLines false only line ends split, and no piece is marked cut.
    QTest::addRow("file lines only") << "<STMTTRN><TRNTYPE>CREDIT\n<A>" << false
                                     << QStringList{"1:<STMTTRN><TRNTYPE>CREDIT", "2:<A>"};
    QTest::addRow("empty text") << "" << true << QStringList{};
}

void TestOfxReader::lineCut()
{
    QFETCH(QString, text);
    QFETCH(bool, tagLines);
    QFETCH(QStringList, lines);

    QStringList got;
    for (const OfxLine &line : ofxLines(text, tagLines)) {
        // Each OfxLine gives a start and length into text plus the file line it came from, so the
        // piece is sliced out of the original text.
        got << QString::number(line.fileLine) + (line.cut ? "*:" : ":") + text.mid(line.start, line.length);
    }
    QCOMPARE(got, lines);
}

void TestOfxReader::cutLineMessages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString t1 =
        QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240305<TRNAMT>-1.00<FITID>A<MEMO>A</STMTTRN>");
    const QString t2 =
        QStringLiteral("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240306<TRNAMT>-2.00<FITID>B<MEMO>B</STMTTRN>");
    // On a one-line file the message names the transaction by number, 3, and the line count reads
    // "1 linha" in the singular.
    QTest::addRow("one-line file ends inside the third transaction")
        << "<OFX>" + t1 + t2 + "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240307"
        << QStringLiteral("A transação 3, que começa na linha 1, continua além do fim do "
                          "arquivo (1 linha).");
    QTest::addRow("date of the second transaction, body on line 2")
        << "OFXHEADER:100\n<OFX>" + t1 +
               "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20241301<TRNAMT>1<FITID>C<MEMO>C</STMTTRN></OFX>"
        << QStringLiteral("Linha 2, campo <DTPOSTED> da transação 2: \"20241301\" não é uma data válida.");
    // Only TRNAMT's own line, 5, is cut, yet the message still adds the transaction number.
    QTest::addRow("amount on a cut line")
        << "<OFX>\n<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240305\n<TRNAMT>1.234,56<FITID>A\n"
           "<MEMO>A\n</STMTTRN>\n</OFX>"
        << QStringLiteral("Linha 5, campo <TRNAMT> da transação 1: \"1.234,56\" não é um número válido.");
    QTest::addRow("lines of their own keep the message as it was")
        << "<OFX>\n<STMTTRN><TRNTYPE>DEBIT\n<DTPOSTED>20240305\n<TRNAMT>1.234,56\n</OFX>"
        << QStringLiteral("Linha 4, campo <TRNAMT>: \"1.234,56\" não é um número válido.");
}

void TestOfxReader::cutLineMessages()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    TYMOFXReader reader;
    QVERIFY(!reader.Process(text.toUtf8(), QString(), 0));
    QCOMPARE(reader.Error().text, message);
    QCOMPARE(reader.Count(), 0);
}

void TestOfxReader::cutLineNumbers()
{
    // The account and every transaction of a body written on line 11 are on
    // line 11 of the file.
    TYMOFXReader reader;
    QVERIFY(reader.Process(ofxFixture(QStringLiteral("forma_uma_linha_sgml.ofx")), QString(), 0));
    QCOMPARE(reader.Count(), 4);
    QCOMPARE(reader.AccountLine, 11);
    for (const TOFXItem &item : reader.Items())
        QCOMPARE(item.Line, 11);

    // Reading the file's lines as they are, it runs off its end as it did.
    reader.TagLines = false;
    QVERIFY(!reader.Process(ofxFixture(QStringLiteral("forma_uma_linha_sgml.ofx")), QString(), 0));
    QCOMPARE(reader.Error().text, QStringLiteral("A transação que começa na linha 11 continua além do fim do "
                                                 "arquivo (11 linhas)."));
}

void TestOfxReader::strPos_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("position");

    // StrPos is 1-based: in "XXCCD" the first "C" is at 3.
    QTest::addRow("first") << "C"
                           << "XXCCD" << 1 << 3;
    QTest::addRow("second") << "C"
                            << "XXCCD" << 2 << 4;
    // Fewer occurrences than asked gives 0.
    QTest::addRow("fewer occurrences") << "C"
                                       << "XXCCD" << 3 << 0;
    QTest::addRow("case-sensitive") << "c"
                                    << "XXCCD" << 1 << 0;
    // Matches may overlap: the second "aa" in "aaa" starts at 2.
    QTest::addRow("overlapping occurrences count") << "aa"
                                                   << "aaa" << 2 << 2;
}

void TestOfxReader::strPos()
{
    QFETCH(QString, what);
    QFETCH(QString, where);
    QFETCH(int, occurrence);
    QFETCH(int, position);
    QCOMPARE(TYMOFXReader::StrPos(what, where, occurrence), position);
}

// Runs the slots without a GUI application; the .moc include is needed because the QObject class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestOfxReader)
#include "tst_ofxreader.moc"
