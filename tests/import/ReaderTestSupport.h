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
inline QString rowText(const import::StagingLine &row)
{
    return QStringList{QString::number(row.banco), text(row.agencia),     text(row.digitoAgencia),
                       QString::number(row.conta), text(row.digitoConta), row.dataLancamento.toString(Qt::ISODate),
                       QString::number(row.valor), text(row.tipo),        text(row.historico),
                       text(row.numeroDocumento)}
        .join(QLatin1Char('|'));
}

inline QStringList rowTexts(const import::ReadResult &result)
{
    QStringList rows;
    for (const auto &row : result.lines)
        rows << rowText(row);
    return rows;
}

// A file's records (split at LF: a CR stays with its record) and back.
inline QList<QByteArray> records(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QByteArray joined(const QList<QByteArray> &lines)
{
    return lines.join('\n') + '\n';
}

// The file without its record `index` (0-based).
inline QByteArray without(const QByteArray &file, int index)
{
    QList<QByteArray> lines = records(file);
    lines.removeAt(index);
    return joined(lines);
}

// The file with `text` written at `position` (1-based) of record `index`.
inline QByteArray patched(const QByteArray &file, int index, int position, const QByteArray &text)
{
    QList<QByteArray> lines = records(file);
    lines[index].replace(position - 1, text.size(), text);
    return joined(lines);
}

inline import::ReaderOptions period(QDate first, QDate last)
{
    import::ReaderOptions options;
    options.period = {first, last};
    return options;
}

} // namespace readertest
