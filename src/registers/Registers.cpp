/*
 * Describes the agency, account and correspondence registers and checks their rows against the
 * database before they are written or deleted. registerTable supplies each table's key, list query
 * and insert, modify and delete statements. The reference helpers turn a typed code into a
 * description, a lookup query or a not-registered message, and writeRefusal uses them to test that
 * referenced codes exist. writeRefusal and deleteRefusal return a translated reason or an empty
 * string. lockWrites and nextId pick the id lock and the next free key for a new row.
 */
#include "registers/Registers.h"

#include "import/RememberedCorrection.h"
#include "platform/data/SqlRows.h"
#include "session/ServerRoutines.h"
#include "session/SessionRoutines.h"

#include <QCoreApplication>

namespace registers {

namespace {

// Id locks of the registers without a sequence (session::lockIdAllocation);
// the correspondences share the import's.
constexpr int kAgencyIdLock = 1;
constexpr int kAccountIdLock = 2;

// A digit as the import's check compares it: null or blank is "0".
const QString kStoredDigit = QStringLiteral("COALESCE(NULLIF(TRIM(DIGITO), ''), '0')");
// Both sides of the digit comparison go through the same COALESCE, so NULL, '' and '0' compare
// equal: an existing agency 278 with no digit clashes with a new 278-0.
const QString kBoundDigit = QStringLiteral("COALESCE(NULLIF(TRIM(CAST(:DIGITO AS VARCHAR(2))), ''), '0')");

// "278-2", or "278" without a digit.
const QString kAgencyText =
    QStringLiteral("CAST(A.CODIGO_AGENCIA AS VARCHAR(10)) || CASE WHEN A.DIGITO IS NULL OR A.DIGITO = '' THEN '' "
                   "ELSE '-' || A.DIGITO END");
// Example: NUMERO_CONTA 4567 with DIGITO 'X' reads "4567-X", and with NULL or '' reads "4567".
// kAgencyText builds the agency text the same way.
const QString kAccountText =
    QStringLiteral("CAST(C.NUMERO_CONTA AS VARCHAR(20)) || CASE WHEN C.DIGITO IS NULL OR C.DIGITO = '' THEN '' "
                   "ELSE '-' || C.DIGITO END");

// Whether a row is in use, as a word the lists and their listing show
// (translated where shown); an unset correspondence flag counts as in use,
// as the check reads it.
const QString kShownActive = QStringLiteral("CASE WHEN %1 THEN 'Não' ELSE 'Sim' END");

// Wraps the inner SELECT as derived table T, so the outer clauses can use its quoted aliases such
// as "NOME_BANCO" instead of table prefixes. The two marker comments sit on their own lines
// between the derived table and the default ORDER BY.
QStringList listWith(QStringList inner, const QString &order)
{
    QStringList sql{QStringLiteral("SELECT * FROM (")};
    sql << inner;
    sql << QStringLiteral(") T") << QStringLiteral("/* Clausula WHERE */") << QStringLiteral("/* Clausula ORDER BY */")
        << QStringLiteral("ORDER BY ") + order;
    return sql;
}

bool blank(const QVariant &value)
{
    // Zero is not blank, since 0 reads "0"; a value of spaces only is blank.
    return value.isNull() || value.toString().trimmed().isEmpty();
}

QString digitText(const QVariant &number, const QVariant &digit)
{
    // Example: number 278 with digit " 2 " gives "278-2"; an empty or null digit gives "278".
    const QString d = digit.toString().trimmed();
    return number.toString() + (d.isEmpty() ? QString() : u'-' + d);
}

QString required(const QString &caption)
{
    return QCoreApplication::translate("registers", "Informe o campo %1.").arg(caption);
}

} // namespace

// Each case fills the same members; a value outside the enumeration returns the
// default-constructed table. Modify and delete find the row by the :OLD_ key, the key before the
// edit. Insert binds the key as a value like any other field, such as one taken from nextId.
RegisterTable registerTable(Register which)
{
    RegisterTable t;
    using data::FieldDef;
    using data::FieldType;
    switch (which) {
    case Register::Agency:
        t.table = QStringLiteral("ORVIK_FIN.AGENCIA");
        t.keyField = QStringLiteral("SEQUENCIAL_AGENCIA");
        // The list's quoted aliases equal the names in fields. NOME_BANCO comes from a LEFT JOIN,
        // so an agency whose bank row is missing still lists, with a null name.
        t.listSql = listWith({QStringLiteral("SELECT A.SEQUENCIAL_AGENCIA \"SEQUENCIAL_AGENCIA\", A.CODIGO_BANCO "
                                             "\"CODIGO_BANCO\","),
                              QStringLiteral("       B.NOME \"NOME_BANCO\", A.CODIGO_AGENCIA \"CODIGO_AGENCIA\", "
                                             "A.DIGITO \"DIGITO\","),
                              QStringLiteral("       A.NOME \"NOME\""), QStringLiteral("  FROM ORVIK_FIN.AGENCIA A"),
                              QStringLiteral("  LEFT JOIN ORVIK_FIN.BANCO B ON B.CODIGO_BANCO = A.CODIGO_BANCO")},
                             QStringLiteral("\"CODIGO_BANCO\", \"CODIGO_AGENCIA\", \"DIGITO\""));
        t.updateSql.insertSql = {
            QStringLiteral("INSERT INTO ORVIK_FIN.AGENCIA (SEQUENCIAL_AGENCIA, CODIGO_BANCO, "
                           "CODIGO_AGENCIA, DIGITO, NOME)"),
            QStringLiteral("VALUES (:SEQUENCIAL_AGENCIA, :CODIGO_BANCO, :CODIGO_AGENCIA, :DIGITO, :NOME)")};
        // Modify may change bank, number and digit, so writeRefusal's duplicate check runs on the
        // edited values with the row's own key excluded.
        t.updateSql.modifySql = {QStringLiteral("UPDATE ORVIK_FIN.AGENCIA SET CODIGO_BANCO = :CODIGO_BANCO, "
                                                "CODIGO_AGENCIA = :CODIGO_AGENCIA,"),
                                 QStringLiteral("       DIGITO = :DIGITO, NOME = :NOME"),
                                 QStringLiteral(" WHERE SEQUENCIAL_AGENCIA = :OLD_SEQUENCIAL_AGENCIA")};
        t.updateSql.deleteSql = {
            QStringLiteral("DELETE FROM ORVIK_FIN.AGENCIA WHERE SEQUENCIAL_AGENCIA = :OLD_SEQUENCIAL_AGENCIA")};
        // Fields follow the list query's column order; NOME_BANCO is shown only, as no insert or
        // modify statement writes it.
        t.fields = {FieldDef(QStringLiteral("SEQUENCIAL_AGENCIA"), FieldType::Integer),
                    FieldDef(QStringLiteral("CODIGO_BANCO"), FieldType::Integer),
                    FieldDef(QStringLiteral("NOME_BANCO"), FieldType::String),
                    FieldDef(QStringLiteral("CODIGO_AGENCIA"), FieldType::Integer),
                    FieldDef(QStringLiteral("DIGITO"), FieldType::String),
                    FieldDef(QStringLiteral("NOME"), FieldType::String)};
        break;
    case Register::Account:
        t.table = QStringLiteral("ORVIK_FIN.CONTA_CORRENTE");
        t.keyField = QStringLiteral("SEQUENCIAL_CONTA_CORRENTE");
        // Unlike the agency list, this one filters: a row is listed only when the permission
        // expression for its company equals 1. AGENCIA is the agency number with its digit, and
        // DESC_ATIVA is the shown in-use word.
        t.listSql = listWith(
            {QStringLiteral("SELECT C.SEQUENCIAL_CONTA_CORRENTE \"SEQUENCIAL_CONTA_CORRENTE\","),
             QStringLiteral("       C.CODIGO_EMPRESA \"CODIGO_EMPRESA\", E.RAZAO_SOCIAL \"NOME_EMPRESA\","),
             QStringLiteral("       C.SEQUENCIAL_AGENCIA \"SEQUENCIAL_AGENCIA\", A.CODIGO_BANCO "
                            "\"CODIGO_BANCO\","),
             QStringLiteral("       ") + kAgencyText + QStringLiteral(" \"AGENCIA\", A.NOME \"NOME_AGENCIA\","),
             QStringLiteral("       C.NUMERO_CONTA \"NUMERO_CONTA\", C.DIGITO \"DIGITO\", C.NOME \"NOME\","),
             QStringLiteral("       C.ATIVA \"ATIVA\", ") + kShownActive.arg(QStringLiteral("C.ATIVA = 'N'")) +
                 QStringLiteral(" \"DESC_ATIVA\""),
             QStringLiteral("  FROM ORVIK_FIN.CONTA_CORRENTE C"),
             QStringLiteral("  LEFT JOIN ORVIK_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA"),
             QStringLiteral("  LEFT JOIN ORVIK_FIS.EMPRESA E ON E.CODIGO_EMPRESA = C.CODIGO_EMPRESA"),
             QStringLiteral(" WHERE ") +
                 session::ServerRoutines::permissaoEmpresaSql(QStringLiteral("C.CODIGO_EMPRESA")) +
                 QStringLiteral(" = 1")},
            QStringLiteral("\"CODIGO_EMPRESA\", \"CODIGO_BANCO\", \"AGENCIA\", \"NUMERO_CONTA\""));
        // The display columns NOME_EMPRESA, CODIGO_BANCO, AGENCIA, NOME_AGENCIA and DESC_ATIVA are
        // never written.
        t.updateSql.insertSql = {QStringLiteral("INSERT INTO ORVIK_FIN.CONTA_CORRENTE (SEQUENCIAL_CONTA_CORRENTE, "
                                                "SEQUENCIAL_AGENCIA,"),
                                 QStringLiteral("       NUMERO_CONTA, DIGITO, NOME, ATIVA, CODIGO_EMPRESA)"),
                                 QStringLiteral("VALUES (:SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_AGENCIA, "
                                                ":NUMERO_CONTA, :DIGITO, :NOME,"),
                                 QStringLiteral("        :ATIVA, :CODIGO_EMPRESA)")};
        // Modify rewrites every written column, CODIGO_EMPRESA included, so an edit can move an
        // account to another company.
        t.updateSql.modifySql = {
            QStringLiteral("UPDATE ORVIK_FIN.CONTA_CORRENTE SET SEQUENCIAL_AGENCIA = :SEQUENCIAL_AGENCIA,"),
            QStringLiteral("       NUMERO_CONTA = :NUMERO_CONTA, DIGITO = :DIGITO, NOME = :NOME, "
                           "ATIVA = :ATIVA,"),
            QStringLiteral("       CODIGO_EMPRESA = :CODIGO_EMPRESA"),
            QStringLiteral(" WHERE SEQUENCIAL_CONTA_CORRENTE = :OLD_SEQUENCIAL_CONTA_CORRENTE")};
        t.updateSql.deleteSql = {QStringLiteral("DELETE FROM ORVIK_FIN.CONTA_CORRENTE"),
                                 QStringLiteral(" WHERE SEQUENCIAL_CONTA_CORRENTE = :OLD_SEQUENCIAL_CONTA_CORRENTE")};
        t.fields = {FieldDef(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"), FieldType::Integer),
                    FieldDef(QStringLiteral("CODIGO_EMPRESA"), FieldType::Integer),
                    FieldDef(QStringLiteral("NOME_EMPRESA"), FieldType::String),
                    FieldDef(QStringLiteral("SEQUENCIAL_AGENCIA"), FieldType::Integer),
                    FieldDef(QStringLiteral("CODIGO_BANCO"), FieldType::Integer),
                    FieldDef(QStringLiteral("AGENCIA"), FieldType::String),
                    FieldDef(QStringLiteral("NOME_AGENCIA"), FieldType::String),
                    FieldDef(QStringLiteral("NUMERO_CONTA"), FieldType::Integer),
                    FieldDef(QStringLiteral("DIGITO"), FieldType::String),
                    FieldDef(QStringLiteral("NOME"), FieldType::String),
                    FieldDef(QStringLiteral("ATIVA"), FieldType::String),
                    FieldDef(QStringLiteral("DESC_ATIVA"), FieldType::String)};
        break;
    case Register::Correspondence:
        t.table = QStringLiteral("ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO");
        t.keyField = QStringLiteral("ID_HISTORICO_CONCILIACAO");
        // DESC_FORMA_BUSCA gives "Iniciado por" for 1 and "Igual" for any other value, the same
        // split as matchKindDescription but untranslated in the query. The credit and debit
        // histories join the same table twice, as HC and HD.
        t.listSql = listWith(
            {QStringLiteral("SELECT H.ID_HISTORICO_CONCILIACAO \"ID_HISTORICO_CONCILIACAO\", "
                            "H.CODIGO_BANCO \"CODIGO_BANCO\","),
             QStringLiteral("       B.NOME \"NOME_BANCO\", H.HISTORICO_CORRESPONDENTE "
                            "\"HISTORICO_CORRESPONDENTE\","),
             QStringLiteral("       H.FORMA_BUSCA_HIST_BANCARIO \"FORMA_BUSCA_HIST_BANCARIO\","),
             QStringLiteral("       H.CODIGO_HISTORICO_BANCARIO \"CODIGO_HISTORICO_BANCARIO\", "
                            "HC.DESCRICAO \"DESC_CREDITO\","),
             QStringLiteral("       H.CODIGO_HISTORICO_BANCARIO_DEB "
                            "\"CODIGO_HISTORICO_BANCARIO_DEB\", HD.DESCRICAO \"DESC_DEBITO\","),
             QStringLiteral("       H.ATUALIZA_EXTRATO \"ATUALIZA_EXTRATO\", ") +
                 kShownActive.arg(QStringLiteral("H.ATUALIZA_EXTRATO = 0")) + QStringLiteral(" \"DESC_ATIVA\","),
             QStringLiteral("       CASE WHEN H.FORMA_BUSCA_HIST_BANCARIO = 1 THEN 'Iniciado por' "
                            "ELSE 'Igual' END "
                            "\"DESC_FORMA_BUSCA\""),
             QStringLiteral("  FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO H"),
             QStringLiteral("  LEFT JOIN ORVIK_FIN.BANCO B ON B.CODIGO_BANCO = H.CODIGO_BANCO"),
             QStringLiteral("  LEFT JOIN ORVIK_FIN.HISTORICO_BANCARIO HC ON "
                            "HC.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO"),
             QStringLiteral("  LEFT JOIN ORVIK_FIN.HISTORICO_BANCARIO HD ON "
                            "HD.CODIGO_HISTORICO_BANCARIO = H.CODIGO_HISTORICO_BANCARIO_DEB")},
            QStringLiteral("\"CODIGO_BANCO\", \"HISTORICO_CORRESPONDENTE\", \"FORMA_BUSCA_HIST_BANCARIO\""));
        // Both history codes are written even when one is blank; writeRefusal demands only one of
        // them.
        t.updateSql.insertSql = {
            QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                           "(ID_HISTORICO_CONCILIACAO, CODIGO_BANCO,"),
            QStringLiteral("       HISTORICO_CORRESPONDENTE, FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO,"),
            QStringLiteral("       CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB)"),
            QStringLiteral("VALUES (:ID_HISTORICO_CONCILIACAO, :CODIGO_BANCO, :HISTORICO_CORRESPONDENTE,"),
            QStringLiteral("        :FORMA_BUSCA_HIST_BANCARIO, :ATUALIZA_EXTRATO, "
                           ":CODIGO_HISTORICO_BANCARIO,"),
            QStringLiteral("        :CODIGO_HISTORICO_BANCARIO_DEB)")};
        // Every written column is set, so clearing a history code in the row stores it as null.
        t.updateSql.modifySql = {
            QStringLiteral("UPDATE ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO SET CODIGO_BANCO = :CODIGO_BANCO,"),
            QStringLiteral("       HISTORICO_CORRESPONDENTE = :HISTORICO_CORRESPONDENTE,"),
            QStringLiteral("       FORMA_BUSCA_HIST_BANCARIO = :FORMA_BUSCA_HIST_BANCARIO, "
                           "ATUALIZA_EXTRATO = :ATUALIZA_EXTRATO,"),
            QStringLiteral("       CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO,"),
            QStringLiteral("       CODIGO_HISTORICO_BANCARIO_DEB = :CODIGO_HISTORICO_BANCARIO_DEB"),
            QStringLiteral(" WHERE ID_HISTORICO_CONCILIACAO = :OLD_ID_HISTORICO_CONCILIACAO")};
        t.updateSql.deleteSql = {QStringLiteral("DELETE FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO"),
                                 QStringLiteral(" WHERE ID_HISTORICO_CONCILIACAO = :OLD_ID_HISTORICO_CONCILIACAO")};
        t.fields = {FieldDef(QStringLiteral("ID_HISTORICO_CONCILIACAO"), FieldType::Integer),
                    FieldDef(QStringLiteral("CODIGO_BANCO"), FieldType::Integer),
                    FieldDef(QStringLiteral("NOME_BANCO"), FieldType::String),
                    FieldDef(QStringLiteral("HISTORICO_CORRESPONDENTE"), FieldType::String),
                    FieldDef(QStringLiteral("FORMA_BUSCA_HIST_BANCARIO"), FieldType::Integer),
                    FieldDef(QStringLiteral("CODIGO_HISTORICO_BANCARIO"), FieldType::Integer),
                    FieldDef(QStringLiteral("DESC_CREDITO"), FieldType::String),
                    FieldDef(QStringLiteral("CODIGO_HISTORICO_BANCARIO_DEB"), FieldType::Integer),
                    FieldDef(QStringLiteral("DESC_DEBITO"), FieldType::String),
                    FieldDef(QStringLiteral("ATUALIZA_EXTRATO"), FieldType::Integer),
                    FieldDef(QStringLiteral("DESC_ATIVA"), FieldType::String),
                    FieldDef(QStringLiteral("DESC_FORMA_BUSCA"), FieldType::String)};
        break;
    }
    return t;
}

// References ------------------------------------------------------------------

namespace {

// lookupFrom holds a %1 that lookupSql fills with the aliased lookupColumns.
struct ReferenceSql
{
    QString description;       // one row, one column, for :CODIGO
    QStringList lookupColumns; // the code first, one per title
    QString lookupFrom;
};

// Each description binds :CODIGO cast to INTEGER. For an agency the description joins bank, agency
// and name in one text: bank 1 with agency 278, digit 2, named CENTRO gives "1 / 278-2 CENTRO".
// The company lookup lists only companies whose permission expression equals 1. The bank history
// lookup adds E.DESCRICAO through a LEFT JOIN on ESPECIE_MOVIMENTO, so histories without a match
// still appear.
ReferenceSql referenceSql(Reference reference)
{
    switch (reference) {
    case Reference::Bank:
        return {QStringLiteral("SELECT NOME FROM ORVIK_FIN.BANCO WHERE CODIGO_BANCO = CAST(:CODIGO AS INTEGER)"),
                {QStringLiteral("CODIGO_BANCO"), QStringLiteral("NOME")},
                QStringLiteral("SELECT %1 FROM ORVIK_FIN.BANCO")};
    case Reference::Agency:
        return {QStringLiteral("SELECT CAST(A.CODIGO_BANCO AS VARCHAR(10)) || ' / ' || ") + kAgencyText +
                    QStringLiteral(" || ' ' || A.NOME FROM ORVIK_FIN.AGENCIA A "
                                   "WHERE A.SEQUENCIAL_AGENCIA = CAST(:CODIGO AS INTEGER)"),
                {QStringLiteral("A.SEQUENCIAL_AGENCIA"), QStringLiteral("A.CODIGO_BANCO"), kAgencyText,
                 QStringLiteral("A.NOME")},
                QStringLiteral("SELECT %1 FROM ORVIK_FIN.AGENCIA A")};
    case Reference::Company:
        return {QStringLiteral("SELECT RAZAO_SOCIAL FROM ORVIK_FIS.EMPRESA WHERE CODIGO_EMPRESA = "
                               "CAST(:CODIGO AS INTEGER)"),
                {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL")},
                QStringLiteral("SELECT %1 FROM ORVIK_FIS.EMPRESA WHERE ") +
                    session::ServerRoutines::permissaoEmpresaSql(QStringLiteral("CODIGO_EMPRESA")) +
                    QStringLiteral(" = 1")};
    case Reference::BankHistory:
        return {QStringLiteral("SELECT DESCRICAO FROM ORVIK_FIN.HISTORICO_BANCARIO "
                               "WHERE CODIGO_HISTORICO_BANCARIO = CAST(:CODIGO AS INTEGER)"),
                {QStringLiteral("H.CODIGO_HISTORICO_BANCARIO"), QStringLiteral("H.DESCRICAO"),
                 QStringLiteral("E.DESCRICAO")},
                QStringLiteral("SELECT %1 FROM ORVIK_FIN.HISTORICO_BANCARIO H "
                               "LEFT JOIN ORVIK_FIN.ESPECIE_MOVIMENTO E "
                               "ON E.CODIGO_ESPECIE_MOVIMENTO = H.CODIGO_ESPECIE_MOVIMENTO")};
    }
    // Empty for a value outside the enumeration, with no SQL and no lookup columns.
    return {};
}

} // namespace

std::optional<QString> describe(const data::Connection &conn, Reference reference, const QVariant &code)
{
    bool ok = false;
    // The code goes through text, so 12, "12" and " 12 " all give 12; an empty, null or
    // non-numeric code returns nothing without querying.
    const qint64 number = code.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    data::Cursor q(conn, referenceSql(reference).description, {{QStringLiteral("CODIGO"), number}});
    // No row for the number means the code is not registered; writeRefusal uses this empty result
    // as its existence test.
    if (!q.next())
        return std::nullopt;
    return q.text(0);
}

int lookupTitleCount(Reference reference)
{
    // The number of titles lookupSql reads, one per lookup column: 2 for banks and companies, 4
    // for agencies, 3 for bank histories.
    return int(referenceSql(reference).lookupColumns.size());
}

QStringList lookupSql(Reference reference, const QStringList &titles)
{
    const ReferenceSql sql = referenceSql(reference);
    QStringList columns;
    // Titles pair with columns by position, and a missing title becomes an empty alias. Quotes
    // inside a title are doubled: the title Nome "curto" yields NOME "Nome ""curto""".
    for (qsizetype i = 0; i < sql.lookupColumns.size(); ++i)
        columns << sql.lookupColumns.at(i) + QStringLiteral(" \"") +
                       QString(titles.value(i)).replace(u'"', QStringLiteral("\"\"")) + u'"';
    // Returned as one element, with the columns joined by commas in place of %1.
    return {sql.lookupFrom.arg(columns.join(QStringLiteral(", ")))};
}

QString notRegistered(Reference reference, const QVariant &code)
{
    // The code is shown as typed, only trimmed, so a non-numeric code gets this message too.
    const QString c = code.toString().trimmed();
    switch (reference) {
    case Reference::Bank:
        return QCoreApplication::translate("registers", "O Banco %1 não está cadastrado.").arg(c);
    case Reference::Agency:
        return QCoreApplication::translate("registers", "A Agência %1 não está cadastrada.").arg(c);
    case Reference::Company:
        return QCoreApplication::translate("registers", "A Empresa %1 não está cadastrada.").arg(c);
    case Reference::BankHistory:
        return QCoreApplication::translate("registers", "O Histórico Bancário %1 não está cadastrado.").arg(c);
    }
    return {};
}

QString matchKindDescription(int formaBusca)
{
    // Only 1 gives "Iniciado por"; 0 and any other number give "Igual".
    return formaBusca == 1 ? QCoreApplication::translate("registers", "Iniciado por")
                           : QCoreApplication::translate("registers", "Igual");
}

// Writing ---------------------------------------------------------------------

QVariantMap normalised(Register which, const QVariantMap &row)
{
    // Rewrites only the fields named below and only when present, so a field absent from the row
    // stays absent rather than turning null; other fields pass through unchanged.
    QVariantMap out = row;
    // Example: DIGITO " x " becomes "X", NOME "   " becomes null, and NOME " Centro " becomes
    // "Centro".
    auto trimmed = [&out](const char *field, bool upper) {
        const QString name = QString::fromLatin1(field);
        if (!out.contains(name))
            return;
        QString text = out.value(name).toString().trimmed();
        if (upper)
            text = text.toUpper();
        out.insert(name, text.isEmpty() ? QVariant() : QVariant(text));
    };
    switch (which) {
    case Register::Agency:
        trimmed("DIGITO", true);
        trimmed("NOME", false);
        break;
    case Register::Account:
        trimmed("DIGITO", true);
        trimmed("NOME", false);
        break;
    case Register::Correspondence:
        // The check compares the rule's text with the upper-cased history.
        trimmed("HISTORICO_CORRESPONDENTE", true);
        break;
    }
    return out;
}

// Checks in a fixed order and returns the first failure: required fields, then that referenced
// codes exist, then that no other row has the same bank, agency or account numbers or the same
// text. An empty string means the row may be written. Values are read as given, and DIGITO is
// compared as text.
QString writeRefusal(const data::Connection &conn, Register which, const QVariantMap &row)
{
    auto value = [&row](const char *field) { return row.value(QString::fromLatin1(field)); };
    // A blank code is skipped here, because the required checks above or the rule for the two
    // histories deal with blanks. A non-numeric code fails describe and so reads as not
    // registered.
    auto missingReference = [&](Reference reference, const char *field) -> QString {
        const QVariant code = value(field);
        if (!blank(code) && !describe(conn, reference, code))
            return notRegistered(reference, code);
        return {};
    };
    // The row's own key, excluded by each duplicate query; a new row with a null key binds 0.
    const QVariantMap self{{QStringLiteral("ID"), row.value(registerTable(which).keyField).toLongLong()}};
    switch (which) {
    case Register::Agency: {
        if (blank(value("CODIGO_BANCO")))
            return required(QCoreApplication::translate("registers", "Banco"));
        if (blank(value("CODIGO_AGENCIA")))
            return required(QCoreApplication::translate("registers", "Agência"));
        if (blank(value("NOME")))
            return required(QCoreApplication::translate("registers", "Nome"));
        if (const QString m = missingReference(Reference::Bank, "CODIGO_BANCO"); !m.isEmpty())
            return m;
        // Duplicate agency: same bank and number, with digits equal once a blank becomes '0'.
        // Example: with 278 stored without a digit, saving 278-0 at the same bank is refused, and
        // the message names the stored agency.
        QVariantMap params = self;
        params.insert(QStringLiteral("BANCO"), value("CODIGO_BANCO").toLongLong());
        params.insert(QStringLiteral("AGENCIA"), value("CODIGO_AGENCIA").toLongLong());
        params.insert(QStringLiteral("DIGITO"), value("DIGITO").toString());
        data::Cursor q(conn,
                       QStringLiteral("SELECT NOME FROM ORVIK_FIN.AGENCIA WHERE CODIGO_BANCO = :BANCO "
                                      "AND CODIGO_AGENCIA = :AGENCIA AND ") +
                           kStoredDigit + QStringLiteral(" = ") + kBoundDigit +
                           QStringLiteral(" AND SEQUENCIAL_AGENCIA <> :ID"),
                       params);
        // The third value in the message is the NOME of the agency already stored.
        if (q.next())
            return QCoreApplication::translate("registers", "A Agência %1 do Banco %2 já está cadastrada (%3).")
                .arg(digitText(value("CODIGO_AGENCIA"), value("DIGITO")), value("CODIGO_BANCO").toString(), q.text(0));
        return {};
    }
    case Register::Account: {
        if (blank(value("CODIGO_EMPRESA")))
            return required(QCoreApplication::translate("registers", "Empresa"));
        if (blank(value("SEQUENCIAL_AGENCIA")))
            return required(QCoreApplication::translate("registers", "Agência"));
        if (blank(value("NUMERO_CONTA")))
            return required(QCoreApplication::translate("registers", "Número da Conta"));
        if (blank(value("NOME")))
            return required(QCoreApplication::translate("registers", "Descrição"));
        if (const QString m = missingReference(Reference::Company, "CODIGO_EMPRESA"); !m.isEmpty())
            return m;
        if (const QString m = missingReference(Reference::Agency, "SEQUENCIAL_AGENCIA"); !m.isEmpty())
            return m;
        // Duplicate account: same agency, number and digit, whichever company owns the existing
        // row. The message describes the agency through Reference::Agency and ends with the stored
        // account's NOME.
        QVariantMap params = self;
        params.insert(QStringLiteral("AGENCIA"), value("SEQUENCIAL_AGENCIA").toLongLong());
        params.insert(QStringLiteral("CONTA"), value("NUMERO_CONTA").toLongLong());
        params.insert(QStringLiteral("DIGITO"), value("DIGITO").toString());
        data::Cursor q(conn,
                       QStringLiteral("SELECT NOME FROM ORVIK_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_AGENCIA = :AGENCIA "
                                      "AND NUMERO_CONTA = :CONTA AND ") +
                           kStoredDigit + QStringLiteral(" = ") + kBoundDigit +
                           QStringLiteral(" AND SEQUENCIAL_CONTA_CORRENTE <> :ID"),
                       params);
        if (q.next())
            return QCoreApplication::translate("registers",
                                               "A Conta Corrente %1 já está cadastrada na Agência %2 (%3).")
                .arg(digitText(value("NUMERO_CONTA"), value("DIGITO")),
                     describe(conn, Reference::Agency, value("SEQUENCIAL_AGENCIA")).value_or(QString()), q.text(0));
        return {};
    }
    case Register::Correspondence: {
        if (blank(value("CODIGO_BANCO")))
            return required(QCoreApplication::translate("registers", "Banco"));
        if (blank(value("HISTORICO_CORRESPONDENTE")))
            return required(QCoreApplication::translate("registers", "Texto do Banco"));
        // Either history alone is enough; only both blank is refused.
        if (blank(value("CODIGO_HISTORICO_BANCARIO")) && blank(value("CODIGO_HISTORICO_BANCARIO_DEB")))
            return QCoreApplication::translate("registers",
                                               "Informe o Histórico Bancário de crédito, o de débito ou os dois.");
        // The bank is checked first, then the credit history, then the debit history, and blank
        // codes among them are skipped.
        for (const auto &[reference, field] : {std::pair{Reference::Bank, "CODIGO_BANCO"},
                                               std::pair{Reference::BankHistory, "CODIGO_HISTORICO_BANCARIO"},
                                               std::pair{Reference::BankHistory, "CODIGO_HISTORICO_BANCARIO_DEB"}})
            if (const QString m = missingReference(reference, field); !m.isEmpty())
                return m;
        // Trimmed and upper-cased before both the length test and the query, so " tarifa " is
        // counted and matched as "TARIFA", six characters.
        const QString text = value("HISTORICO_CORRESPONDENTE").toString().trimmed().toUpper();
        if (text.size() > 200)
            return QCoreApplication::translate("registers", "O texto do banco tem mais de 200 caracteres.");
        QVariantMap params = self;
        params.insert(QStringLiteral("BANCO"), value("CODIGO_BANCO").toLongLong());
        params.insert(QStringLiteral("TEXTO"), text);
        // A null match kind reads as 0.
        params.insert(QStringLiteral("FORMA"), value("FORMA_BUSCA_HIST_BANCARIO").toInt());
        // The same bank, text and match kind make a duplicate: "TARIFA" with kind 0 and with kind
        // 1 can both exist, but not twice with the same kind.
        const bool exists =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO "
                                       "WHERE CODIGO_BANCO = :BANCO AND HISTORICO_CORRESPONDENTE = :TEXTO "
                                       "AND FORMA_BUSCA_HIST_BANCARIO = :FORMA "
                                       "AND ID_HISTORICO_CONCILIACAO <> :ID"),
                        params)
                .toLongLong() > 0;
        // The message shows the upper-cased text and the kind's translated name.
        if (exists)
            return QCoreApplication::translate("registers", "O Banco %1 já tem a correspondência \"%2\" (%3).")
                .arg(value("CODIGO_BANCO").toString(), text,
                     matchKindDescription(value("FORMA_BUSCA_HIST_BANCARIO").toInt()));
        return {};
    }
    }
    return {};
}

