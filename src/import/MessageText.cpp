/*
 * Defines the import's Portuguese message patterns and turns a stored or printed message back into
 * the current language. The patterns are marked for translation under the "import::messages"
 * context. catalogue() builds a lookup once, on first use. Texts without placeholders go into a
 * hash. Texts with %1…%9 become anchored regular expressions with one capture group per
 * placeholder, sorted so the most literal is tried first. shown() tries the hash, then the
 * patterns; it translates each captured value recursively and fills the translated pattern with
 * fillText(), the same one-pass substitution fill() uses to build the Portuguese text.
 */
#include "import/MessageText.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace import::messages {

namespace text {

// QT_TRANSLATE_NOOP leaves the string as written and only marks it for extraction, under the same
// context that translated() passes at run time.
const char invalidFileStructure[] = QT_TRANSLATE_NOOP("import::messages", "Estrutura do arquivo inválida!");
const char incompleteLot[] =
    QT_TRANSLATE_NOOP("import::messages", "Arquivo incompleto: falta o trailer do lote %1 (registro 5), que começa na "
                                          "linha %2.");
const char incompleteFile[] =
    QT_TRANSLATE_NOOP("import::messages", "Arquivo incompleto: falta o trailer do arquivo (registro 9).");
// Unlike invalidFileStructure, this one has a capital "A" and a trailing space. Each is its own
// exact key in the catalogue's hash, so a stored text is translated only when it matches one of
// them character for character.
const char invalidOfxStructure[] = QT_TRANSLATE_NOOP("import::messages", "Estrutura do Arquivo inválida! ");
const char noDataInPeriod[] = QT_TRANSLATE_NOOP("import::messages", "Não existe dados para o período selecionado.! ");
const char unregisteredSpecies[] =
    QT_TRANSLATE_NOOP("import::messages", "A Espécie de Movimento %1 não foi Cadastrada. Por favor, verique!");
const char reconciledDaysRefusal[] = QT_TRANSLATE_NOOP(
    "import::messages", "Processo Cancelado!\n ATENÇÃO: este arquivo contem lançamentos do(s) dia(s) %1 "
                        "conciliado(s). É Necessário Desfazer a Conciliação Manualmente. Por favor verifique!");
const char invalidNumber[] =
    QT_TRANSLATE_NOOP("import::messages", "Linha %1, campo %2: \"%3\" não é um número válido.");
const char invalidDate[] = QT_TRANSLATE_NOOP("import::messages", "Linha %1, campo %2: \"%3\" não é uma data válida.");
// oneLine and lineCount also appear as values inside other messages. In "…além do fim do arquivo
// (3 linhas).", shown() captures "3 linhas", matches it against lineCount and translates it on its
// own.
const char oneLine[] = QT_TRANSLATE_NOOP("import::messages", "1 linha");
const char lineCount[] = QT_TRANSLATE_NOOP("import::messages", "%1 linhas");
const char incompleteTransactionAt[] = QT_TRANSLATE_NOOP(
    "import::messages", "A transação %1, que começa na linha %2, continua além do fim do arquivo (%3).");
const char incompleteTransaction[] =
    QT_TRANSLATE_NOOP("import::messages", "A transação que começa na linha %1 continua além do fim do arquivo (%2).");
const char transactionWithoutFieldAt[] = QT_TRANSLATE_NOOP(
    "import::messages", "Estrutura do Arquivo inválida! A transação %1, que começa na linha %2, não tem %3.");
const char transactionWithoutField[] = QT_TRANSLATE_NOOP(
    "import::messages", "Estrutura do Arquivo inválida! A transação que começa na linha %1 não tem %2.");
const char invalidBankCode[] =
    QT_TRANSLATE_NOOP("import::messages", "O código do banco \"%1\" não é um número válido.");
const char valueExceedsField[] =
    QT_TRANSLATE_NOOP("import::messages", "Campo %1: \"%2\" excede o tamanho do campo (%3).");
const char valueExceedsFieldAt[] =
    QT_TRANSLATE_NOOP("import::messages", "Linha %1, campo %2: \"%3\" excede o tamanho do campo (%4).");

const char noFileGiven[] =
    QT_TRANSLATE_NOOP("import::messages", "É necessário informar um arquivo para ser importado !");
const char fileNotFound[] = QT_TRANSLATE_NOOP("import::messages", "Arquivo Inexistente !");
const char notARegularFile[] =
    QT_TRANSLATE_NOOP("import::messages", "O caminho informado não é um arquivo comum e não pode ser importado (é uma "
                                          "pasta, um dispositivo ou um pipe): %1");
const char fileUnreadable[] = QT_TRANSLATE_NOOP("import::messages", "Não foi possível ler o arquivo \"%1\".");
const char inboxMoveFailed[] =
    QT_TRANSLATE_NOOP("import::messages", "Não foi possível mover o arquivo \"%1\" para a pasta \"%2\": %3");
const char inboxNotAFolder[] = QT_TRANSLATE_NOOP("import::messages", "\"%1\" não é uma pasta.");
const char inboxUnwritable[] = QT_TRANSLATE_NOOP("import::messages", "Não é possível gravar na pasta \"%1\": %2");

const char startDateAfterEndDate[] = QT_TRANSLATE_NOOP(
    "import::messages", "ATENÇÃO! A Data Inicial deve ser menor ou igual a Data Final. Por favor verifique.");
const char statementAlreadyImported[] = QT_TRANSLATE_NOOP(
    "import::messages", "Já existe um Extrato Importado para a data %1 nesta mesma Conta Corrente! É necessário "
                        "excluí-lo\npara conseguir importa-lo novamete! Por favor, verifique!");
const char commitCancelled[] = QT_TRANSLATE_NOOP("import::messages", "Processo Cancelado!\n%1");
const char fileImported[] = QT_TRANSLATE_NOOP("import::messages", "Arquivo Importado com Sucesso! ");
const char fileImportedReopened[] = QT_TRANSLATE_NOOP(
    "import::messages", "Arquivo Importado com Sucesso!\n ATENÇÃO: este arquivo continha lançamentos do dia %1 e "
                        "por isso a conciliação deste dia foi aberta, por favor, verifique o mesmo e o concilie "
                        "novamente!");
const char databaseBusy[] = QT_TRANSLATE_NOOP(
    "import::messages", "O banco de dados está ocupado com o trabalho de outro usuário e não respondeu "
                        "a tempo. Nada foi gravado: tente novamente em alguns instantes.");
const char lineNotFound[] = QT_TRANSLATE_NOOP(
    "import::messages", "O lançamento não foi encontrado no extrato importado. Por favor, verifique!");
const char rememberNotAllowed[] =
    QT_TRANSLATE_NOOP("import::messages", "Você não tem permissão para incluir a correspondência do histórico "
                                          "\"%1\". Nada foi gravado.");
const char rememberWithoutRule[] =
    QT_TRANSLATE_NOOP("import::messages", "O histórico \"%1\" não tem correspondência configurada para o Banco %2. "
                                          "Nada foi gravado.");
const char rememberWithoutHistory[] = QT_TRANSLATE_NOOP(
    "import::messages", "O lançamento não tem histórico do banco para ser lembrado. Nada foi gravado.");
const char rememberMalformed[] =
    QT_TRANSLATE_NOOP("import::messages", "\"%1\" não está na forma \"HISTÓRICO=>HISTÓRICO CORRESPONDENTE\".");

const char bankMismatch[] = QT_TRANSLATE_NOOP("import::messages", "Arquivo Inválido! Código do Banco não Confere!");
const char bankSolution[] = QT_TRANSLATE_NOOP("import::messages", "Verificar se o banco informado no arquivo é o %1. ");
// bankSuffix and bankSuffixWide differ only in their spaces; the spacing is part of what a regular
// expression compares, so each matches only texts built with its own pattern.
const char bankSuffix[] = QT_TRANSLATE_NOOP("import::messages", "%1 e Banco %2. ");
const char bankSuffixWide[] = QT_TRANSLATE_NOOP("import::messages", "%1  e Banco %2.  ");
const char accountDiffers[] = QT_TRANSLATE_NOOP(
    "import::messages", "A Conta Corrente informada na tela é diferente da que está no arquivo (%1)!");
const char accountDiffersSolution[] =
    QT_TRANSLATE_NOOP("import::messages", "Voltar na tela principal e informar a Conta Corrente correta. ");
const char agencyMissing[] = QT_TRANSLATE_NOOP("import::messages", "Agência não configurada no Sistema!");
const char agencyMissingSolution[] =
    QT_TRANSLATE_NOOP("import::messages", "Cadastrar a Agência %1 no Cadastro de Agência. ");
const char accountMissing[] = QT_TRANSLATE_NOOP("import::messages", "Conta Corrente não configurada no Sistema!");
const char accountMissingSolution[] =
    QT_TRANSLATE_NOOP("import::messages", "Cadastrar a Conta Corrente %1 no Cadastro de Conta Corrente. ");
const char historyMissing[] = QT_TRANSLATE_NOOP("import::messages", "Histórico Bancário não configurado no Sistema!");
const char historyMissingSolution[] = QT_TRANSLATE_NOOP(
    "import::messages", "Cadastrar o Histórico Bancário Correspondente de %1 no Cadastro de Bancos na Guia Extrato "
                        "Bancário, para o histórico %2");
const char speciesInvalid[] = QT_TRANSLATE_NOOP("import::messages", "Espécie de Movimento Inválida!");
const char speciesInvalidSolution[] = QT_TRANSLATE_NOOP(
    "import::messages", "A Espécie de Movimento encontrada para o histórico %1 é %2. Esta não confere com a espécie "
                        "%3 configurada no Sistema para o Histórico Correspondente %4. É necessário reconfigurar! ");
const char sideMissing[] =
    QT_TRANSLATE_NOOP("import::messages", "Histórico Bancário de %1 não configurado no Sistema!");
const char sideMissingSolution[] = QT_TRANSLATE_NOOP(
    "import::messages", "Cadastrar o Histórico de %1 no Cadastro de Bancos na Guia Extrato Bancário para o campo %2, "
                        "para o histórico %3");
const char existingStatement[] =
    QT_TRANSLATE_NOOP("import::messages", "Já Existe Extrato Bancário para essa Data e Conta!");
const char existingStatementSolution[] =
    QT_TRANSLATE_NOOP("import::messages", "Excluir o Extrato existente para a data %1 e Conta %2.");
// These short texts are values placed inside other messages (such as "nenhuma" or "Débito");
// shown() reaches them through the recursion on captured values.
const char noNumber[] = QT_TRANSLATE_NOOP("import::messages", "(sem número)-%1");
const char noDigit[] = QT_TRANSLATE_NOOP("import::messages", "%1 sem dígito");
const char noAgency[] = QT_TRANSLATE_NOOP("import::messages", "(sem agência no arquivo)");
const char noAccount[] = QT_TRANSLATE_NOOP("import::messages", "(sem conta no arquivo)");
const char noHistory[] = QT_TRANSLATE_NOOP("import::messages", "(sem histórico)");
const char noneFeminine[] = QT_TRANSLATE_NOOP("import::messages", "nenhuma");
const char noneMasculine[] = QT_TRANSLATE_NOOP("import::messages", "nenhum");
const char debit[] = QT_TRANSLATE_NOOP("import::messages", "Débito");
const char credit[] = QT_TRANSLATE_NOOP("import::messages", "Crédito");
const char creditHistory[] = QT_TRANSLATE_NOOP("import::messages", "Histórico Bancário Crédito");
const char debitHistory[] = QT_TRANSLATE_NOOP("import::messages", "Histórico Bancário Débito");

} // namespace text

