// Real bank files from other projects (../shared/samples): what each gives
// when read by the reader the import dialog would send it to, and that no
// reader crashes on any of them.

#include "ReaderTestSupport.h"
#include "import/OfxImport.h"
#include "import/ReaderDispatch.h"
#include "support/TestDatabase.h"

#include <QHash>
#include <QTest>

using namespace import;

// QFETCH and addColumn only take registered metatypes, and ReaderKind is used as a column here.
Q_DECLARE_METATYPE(import::ReaderKind)

namespace {

// Species named after the OFX types, as a company would register them; ATM
// is left out, so a file using it is refused.
class SampleLookups : public OfxLookups
{
public:
    // Maps an OFX species code to "D" or "C" and returns nullopt for any other code. The
    // us_ofxtools_stmtrs_v200.ofx row expects that gap to surface as the "ATM não foi Cadastrada"
    // refusal.
    std::optional<QString> speciesType(const QString &code) override
    {
        // The table is static, so it is built only once however many lines are read.
        static const QHash<QString, QString> species{{"DEB", "D"}, {"CRE", "C"}, {"CHE", "D"},
                                                     {"CH", "D"},  {"DEP", "C"}, {"CAS", "D"}};
        // QHash::value returns an empty QString for a missing key, so the key is checked first to
        // return nullopt instead.
        if (!species.contains(code))
            return std::nullopt;
        return species.value(code);
    }
    // No account query is ever resolved, so every read here depends on the file and the options
    // alone.
    std::optional<OfxResolvedAccount> findAccount(const OfxAccountQuery &) override { return std::nullopt; }
};

// Reduces a read to one string, so a single expected text per sample fixes the outcome. A refusal
// gives its message, whether staging was cleared and how many lines remain; an empty read gives
// the empty-check message; otherwise it gives counts and sums in cents.
QString summary(ReaderKind kind, const ReadResult &r)
{
    if (!r.ok()) {
        return QStringLiteral("recusa [%1] após limpar=%2 linhas=%3")
            .arg(r.outcome.text, r.stagingCleared ? QStringLiteral("sim") : QStringLiteral("não"))
            .arg(r.lines.size());
    }
    // An accepted read with no lines reports the message outcomeForEmptyCheck gives for this
    // reader kind and zero lines. Both the CNAB and the OFX empty rows expect "Não existe dados".
    if (r.lines.isEmpty())
        return QStringLiteral("nada lido [%1]").arg(outcomeForEmptyCheck(kind, 0).text);
    Cents debits = 0;
    Cents credits = 0;
    for (const StagingLine &line : r.lines) {
        // A line whose tipo is neither "D" nor "C" adds to neither sum.
        if (line.tipo == QStringLiteral("D"))
            debits += line.valor;
        else if (line.tipo == QStringLiteral("C"))
            credits += line.valor;
    }
    // D and C are summed from the staged lines, while totalD and totalC come from the file's
    // totals. They can differ: bb001_annacruz_bb.ofx expects D=670107 against totalD=398715.
    return QStringLiteral("linhas=%1/%2 D=%3 C=%4 saldo=%5 totalD=%6 totalC=%7")
        .arg(r.lines.size())
        .arg(r.fileLineCount)
        .arg(debits)
        .arg(credits)
        .arg(r.totals.saldoInicial)
        .arg(r.totals.totalDebito)
        .arg(r.totals.totalCredito);
}

} // namespace

// Each sample is checked once through the reader it is dispatched to, for UTF-8 histories, and
// then against every reader.
class TestSampleFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dispatched_data();
    void dispatched();
    void utf8Histories_data();
    void utf8Histories();
    void everyReaderOnEveryFile();

private:
    // Folder of the shared samples, set in initTestCase and empty when the folder is absent.
    QString m_dir;
};

// QSKIP in initTestCase skips every test slot of the class, so a missing samples folder does not
// turn into file-not-found failures.
void TestSampleFiles::initTestCase()
{
    m_dir = testsupport::samplesPath();
    if (m_dir.isEmpty())
        QSKIP("the shared sample files are not present");
}

