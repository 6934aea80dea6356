/*
 * Runs the database's stored functions and procedures, each as a one-row "SELECT expression FROM
 * DUAL" through the shared connection. Values always travel as named parameters. Results come back
 * as one scalar, converted to int, bool, double or QString, or discarded for procedures run for
 * their effect. The static *Sql builders return the bare function call text, so other statements
 * can embed the same expression with a column or placeholder as its argument.
 */
#include "session/ServerRoutines.h"

namespace session {
namespace {

// Parameter keys are the placeholder names without their leading colon, e.g. "EMPRESA" for
// ":EMPRESA".
QString param(const char *name)
{
    return QString::fromLatin1(name);
}

double amount(const QVariant &value)
{
    // Returned rounded to cents by the server; nulls (no such account) are 0.
    return value.isNull() ? 0.0 : value.toDouble();
}

} // namespace

// The expression is pasted into the statement as text, so it must be fixed SQL; for example
// "orvik__so_numero(:TEXTO)" becomes "SELECT orvik__so_numero(:TEXTO) FROM DUAL".
QVariant ServerRoutines::call(const QString &expression, const QVariantMap &params) const
{
    return conn_.scalar(QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM DUAL"), params);
}

// A null result is reported as company 0.
int ServerRoutines::currentCompany() const
{
    const QVariant value = call(currentCompanySql());
    return value.isNull() ? 0 : value.toInt();
}

// The result is discarded; only the server-side effect matters.
void ServerRoutines::setCurrentCompany(double codigoEmpresa) const
{
    call(QStringLiteral("orvik__pkg_orvik__set_empresa(:EMPRESA)"), {{param("EMPRESA"), codigoEmpresa}});
}

// True only for exactly 1; a null or any other value reads as false.
bool ServerRoutines::noInsert() const
{
    return call(noInsertSql()).toInt() == 1;
}
bool ServerRoutines::noUpdate() const
{
    return call(noUpdateSql()).toInt() == 1;
}
bool ServerRoutines::noDelete() const
{
    return call(noDeleteSql()).toInt() == 1;
}

void ServerRoutines::setNlsParameters() const
{
    call(QStringLiteral("orvik__set_nls_parameters()"));
}

// Reuses the static builder with a placeholder, so this call and embedded uses run the same
// function text.
bool ServerRoutines::permissaoEmpresa(qint64 codigoEmpresa) const
{
    return call(permissaoEmpresaSql(QStringLiteral(":EMPRESA")), {{param("EMPRESA"), codigoEmpresa}}).toInt() == 1;
}

QString ServerRoutines::mensagemErro(const QString &rawMessage) const
{
    return call(QStringLiteral("orvik__pkg_erro__mensagem_erro(:MENSAGEM)"), {{param("MENSAGEM"), rawMessage}})
        .toString();
}

QString ServerRoutines::soNumero(const QString &text) const
{
    return call(soNumeroSql(QStringLiteral(":TEXTO")), {{param("TEXTO"), text}}).toString();
}

void ServerRoutines::excluiExtratoBancario(qint64 idExtratoBancario) const
{
    call(QStringLiteral("orvik_fin__pkg_extrato_bancario__exclui_extrato_bancario(:ID)"),
         {{param("ID"), idExtratoBancario}});
}

void ServerRoutines::desfazerConciliacao(qint64 idExtratoBancario) const
{
    call(QStringLiteral("orvik_fin__pkg_extrato_bancario_item__desfazer_conciliacao(:ID)"),
         {{param("ID"), idExtratoBancario}});
}

// Both amount routines bind the account as CONTA and the day as DIA.
double ServerRoutines::saldoAnterior(qint64 sequencialContaCorrente, const QDate &day) const
{
    return amount(call(QStringLiteral("orvik_fin__saldo_anterior(:CONTA, :DIA)"),
                       {{param("CONTA"), sequencialContaCorrente}, {param("DIA"), day}}));
}

double ServerRoutines::valorNaoCompensado(qint64 sequencialContaCorrente, const QDate &day) const
{
    return amount(call(QStringLiteral("orvik_fin__pkg_saldo_conta__valor_nao_compensado(:CONTA, :DIA)"),
                       {{param("CONTA"), sequencialContaCorrente}, {param("DIA"), day}}));
}

// Any nonzero result counts as true, unlike the flags above that require exactly 1.
bool ServerRoutines::possuiFilhos(qint64 codigoContaContabil) const
{
    return call(possuiFilhosSql(QStringLiteral(":CONTA")), {{param("CONTA"), codigoContaContabil}}).toInt() != 0;
}

void ServerRoutines::gravaInconsistenciaContabil() const
{
    call(QStringLiteral("orvik_fis__pkg_inconsistencia_contabil__grava_inconsistencia()"));
}

void ServerRoutines::zeraInconsistenciaContabil() const
{
    call(QStringLiteral("orvik_fis__pkg_inconsistencia_contabil__zera_inconsistencia()"));
}

// These builders take an SQL operand (placeholder, column or literal), not a value, and paste it
// verbatim.
QString ServerRoutines::possuiFilhosSql(const QString &codigoContaContabil)
{
    return QStringLiteral("orvik_fis__pkg_conta_contabil__possui_filhos(") + codigoContaContabil + u')';
}

QString ServerRoutines::permissaoEmpresaSql(const QString &codigoEmpresa)
{
    return QStringLiteral("orvik__permissao_empresa(") + codigoEmpresa + u')';
}

QString ServerRoutines::soNumeroSql(const QString &text)
{
    return QStringLiteral("orvik__so_numero(") + text + u')';
}

// The parameterless getters are exposed as text too, so other statements can select them directly.
QString ServerRoutines::currentCompanySql()
{
    return QStringLiteral("orvik__pkg_orvik__get_empresa()");
}
QString ServerRoutines::noInsertSql()
{
    return QStringLiteral("orvik__pkg_orvik__get_no_insert()");
}
QString ServerRoutines::noUpdateSql()
{
    return QStringLiteral("orvik__pkg_orvik__get_no_update()");
}
QString ServerRoutines::noDeleteSql()
{
    return QStringLiteral("orvik__pkg_orvik__get_no_delete()");
}

} // namespace session