namespace {

// The log's kinds as its query names them; shown only.
const char *const kLogKinds[] = {
    QT_TRANSLATE_NOOP("import::messages", "Banco"),     QT_TRANSLATE_NOOP("import::messages", "Agência"),
    QT_TRANSLATE_NOOP("import::messages", "Conta"),     QT_TRANSLATE_NOOP("import::messages", "Espécie de Movimento"),
    QT_TRANSLATE_NOOP("import::messages", "Histórico"), QT_TRANSLATE_NOOP("import::messages", "Saldo"),
};

// Every text with a placeholder that shown() can recognise, plus plain texts; a text of the
// namespace above that is left out of this list is returned untranslated by shown(). The order
// matters only between patterns with equal literal length, since the sort is stable.
const char *const kPatterns[] = {
    text::invalidFileStructure,
    text::incompleteLot,
    text::incompleteFile,
    text::invalidOfxStructure,
    text::noDataInPeriod,
    text::unregisteredSpecies,
    text::reconciledDaysRefusal,
    text::invalidNumber,
    text::invalidDate,
    text::oneLine,
    text::lineCount,
    text::incompleteTransactionAt,
    text::incompleteTransaction,
    text::transactionWithoutFieldAt,
    text::transactionWithoutField,
    text::invalidBankCode,
    text::valueExceedsField,
    text::valueExceedsFieldAt,
    text::noFileGiven,
    text::fileNotFound,
    text::notARegularFile,
    text::fileUnreadable,
    text::inboxMoveFailed,
    text::inboxNotAFolder,
    text::inboxUnwritable,
    text::startDateAfterEndDate,
    text::statementAlreadyImported,
    text::commitCancelled,
    text::fileImported,
    text::fileImportedReopened,
    text::databaseBusy,
    text::lineNotFound,
    text::rememberNotAllowed,
    text::rememberWithoutRule,
    text::rememberWithoutHistory,
    text::rememberMalformed,
    text::bankMismatch,
    text::bankSolution,
    text::bankSuffix,
    text::bankSuffixWide,
    text::accountDiffers,
    text::accountDiffersSolution,
    text::agencyMissing,
    text::agencyMissingSolution,
    text::accountMissing,
    text::accountMissingSolution,
    text::historyMissing,
    text::historyMissingSolution,
    text::speciesInvalid,
    text::speciesInvalidSolution,
    text::sideMissing,
    text::sideMissingSolution,
    text::existingStatement,
    text::existingStatementSolution,
    text::noNumber,
    text::noDigit,
    text::noAgency,
    text::noAccount,
    text::noHistory,
    text::noneFeminine,
    text::noneMasculine,
    text::debit,
    text::credit,
    text::creditHistory,
    text::debitHistory,
};

// Matches a "%" followed by a single digit 1-9; "%10" would be read as placeholder 1 followed by a
// literal "0". The static local is compiled once, and its initialisation is thread-safe under
// C++11.
const QRegularExpression &placeholder()
{
    static const QRegularExpression re(QStringLiteral("%([1-9])"));
    return re;
}

// literal counts the pattern's characters outside its placeholders. For "%1 sem dígito" it is 11,
// the length of " sem dígito".
struct Pattern
{
    const char *source;
    QRegularExpression match; // the text with a group per placeholder
    QList<int> order;         // placeholder number of each group
    qsizetype literal = 0;    // characters besides the placeholders
};

struct Catalogue
{
    // Keyed by the Portuguese text itself, so lookup needs an exact match, trailing spaces
    // included.
    QHash<QString, const char *> whole; // texts without placeholders
    std::vector<Pattern> patterns;      // the most literal first
};

const Catalogue &catalogue()
{
    // Built once, inside a thread-safe static initialiser; later calls share the same read-only
    // catalogue.
    static const Catalogue c = [] {
        Catalogue result;
        // The log kinds have no placeholders, so they go straight into the exact-match hash.
        for (const char *source : kLogKinds)
            result.whole.insert(QString::fromUtf8(source), source);
        for (const char *source : kPatterns) {
            const QString pattern = QString::fromUtf8(source);
            // Anchoring with "^" and "$" makes a pattern match the whole text, never a piece
            // inside a longer message.
            QString re = QStringLiteral("^");
            Pattern p{source, {}, {}, 0};
            qsizetype from = 0;
            auto it = placeholder().globalMatch(pattern);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                // The literal run before each placeholder is escaped so that "(", ".", "?" and
                // similar characters in the Portuguese text match themselves. For "Campo %1: …",
                // the first run is "Campo ".
                re += QRegularExpression::escape(pattern.mid(from, m.capturedStart() - from));
                p.literal += m.capturedStart() - from;
                // Greedy: a value ending in a suffix of ours (" e Banco 237. ")
                // keeps it, and shown() translates it as a text of its own.
                re += QStringLiteral("(.*)");
                // order maps capture group to placeholder number. A pattern whose placeholders
                // appear out of order or repeat still puts each captured value in its numbered
                // slot.
                p.order.append(m.captured(1).toInt());
                from = m.capturedEnd();
            }
            // A text without placeholders needs no regular expression; an exact lookup in the hash
            // is enough.
            if (p.order.isEmpty()) {
                result.whole.insert(pattern, source);
                continue;
            }
            re += QRegularExpression::escape(pattern.mid(from)) + u'$';
            p.literal += pattern.size() - from;
            // With DotMatchesEverythingOption, "(.*)" also captures values that span lines, as the
            // %1 after the "\n" in commitCancelled can.
            p.match = QRegularExpression(re, QRegularExpression::DotMatchesEverythingOption);
            result.patterns.push_back(std::move(p));
        }
        // Most literal characters first, so the more specific pattern wins. A
        // reconciledDaysRefusal text also fits commitCancelled ("Processo Cancelado!\n%1" with
        // everything else as %1). reconciledDaysRefusal has far more literal text, so it is tried
        // first and its day list is captured on its own.
        std::stable_sort(result.patterns.begin(), result.patterns.end(),
                         [](const Pattern &a, const Pattern &b) { return a.literal > b.literal; });
        return result;
    }();
    return c;
}