void TestSampleFiles::dispatched_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ReaderKind>("kind");
    QTest::addColumn<QString>("bankCode");
    QTest::addColumn<QString>("result");

    // The row name is the file's relative path. The expected text is read as UTF-8 because the
    // refusal messages carry Portuguese accents.
    auto row = [](const char *file, ReaderKind kind, const char *bank, const char *result) {
        QTest::addRow("%s", file) << QString::fromLatin1(file) << kind << QString::fromLatin1(bank)
                                  << QString::fromUtf8(result);
    };
    const auto cnab = ReaderKind::Febraban;
    const auto ofx = ReaderKind::Ofx;
    row("cnab240/itau341_autogeral_BL21053A.RET", cnab, "341", "linhas=1/1 D=0 C=601 saldo=5000 totalD=0 totalC=601");
    row("cnab240/itau341_autogeral_BL21053B.RET", cnab, "341",
        "linhas=30/30 D=1752310 C=3014114 saldo=-538222 totalD=1752310 totalC=3014114");
    row("cnab240/itau341_autogeral_BL22053A.RET", cnab, "341",
        "nada lido [Não existe dados para o período selecionado.! ]");
    row("cnab240/itau341_autogeral_BL22053B.RET", cnab, "341",
        "linhas=24/24 D=2510507 C=1083083 saldo=723582 totalD=2510507 totalC=1083083");
    row("cnab240/synthetic_marcodpt_conciliacao_bb.txt", cnab, "001",
        "linhas=9/9 D=1633622 C=1132307 saldo=93241081 totalD=1633622 totalC=1132307");
    // Only the Bradesco file goes to the Febraban237 reader; the other CNAB 240 files go to the
    // generic Febraban reader with their own bank code.
    row("cnab240/synthetic_marcodpt_conciliacao_bradesco.txt", ReaderKind::Febraban237, "237",
        "linhas=9/9 D=1633622 C=1132307 saldo=93241081 totalD=1633622 totalC=1132307");
    row("cnab240/synthetic_marcodpt_conciliacao_caixa.txt", cnab, "104",
        "linhas=9/9 D=1633622 C=1132307 saldo=93241081 totalD=1633622 totalC=1132307");
    row("cnab240/synthetic_marcodpt_conciliacao_santander.txt", cnab, "033",
        "linhas=9/9 D=1633622 C=1132307 saldo=93241081 totalD=1633622 totalC=1132307");
    // A CNAB 400 file is refused as a structure error before staging is cleared, with no lines
    // kept.
    row("cnab240/negative_cnab400_synthetic_marcodpt_retorno_cobranca_itau.txt", cnab, "341",
        "recusa [Estrutura do arquivo inválida!] após limpar=não linhas=0");
    row("cnab240/negative_cobranca_bb001_dattos_IEDCBR_181227_STY_001_2814485_001235.ret", cnab, "001",
        "recusa [Linha 2, campo saldo inicial (151, 18): \"                  \" não é um número "
        "válido.] após limpar=não linhas=0");
    row("ofx/bb001_annacruz_bb.ofx", ofx, "001",
        "linhas=81/81 D=670107 C=1329382 saldo=0 totalD=398715 totalC=1329382");
    row("ofx/bb001_asgrim_ofxdata-bb.ofx", ofx, "001", "linhas=1/1 D=0 C=23955 saldo=0 totalD=0 totalC=23955");
    row("ofx/bradesco237_annacruz_bradesco.ofx", ofx, "237", "linhas=6/6 D=216681 C=0 saldo=0 totalD=216681 totalC=0");
    row("ofx/caixa104_adelarcubs_extrato_caixa.ofx", ofx, "104",
        "linhas=4/4 D=30152 C=0 saldo=0 totalD=30152 totalC=0");
    row("ofx/itau341_adelarcubs_extrato_itau.ofx", ofx, "341",
        "linhas=48/48 D=1658657 C=1427351 saldo=0 totalD=1658657 totalC=1427351");
    row("ofx/itau341_adelarcubs_extrato_itau_iso.ofx", ofx, "341",
        "linhas=1/1 D=197454 C=0 saldo=0 totalD=197454 totalC=0");
    row("ofx/nubank260_cc_ofxtools_br_nubank_cc.ofx", ofx, "260",
        "linhas=6/6 D=128091 C=0 saldo=0 totalD=128091 totalC=0");
    row("ofx/real0356_annacruz_sample.ofx", ofx, "356",
        "linhas=36/36 D=455695 C=66039 saldo=0 totalD=426015 totalC=66039");
    row("ofx/santander033_adelarcubs_extrato_santander.ofx", ofx, "033",
        "linhas=24/24 D=318163 C=313490 saldo=0 totalD=318163 totalC=313490");
    row("ofx/sicredi748_style_conversorofx_sicredi_anon.ofx", ofx, "748",
        "linhas=30/30 D=551735 C=3300000 saldo=0 totalD=551735 totalC=3300000");
    // This refusal comes after staging was cleared ("limpar=sim"), unlike the other refusals in
    // the table.
    row("ofx/us_ofxparse_checking.ofx", ofx, "001",
        "recusa [Linha 40, campo <ACCTID>: \"1452687~7\" não é um número válido.] após limpar=sim "
        "linhas=0");
    row("ofx/us_ofxtools_stmtrs_v200.ofx", ofx, "001",
        "recusa [A Espécie de Movimento ATM não foi Cadastrada. Por favor, verique!] após "
        "limpar=não linhas=0");
    // This negative sample is read as empty rather than refused.
    row("ofx/negative_libofx_heap-buffer-overflow-1.ofx", ofx, "001",
        "nada lido [Não existe dados para o período selecionado.! ]");
    row("ofx/negative_ofxparse_decimal_error.ofx", ofx, "001",
        "recusa [Linha 36, campo <DTPOSTED>: \"201120000000\" não é uma data válida.] após "
        "limpar=não linhas=0");
}

