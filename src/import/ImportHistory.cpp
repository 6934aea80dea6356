/*
 * Records each statement import (file name, size, SHA-256, layout, date range) and links it to the
 * bank statements it created; it also lists and reads those records, finds an earlier import of
 * the same file for an account, and undoes an import. The list queries start from listColumns and
 * are wrapped in an outer SELECT, so filters and ordering can name the quoted aliases such as
 * EXTRATOS. readRecords defines the fields from importListFields and maps each row through
 * recordOf. undoImport checks that the import exists and that deletion is allowed, then inside a
 * transaction plans again and deletes every statement that is not reconciled, reporting the days
 * of those it keeps.
 */
#include "import/ImportHistory.h"

#include "import/LayoutRecognition.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/Query.h"
#include "platform/data/SqlError.h"
#include "platform/data/SqlRows.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"
#include "statements/StatementRecords.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <algorithm>

namespace import {

namespace {

// The sequence recordImport draws each new import id from.
const QString kImportSequence = QStringLiteral("ORVIK_FIN.SQ_IMPORTACAO_EXTRATO");

// Dates in messages and in the kept-day lists share data::formatDate's format.
QString dayText(QDate day)
{
    return data::formatDate(day);
}

// Shared by listImports, readImport, findImportedFile and importListSql. CONTA adds a hyphen and
// the digit only when a digit exists: number 1234 with digit 5 gives 1234-5, and with no digit
// gives 1234. EXTRATOS counts the import's link rows in IMPORTACAO_EXTRATO_BANCARIO.
QStringList listColumns()
{
    return {
        QStringLiteral("SELECT I.ID_IMPORTACAO_EXTRATO \"ID_IMPORTACAO_EXTRATO\","),
        QStringLiteral("       I.SEQUENCIAL_CONTA_CORRENTE \"SEQUENCIAL_CONTA_CORRENTE\","),
        QStringLiteral("       C.NUMERO_CONTA || CASE WHEN C.DIGITO IS NULL THEN '' ELSE '-' || C.DIGITO END "
                       "\"CONTA\","),
        QStringLiteral("       I.NOME_ARQUIVO \"NOME_ARQUIVO\", I.TAMANHO_ARQUIVO \"TAMANHO_ARQUIVO\","),
        QStringLiteral("       I.SHA256_ARQUIVO \"SHA256_ARQUIVO\", I.LEIAUTE \"LEIAUTE\","),
        QStringLiteral("       I.DATA_INICIAL \"DATA_INICIAL\", I.DATA_FINAL \"DATA_FINAL\","),
        QStringLiteral("       I.QUANTIDADE_DIAS \"QUANTIDADE_DIAS\","),
        QStringLiteral("       (SELECT COUNT(*) FROM ORVIK_FIN.IMPORTACAO_EXTRATO_BANCARIO L"),
        QStringLiteral("         WHERE L.ID_IMPORTACAO_EXTRATO = I.ID_IMPORTACAO_EXTRATO) \"EXTRATOS\","),
        QStringLiteral("       I.DATA_IMPORTACAO \"DATA_IMPORTACAO\", I.USUARIO_IMPORTACAO "
                       "\"USUARIO_IMPORTACAO\""),
        QStringLiteral("  FROM ORVIK_FIN.IMPORTACAO_EXTRATO I"),
        QStringLiteral("  JOIN ORVIK_FIN.CONTA_CORRENTE C ON C.SEQUENCIAL_CONTA_CORRENTE = "
                       "I.SEQUENCIAL_CONTA_CORRENTE"),
    };
}

// Applied to the outer query, so it names aliases; imports made at the same moment are ordered by
// the higher id first.
const QString kNewestFirst = QStringLiteral(" ORDER BY \"DATA_IMPORTACAO\" DESC, \"ID_IMPORTACAO_EXTRATO\" DESC");

// Each name read here must match a quoted alias in listColumns and a definition in
// importListFields.
ImportRecord recordOf(const data::DataSet &q)
{
    ImportRecord r;
    r.id = q.fieldByName(QStringLiteral("ID_IMPORTACAO_EXTRATO")).asInteger();
    r.sequencialContaCorrente = q.fieldByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE")).asInteger();
    r.contaDigito = q.fieldByName(QStringLiteral("CONTA")).asString();
    r.nomeArquivo = q.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString();
    r.tamanhoArquivo = q.fieldByName(QStringLiteral("TAMANHO_ARQUIVO")).asInteger();
    r.sha256 = q.fieldByName(QStringLiteral("SHA256_ARQUIVO")).asString();
    r.leiaute = q.fieldByName(QStringLiteral("LEIAUTE")).asString();
    r.dataInicial = q.fieldByName(QStringLiteral("DATA_INICIAL")).asDate();
    r.dataFinal = q.fieldByName(QStringLiteral("DATA_FINAL")).asDate();
    r.quantidadeDias = static_cast<int>(q.fieldByName(QStringLiteral("QUANTIDADE_DIAS")).asInteger());
    r.statementCount = static_cast<int>(q.fieldByName(QStringLiteral("EXTRATOS")).asInteger());
    r.dataImportacao = q.fieldByName(QStringLiteral("DATA_IMPORTACAO")).asDateTime();
    r.usuario = q.fieldByName(QStringLiteral("USUARIO_IMPORTACAO")).asString();
    return r;
}

// Fields are defined before open so each alias is read with the type importListFields gives it;
// each entry of params is bound under its key.
QList<ImportRecord> readRecords(const data::Connection &conn, const QStringList &sql, const QVariantMap &params)
{
    data::Query q(conn, sql);
    for (const data::FieldDef &def : importListFields())
        q.defineField(def);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<ImportRecord> records;
    for (q.first(); !q.eof(); q.next())
        records.append(recordOf(q));
    return records;
}

// Nests the list as derived table T so that an outer WHERE and ORDER BY can use computed aliases
// such as EXTRATOS, which SQL does not allow in the WHERE of the same query.
QStringList wrapped(const QStringList &inner)
{
    QStringList sql{QStringLiteral("SELECT *"), QStringLiteral("  FROM (")};
    sql << inner << QStringLiteral("       ) T");
    return sql;
}

} // namespace

namespace messages {

QString alreadyImported(const ImportRecord &previous)
{
    // statementCount is an int, so it gets its own arg call between the two string pairs; this
    // fills %1 and %2, then %3, then %4 and %5.
    return QStringLiteral("Este arquivo já foi importado em %1 por %2 (%3 extratos, de %4 a %5). "
                          "Importar mesmo assim?")
        .arg(previous.dataImportacao.toString(QStringLiteral("dd/MM/yyyy hh:mm")), previous.usuario)
        .arg(previous.statementCount)
        .arg(dayText(previous.dataInicial), dayText(previous.dataFinal));
}

QString alreadyImportedHint()
{
    return QStringLiteral("Para importá-lo de novo, use --again.");
}

QString undoImportQuestion(const ImportRecord &record, qsizetype removable, const QStringList &keptDays)
{
    // Without a file name, both the quoted name and its leading space are left out.
    const QString file = record.nomeArquivo.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(record.nomeArquivo);
    QString text = QStringLiteral("Deseja desfazer a importação do arquivo%1 da conta %2, de %3 a %4?")
                       .arg(file, record.contaDigito, dayText(record.dataInicial), dayText(record.dataFinal));
    text += u'\n' + QStringLiteral("%1 extratos serão excluídos.").arg(removable);
    // keptDays has one entry per reconciled statement, so its size is the number of statements
    // kept, and the same day can appear more than once.
    if (!keptDays.isEmpty())
        text += u'\n' + QStringLiteral("%1 extratos conciliados serão mantidos: %2.")
                            .arg(keptDays.size())
                            .arg(keptDays.join(QStringLiteral(", ")));
    return text;
}

QString importUndone(qsizetype removed, const QStringList &keptDays)
{
    // removed is the number of statements the undo deleted; the kept days are listed only when
    // some reconciled statements stayed.
    QString text = QStringLiteral("Importação desfeita: %1 extratos excluídos.").arg(removed);
    if (!keptDays.isEmpty())
        text += u'\n' + QStringLiteral("Os extratos conciliados dos dias %1 foram mantidos; desfaça a "
                                       "conciliação deles para excluí-los.")
                            .arg(keptDays.join(QStringLiteral(", ")));
    return text;
}

QString nothingToUndo()
{
    return QStringLiteral("Esta importação não tem mais extratos a excluir.");
}

QString undoImportNotAllowed()
{
    return QStringLiteral("Você não tem permissão para excluir extratos bancários. Nada foi excluído.");
}

QString importNotFound(qint64 id)
{
    return QStringLiteral("Importação %1 não encontrada.").arg(id);
}

QString originalFileGone()
{
    return QStringLiteral("Os extratos desta importação foram excluídos e o arquivo original não está mais "
                          "guardado.");
}

} // namespace messages

QString fileSha256(const QByteArray &bytes)
{
    // Lowercase hexadecimal of the digest, 64 characters. recordImport stores it and
    // findImportedFile compares against it, so both must hash the exact bytes imported.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString layoutCode(Layout layout)
{
    // These codes are what LEIAUTE stores, and layoutFromCode maps them back.
    switch (layout) {
    case Layout::Febraban:
        return QStringLiteral("FEBRABAN");
    case Layout::Ofx:
        return QStringLiteral("OFX");
    case Layout::Txt:
        return QStringLiteral("TXT");
    }
    // Reached only for a value outside the three enumerators; it gives an empty code.
    return {};
}

std::optional<Layout> layoutFromCode(const QString &code)
{
    // An unknown code, or a code in different case, gives nullopt.
    for (const Layout l : {Layout::Febraban, Layout::Ofx, Layout::Txt})
        if (layoutCode(l) == code)
            return l;
    return std::nullopt;
}

std::optional<ImportRecord> findImportedFile(const data::Connection &conn, qint64 sequencialContaCorrente,
                                             const QString &sha256)
{
    // Only imports that still have linked statements count (EXTRATOS > 0), and of several the
    // newest is returned, so the caller can describe the latest import of the same bytes into this
    // account.
    QStringList inner = listColumns();
    inner << QStringLiteral(" WHERE I.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE")
          << QStringLiteral("   AND I.SHA256_ARQUIVO = :SHA256_ARQUIVO");
    QStringList sql = wrapped(inner);
    sql << QStringLiteral(" WHERE \"EXTRATOS\" > 0") << kNewestFirst;
    const QList<ImportRecord> found =
        readRecords(conn, sql,
                    {{QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), sequencialContaCorrente},
                     {QStringLiteral("SHA256_ARQUIVO"), sha256}});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// Ordering is left to the caller (listImports appends kNewestFirst); the account placeholder
// exists only when oneAccount is true, so only then must it be bound.
QStringList importListSql(bool oneAccount)
{
    QStringList inner = listColumns();
    if (oneAccount)
        inner << QStringLiteral(" WHERE I.SEQUENCIAL_CONTA_CORRENTE = :SEQUENCIAL_CONTA_CORRENTE");
    return wrapped(inner);
}

QList<data::FieldDef> importListFields()
{
    using data::FieldType;
    // Every name must match an alias in listColumns, and the types decide how recordOf's accessors
    // read each column.
    return {{QStringLiteral("ID_IMPORTACAO_EXTRATO"), FieldType::Integer},
            {QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), FieldType::Integer},
            {QStringLiteral("CONTA"), FieldType::String},
            {QStringLiteral("NOME_ARQUIVO"), FieldType::String},
            {QStringLiteral("TAMANHO_ARQUIVO"), FieldType::Integer},
            {QStringLiteral("SHA256_ARQUIVO"), FieldType::String},
            {QStringLiteral("LEIAUTE"), FieldType::String},
            {QStringLiteral("DATA_INICIAL"), FieldType::Date},
            {QStringLiteral("DATA_FINAL"), FieldType::Date},
            {QStringLiteral("QUANTIDADE_DIAS"), FieldType::Integer},
            {QStringLiteral("EXTRATOS"), FieldType::Integer},
            {QStringLiteral("DATA_IMPORTACAO"), FieldType::DateTime},
            {QStringLiteral("USUARIO_IMPORTACAO"), FieldType::String}};
}

QList<ImportRecord> listImports(const data::Connection &conn, std::optional<qint64> sequencialContaCorrente)
{
    // With no account given, the imports of every account are listed.
    QStringList sql = importListSql(sequencialContaCorrente.has_value());
    sql << kNewestFirst;
    QVariantMap params;
    if (sequencialContaCorrente)
        params.insert(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), *sequencialContaCorrente);
    return readRecords(conn, sql, params);
}