// Returns an empty string when the row may be deleted, else a translated reason naming what
// depends on it. Agencies are refused while accounts point at them, accounts while statement lines
// do, and correspondences never.
QString deleteRefusal(const data::Connection &conn, Register which, const QVariantMap &row)
{
    // A few of the dependants name the fault; the count says the rest.
    constexpr int kNamed = 5;
    auto value = [&row](const char *field) { return row.value(QString::fromLatin1(field)); };
    switch (which) {
    case Register::Agency: {
        data::Cursor q(conn,
                       QStringLiteral("SELECT ") + kAccountText +
                           QStringLiteral(" FROM ORVIK_FIN.CONTA_CORRENTE C WHERE C.SEQUENCIAL_AGENCIA = :ID "
                                          "ORDER BY C.NUMERO_CONTA, C.DIGITO"),
                       {{QStringLiteral("ID"), value("SEQUENCIAL_AGENCIA").toLongLong()}});
        QStringList accounts;
        int count = 0;
        // Reads every dependant to count it but keeps only the first kNamed texts: with 7 accounts
        // the message lists 5 and adds "e mais 2".
        while (q.next())
            if (++count <= kNamed)
                accounts << q.text(0);
        if (count == 0)
            return {};
        if (count > kNamed)
            accounts << QCoreApplication::translate("registers", "e mais %1").arg(count - kNamed);
        return QCoreApplication::translate("registers", "A Agência %1 não pode ser excluída porque "
                                                        "tem Contas Correntes cadastradas: %2.")
            .arg(digitText(value("CODIGO_AGENCIA"), value("DIGITO")), accounts.join(QStringLiteral(", ")));
    }
    case Register::Account: {
        data::Cursor q(conn,
                       QStringLiteral("SELECT COUNT(*), MIN(DATA_MOVIMENTO), MAX(DATA_MOVIMENTO) "
                                      "FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE SEQUENCIAL_CONTA_CORRENTE = :ID"),
                       {{QStringLiteral("ID"), value("SEQUENCIAL_CONTA_CORRENTE").toLongLong()}});
        // COUNT(*) yields one row even for no lines, so the test that matters is a count of zero.
        // The dates are the first and last DATA_MOVIMENTO, shown as dd/MM/yyyy.
        if (!q.next() || q.integer(0).value_or(0) == 0)
            return {};
        return QCoreApplication::translate("registers", "A Conta Corrente %1 não pode ser excluída porque tem "
                                                        "Extratos Bancários: %2, de %3 a %4.")
            .arg(digitText(value("NUMERO_CONTA"), value("DIGITO")))
            .arg(q.integer(0).value_or(0))
            .arg(q.date(1).toString(QStringLiteral("dd/MM/yyyy")), q.date(2).toString(QStringLiteral("dd/MM/yyyy")));
    }
    case Register::Correspondence:
        return {};
    }
    return {};
}

