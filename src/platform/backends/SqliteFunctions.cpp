#include "platform/backends/SqliteFunctions.h"

#include "platform/backends/SqlFormats.h"
#include "platform/data/Connection.h"
#include "platform/data/NativeHandle.h"
#include "platform/data/SessionTables.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <cmath>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace backends::sqlite {
namespace {

// State of one session (one connection): what PostgreSQL keeps in session
// settings.
struct Session
{
    QString user;
    std::optional<qint64> company;
};

// A refusal or failure inside a function: becomes the statement's error.
struct Failure
{
    QString message;
};

QString fromUtf8(const unsigned char *text, int bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(text), bytes);
}

// A statement run from inside a function, on the same connection.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql) : db_(db)
    {
        const QByteArray text = data::sessionTablesMapped(QString::fromUtf8(sql), data::Backend::Sqlite).toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) != SQLITE_OK)
            throw Failure{QString::fromUtf8(sqlite3_errmsg(db))};
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        check(sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement &bind(int index, sqlite3_value *value)
    {
        check(sqlite3_bind_value(stmt_, index, value));
        return *this;
    }
    Statement &bindNull(int index)
    {
        check(sqlite3_bind_null(stmt_, index));
        return *this;
    }

    // True while a row is available.
    bool step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw Failure{QString::fromUtf8(sqlite3_errmsg(db_))};
    }
    void run()
    {
        while (step()) {
        }
    }

    bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    qint64 int64(int column) const { return sqlite3_column_int64(stmt_, column); }
    QString text(int column) const
    {
        const unsigned char *p = sqlite3_column_text(stmt_, column);
        return fromUtf8(p, sqlite3_column_bytes(stmt_, column));
    }
    sqlite3_value *value(int column) const { return sqlite3_column_value(stmt_, column); }

private:
    void check(int rc) const
    {
        if (rc != SQLITE_OK)
            throw Failure{QString::fromUtf8(sqlite3_errmsg(db_))};
    }

    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
};

// One call of a function: its arguments and its result.
class Call
{
public:
    Call(sqlite3_context *ctx, int argc, sqlite3_value **argv) : ctx_(ctx), argc_(argc), argv_(argv) {}

    Session &session() const { return *static_cast<Session *>(sqlite3_user_data(ctx_)); }
    sqlite3 *db() const { return sqlite3_context_db_handle(ctx_); }

    int count() const { return argc_; }
    sqlite3_value *arg(int i) const { return argv_[i]; }
    int type(int i) const { return sqlite3_value_type(argv_[i]); }
    bool isNull(int i) const { return type(i) == SQLITE_NULL; }
    QString text(int i) const
    {
        const unsigned char *p = sqlite3_value_text(argv_[i]);
        return fromUtf8(p, sqlite3_value_bytes(argv_[i]));
    }
    double real(int i) const { return sqlite3_value_double(argv_[i]); }
    qint64 int64(int i) const { return sqlite3_value_int64(argv_[i]); }
    bool isNumber(int i) const { return type(i) == SQLITE_INTEGER || type(i) == SQLITE_FLOAT; }

