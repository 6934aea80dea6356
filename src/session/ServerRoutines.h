#pragma once

#include "platform/data/Connection.h"

#include <QDate>
#include <QString>

namespace session {

// The database server's routines, one wrapper each. This is the one place
// that knows how a routine is called: an Oracle name SCHEMA.PACKAGE.ROUTINE
// is the SQL function schema__package__routine on both backends, procedures
// included (they return nothing and are run with SELECT).
//
// Routines only act; the caller commits where its block ends with a commit.
// Database refusals come back as data::DatabaseError.
class ServerRoutines
{
public:
    explicit ServerRoutines(const data::Connection &conn) : conn_(conn) {}

    // ORVIK.PKG_ORVIK.GET_EMPRESA: the session's current company, 0 when
    // none has been set.
    int currentCompany() const;
    // ORVIK.PKG_ORVIK.SET_EMPRESA
    void setCurrentCompany(double codigoEmpresa) const;

    // ORVIK.PKG_ORVIK.GET_NO_INSERT / _UPDATE / _DELETE: true forbids; a user
    // without a permission row may do everything.
    bool noInsert() const;
    bool noUpdate() const;
    bool noDelete() const;

    // ORVIK.SET_NLS_PARAMETERS: the session reads dates day first.
    void setNlsParameters() const;
    // ORVIK.PERMISSAO_EMPRESA
    bool permissaoEmpresa(qint64 codigoEmpresa) const;
    // ORVIK.PKG_ERRO.MENSAGEM_ERRO: the user's text for a raw error message.
    QString mensagemErro(const QString &rawMessage) const;
    // ORVIK.SO_NUMERO: the digits of text.
    QString soNumero(const QString &text) const;

    // ORVIK_FIN.PKG_EXTRATO_BANCARIO.EXCLUI_EXTRATO_BANCARIO: the statement
    // and its items are gone afterwards; a reconciled one is refused.
    void excluiExtratoBancario(qint64 idExtratoBancario) const;
    // ORVIK_FIN.PKG_EXTRATO_BANCARIO_ITEM.DESFAZER_CONCILIACAO: back to open,
    // reconciliation date and user cleared, generated movements forgotten.
    // Fails for a statement that is missing or not reconciled.
    void desfazerConciliacao(qint64 idExtratoBancario) const;

    // ORVIK_FIN.SALDO_ANTERIOR: the account's balance before the day.
    double saldoAnterior(qint64 sequencialContaCorrente, const QDate &day) const;
    // ORVIK_FIN.PKG_SALDO_CONTA.VALOR_NAO_COMPENSADO: amount of the day still
    // to clear (credits positive).
    double valorNaoCompensado(qint64 sequencialContaCorrente, const QDate &day) const;

    // ORVIK_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS: false for a leaf account.
    bool possuiFilhos(qint64 codigoContaContabil) const;

    // ORVIK_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA / ZERA_INCONSISTENCIA
    void gravaInconsistenciaContabil() const;
    void zeraInconsistenciaContabil() const;

    // SQL expressions for the routines that queries call inside their text;
    // argument is an SQL expression (a column or a ":PARAM").
    static QString possuiFilhosSql(const QString &codigoContaContabil);
    static QString permissaoEmpresaSql(const QString &codigoEmpresa);
    static QString soNumeroSql(const QString &text);
    static QString currentCompanySql();
    static QString noInsertSql();
    static QString noUpdateSql();
    static QString noDeleteSql();

private:
    QVariant call(const QString &expression, const QVariantMap &params = {}) const;

    data::Connection conn_;
};

} // namespace session
