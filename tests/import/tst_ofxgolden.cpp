// Every OFX file we hold (the reader's fixtures and the shared bank samples)
// against a recorded result: the refusal or the staged rows, with the line
// each row comes from. Changes to how the reader cuts a file into lines must
// leave these untouched.
//
// To record a new file's result: ORVIK_WRITE_GOLDEN=1 ctest -R tst_ofxgolden,
// then read the written file before committing it.

#include "ReaderTestSupport.h"
#include "import/OfxImport.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTest>

using namespace import;

namespace {

// Every species is registered, so that rows are staged wherever the reader
// gets that far: the usual credit types as "C", the rest as "D", an empty code
// without a type. No account is found: the rows show the account as the file
// gives it.
class EverySpecies : public OfxLookups
{
public:
    std::optional<QString> speciesType(const QString &code) override
    {
        static const QStringList credits{"CRE", "DEP", "INT", "DIV", "CH"};
        if (code.isEmpty())
            return QString();
        return credits.contains(code) ? QStringLiteral("C") : QStringLiteral("D");
    }
    std::optional<OfxResolvedAccount> findAccount(const OfxAccountQuery &) override { return std::nullopt; }
};

QString kindText(ImportOutcome::Kind kind)
{
    switch (kind) {
    case ImportOutcome::Kind::Ok:
        return QStringLiteral("ok");
    case ImportOutcome::Kind::Error:
        return QStringLiteral("erro");
    case ImportOutcome::Kind::Warning:
        return QStringLiteral("aviso");
    case ImportOutcome::Kind::Information:
        return QStringLiteral("informação");
    }
    return {};
}

QString resultText(const QByteArray &file)
{
    ReaderOptions options;
    options.bankCode = QStringLiteral("001");
    EverySpecies lookups;
    const ReadResult r = ImportaOFX(file, options, lookups);
    QStringList out;
    out << QStringLiteral("resultado: %1 %2").arg(kindText(r.outcome.kind), r.outcome.text);
    out << QStringLiteral("limpou: %1").arg(r.stagingCleared ? "sim" : "não");
    out << QStringLiteral("transações: %1").arg(r.fileLineCount);
    out << QStringLiteral("totais: %1 %2 %3")
               .arg(r.totals.saldoInicial)
               .arg(r.totals.totalDebito)
               .arg(r.totals.totalCredito);
    for (const StagingLine &line : r.lines)
        out << QString::number(line.sourceLine) + QLatin1Char(':') + readertest::rowText(line);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString sourceDir()
{
    return qEnvironmentVariable("ORVIK_SOURCE_DIR");
}

} // namespace

class TestOfxGolden : public QObject
{
    Q_OBJECT

private slots:
    void recorded_data();
    void recorded();
};

void TestOfxGolden::recorded_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("golden");

    const QString source = sourceDir();
    if (source.isEmpty())
        QSKIP("ORVIK_SOURCE_DIR is not set");
    const QString goldenDir = source + QStringLiteral("/tests/data/ofx/golden");
    struct Folder
    {
        QString files;
        QString golden;
        const char *label;
    };
    const Folder folders[] = {
        {source + QStringLiteral("/tests/data/ofx"), goldenDir, "fixture"},
        {testsupport::samplesPath() + QStringLiteral("/ofx"), goldenDir + QStringLiteral("/samples"), "sample"},
    };
    int files = 0;
    for (const Folder &folder : folders) {
        const QDir dir(folder.files);
        if (!dir.exists()) {
            QTest::addRow("%s folder missing", folder.label) << QString() << folder.files;
            continue;
        }
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.ofx")}, QDir::Files, QDir::Name)) {
            ++files;
            QTest::addRow("%s %s", folder.label, qPrintable(info.fileName()))
                << info.filePath()
                << folder.golden + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".txt");
        }
    }
    QVERIFY(files > 0);
}

void TestOfxGolden::recorded()
{
    QFETCH(QString, file);
    QFETCH(QString, golden);

    if (file.isEmpty())
        QSKIP(qPrintable(QStringLiteral("not present: ") + golden));
    const QString actual = resultText(readertest::fixture(file));
    if (qEnvironmentVariableIsSet("ORVIK_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(golden).path());
        QFile out(golden);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual.toUtf8());
        return;
    }
    QFile in(golden);
    QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("no recorded result: ") + golden));
    QCOMPARE(actual, QString::fromUtf8(in.readAll()));
}

QTEST_GUILESS_MAIN(TestOfxGolden)
#include "tst_ofxgolden.moc"
