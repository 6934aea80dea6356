/*
 * Implements the session routines as short statements on the connection passed in. Most build one
 * SQL text, bind named parameters and return the scalar the connection gives back; a few walk a
 * query or a cursor. Nothing is kept between calls, so each call reads the database afresh. The
 * sequence and id helpers turn failures into one message that names the sequence, or rely on
 * lockIdAllocation being called first in the same transaction. RegistroAlterado reads only the
 * data set passed to it and runs no statement.
 */
#include "session/SessionRoutines.h"

#include "platform/data/DataSet.h"
#include "platform/data/DisplayFormat.h"
#include "platform/data/Query.h"
#include "platform/data/SqlRows.h"
#include "session/ServerRoutines.h"
#include "session/StringRoutines.h"

#include <algorithm>

namespace session {

namespace {

// Turns the UTF-16 literals used to build the CLAUSULA_IN statement into QString.
QString text(const char16_t *line)
{
    return QString::fromUtf16(line);
}

} // namespace

QString NomeDaEmpresa(const data::Connection &conn, double codigoEmpresa)
{
    // A code of zero or below stands for all companies and skips the query. A code that no company
    // has gives a null scalar, which toString turns into an empty name.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    const QVariant nome =
        conn.scalar(QStringLiteral("select RAZAO_SOCIAL NOME from ORVIK_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
                    {{QStringLiteral("empresa"), codigoEmpresa}});
    return nome.toString().toUpper();
}

QString UsuarioAtual(const data::Connection &conn)
{
    return conn.scalar(QStringLiteral("SELECT DB_USER() \"USER\" FROM DUAL")).toString();
}

QVariant BuscaCampo(const data::Connection &conn, const QString &table, const QString &column, const QString &keyColumn,
                    const QString &condition, const QVariant &key)
{
    // Table and column names are pasted into the text and only the key is bound. The extra
    // condition is wrapped in parentheses so that an OR inside it stays apart from the key test.
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
                  keyColumn + QStringLiteral(" = :1");
    if (!condition.isEmpty())
        sql += QStringLiteral("\nAND (") + condition + u')';
    // A null key binds a null, which no row equals in SQL, so the result is then null. Any other
    // key is sent as its text, e.g. 42 is sent as "42".
    return conn.scalar(sql, {{QStringLiteral("1"), key.isNull() ? QVariant() : QVariant(key.toString())}});
}

QVariant LeConfiguracao(const data::Connection &conn, const QString &column)
{
    return conn.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ORVIK.CONFIG_ORVIK"));
}

QVariant EmpresaAtual(const data::Connection &conn)
{
    return QVariant(ServerRoutines(conn).currentCompany());
}

double ProximaSequencia(const data::Connection &conn, const QString &sequence)
{
    // Blanks are trimmed, so " SEQ_X " and "SEQ_X" reach the same sequence and the error message
    // shows the trimmed name.
    const QString name = TiraEspacos(sequence);
    try {
        const QVariant value = conn.scalar(QStringLiteral("SELECT NEXTVAL(:SEQUENCIA) SEQUENCIAL FROM DUAL"),
                                           {{QStringLiteral("SEQUENCIA"), name}});
        bool ok = false;
        const double next = value.toDouble(&ok);
        // A value that does not convert to a number falls through to the same error as a failed
        // statement.
        if (ok)
            return next;
    } catch (...) {
        // The cause is dropped: the message names the sequence.
    }
    throw data::DatabaseError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
}

QList<qint64> nextSequenceValues(const data::Connection &conn, const QString &sequence, qsizetype count)
{
    QList<qint64> values;
    // A count of zero or less returns an empty list without touching the database.
    if (count <= 0)
        return values;
    values.reserve(count);
    const QString name = TiraEspacos(sequence);
    try {
        // The recursive CTE gives one row per number from 1 to QUANTIDADE, e.g. rows 1, 2 and 3
        // for a count of 3, and NEXTVAL runs once per row.
        data::Cursor q(
            conn,
            QStringLiteral("WITH RECURSIVE N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :QUANTIDADE)\n"
                           "SELECT NEXTVAL(:SEQUENCIA) FROM N"),
            {{QStringLiteral("QUANTIDADE"), QVariant(static_cast<qint64>(count))},
             {QStringLiteral("SEQUENCIA"), name}});
        while (q.next())
            values.append(q.integer(0).value_or(0));
    } catch (const data::DatabaseError &e) {
        // A busy database is passed on unchanged. Any other database error empties the list, which
        // then fails the size test and becomes the sequence message.
        if (e.busy())
            throw;
        values.clear();
    }
    // As ProximaSequencia: the message names the sequence.
    if (values.size() != count)
        throw data::DatabaseError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    // The statement has no ORDER BY, so the rows come in no set order; sorting gives the ascending
    // order that single calls would give.
    std::sort(values.begin(), values.end());
    return values;
}

qint64 nextFreeId(const data::Connection &conn, const QString &table, const QString &keyColumn)
{
    // COALESCE makes an empty table start at 1; otherwise the result is the greatest key plus one,
    // e.g. 41 gives 42.
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(") + keyColumn + QStringLiteral("), 0) + 1 FROM ") + table)
        .toLongLong();
}

void lockIdAllocation(const data::Connection &conn, int key)
{
    // One class for the module's id locks; the key tells the tables apart.
    constexpr int kIdLockClass = 0x4843;
    // Other backends run nothing here. pg_advisory_xact_lock waits while another transaction holds
    // the same pair of keys, and PostgreSQL releases it at commit or rollback.
    if (conn.backend() == data::Backend::Postgres)
        conn.execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1, %2)").arg(kIdLockClass).arg(key));
}

