/*
 * Tells apart the file's days that already have a statement in the account. Each (account, day) of
 * the checked rows becomes a multiset of (document, amount, debit or credit) lines, kept in the
 * order the days first appear. Each day is looked up among the account's statements: a day with
 * none, or with one whose origin is not the automatic one, is left out of both sets. An automatic
 * statement with the same multiset puts the day in `identical`; any other puts it in `differing`,
 * with an inconsistency listing the surplus lines of each side, capped to the log's width.
 */
#include "import/ImportedDays.h"

#include "platform/data/DisplayFormat.h"
#include "platform/data/SqlRows.h"
#include "statements/StatementRecords.h"

#include <QHash>
#include <QMap>

namespace import {

namespace {

// The log's columns hold 1000 characters; a day that differs in more lines
// than fit names the first ones and counts the rest.
constexpr int kListedLines = 8;
// Messages are cut to exactly this length: 997 characters plus "...", i.e. 1000.
constexpr qsizetype kLogWidth = 1000;

// The compared identity of a line. Counted in a QMap, it forms a multiset, so a line repeated on a
// day must be repeated as often on the other side.
struct Line
{
    QString documento;
    Cents valor = 0;
    QString tipo;

    friend bool operator<(const Line &a, const Line &b)
    {
        return std::tie(a.documento, a.valor, a.tipo) < std::tie(b.documento, b.valor, b.tipo);
    }
    friend bool operator==(const Line &, const Line &) = default;
};

// The amount is cents over 100, so 12345 shows as 123.45 in the money mask. An empty document
// reads "sem documento".
QString lineText(const Line &l)
{
    const QString document =
        l.documento.isEmpty() ? QStringLiteral("sem documento") : QStringLiteral("documento ") + l.documento;
    return QStringLiteral("%1, %2 %3")
        .arg(document, data::formatFloat(data::kMoneyMask, static_cast<double>(l.valor) / 100.0), l.tipo);
}

// With 11 lines, the first 8 are joined by "; " and " e mais 3" follows. With none, the text is
// "nenhum".
QString listed(const QStringList &lines)
{
    if (lines.isEmpty())
        return QStringLiteral("nenhum");
    QString text = lines.mid(0, kListedLines).join(QStringLiteral("; "));
    if (lines.size() > kListedLines)
        text += QStringLiteral(" e mais %1").arg(lines.size() - kListedLines);
    return text;
}

// The lines of a statement: its items with the debit or credit of their
// species.
QMap<Line, int> statementLines(const data::Connection &conn, qint64 idExtratoBancario)
{
    // The LEFT JOIN keeps items whose species has no matching row. A NULL amount counts as 0.
    QMap<Line, int> lines;
    data::Cursor q(conn,
                   QStringLiteral("SELECT I.DOCUMENTO, I.VALOR, ES.TIPO\n"
                                  "  FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM I\n"
                                  "  LEFT JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ES\n"
                                  "    ON ES.CODIGO_ESPECIE_MOVIMENTO = I.CODIGO_ESPECIE_MOVIMENTO\n"
                                  " WHERE I.ID_EXTRATO_BANCARIO = :ID"),
                   {{QStringLiteral("ID"), idExtratoBancario}});
    while (q.next())
        ++lines[{q.text(0), q.cents(1).value_or(0), q.text(2)}];
    return lines;
}

// What one side has more of than the other, one text per line.
QStringList surplus(const QMap<Line, int> &side, const QMap<Line, int> &other)
{
    // Each key is emitted as many times as `side` exceeds `other`. If `side` has 3 of a line and
    // `other` has 1, it yields two texts. Keys where `other` has as many or more yield nothing.
    QStringList out;
    for (auto it = side.cbegin(); it != side.cend(); ++it)
        for (int n = other.value(it.key()); n < it.value(); ++n)
            out << lineText(it.key());
    return out;
}

} // namespace

namespace messages {

QString importedDayDiffers(QDate day, const QStringList &onlyInFile, const QStringList &onlyInStatement)
{
    QString text = QStringLiteral("O extrato já importado do dia %1 difere do arquivo. No arquivo e não no extrato: "
                                  "%2. No extrato e não no arquivo: %3.")
                       .arg(data::formatDate(day), listed(onlyInFile), listed(onlyInStatement));
    // Only the full text is capped. The lists inside it are capped separately by `listed`.
    if (text.size() > kLogWidth)
        text = text.left(kLogWidth - 3) + QStringLiteral("...");
    return text;
}

QString importedDaySolution(QDate day)
{
    return QStringLiteral("Desfazer a importação do extrato do dia %1 e importar o arquivo novamente.")
        .arg(data::formatDate(day));
}

QString allDaysAlreadyImported()
{
    return QStringLiteral("Todos os dias deste arquivo já foram importados. Nada foi gravado.");
}

} // namespace messages

ImportedDays compareWithImportedDays(const data::Connection &conn, qint64 sequencialContaCorrente,
                                     const QList<CheckedRow> &rows)
{
    // The file's lines by account and day, in the rows' order.
    QList<std::pair<qint64, QDate>> days;
    // A QHash has no order, so `days` records each key at its first row. Results and differences
    // then follow the rows' order.
    QHash<std::pair<qint64, QDate>, QMap<Line, int>> fileLines;
    for (const CheckedRow &row : rows) {
        // A row without its own account falls back to the session's account.
        const std::pair key{row.sequencialContaCorrente.value_or(sequencialContaCorrente), row.dataLancamento};
        if (!fileLines.contains(key))
            days.append(key);
        ++fileLines[key][{row.numeroDocumento, row.valor, row.tipoLancamento}];
    }

    ImportedDays result;
    for (const auto &key : days) {
        data::Cursor q(conn, statements::records::existingStatementSql(),
                       {{QStringLiteral("DATA_MOVIMENTO"), key.second}, {QStringLiteral("CONTA"), key.first}});
        if (!q.next())
            continue;
        // Typed by hand: refused as any existing statement is.
        if (q.text(q.column(QStringLiteral("ORIGEM"))) != statements::records::kOriginAutomatic)
            continue;
        const QMap<Line, int> imported =
            statementLines(conn, *q.integer(q.column(QStringLiteral("ID_EXTRATO_BANCARIO"))));
        const QMap<Line, int> &file = fileLines.value(key);
        // QMap equality compares keys and counts. The same lines in any order are identical, but
        // one extra repeat makes the day differ.
        if (imported == file) {
            result.identical.insert(key.second);
            continue;
        }
        result.differing.insert(key.second);
        const QStringList onlyInFile = surplus(file, imported);
        // One inconsistency per differing day, of account kind, dated with that day.
        result.differences.append({messages::importedDayDiffers(key.second, onlyInFile, surplus(imported, file)),
                                   messages::importedDaySolution(key.second), logKind::Account, QString(), QString(),
                                   key.second});
    }
    return result;
}

} // namespace import