// The existence check names the path, so a missing sample fails here and not as a puzzling summary
// mismatch.
void TestSampleFiles::dispatched()
{
    QFETCH(QString, file);
    QFETCH(ReaderKind, kind);
    QFETCH(QString, bankCode);
    QFETCH(QString, result);

    const QString path = m_dir + QLatin1Char('/') + file;
    QVERIFY2(QFile::exists(path), qPrintable(path));
    ReaderOptions options;
    options.bankCode = bankCode;
    SampleLookups lookups;
    const ReadResult read = readStatementFile(kind, readertest::fixture(path), options, &lookups);
    // With ORVIK_PRINT_SAMPLES set, each actual summary is printed before the comparison, which
    // gives the text to put in the table for a new sample.
    if (qEnvironmentVariableIsSet("ORVIK_PRINT_SAMPLES"))
        qInfo().noquote() << file << "=>" << summary(kind, read);
    QCOMPARE(summary(kind, read), result);
}

void TestSampleFiles::utf8Histories_data()
{
    QTest::addColumn<QString>("file");
    // The expected list may be shorter than the accented histories found; only that many are
    // compared, in file order.
    QTest::addColumn<QStringList>("histories"); // the first with letters beyond ASCII

    // Both declare USASCII / 1252 over UTF-8 text.
    QTest::addRow("Itaú statement") << "ofx/itau341_adelarcubs_extrato_itau.ofx"
                                    << QStringList{"DA  NET SERVIÇOS 6833197", "DA  NET SERVIÇOS 6833197"};
    // This single-line row exercises characters beyond ASCII across several accents and ring
    // marks.
    QTest::addRow("Itaú, one line") << "ofx/itau341_adelarcubs_extrato_itau_iso.ofx" << QStringList{"ÇÇÇÇÅADÁÉÑ"};
    // Really Windows-1252: read as before.
    QTest::addRow("Banco do Brasil in Windows-1252")
        << "ofx/bb001_annacruz_bb.ofx"
        << QStringList{"COMPRA COM CARTÃO", "DÉB AUTORIZADO EM CONTA", "COBRANÇA DE I.O.F."};
}

void TestSampleFiles::utf8Histories()
{
    QFETCH(QString, file);
    QFETCH(QStringList, histories);

    ReaderOptions options;
    // Bank code 341 serves every row, including the Banco do Brasil file; the check only looks at
    // history texts.
    options.bankCode = QStringLiteral("341");
    SampleLookups lookups;
    const ReadResult read =
        readStatementFile(ReaderKind::Ofx, readertest::fixture(m_dir + u'/' + file), options, &lookups);
    QVERIFY2(read.ok(), qPrintable(read.outcome.text));
    QStringList accented;
    for (const StagingLine &line : read.lines) {
        const QString text = line.historico.value_or(QString());
        // A history counts as accented when any UTF-16 unit is above 0x7F. A line without a
        // history counts as an empty text.
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7F; }))
            accented << text;
    }
    // Keeps only the first N found histories, N being the expected count. If fewer are found,
    // QCOMPARE fails on size.
    if (histories.size() < accented.size())
        accented = accented.first(histories.size());
    QCOMPARE(accented, histories);
}

// Each of the five reader kinds reads each file of both folders with bank code 001, whatever
// reader the file is meant for.
void TestSampleFiles::everyReaderOnEveryFile()
{
    // Whatever the reader, a file gives rows or a refusal with a message, and
    // never rows that the period would not take.
    const QDir dir(m_dir);
    SampleLookups lookups;
    int files = 0;
    for (const QString &sub : {QStringLiteral("cnab240"), QStringLiteral("ofx")}) {
        const QDir folder(dir.filePath(sub));
        for (const QFileInfo &info : folder.entryInfoList(QDir::Files)) {
            ++files;
            const QByteArray bytes = readertest::fixture(info.filePath());
            for (const ReaderKind kind : {ReaderKind::Febraban237, ReaderKind::Febraban637, ReaderKind::Febraban,
                                          ReaderKind::Txt, ReaderKind::Ofx}) {
                ReaderOptions options;
                options.bankCode = QStringLiteral("001");
                const ReadResult read = readStatementFile(kind, bytes, options, &lookups);
                // The failure text names the file and the reader kind as its integer value.
                const QByteArray what = info.fileName().toUtf8() + " / " + QByteArray::number(int(kind));
                if (read.ok()) {
                    // A reader never stages more lines than it counted in the file.
                    QVERIFY2(read.lines.size() <= read.fileLineCount, what.constData());
                    for (const StagingLine &line : read.lines)
                        QVERIFY2(options.period.contains(line.dataLancamento), what.constData());
                } else {
                    // A refusal must always carry a message.
                    QVERIFY2(!read.outcome.text.isEmpty(), what.constData());
                }
            }
        }
    }
    // Fails when both folders hold no files, which would otherwise pass with nothing checked.
    QVERIFY(files > 0);
}

QTEST_GUILESS_MAIN(TestSampleFiles)
#include "tst_samplefiles.moc"