QDateTime DataHoraServidor(const data::Connection &conn)
{
    data::Query query(conn, {QStringLiteral("SELECT SYSDATE() \"Data\" FROM DUAL")});
    // The field is declared as a date-time before open, so asDateTime gets the server's value with
    // its time.
    query.defineField(QStringLiteral("Data"), data::FieldType::DateTime);
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

namespace {

// A value as text, the same way for the value as read and the new one.
QString valueText(const data::Field &field, const QVariant &value)
{
    // Both the current value and the value as read pass through the field's coerce, so the two are
    // rendered as text the same way; a null stays an empty string.
    return value.isNull() ? QString() : field.coerce(value).toString();
}

} // namespace

bool RegistroAlterado(const data::DataSet *dataSet)
{
    // No data set, a closed one, or no current row counts as unchanged.
    if (!dataSet || !dataSet->isActive() || dataSet->row() < 0)
        return false;
    const data::DataSetState state = dataSet->state();
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        const data::Field &field = dataSet->field(i);
        // Large fields are judged by their modified flag, not by comparing their text.
        if (field.type() == data::FieldType::Blob || field.type() == data::FieldType::Memo) {
            if (field.isModified())
                return true;
        } else if (state == data::DataSetState::Edit) {
            // While editing, a field counts as changed when its text differs from the text of its
            // value as read.
            if (valueText(field, field.value()) != valueText(field, field.oldValue()))
                return true;
        } else if (state == data::DataSetState::Insert) {
            // While inserting, any field with a value counts. In other states only a changed large
            // field reports a change.
            if (!field.isNull())
                return true;
        }
    }
    return false;
}

void LimpaClausulaIn(const data::Connection &conn, int chave)
{
    // Removes every value stored under the key, whatever the kind of value.
    conn.execute(QStringLiteral("DELETE FROM ORVIK.CLAUSULA_IN WHERE CHAVE = :Chave"),
                 {{QStringLiteral("Chave"), chave}});
}

void InsereClausulaIn(const data::Connection &conn, int chave, const QVariant &valor)
{
    QString column;
    QString dados;
    if (!valor.isNull()) {
        // The value's runtime type picks the column: short, int, uchar, float and double go to
        // NUMERO; dates and date-times go to DATA, keeping only the date; strings and byte arrays
        // go to CARACTER.
        switch (valor.metaType().id()) {
        case QMetaType::Short:
        case QMetaType::Int:
        case QMetaType::UChar:
        case QMetaType::Float:
        case QMetaType::Double:
            // Each column text also closes the column list that the INSERT opens.
            column = text(u"NUMERO ) ");
            dados = valor.toString();
            break;
        case QMetaType::QDate:
            column = text(u"DATA )");
            dados = data::formatDate(valor.toDate());
            break;
        case QMetaType::QDateTime:
            column = text(u"DATA )");
            dados = data::formatDate(valor.toDateTime().date());
            break;
        case QMetaType::QString:
            column = text(u"CARACTER ) ");
            dados = valor.toString();
            break;
        case QMetaType::QByteArray:
            column = text(u"CARACTER ) ");
            dados = QString::fromUtf8(valor.toByteArray());
            break;
        default:
            break;
        }
    }
    // An unlisted type, or a null, leaves the column empty and raises the error before any
    // statement runs.
    if (column.isEmpty())
        throw data::DatabaseError(QStringLiteral("Tipo de dado inválido!"));
    conn.execute(text(u"INSERT INTO ORVIK.CLAUSULA_IN ( CHAVE , \n") + column + text(u"\nVALUES ( :CHAVE , :DADOS )"),
                 {{QStringLiteral("CHAVE"), chave}, {QStringLiteral("DADOS"), dados}});
}

QString LeParametrosSessao(const data::Connection &conn)
{
    static const QString marker = QStringLiteral("*BDE*");
    // Rows come in N_VALUE order, and every "*BDE*" inside a name is removed, so a row named
    // *BDE*X with C_VALUE 1 gives the line X=1.
    data::Query rows(conn, {QStringLiteral("select * from orvik.orvik_session where name like '*BDE*%' "
                                           "order by n_value")});
    rows.open();
    QStringList lines;
    for (rows.first(); !rows.eof(); rows.next()) {
        QString name = rows.fieldByName(QStringLiteral("NAME")).asString();
        name.remove(marker);
        lines << name + u'=' + rows.fieldByName(QStringLiteral("C_VALUE")).asString();
    }
    // The query is closed before the delete, and the delete removes every row that the same name
    // pattern matches.
    rows.close();
    conn.execute(QStringLiteral("delete from orvik.orvik_session where name like '*BDE*%'"));
    return lines.join(u'\n');
}

QVariant Condicional(const QVariant &condicao, const QVariant &a, const QVariant &b)
{
    // QVariant::toBool treats a text as false only when it is empty, "0" or "false"; a number is
    // true when it is not zero.
    return condicao.toBool() ? a : b;
}

} // namespace session