QString translated(const char *source)
{
    // With no translator installed for this context, the call returns the source decoded as UTF-8,
    // so shown() gives back the Portuguese text.
    return QCoreApplication::translate("import::messages", source);
}

} // namespace

namespace {

// Each %n is replaced by values[n-1] in one left-to-right pass, and the inserted value is never
// scanned. With values {"%2", "x"}, "%1 e %2" becomes "%2 e x". A placeholder without a value,
// such as %3 with two values, is copied through as "%3".
QString fillText(const QString &text, const QStringList &values)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only a digit 1-9 counts; "%0", "%a" or a "%" at the end stays literal.
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1) >= u'1' && text.at(i + 1) <= u'9') {
            const qsizetype n = text.at(i + 1).unicode() - u'1';
            // Skipping the digit only when a value exists keeps unmatched placeholders intact in
            // the result.
            if (n < values.size()) {
                result += values.at(n);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace

QString fill(const char *pattern, const QStringList &values)
{
    // The Portuguese pattern is filled directly, not translated, so the texts stored and printed
    // stay in Portuguese and later match the catalogue's patterns.
    return fillText(QString::fromUtf8(pattern), values);
}

QString shown(const QString &text)
{
    // An empty text has nothing to look up.
    if (text.isEmpty())
        return text;
    const Catalogue &c = catalogue();
    // An exact hit covers every text without placeholders, and a value such as "Débito" reached
    // through the recursion below.
    if (const auto it = c.whole.constFind(text); it != c.whole.cend())
        return translated(it.value());
    // The first matching pattern in literal order wins; the rest are not tried.
    for (const Pattern &p : c.patterns) {
        const QRegularExpressionMatch m = p.match.match(text);
        if (!m.hasMatch())
            continue;
        // Nine slots, so any placeholder number from 1 to 9 written in order has a place, whatever
        // the pattern uses.
        QStringList values(9);
        for (qsizetype group = 0; group < p.order.size(); ++group)
            values[p.order.at(group) - 1] = shown(m.captured(int(group) + 1));
        return fillText(translated(p.source), values);
    }
    // A text matching nothing, such as one the bank wrote, is returned exactly as given.
    return text;
}

} // namespace import::messages
