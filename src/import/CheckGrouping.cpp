#include "import/CheckGrouping.h"

#include "import/MessageText.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace import {

namespace {

// Texts by code point, as SQLite compares UTF-8 bytes and a C collation
// compares characters: UTF-16 units agree with that but for the surrogates,
// which stand for code points above every other unit.
int compareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const auto *x = a.utf16();
    const auto *y = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] == y[i])
            continue;
        const auto rank = [](unsigned u) {
            return u >= 0xD800 && u <= 0xDFFF ? u + 0x2000u : u >= 0xE000 ? u - 0x800u : u;
        };
        return rank(x[i]) < rank(y[i]) ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int compareValue(qint64 a, qint64 b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

int compareValue(const QString &a, const QString &b)
{
    return compareText(a, b);
}

// One staged line with the rule it goes by (none: no rule of its bank hits
// its history) and its account; the first terms of the order are kept
// beside it, as most comparisons end there.
struct Resolved
{
    const StagedRow *line = nullptr;
    const AccountMatch *account = nullptr;
    const RuleSide *side = nullptr;
    bool flagN = false; // the rule leaves the side's history to be filled in
    bool noAccount = true;
    qint64 conta = 0;
    qint64 day = 0;

    std::optional<qint64> sequencialConta() const { return account ? account->sequencialContaCorrente : std::nullopt; }
    std::optional<qint64> sequencialAgencia() const { return account ? account->sequencialAgencia : std::nullopt; }
    std::optional<qint64> historico() const { return side ? side->historico : std::nullopt; }
    OptText especie() const { return side ? side->especie : std::nullopt; }
    std::optional<qint64> objetoCusto() const { return side ? side->objetoCusto : std::nullopt; }
    std::optional<qint64> empenho() const { return side ? side->empenho : std::nullopt; }
    OptText tipoEspecie() const { return side ? side->tipo : std::nullopt; }
};

// The check's order, which is also its grouping: rows without an account
// last, then account and day; the later terms only settle ties, so that
// rows differing in any grouped column never compare equal.
class Order
{
public:
    explicit Order(data::Backend backend) : nullsFirst_(backend == data::Backend::Sqlite) {}

    // The first terms: no account last, then the account and the day.
    void keep(Resolved &r) const
    {
        const std::optional<qint64> conta = r.sequencialConta();
        r.noAccount = !conta;
        r.conta = conta.value_or(0);
        const QDate day = r.line->dataLancamento;
        r.day = day.isValid() ? day.toJulianDay()
                : nullsFirst_ ? std::numeric_limits<qint64>::min()
                              : std::numeric_limits<qint64>::max();
    }

    int compare(const Resolved &a, const Resolved &b) const
    {
        const StagedRow &x = *a.line;
        const StagedRow &y = *b.line;
        const QString empty;
        int c = 0;
        (c = compareValue(qint64(a.noAccount), qint64(b.noAccount))) || (c = compareValue(a.conta, b.conta)) ||
            (c = compareValue(a.day, b.day)) ||
            (c = compareText(x.numeroDocumento ? *x.numeroDocumento : empty,
                             y.numeroDocumento ? *y.numeroDocumento : empty)) ||
            (c = compareText(x.historico ? *x.historico : empty, y.historico ? *y.historico : empty)) ||
            (c = compareText(x.tipo ? *x.tipo : empty, y.tipo ? *y.tipo : empty)) ||
            (c = compareValue(a.historico().value_or(-1), b.historico().value_or(-1))) ||
            (c = nullable(x.numbers.banco, y.numbers.banco)) || (c = nullable(x.numbers.agencia, y.numbers.agencia)) ||
            (c = nullable(x.numbers.digitoAgencia, y.numbers.digitoAgencia)) ||
            (c = nullable(x.numbers.conta, y.numbers.conta)) ||
            (c = nullable(x.numbers.digitoConta, y.numbers.digitoConta)) ||
            (c = nullable(a.sequencialAgencia(), b.sequencialAgencia())) ||
            (c = nullable(x.numeroDocumento, y.numeroDocumento)) || (c = nullable(x.tipo, y.tipo)) ||
            (c = nullable(x.historico, y.historico)) || (c = nullable(a.historico(), b.historico())) ||
            (c = nullable(a.especie(), b.especie())) || (c = nullable(a.objetoCusto(), b.objetoCusto())) ||
            (c = nullable(a.empenho(), b.empenho())) || (c = nullable(a.tipoEspecie(), b.tipoEspecie())) ||
            // 'N' sorts before 'S'.
            (c = compareValue(qint64(!a.flagN), qint64(!b.flagN)));
        return c;
    }

private:
    template<typename T> int nullable(const std::optional<T> &a, const std::optional<T> &b) const
    {
        if (a && b)
            return compareValue(*a, *b);
        if (!a && !b)
            return 0;
        return !a == nullsFirst_ ? -1 : 1;
    }

    bool nullsFirst_;
};

QString text(const OptText &t)
{
    return t ? *t : QString();
}

QString kindText(const OptText &code)
{
    if (code && *code == u"D")
        return messages::fill(messages::text::debit);
    if (code && *code == u"C")
        return messages::fill(messages::text::credit);
    return text(code);
}

// The texts of an agency and account, made once for all their lines.
struct AccountTexts
{
    QString agencia;
    QString conta;
};

// "1234-5", or "1234" without a digit; a null number keeps the dash.
QString numberWithDigit(const std::optional<qint64> &number, const OptText &digit)
{
    const QString digits = number ? QString::number(*number) : QString();
    return digit ? digits + u'-' + *digit : digits;
}

AccountTexts textsOf(const AccountNumbers &n)
{
    return {numberWithDigit(n.agencia, n.digitoAgencia), numberWithDigit(n.conta, n.digitoConta)};
}

CheckedRow checkedRow(const Resolved &r, Cents valor, const AccountTexts &texts)
{
    const StagedRow &l = *r.line;
    CheckedRow row;
    row.banco = l.numbers.banco;
    row.agencia = texts.agencia;
    row.conta = texts.conta;
    row.sequencialAgencia = r.sequencialAgencia();
    row.sequencialContaCorrente = r.sequencialConta();
    row.dataLancamento = l.dataLancamento;
    row.numeroDocumento = text(l.numeroDocumento);
    row.valor = valor;
    row.tipoLancamento = text(l.tipo);
    row.descTipo = kindText(l.tipo);
    if (r.flagN && l.tipo && *l.tipo == u"C")
        row.contaDebitoCredito = messages::fill(messages::text::creditHistory);
    else if (r.flagN && l.tipo && *l.tipo == u"D")
        row.contaDebitoCredito = messages::fill(messages::text::debitHistory);
    row.historico = text(l.historico);
    row.codigoHistoricoBancario = r.historico();
    row.codigoEspecieMovimento = text(r.especie());
    row.tipoEspecieMovimento = text(r.tipoEspecie());
    row.descTipoEspecieMovimento = kindText(r.tipoEspecie());
    row.codigoObjetoCusto = r.objetoCusto();
    row.codigoEmpenho = r.empenho();
    return row;
}

} // namespace

