#include "import/RememberedCorrection.h"

#include "import/StagingChecks.h"
#include "import/StagingWidths.h"
#include "platform/data/SqlRows.h"
#include "session/ServerRoutines.h"

namespace importer {

namespace messages {

QString lembrancaSemPermissao(const QString &historico)
{
    return QStringLiteral("Você não tem permissão para incluir a correspondência do histórico \"%1\". "
                          "Nada foi gravado.")
        .arg(historico);
}

QString lembrancaSemCorrespondencia(const QString &historico, qint64 banco)
{
    return QStringLiteral("O histórico \"%1\" não tem correspondência configurada para o Banco %2. "
                          "Nada foi gravado.")
        .arg(historico)
        .arg(banco);
}

QString lembrancaSemHistorico()
{
    return QStringLiteral("O lançamento não tem histórico do banco para ser lembrado. Nada foi gravado.");
}

QString lembrancaMalFormada(const QString &texto)
{
    return QStringLiteral("\"%1\" não está na forma \"HISTÓRICO=>HISTÓRICO CORRESPONDENTE\".").arg(texto);
}

} // namespace messages

namespace {

// HISTORICO_CORRESPONDENTE takes this many characters.
constexpr int kMaxHistoricoCorrespondente = 200;
// Rule writes wait for each other on PostgreSQL, whatever their bank: the new
// id is the greatest of the whole table plus one. SQLite's write lock, taken
// when the transaction begins, already serialises them.
constexpr int kRuleLockClass = 0x4843;
constexpr int kRuleLockKey = 0;

// The history as the check compares it.
const QString kUpperHistorico = QStringLiteral("UPPER(CAST(:HISTORICO AS VARCHAR(400)))");

} // namespace

std::optional<Correspondencia> correspondenciaDoHistorico(const data::Connection &conn, qint64 banco,
                                                          const QString &historico)
{
    if (historico.trimmed().isEmpty())
        return std::nullopt;
    data::Cursor q(conn,
                   QStringLiteral("SELECT hc.ID_HISTORICO_CONCILIACAO, hc.HISTORICO_CORRESPONDENTE,\n"
                                  "       hc.FORMA_BUSCA_HIST_BANCARIO, hc.CODIGO_HISTORICO_BANCARIO,\n"
                                  "       hc.CODIGO_HISTORICO_BANCARIO_DEB\n"
                                  "  FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO hc\n"
                                  " WHERE ") +
                       sql::ruleMatches(QStringLiteral("CAST(:BANCO AS INTEGER)"), kUpperHistorico) +
                       QStringLiteral("\n   AND NOT (hc.FORMA_BUSCA_HIST_BANCARIO = 1\n"
                                      "            AND EXISTS (SELECT 1\n"
                                      "                          FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO h0\n"
                                      "                         WHERE h0.FORMA_BUSCA_HIST_BANCARIO = 0\n"
                                      "                           AND h0.HISTORICO_CORRESPONDENTE = ") +
                       kUpperHistorico +
                       QStringLiteral("))\n"
                                      " ORDER BY hc.FORMA_BUSCA_HIST_BANCARIO, LENGTH(hc.HISTORICO_CORRESPONDENTE) DESC,\n"
                                      "          hc.ID_HISTORICO_CONCILIACAO"),
                   {{QStringLiteral("BANCO"), banco}, {QStringLiteral("HISTORICO"), historico.trimmed()}});
    if (!q.next())
        return std::nullopt;
    Correspondencia c;
    c.id = q.integer(0).value_or(0);
    c.historicoCorrespondente = q.text(1);
    c.formaBusca = int(q.integer(2).value_or(0));
    c.historicoCredito = q.integer(3);
    c.historicoDebito = q.integer(4);
    return c;
}

std::optional<Lembranca> lembrancaDeTexto(const QString &texto, qint64 banco)
{
    const qsizetype arrow = texto.indexOf(QStringLiteral("=>"));
    if (arrow < 0)
        return std::nullopt;
    Lembranca l;
    l.banco = banco;
    l.original = texto.left(arrow).trimmed();
    l.corrigido = texto.mid(arrow + 2).trimmed();
    if (l.original.isEmpty() || l.corrigido.isEmpty())
        return std::nullopt;
    return l;
}

ImportOutcome podeLembrar(const data::Connection &conn, const Lembranca &lembranca)
{
    const QString original = lembranca.original.trimmed();
    if (original.isEmpty())
        return ImportOutcome::error(messages::lembrancaSemHistorico());
    if (original.toUcs4().size() > kMaxHistoricoCorrespondente)
        return ImportOutcome::error(messages::valorExcedeCampo(
            0, QStringLiteral("histórico correspondente"), original,
            QStringLiteral("no máximo %1 caracteres").arg(kMaxHistoricoCorrespondente)));
    if (session::ServerRoutines(conn).noInsert())
        return ImportOutcome::error(messages::lembrancaSemPermissao(original));
    if (!correspondenciaDoHistorico(conn, lembranca.banco, lembranca.corrigido))
        return ImportOutcome::error(
            messages::lembrancaSemCorrespondencia(lembranca.corrigido.trimmed().toUpper(), lembranca.banco));
    return {};
}

LembrancaResult lembraCorrespondencia(const data::Connection &conn, const Lembranca &lembranca)
{
    LembrancaResult result;
    result.outcome = podeLembrar(conn, lembranca);
    if (!result.outcome.ok())
        return result;
    const Correspondencia regra = *correspondenciaDoHistorico(conn, lembranca.banco, lembranca.corrigido);
    const QVariantMap bancoETexto{{QStringLiteral("BANCO"), lembranca.banco},
                                  {QStringLiteral("HISTORICO"), lembranca.original.trimmed()}};

    if (conn.backend() == data::Backend::Postgres)
        conn.execute(QStringLiteral("SELECT pg_advisory_xact_lock(%1, %2)").arg(kRuleLockClass).arg(kRuleLockKey));
    // An equal-text rule of the bank, in use or not, stays as it is (the
    // table holds one per bank, text and kind).
    const bool existe = conn.scalar(QStringLiteral("SELECT COUNT(*)\n"
                                                   "  FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
                                                   " WHERE CODIGO_BANCO = CAST(:BANCO AS INTEGER)\n"
                                                   "   AND FORMA_BUSCA_HIST_BANCARIO = 0\n"
                                                   "   AND HISTORICO_CORRESPONDENTE = ") +
                                        kUpperHistorico,
                                    bancoETexto)
                            .toLongLong() > 0;
    if (existe)
        return result;

    const qint64 id = conn.scalar(QStringLiteral("SELECT COALESCE(MAX(ID_HISTORICO_CONCILIACAO), 0) + 1\n"
                                                 "  FROM ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO"))
                          .toLongLong();
    QVariantMap params = bancoETexto;
    params.insert(QStringLiteral("ID"), id);
    params.insert(QStringLiteral("CREDITO"), data::intValue(regra.historicoCredito));
    params.insert(QStringLiteral("DEBITO"), data::intValue(regra.historicoDebito));
    conn.execute(QStringLiteral("INSERT INTO ORVIK_FIN.HISTORICO_CONCILIACAO_EXTRATO\n"
                                " (ID_HISTORICO_CONCILIACAO, CODIGO_BANCO, HISTORICO_CORRESPONDENTE,\n"
                                "  FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO, CODIGO_HISTORICO_BANCARIO,\n"
                                "  CODIGO_HISTORICO_BANCARIO_DEB)\n"
                                "VALUES (:ID, :BANCO, ") +
                     kUpperHistorico + QStringLiteral(", 0, 1, :CREDITO, :DEBITO)"),
                 params);
    result.gravada = true;
    return result;
}

ImportOutcome lembraCorrespondencias(const data::Connection &conn, const QList<Lembranca> &lembrancas,
                                     QList<LembrancaResult> *gravadas)
{
    data::Connection session = conn; // a handle: the transaction is the session's
    if (session.inTransaction())
        session.rollback();
    session.startTransaction();
    QList<LembrancaResult> results;
    try {
        for (const Lembranca &l : lembrancas) {
            LembrancaResult r = lembraCorrespondencia(conn, l);
            if (!r.outcome.ok()) {
                session.rollback();
                return r.outcome;
            }
            results.append(r);
        }
        session.commit();
    } catch (const data::DatabaseError &) {
        DesfazTransacao(conn);
        throw;
    }
    if (gravadas)
        *gravadas = results;
    return {};
}

} // namespace importer