    void result(const QString &value) const
    {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_result_text(ctx_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    void resultText(const std::string &utf8) const
    {
        sqlite3_result_text(ctx_, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    void result(qint64 value) const { sqlite3_result_int64(ctx_, value); }
    void result(double value) const { sqlite3_result_double(ctx_, value); }
    void resultNull() const { sqlite3_result_null(ctx_); }
    void resultValue(sqlite3_value *value) const { sqlite3_result_value(ctx_, value); }

private:
    sqlite3_context *ctx_;
    int argc_;
    sqlite3_value **argv_;
};

using Impl = void (*)(const Call &);

template<Impl F> void trampoline(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        F(Call(ctx, argc, argv));
    } catch (const Failure &failure) {
        const QByteArray utf8 = failure.message.toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// ---------------------------------------------------------------- helpers

// A number argument as the server would read it: numbers as they are, text
// holding a number converted. Empty for null.
std::optional<double> numberArg(const Call &call, int i, const char *function)
{
    if (call.isNull(i))
        return std::nullopt;
    if (call.isNumber(i))
        return call.real(i);
    bool ok = false;
    const double value = call.text(i).trimmed().toDouble(&ok);
    if (!ok)
        throw Failure{QStringLiteral("%1: valor numérico inválido: '%2'").arg(QLatin1String(function), call.text(i))};
    return value;
}

// A date argument: ISO text (date or date and time). Empty for null.
std::optional<QDateTime> dateArg(const Call &call, int i, const char *function, bool *hasTime = nullptr)
{
    if (call.isNull(i))
        return std::nullopt;
    const auto value = formats::parseIso(call.text(i), hasTime);
    if (!value)
        throw Failure{QStringLiteral("%1: data inválida: '%2'").arg(QLatin1String(function), call.text(i))};
    return value;
}

// The id as PostgreSQL prints a numeric: no ".0" for whole numbers.
QString numberText(double value)
{
    return value == std::trunc(value) ? QString::number(static_cast<qint64>(value)) : QString::number(value);
}

// Money summed exactly: the items' amounts as whole cents.
double centsToAmount(qint64 cents)
{
    return static_cast<double>(cents) / 100.0;
}

// ---------------------------------------------------------------- common functions

void sysdate(const Call &call)
{
    qint64 seconds = 0;
    try {
        Statement st(call.db(), "SELECT SEGUNDOS FROM ORVIK.AJUSTE_RELOGIO WHERE ID = 1");
        if (st.step() && !st.isNull(0))
            seconds = st.int64(0);
    } catch (const Failure &) {
        // No schema yet: the plain clock.
    }
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    call.result(formats::isoDateTime(now.addSecs(seconds)));
}

void dbUser(const Call &call)
{
    call.result(call.session().user);
}

void setDbUser(const Call &call)
{
    if (call.isNull(0) || call.text(0).trimmed().isEmpty())
        throw Failure{QStringLiteral("Usuário da sessão não informado.")};
    call.session().user = call.text(0).trimmed().toUpper();
    call.resultNull();
}

void truncNumber(const Call &call, double value, int digits)
{
    const double factor = std::pow(10.0, digits);
    const double truncated = std::trunc(value * factor) / factor;
    if (digits <= 0 && std::fabs(truncated) < 9.2e18)
        call.result(static_cast<qint64>(truncated));
    else
        call.result(truncated);
}

// TRUNC(date) gives the day; TRUNC(number [, digits]) cuts decimals.
void trunc(const Call &call)
{
    if (call.isNull(0)) {
        call.resultNull();
        return;
    }
    const int digits = call.count() > 1 && !call.isNull(1) ? static_cast<int>(call.int64(1)) : 0;
    if (call.isNumber(0)) {
        truncNumber(call, call.real(0), digits);
        return;
    }
    const QString text = call.text(0);
    if (const auto date = formats::parseIso(text)) {
        call.result(formats::isoDate(date->date()));
        return;
    }
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw Failure{QStringLiteral("TRUNC: valor não é data nem número: '%1'").arg(text)};
    truncNumber(call, number, digits);
}

std::optional<QDateTime> parseArg(const Call &call)
{
    if (call.isNull(0) || call.isNull(1))
        return std::nullopt;
    const QString text = call.text(0);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    QString error;
    const auto value = formats::parseDateTime(text, call.text(1), &error);
    if (!value)
        throw Failure{error};
    return value;
}

void toDate(const Call &call)
{
    if (const auto value = parseArg(call))
        call.result(formats::isoDate(value->date()));
    else
        call.resultNull();
}

void toDateTime(const Call &call)
{
    if (const auto value = parseArg(call))
        call.result(formats::isoDateTime(*value));
    else
        call.resultNull();
}

void toChar(const Call &call)
{
    if (call.isNull(0)) {
        call.resultNull();
        return;
    }
    if (call.count() < 2 || call.isNull(1)) {
        call.result(call.text(0));
        return;
    }
    const QString pattern = call.text(1);
    if (call.isNumber(0)) {
        call.result(formats::formatNumber(call.real(0), pattern));
        return;
    }
    const QString text = call.text(0);
    if (const auto date = formats::parseIso(text)) {
        call.result(formats::formatDateTime(*date, pattern));
        return;
    }
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw Failure{QStringLiteral("TO_CHAR: valor não é data nem número: '%1'").arg(text)};
    call.result(formats::formatNumber(number, pattern));
}

void addDays(const Call &call)
{
    bool hasTime = false;
    const auto date = dateArg(call, 0, "ADD_DAYS", &hasTime);
    const auto days = numberArg(call, 1, "ADD_DAYS");
    if (!date || !days) {
        call.resultNull();
        return;
    }
    const QDateTime moved = date->addDays(static_cast<qint64>(std::trunc(*days)));
    call.result(hasTime ? formats::isoDateTime(moved) : formats::isoDate(moved.date()));
}

void nextval(const Call &call)
{
    if (call.isNull(0))
        throw Failure{QStringLiteral("NEXTVAL: nome da sequência não informado.")};
    const QString name = call.text(0).trimmed().toUpper();
    Statement st(call.db(), "UPDATE ORVIK.SEQUENCIA SET ULTIMO_VALOR = ULTIMO_VALOR + INCREMENTO "
                            "WHERE NOME = ?1 RETURNING ULTIMO_VALOR");
    st.bind(1, name);
    if (!st.step())
        throw Failure{QStringLiteral("A sequência %1 não existe.").arg(name)};
    const qint64 value = st.int64(0);
    st.run();
    call.result(value);
}

// A date bound as text in the session's format (dd/mm/yyyy) or as ISO text:
// the ISO day.
void dateFromText(const Call &call)
{
    if (call.isNull(0)) {
        call.resultNull();
        return;
    }
    const QString text = call.text(0).trimmed();
    if (const auto iso = formats::parseIso(text)) {
        call.result(formats::isoDate(iso->date()));
        return;
    }
    QString error;
    const auto value = formats::parseDateTime(text, QStringLiteral("DD/MM/YYYY"), &error);
    if (!value || !text.contains(u'/'))
        throw Failure{QStringLiteral("Data inválida: '%1'").arg(text)};
    call.result(formats::isoDate(value->date()));
}

// ---------------------------------------------------------------- server routines

void currentCompany(const Call &call)
{
    if (call.session().company)
        call.result(*call.session().company);
    else
        call.resultNull();
}

void setCurrentCompany(const Call &call)
{
    const auto company = numberArg(call, 0, "SET_EMPRESA");
    if (company)
        call.session().company = static_cast<qint64>(std::trunc(*company));
    else
        call.session().company.reset();
    call.resultNull();
}

void permissionFlag(const Call &call, const char *sql)
{
    Statement st(call.db(), sql);
    st.bind(1, call.session().user);
    if (st.step())
        call.resultValue(st.value(0));
    else
        call.resultNull();
}

void getNoInsert(const Call &call)
{
    permissionFlag(call, "SELECT NO_INSERT FROM ORVIK.PERMISSAO_USUARIO WHERE USUARIO = ?1");
}
void getNoUpdate(const Call &call)
{
    permissionFlag(call, "SELECT NO_UPDATE FROM ORVIK.PERMISSAO_USUARIO WHERE USUARIO = ?1");
}
void getNoDelete(const Call &call)
{
    permissionFlag(call, "SELECT NO_DELETE FROM ORVIK.PERMISSAO_USUARIO WHERE USUARIO = ?1");
}

// Formats are fixed on SQLite (ISO storage, dates bound as text are read
// day first): nothing to set.
void setNlsParameters(const Call &call)
{
    call.resultNull();
}

void permissaoEmpresa(const Call &call)
{
    Statement st(call.db(), "SELECT 1 FROM ORVIK.PERMISSAO_USUARIO_EMPRESA "
                            "WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2 AND PERMITIDO = 0");
    st.bind(1, call.session().user).bind(2, call.arg(0));
    call.result(qint64(st.step() ? 0 : 1));
}

// SQLite's own upper() and lower() change ASCII letters only; the server's
// change every letter, and history matching and lookups rely on that. Plain
// ASCII text (nearly every bank text) is changed byte by byte, and returned
// as it is when it has no letter to change: the import's check calls these
// several times for every staged line.
template<bool Upper> void changeCase(const Call &call)
{
    if (call.isNull(0)) {
        call.resultNull();
        return;
    }
    if (call.type(0) == SQLITE_TEXT) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(call.arg(0)));
        const int n = sqlite3_value_bytes(call.arg(0));
        const std::string_view text(p, static_cast<std::size_t>(n));
        const auto needsChange = [](char c) { return Upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z'); };
        bool ascii = true;
        bool change = false;
        for (const char c : text) {
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            change = change || needsChange(c);
        }
        if (ascii && !change) {
            call.resultValue(call.arg(0));
            return;
        }
        if (ascii) {
            std::string out(text);
            for (char &c : out) {
                if (needsChange(c))
                    c = static_cast<char>(c ^ 0x20);
            }
            call.resultText(out);
            return;
        }
    }
    call.result(Upper ? call.text(0).toUpper() : call.text(0).toLower());
}

void upper(const Call &call)
{
    changeCase<true>(call);
}

void lower(const Call &call)
{
    changeCase<false>(call);
}

void soNumero(const Call &call)
{
    if (call.isNull(0)) {
        call.resultNull();
        return;
    }
    QString digits;
    for (const QChar c : call.text(0))
        if (c >= u'0' && c <= u'9')
            digits += c;
    call.result(digits);
}

// SHA256_HEX(bytes): as PostgreSQL's encode(sha256(b), 'hex').
void sha256Hex(const Call &call)
{
    if (call.isNull(0)) {
        call.resultNull();
        return;
    }
    const auto *bytes = static_cast<const char *>(sqlite3_value_blob(call.arg(0)));
    const int size = sqlite3_value_bytes(call.arg(0));
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(bytes, size), QCryptographicHash::Sha256);
    call.result(QString::fromLatin1(hash.toHex()));
}

void mensagemErro(const Call &call)
{
    if (call.isNull(0)) {
        call.resultNull();
        return;
    }
    Statement st(call.db(), "SELECT MENSAGEM FROM ORVIK.MENSAGEM_ERRO "
                            "WHERE instr(upper(?1), upper(PADRAO)) > 0 "
                            "ORDER BY PRIORIDADE, ID_MENSAGEM_ERRO LIMIT 1");
    st.bind(1, call.arg(0));
    if (st.step())
        call.result(st.text(0));
    else
        call.result(call.text(0));
}

void excluiExtratoBancario(const Call &call)
{
    const auto id = numberArg(call, 0, "EXCLUI_EXTRATO_BANCARIO");
    if (!id) {
        call.resultNull();
        return;
    }
    Statement find(call.db(), "SELECT SITUACAO, DATA_MOVIMENTO FROM ORVIK_FIN.EXTRATO_BANCARIO "
                              "WHERE ID_EXTRATO_BANCARIO = ?1");
    find.bind(1, call.arg(0));
    if (!find.step()) {
        call.resultNull();
        return;
    }
    if (find.text(0) == u"C") {
        const auto day = formats::parseIso(find.text(1));
        throw Failure{QStringLiteral("O extrato bancário do dia %1 está conciliado e não pode ser "
                                     "excluído. Desfaça a conciliação antes.")
                          .arg(day ? day->date().toString(QStringLiteral("dd/MM/yyyy")) : find.text(1))};
    }
    Statement items(call.db(), "DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO_ITEM WHERE ID_EXTRATO_BANCARIO = ?1");
    items.bind(1, call.arg(0)).run();
    Statement header(call.db(), "DELETE FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = ?1");
    header.bind(1, call.arg(0)).run();
    call.resultNull();
}

void desfazerConciliacao(const Call &call)
{
    const auto id = numberArg(call, 0, "DESFAZER_CONCILIACAO");
    Statement find(call.db(), "SELECT SITUACAO FROM ORVIK_FIN.EXTRATO_BANCARIO WHERE ID_EXTRATO_BANCARIO = ?1");
    find.bind(1, call.arg(0));
    if (!id || !find.step())
        throw Failure{QStringLiteral("Extrato bancário %1 não encontrado.").arg(id ? numberText(*id) : QString())};
    const QString situacao = find.text(0);
    if (situacao != u"C" && situacao != u"D")
        throw Failure{QStringLiteral("O extrato bancário não está conciliado: não há conciliação a desfazer.")};
    Statement items(call.db(), "UPDATE ORVIK_FIN.EXTRATO_BANCARIO_ITEM SET ID_MOVIMENTO_GERADO = NULL "
                               "WHERE ID_EXTRATO_BANCARIO = ?1");
    items.bind(1, call.arg(0)).run();
    Statement header(call.db(), "UPDATE ORVIK_FIN.EXTRATO_BANCARIO "
                                "SET SITUACAO = 'A', DATA_CONCILIACAO = NULL, USUARIO_CONCILIACAO = NULL "
                                "WHERE ID_EXTRATO_BANCARIO = ?1");
    header.bind(1, call.arg(0)).run();
    call.resultNull();
}

// Binds a day argument as the ISO day (a date and time counts as its day).
void bindDay(Statement &st, int index, const Call &call, int arg, const char *function)
{
    if (const auto day = dateArg(call, arg, function))
        st.bind(index, formats::isoDate(day->date()));
    else
        st.bindNull(index);
}

// The sum in cents of an account's items (?1), credits added and debits
// taken, on the days `days` selects of EX.DATA_MOVIMENTO against ?2.
QByteArray itemsCentsSql(const char *days)
{
    return QByteArray("SELECT COALESCE(sum(CASE ES.TIPO WHEN 'C' THEN CAST(round(IT.VALOR * 100) AS INTEGER)"
                      "                                 WHEN 'D' THEN -CAST(round(IT.VALOR * 100) AS INTEGER)"
                      "                                 ELSE 0 END), 0)"
                      "  FROM ORVIK_FIN.EXTRATO_BANCARIO EX"
                      "  JOIN ORVIK_FIN.EXTRATO_BANCARIO_ITEM IT ON IT.ID_EXTRATO_BANCARIO = EX.ID_EXTRATO_BANCARIO"
                      "  JOIN ORVIK_FIN.ESPECIE_MOVIMENTO ES"
                      "    ON ES.CODIGO_ESPECIE_MOVIMENTO = IT.CODIGO_ESPECIE_MOVIMENTO"
                      " WHERE EX.SEQUENCIAL_CONTA_CORRENTE = ?1 AND ") +
           days;
}

// Runs a query of cents for the call's account and day; the amount is the
// function's result.
void resultCents(const Call &call, const QByteArray &sql, const char *function)
{
    Statement st(call.db(), sql.constData());
    st.bind(1, call.arg(0));
    bindDay(st, 2, call, 1, function);
    st.step();
    call.result(centsToAmount(st.int64(0)));
}

void saldoAnterior(const Call &call)
{
    resultCents(call,
                "SELECT COALESCE((SELECT CAST(round(SALDO_INICIAL * 100) AS INTEGER)"
                "                   FROM ORVIK_FIN.CONTA_CORRENTE WHERE SEQUENCIAL_CONTA_CORRENTE = ?1), 0)"
                "     + (" +
                    itemsCentsSql("EX.DATA_MOVIMENTO < ?2") + ")",
                "SALDO_ANTERIOR");
}

void valorNaoCompensado(const Call &call)
{
    resultCents(call, itemsCentsSql("EX.DATA_MOVIMENTO = ?2 AND ES.COMPENSACAO = 1"), "VALOR_NAO_COMPENSADO");
}

void possuiFilhos(const Call &call)
{
    Statement st(call.db(), "SELECT 1 FROM ORVIK_FIS.CONTA_CONTABIL WHERE CODIGO_CONTA_CONTABIL_PAI = ?1 LIMIT 1");
    st.bind(1, call.arg(0));
    call.result(qint64(st.step() ? 1 : 0));
}

void gravaInconsistenciaContabil(const Call &call)
{
    Statement st(call.db(), "INSERT INTO ORVIK_FIS.INCONSISTENCIA_CONTABILIZACAO"
                            " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)"
                            " SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"
                            "   FROM ORVIK_FIS.INCONSISTENCIA_PENDENTE");
    st.run();
    call.resultNull();
}

void zeraInconsistenciaContabil(const Call &call)
{
    Statement st(call.db(), "DELETE FROM ORVIK_FIS.INCONSISTENCIA_PENDENTE");
    st.run();
    call.resultNull();
}

// ---------------------------------------------------------------- registration

struct Definition
{
    const char *name;
    int arguments;
    void (*function)(sqlite3_context *, int, sqlite3_value **);
    int flags;
};

constexpr int pure = SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
constexpr int reads = SQLITE_INNOCUOUS; // no side effects, result varies

constexpr Definition definitions[] = {
    {"UPPER", 1, trampoline<upper>, pure},
    {"LOWER", 1, trampoline<lower>, pure},
    {"SYSDATE", 0, trampoline<sysdate>, reads},
    {"DB_USER", 0, trampoline<dbUser>, reads},
    {"SET_DB_USER", 1, trampoline<setDbUser>, SQLITE_DIRECTONLY},
    {"TRUNC", 1, trampoline<trunc>, pure},
    {"TRUNC", 2, trampoline<trunc>, pure},
    {"TO_DATE", 2, trampoline<toDate>, reads},
    {"TO_DATETIME", 2, trampoline<toDateTime>, reads},
    {"TO_CHAR", 1, trampoline<toChar>, pure},
    {"TO_CHAR", 2, trampoline<toChar>, pure},
    {"ADD_DAYS", 2, trampoline<addDays>, pure},
    {"NEXTVAL", 1, trampoline<nextval>, 0},
    {"DATA_DO_TEXTO", 1, trampoline<dateFromText>, pure},
    {"SHA256_HEX", 1, trampoline<sha256Hex>, pure},

    {"ORVIK__PKG_ORVIK__GET_EMPRESA", 0, trampoline<currentCompany>, reads},
    {"ORVIK__PKG_ORVIK__SET_EMPRESA", 1, trampoline<setCurrentCompany>, 0},
    {"ORVIK__PKG_ORVIK__GET_NO_INSERT", 0, trampoline<getNoInsert>, reads},
    {"ORVIK__PKG_ORVIK__GET_NO_UPDATE", 0, trampoline<getNoUpdate>, reads},
    {"ORVIK__PKG_ORVIK__GET_NO_DELETE", 0, trampoline<getNoDelete>, reads},
    {"ORVIK__SET_NLS_PARAMETERS", 0, trampoline<setNlsParameters>, 0},
    {"ORVIK__PERMISSAO_EMPRESA", 1, trampoline<permissaoEmpresa>, reads},
    {"ORVIK__SO_NUMERO", 1, trampoline<soNumero>, pure},
    {"ORVIK__PKG_ERRO__MENSAGEM_ERRO", 1, trampoline<mensagemErro>, reads},
    {"ORVIK_FIN__PKG_EXTRATO_BANCARIO__EXCLUI_EXTRATO_BANCARIO", 1, trampoline<excluiExtratoBancario>, 0},
    {"ORVIK_FIN__PKG_EXTRATO_BANCARIO_ITEM__DESFAZER_CONCILIACAO", 1, trampoline<desfazerConciliacao>, 0},
    {"ORVIK_FIN__SALDO_ANTERIOR", 2, trampoline<saldoAnterior>, reads},
    {"ORVIK_FIN__PKG_SALDO_CONTA__VALOR_NAO_COMPENSADO", 2, trampoline<valorNaoCompensado>, reads},
    {"ORVIK_FIS__PKG_CONTA_CONTABIL__POSSUI_FILHOS", 1, trampoline<possuiFilhos>, reads},
    {"ORVIK_FIS__PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA", 0, trampoline<gravaInconsistenciaContabil>, 0},
    {"ORVIK_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA", 0, trampoline<zeraInconsistenciaContabil>, 0},
};

void destroySession(void *p)
{
    delete static_cast<Session *>(p);
}

} // namespace

void registerFunctions(sqlite3 *db, const QString &user)
{
    auto *session = new Session{user.toUpper(), std::nullopt};
    bool first = true;
    for (const Definition &d : definitions) {
        // The first registration owns the session; SQLite destroys it when
        // the connection closes (or if registering fails right here).
        const int rc = sqlite3_create_function_v2(db, d.name, d.arguments, SQLITE_UTF8 | d.flags, session, d.function,
                                                  nullptr, nullptr, first ? destroySession : nullptr);
        if (rc != SQLITE_OK)
            throw data::DatabaseError(QStringLiteral("Falha ao registrar a função %1: %2")
                                          .arg(QLatin1String(d.name), QString::fromUtf8(sqlite3_errmsg(db))));
        first = false;
    }
}

void exec(sqlite3 *db, const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_exec(db, utf8.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw data::sqliteError(db);
}

} // namespace backends::sqlite