// There is no EXTRATOS filter here, so an import whose statements are all gone is still found;
// this is how undoImport tells NotFound apart from NothingToUndo.
std::optional<ImportRecord> readImport(const data::Connection &conn, qint64 id)
{
    QStringList inner = listColumns();
    inner << QStringLiteral(" WHERE I.ID_IMPORTACAO_EXTRATO = :ID_IMPORTACAO_EXTRATO");
    const QList<ImportRecord> found =
        readRecords(conn, wrapped(inner), {{QStringLiteral("ID_IMPORTACAO_EXTRATO"), id}});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// SITUACAO values 'A', 'D' and 'C' get a display label, and any other value leaves
// DESCRICAO_SITUACAO null; LANCAMENTO counts each statement's item rows. Rows come by day, then by
// id.
QStringList importStatementsSql()
{
    return {
        QStringLiteral("SELECT E.ID_EXTRATO_BANCARIO \"ID_EXTRATO_BANCARIO\", E.DATA_MOVIMENTO "
                       "\"DATA_MOVIMENTO\","),
        QStringLiteral("       E.SITUACAO \"SITUACAO\","),
        QStringLiteral("       CASE E.SITUACAO WHEN 'A' THEN 'Aberto' WHEN 'D' THEN 'Divergente'"),
        QStringLiteral("                       WHEN 'C' THEN 'Conciliado' END \"DESCRICAO_SITUACAO\","),
        QStringLiteral("       (SELECT COUNT(*) FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM IT"),
        QStringLiteral("         WHERE IT.ID_EXTRATO_BANCARIO = E.ID_EXTRATO_BANCARIO) \"LANCAMENTO\","),
        QStringLiteral("       E.DATA_CONCILIACAO \"DATA_CONCILIACAO\", E.USUARIO_CONCILIACAO "
                       "\"USUARIO_CONCILIACAO\""),
        QStringLiteral("  FROM ORVIK_FIN.IMPORTACAO_EXTRATO_BANCARIO L"),
        QStringLiteral("  JOIN ORVIK_FIN.EXTRATO_BANCARIO E ON E.ID_EXTRATO_BANCARIO = L.ID_EXTRATO_BANCARIO"),
        QStringLiteral(" WHERE L.ID_IMPORTACAO_EXTRATO = :ID_IMPORTACAO_EXTRATO"),
        QStringLiteral(" ORDER BY E.DATA_MOVIMENTO, E.ID_EXTRATO_BANCARIO"),
    };
}

QList<data::FieldDef> importStatementsFields()
{
    using data::FieldType;
    return {{QStringLiteral("ID_EXTRATO_BANCARIO"), FieldType::Integer},
            {QStringLiteral("DATA_MOVIMENTO"), FieldType::Date},
            {QStringLiteral("SITUACAO"), FieldType::String},
            {QStringLiteral("DESCRICAO_SITUACAO"), FieldType::String},
            {QStringLiteral("LANCAMENTO"), FieldType::Integer},
            {QStringLiteral("DATA_CONCILIACAO"), FieldType::DateTime},
            {QStringLiteral("USUARIO_CONCILIACAO"), FieldType::String}};
}

// Only id, day and situation are read from each row; planUndoImport decides from the situation.
QList<ImportedStatement> importStatements(const data::Connection &conn, qint64 id)
{
    data::Query q(conn, importStatementsSql());
    for (const data::FieldDef &def : importStatementsFields())
        q.defineField(def);
    q.setParam(QStringLiteral("ID_IMPORTACAO_EXTRATO"), id);
    q.open();
    QList<ImportedStatement> out;
    for (q.first(); !q.eof(); q.next())
        out.append({q.fieldByName(QStringLiteral("ID_EXTRATO_BANCARIO")).asInteger(),
                    q.fieldByName(QStringLiteral("DATA_MOVIMENTO")).asDate(),
                    q.fieldByName(QStringLiteral("SITUACAO")).asString()});
    return out;
}

QByteArray importedFileBytes(const data::Connection &conn, qint64 id)
{
    // Every statement of an import holds the same file: the first will do.
    data::Query q(conn, {QStringLiteral("SELECT E.ARQUIVO_IMPORTADO"),
                         QStringLiteral("  FROM ORVIK_FIN.IMPORTACAO_EXTRATO_BANCARIO L"),
                         QStringLiteral("  JOIN ORVIK_FIN.EXTRATO_BANCARIO E ON "
                                        "E.ID_EXTRATO_BANCARIO = L.ID_EXTRATO_BANCARIO"),
                         QStringLiteral(" WHERE L.ID_IMPORTACAO_EXTRATO = :ID_IMPORTACAO_EXTRATO"),
                         QStringLiteral("   AND E.ARQUIVO_IMPORTADO IS NOT NULL"),
                         QStringLiteral(" ORDER BY E.ID_EXTRATO_BANCARIO")});
    q.setParam(QStringLiteral("ID_IMPORTACAO_EXTRATO"), id);
    q.open();
    // Empty when no statement of the import holds a file; otherwise the file comes from the lowest
    // statement id, as the query orders.
    return q.isEmpty() ? QByteArray() : q.fieldByName(QStringLiteral("ARQUIVO_IMPORTADO")).asBytes();
}

// Writes nothing and returns nullopt when there are no statements. Otherwise the range and the
// count of distinct days come from the statements: days 3, 3 and 5 give first 3, last 5 and
// QUANTIDADE_DIAS 2.
std::optional<qint64> recordImport(const data::Connection &conn, const NewImport &import)
{
    if (import.statements.isEmpty())
        return std::nullopt;
    QDate first = import.statements.first().dataMovimento;
    QDate last = first;
    QList<QDate> days;
    for (const ImportedStatement &s : import.statements) {
        first = std::min(first, s.dataMovimento);
        last = std::max(last, s.dataMovimento);
        days.append(s.dataMovimento);
    }
    // std::unique removes only adjacent repeats, so sorting first lets it drop every repeated day.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());

    // The id is drawn before the insert so the link rows below can reference it.
    const auto id = static_cast<qint64>(session::ProximaSequencia(conn, kImportSequence));
    // Stores only the file name, without its folder, and the size and hash of the bytes
    // themselves. No transaction is opened here, so the header and its links are committed as the
    // caller's transaction decides.
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.IMPORTACAO_EXTRATO\n"
                                " (ID_IMPORTACAO_EXTRATO, SEQUENCIAL_CONTA_CORRENTE, NOME_ARQUIVO, TAMANHO_ARQUIVO,\n"
                                "  SHA256_ARQUIVO, LEIAUTE, DATA_INICIAL, DATA_FINAL, QUANTIDADE_DIAS)\n"
                                "VALUES (:ID, :CONTA, :NOME, :TAMANHO, :SHA256, :LEIAUTE, :INICIAL, :FINAL, :DIAS)"),
                 {{QStringLiteral("ID"), id},
                  {QStringLiteral("CONTA"), import.sequencialContaCorrente},
                  {QStringLiteral("NOME"), data::textValue(QFileInfo(import.nomeArquivo).fileName())},
                  {QStringLiteral("TAMANHO"), qint64(import.bytes.size())},
                  {QStringLiteral("SHA256"), fileSha256(import.bytes)},
                  {QStringLiteral("LEIAUTE"), layoutCode(import.layout)},
                  {QStringLiteral("INICIAL"), first},
                  {QStringLiteral("FINAL"), last},
                  {QStringLiteral("DIAS"), qint64(days.size())}});
    // One link row per statement; these rows are what EXTRATOS counts and what importStatements
    // and importedFileBytes join through.
    for (const ImportedStatement &s : import.statements)
        conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.IMPORTACAO_EXTRATO_BANCARIO\n"
                                    " (ID_EXTRATO_BANCARIO, ID_IMPORTACAO_EXTRATO) VALUES (:EXTRATO, :ID)"),
                     {{QStringLiteral("EXTRATO"), s.idExtratoBancario}, {QStringLiteral("ID"), id}});
    return id;
}