QList<CheckedRow> groupCheckedRows(const QList<StagedRow> &lines, const QList<AccountMatch> &accounts,
                                   const QList<RuleHit> &hits, data::Backend backend)
{
    QHash<std::pair<qint64, QString>, QList<const RuleHit *>> hitsOf;
    for (const RuleHit &hit : hits)
        hitsOf[{hit.banco, hit.historico}].append(&hit);

    const Order order(backend);
    std::vector<Resolved> resolved;
    resolved.reserve(static_cast<std::size_t>(lines.size()));
    const AccountMatch *lastAccount = nullptr;
    for (const StagedRow &line : lines) {
        // A file names one or a few accounts, line after line.
        if (!lastAccount || lastAccount->numbers != line.numbers) {
            lastAccount = nullptr;
            for (const AccountMatch &a : accounts)
                if (a.numbers == line.numbers) {
                    lastAccount = &a;
                    break;
                }
        }
        const QList<const RuleHit *> *lineHits = nullptr;
        if (line.numbers.banco && line.historico) {
            const auto it = hitsOf.constFind({*line.numbers.banco, *line.historico});
            if (it != hitsOf.cend())
                lineHits = &*it;
        }
        if (!lineHits) {
            // No rule of its bank: the line stands as it is.
            order.keep(resolved.emplace_back(Resolved{&line, lastAccount, nullptr, false}));
            continue;
        }
        // One row per rule that is not shadowed and whose side's species
        // agrees with the line's type (or has none): the credit side for
        // "C", the debit side otherwise. Lines left without a row are in
        // neither part and so are seen by no rule.
        const bool credit = line.tipo && *line.tipo == u"C";
        for (const RuleHit *hit : *lineHits) {
            if (hit->shadowed)
                continue;
            const RuleSide &side = credit ? hit->credito : hit->debito;
            if (side.tipo && (!line.tipo || *line.tipo != *side.tipo))
                continue;
            const bool flagS = (hit->historico == hit->correspondente && side.especie) || hit->forma == 1;
            order.keep(resolved.emplace_back(Resolved{&line, lastAccount, &side, !flagS}));
        }
    }

    std::sort(resolved.begin(), resolved.end(),
              [&order](const Resolved &a, const Resolved &b) { return order.compare(a, b) < 0; });

    std::vector<AccountTexts> accountTexts;
    accountTexts.reserve(static_cast<std::size_t>(accounts.size()));
    for (const AccountMatch &a : accounts)
        accountTexts.push_back(textsOf(a.numbers));
    QList<CheckedRow> rows;
    rows.reserve(static_cast<qsizetype>(resolved.size()));
    for (std::size_t i = 0; i < resolved.size();) {
        Cents sum = resolved[i].line->valor;
        std::size_t j = i + 1;
        for (; j < resolved.size() && order.compare(resolved[i], resolved[j]) == 0; ++j)
            sum += resolved[j].line->valor;
        const Resolved &r = resolved[i];
        if (r.account)
            rows.append(checkedRow(r, sum, accountTexts[static_cast<std::size_t>(r.account - accounts.constData())]));
        else
            rows.append(checkedRow(r, sum, textsOf(r.line->numbers)));
        i = j;
    }
    return rows;
}

} // namespace import
