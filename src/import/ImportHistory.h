#pragma once

#include "import/ImportTypes.h"
#include "import/Outcome.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The record of committed imports (ORVIK_FIN.IMPORTACAO_EXTRATO and the
// statements each one created): which file went into which account, when
// and by whom. No windows; the review, the history window and orvik-import
// share it.
namespace import {

// One import as the history lists it. `statementCount` counts the
// statements still there (an undone day leaves the import).
struct ImportRecord
{
    qint64 id = 0;
    qint64 sequencialContaCorrente = 0;
    QString contaDigito; // "123456-7"
    QString nomeArquivo; // empty for imports from before the history
    qint64 tamanhoArquivo = 0;
    QString sha256;
    QString leiaute; // FEBRABAN, OFX, TXT; empty when not known
    QDate dataInicial;
    QDate dataFinal;
    int quantidadeDias = 0;
    int statementCount = 0;
    QDateTime dataImportacao;
    QString usuario;
};

// A statement an import created.
struct ImportedStatement
{
    qint64 idExtratoBancario = 0;
    QDate dataMovimento;
    QString situacao;
};

namespace messages {
// The question (the review) and the refusal (orvik-import) for a file whose
// bytes were already imported into the account.
QString alreadyImported(const ImportRecord &previous);
// orvik-import's hint below that refusal.
QString alreadyImportedHint();
// The question before undoing a whole import: what goes and what stays.
QString undoImportQuestion(const ImportRecord &record, qsizetype removable, const QStringList &keptDays);
// The end of the undo: how many statements went, the reconciled days kept.
QString importUndone(qsizetype removed, const QStringList &keptDays);
QString nothingToUndo();
QString undoImportNotAllowed();
QString importNotFound(qint64 id);
QString originalFileGone();
} // namespace messages

// The SHA-256 of a file's bytes as the history keeps it: 64 lower-case hex
// digits.
QString fileSha256(const QByteArray &bytes);

// The stored code of a layout (LEIAUTE) and back; an unknown code gives none.
QString layoutCode(Layout layout);
std::optional<Layout> layoutFromCode(const QString &code);

// Was a file with this SHA-256 already imported into the account? The most
// recent such import that still has statements; an import undone whole is
// no longer one.
std::optional<ImportRecord> findImportedFile(const data::Connection &conn, qint64 sequencialContaCorrente,
                                             const QString &sha256);

// The history's list, newest first: of one account, or of every account.
QStringList importListSql(bool oneAccount);
// Its columns' types (SQLite cannot tell them for expressions).
QList<data::FieldDef> importListFields();
QList<ImportRecord> listImports(const data::Connection &conn, std::optional<qint64> sequencialContaCorrente);
std::optional<ImportRecord> readImport(const data::Connection &conn, qint64 id);

// The statements an import created that are still there, by day.
QStringList importStatementsSql();
QList<data::FieldDef> importStatementsFields();
QList<ImportedStatement> importStatements(const data::Connection &conn, qint64 id);

// The file as imported, from one of its statements; empty when every
// statement of the import is gone.
QByteArray importedFileBytes(const data::Connection &conn, qint64 id);

// What a commit records, in the commit's own transaction.
struct NewImport
{
    qint64 sequencialContaCorrente = 0;
    QString nomeArquivo;
    QByteArray bytes;
    Layout layout = Layout::Febraban;
    QList<ImportedStatement> statements; // those created, with their days
};
// Writes the import and its statements; returns its id. Nothing is written
// for an import that created no statement (std::nullopt).
std::optional<qint64> recordImport(const data::Connection &conn, const NewImport &import);

// Undoing a whole import: its statements that are not reconciled are
// deleted by the server routine of the one-day undo, all in one transaction
// committed here; reconciled ones stay and are named.
struct UndoImportPlan
{
    QList<qint64> removable;
    QStringList keptDays; // dd/MM/yyyy of the reconciled statements kept
};
UndoImportPlan planUndoImport(const data::Connection &conn, qint64 id);

struct UndoImportResult
{
    enum class Status { Undone, NotAllowed, NotFound, NothingToUndo };
    Status status = Status::NothingToUndo;
    qsizetype removed = 0;
    QStringList keptDays;
    ImportOutcome outcome;
};
// Needs the module's delete permission (ServerRoutines::noDelete), as the
// statement list's delete. A database error rolls everything back and
// reaches the caller as data::DatabaseError.
UndoImportResult undoImport(const data::Connection &conn, qint64 id);

} // namespace import