// Reconciled statements are never removed: each one adds its day to keptDays, and every other
// statement adds its id to removable.
UndoImportPlan planUndoImport(const data::Connection &conn, qint64 id)
{
    UndoImportPlan plan;
    for (const ImportedStatement &s : importStatements(conn, id)) {
        if (s.situacao == statements::records::kSituationReconciled)
            plan.keptDays.append(dayText(s.dataMovimento));
        else
            plan.removable.append(s.idExtratoBancario);
    }
    return plan;
}

UndoImportResult undoImport(const data::Connection &conn, qint64 id)
{
    UndoImportResult result;
    // Checked first, so an unknown id reports NotFound even for a user who may not delete.
    if (!readImport(conn, id)) {
        result.status = UndoImportResult::Status::NotFound;
        result.outcome = ImportOutcome::error(messages::importNotFound(id));
        return result;
    }
    const session::ServerRoutines routines(conn);
    // When deletion is not allowed, nothing is planned, deleted or started.
    if (routines.noDelete()) {
        result.status = UndoImportResult::Status::NotAllowed;
        result.outcome = ImportOutcome::error(messages::undoImportNotAllowed());
        return result;
    }
    // If a transaction is already open it is used as it is rather than started again, and the
    // commit below ends it as well.
    data::Connection session = conn;
    if (!session.inTransaction())
        session.startTransaction();
    try {
        // Read again inside the transaction: what was reconciled since the
        // question stays.
        const UndoImportPlan plan = planUndoImport(conn, id);
        // Each statement is deleted through the server routine, and a throw from any of them rolls
        // back every deletion made so far.
        for (const qint64 statement : plan.removable)
            routines.excluiExtratoBancario(statement);
        session.commit();
        result.removed = plan.removable.size();
        result.keptDays = plan.keptDays;
    } catch (...) {
        // Rethrows after the rollback, so the caller sees the original error and no partly filled
        // result is returned.
        if (session.inTransaction())
            session.rollback();
        throw;
    }
    // Reached only after the commit: an import with no statements left, removable or kept, ends
    // here as a warning instead of an error.
    if (result.removed == 0 && result.keptDays.isEmpty()) {
        result.status = UndoImportResult::Status::NothingToUndo;
        result.outcome = ImportOutcome::warning(messages::nothingToUndo());
        return result;
    }
    // Otherwise the information message reports how many were removed and which reconciled days
    // stayed.
    result.status = UndoImportResult::Status::Undone;
    result.outcome = ImportOutcome::information(messages::importUndone(result.removed, result.keptDays));
    return result;
}

} // namespace import
