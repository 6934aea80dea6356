#pragma once

// Shared helpers of the reader tests: fixtures and a compact text of a staged
// row, so that tables of expected rows read like the staging table.

#include "import/ImportTypes.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

namespace readertest {

inline QByteArray fixture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture not found: %s", qPrintable(path));
    return file.readAll();
}

// The fixtures live in tests/data beside this folder.
#define READER_FIXTURE(relative) readertest::fixture(QFINDTESTDATA("../data/" relative))

inline QString text(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("NULL");
}

inline QString text(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("NULL");
}

// banco|agencia|digito_agencia|conta|digito_conta|data|valor|tipo|historico|documento
inline QString rowText(const importer::StagingLine &row)
{
    return QStringList{QString::number(row.banco), text(row.agencia),
                       text(row.digitoAgencia),    QString::number(row.conta),
                       text(row.digitoConta),      row.dataLancamento.toString(Qt::ISODate),
                       QString::number(row.valor), text(row.tipo),
                       text(row.historico),        text(row.numeroDocumento)}
        .join(QLatin1Char('|'));
}

inline QStringList rowTexts(const importer::ReadResult &result)
{
    QStringList rows;
    for (const auto &row : result.lines)
        rows << rowText(row);
    return rows;
}

inline importer::ReaderOptions period(QDate first, QDate last)
{
    importer::ReaderOptions options;
    options.period = {first, last};
    return options;
}

} // namespace readertest