void lockWrites(const data::Connection &conn, Register which)
{
    // A value outside the enumeration takes no lock.
    switch (which) {
    case Register::Agency:
        session::lockIdAllocation(conn, kAgencyIdLock);
        break;
    case Register::Account:
        session::lockIdAllocation(conn, kAccountIdLock);
        break;
    case Register::Correspondence:
        session::lockIdAllocation(conn, import::kCorrespondenceIdLock);
        break;
    }
}

qint64 nextId(const data::Connection &conn, Register which)
{
    // Uses the table and key names from registerTable, the same key column the insert statement
    // binds.
    const RegisterTable t = registerTable(which);
    return session::nextFreeId(conn, t.table, t.keyField);
}

QList<AccountListing> listAccounts(const data::Connection &conn)
{
    // The inner JOIN leaves out accounts whose agency row is missing. There is no company filter
    // here, unlike the account list.
    data::Cursor q(conn,
                   QStringLiteral("SELECT C.CODIGO_EMPRESA, C.SEQUENCIAL_CONTA_CORRENTE, A.CODIGO_BANCO, ") +
                       kAgencyText + QStringLiteral(", ") + kAccountText +
                       QStringLiteral(", C.NOME, C.ATIVA FROM ORVIK_FIN.CONTA_CORRENTE C "
                                      "JOIN ORVIK_FIN.AGENCIA A ON A.SEQUENCIAL_AGENCIA = C.SEQUENCIAL_AGENCIA "
                                      "ORDER BY C.CODIGO_EMPRESA, A.CODIGO_BANCO, A.CODIGO_AGENCIA, C.NUMERO_CONTA, "
                                      "C.SEQUENCIAL_CONTA_CORRENTE"));
    QList<AccountListing> out;
    while (q.next()) {
        AccountListing a;
        // Null numbers become 0. ativa is true only for 'S', so 'N' and null both read as not in
        // use.
        a.codigoEmpresa = q.integer(0).value_or(0);
        a.sequencialContaCorrente = q.integer(1).value_or(0);
        a.codigoBanco = q.integer(2).value_or(0);
        a.agencia = q.text(3);
        a.conta = q.text(4);
        a.nome = q.text(5);
        a.ativa = q.text(6) == u"S";
        out << a;
    }
    return out;
}

} // namespace registers
