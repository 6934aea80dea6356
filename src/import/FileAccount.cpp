/*
 * Finds the account a bank file names and the active registered account it matches. namedAccount
 * reads the account by layout: for CNAB-240, from the first header lines that carry one; for TXT,
 * from movement records that must all agree; for OFX, through the OFX reader run on the file's
 * head. matchFileAccount looks up active accounts with only the conditions the file supports,
 * filters check digits in memory, and for OFX retries with agency and account run together when
 * nothing matched. The resulting Kind drives fileAccountRefusal and otherAccountNotice.
 */
#include "import/FileAccount.h"

#include "import/CnabReaders.h"
#include "import/FieldConversion.h"
#include "import/FixedWidth.h"
#include "import/OfxImport.h"
#include "import/OfxLookupsDb.h"
#include "import/TxtReader.h"
#include "import/YMOFXReader.h"
#include "platform/data/SqlRows.h"

#include <QFile>

namespace import {

namespace {

// The account as the file gives it, with its bank when it gives one.
QString namedText(const NamedAccount &named)
{
    return named.codigoBanco.isEmpty() ? named.text()
                                       : QStringLiteral("%1 do banco %2").arg(named.text(), named.codigoBanco);
}

// A number field as text without its zeros; empty when it is not a number
// or is zero (a field the bank left zero-filled names nothing).
QString numberText(std::optional<qint64> number)
{
    // Example: a zero-filled "000092471" converts to 92471 and gives "92471"; "000000000" gives 0
    // and so empty text, like a field that is not a number.
    return number && *number > 0 ? QString::number(*number) : QString();
}

// A control byte gives no text from oneChar and a blank trims away, so both give an empty digit,
// which digitsAgree treats as unknown.
QString digitText(char byte)
{
    return fixed::oneChar(byte).value_or(QString()).trimmed();
}

// Bank, agency and account of one fixed-width record.
struct AccountFields
{
    fixed::NumberField banco;
    fixed::NumberField agencia;
    // The digit fields are single bytes, so only their 1-based position is kept.
    qsizetype digitoAgencia;
    fixed::NumberField conta;
    qsizetype digitoConta;
};

constexpr AccountFields kCnabFields{cnab240::kBanco, cnab240::kAgencia, cnab240::kDigitoAgencia, cnab240::kConta,
                                    cnab240::kDigitoConta};
constexpr AccountFields kTxtFields{txt::kBanco, txt::kAgencia, txt::kDigitoAgencia, txt::kConta, txt::kDigitoConta};

// Callers check the line's full length first, so every field and digit position lies inside it.
// Only the account number is required: a zero or non-numeric account names nothing, while a zero
// bank or agency just leaves that text empty.
std::optional<NamedAccount> recordAccount(QByteArrayView line, const AccountFields &f)
{
    auto number = [&](const fixed::NumberField &n) {
        return numberText(conv::toUnsigned(fixed::field(line, n.position, n.length)));
    };
    NamedAccount a;
    a.contaCorrente = number(f.conta);
    if (a.contaCorrente.isEmpty())
        return std::nullopt;
    a.codigoBanco = number(f.banco);
    a.codigoAgencia = number(f.agencia);
    a.digitoAgencia = digitText(line[f.digitoAgencia - 1]);
    a.digitoConta = digitText(line[f.digitoConta - 1]);
    return a;
}

// The file header names the company's account; some banks leave it to the
// lot header.
std::optional<NamedAccount> cnabAccount(const QByteArray &file)
{
    // Both headers come first; the rest of a large file is not split.
    const QByteArray head = file.left(4 * (cnab240::kLineLength + 2));
    const fixed::Lines lines(head);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        if (line.size() != cnab240::kLineLength)
            return std::nullopt;
        // The record type is the line's eighth byte: '0' for the file header and '1' for the lot
        // header, as the loop reads them.
        const char type = line[7];
        if (type != '0' && type != '1')
            return std::nullopt;
        if (auto named = recordAccount(line, kCnabFields))
            return named;
        // A lot header without an account ends the search, because the later records are not
        // headers.
        if (type == '1')
            return std::nullopt;
    }
    return std::nullopt;
}

// The layout has no header: every movement carries its account, and a file
// whose movements disagree names none.
std::optional<NamedAccount> txtAccount(const QByteArray &file)
{
    const fixed::Lines lines(file);
    std::optional<NamedAccount> named;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        if (line.size() != txt::kLineLength)
            return std::nullopt;
        // Only records of type '2' carry an account. Every line is still length-checked, so one
        // malformed line names nothing.
        if (line[0] != '2')
            continue;
        const std::optional<NamedAccount> here = recordAccount(line, kTxtFields);
        // Equality covers every field, so the bank, the agency and the digits must agree too, not
        // only the number. A movement without an account also ends the search with nothing.
        if (!here || (named && *named != *here))
            return std::nullopt;
        named = here;
    }
    return named;
}

// The file up to the end of the line of its last <ACCTID>, which is all the
// reader needs for the account (the import takes the last one): the
// transactions of a large statement are not scanned. A UTF-16 file has no
// such bytes and is read whole.
QByteArray ofxHead(const QByteArray &file)
{
    static constexpr char kTag[] = "<acctid>";
    constexpr qsizetype kTagLength = sizeof(kTag) - 1;
    // Scans backwards so the last tag is found first; starting at size minus the tag length keeps
    // the compare inside the buffer. A file shorter than the tag skips the loop and is returned
    // whole.
    for (qsizetype i = file.size() - kTagLength; i >= 0; --i) {
        // The cheap '<' test comes before the case-insensitive compare, so most bytes cost one
        // test.
        if (file.at(i) != '<' || qstrnicmp(file.constData() + i, kTag, kTagLength) != 0)
            continue;
        // Cuts at the first CR or LF after the tag, keeping the identifier's text. A tag on the
        // file's last line without an end keeps the whole file.
        for (qsizetype end = i + kTagLength; end < file.size(); ++end)
            if (file.at(end) == '\n' || file.at(end) == '\r')
                return file.left(end);
        return file;
    }
    return file;
}

std::optional<NamedAccount> ofxAccount(const QByteArray &file)
{
    TYMOFXReader reader;
    // Transactions are thrown away; only the header fields the reader fills are used.
    reader.ItemSink = [](TOFXItem &&) {};
    reader.Process(ofxHead(file), QString(), 0);
    if (reader.AccountID.isEmpty())
        return std::nullopt;
    const OfxAccountSplit split = splitAccountId(reader.AccountID, reader.BankID);
    NamedAccount a;
    a.contaCorrente = numberText(split.numeroConta);
    if (a.contaCorrente.isEmpty())
        return std::nullopt;
    a.codigoBanco = numberText(reader.BankID);
    // BranchID goes through toInteger, so surrounding blanks and a sign are accepted, and a
    // non-number leaves the agency empty.
    a.codigoAgencia = numberText(conv::toInteger(reader.BranchID));
    a.digitoConta = split.digitoConta;
    a.agencyAndAccount = split.agencyAndAccount;
    return a;
}

// One active registered account from the query, with its digits trimmed for comparison.
struct Candidate
{
    qint64 id = 0;
    qint64 empresa = 0;
    QString digitoConta;
    QString digitoAgencia;
    QString label;
};

// A digit given on both sides must agree; one side without it does not count.
bool digitsAgree(const QString &file, const QString &registered)
{
    // Example: file "2" and registered "" agree; "2" and "3" do not.
    return file.isEmpty() || registered.isEmpty() || file == registered;
}

// With runTogether, the number and agency conditions give way to the combined comparison, and
// check digits are not filtered. ORDER BY fixes the order in which Several lists its accounts.
QList<Candidate> candidates(const data::Connection &conn, std::optional<qint64> company, const NamedAccount &named,
                            bool runTogether)
{
    QString text = QStringLiteral("SELECT c.SEQUENCIAL_CONTA_CORRENTE, c.CODIGO_EMPRESA, c.NUMERO_CONTA, c.DIGITO,\n"
                                  "       c.NOME, a.CODIGO_AGENCIA, a.DIGITO\n"
                                  "  FROM ORVIK_FIN.CONTA_CORRENTE c\n"
                                  "  JOIN ORVIK_FIN.AGENCIA a ON a.SEQUENCIAL_AGENCIA = c.SEQUENCIAL_AGENCIA\n"
                                  " WHERE c.ATIVA = 'S'\n");
    QVariantMap params;
    if (company) {
        text += QStringLiteral("   AND c.CODIGO_EMPRESA = :CODIGO_EMPRESA\n");
        params.insert(QStringLiteral("CODIGO_EMPRESA"), *company);
    }
    if (!named.codigoBanco.isEmpty()) {
        text += QStringLiteral("   AND a.CODIGO_BANCO = :CODIGO_BANCO\n");
        params.insert(QStringLiteral("CODIGO_BANCO"), named.codigoBanco.toLongLong());
    }
    if (runTogether) {
        text += QStringLiteral("   AND ") + sql::agencyAndAccountMatch(QStringLiteral(":AGENCIA_CONTA")) + u'\n';
        params.insert(QStringLiteral("AGENCIA_CONTA"), named.agencyAndAccount);
    } else {
        text += QStringLiteral("   AND c.NUMERO_CONTA = :NUMERO_CONTA\n");
        params.insert(QStringLiteral("NUMERO_CONTA"), named.contaCorrente.toLongLong());
        if (!named.codigoAgencia.isEmpty()) {
            text += QStringLiteral("   AND a.CODIGO_AGENCIA = :CODIGO_AGENCIA\n");
            params.insert(QStringLiteral("CODIGO_AGENCIA"), named.codigoAgencia.toLongLong());
        }
    }
    text += QStringLiteral(" ORDER BY c.SEQUENCIAL_CONTA_CORRENTE");

    QList<Candidate> found;
    data::Cursor q(conn, text, params);
    while (q.next()) {
        Candidate c;
        // Columns by index: 0 id, 1 company, 2 number, 3 account digit, 4 name, 5 agency code, 6
        // agency digit.
        c.id = q.integer(0).value_or(0);
        c.empresa = q.integer(1).value_or(0);
        c.digitoConta = q.text(3).trimmed();
        c.digitoAgencia = q.text(6).trimmed();
        c.label = withDigit(q.text(5), c.digitoAgencia) + QStringLiteral(" / ") + withDigit(q.text(2), c.digitoConta) +
                  QStringLiteral(" (") + q.text(4) + u')';
        // Digits are compared here rather than in SQL because an empty digit on either side must
        // still match.
        if (runTogether ||
            (digitsAgree(named.digitoConta, c.digitoConta) && digitsAgree(named.digitoAgencia, c.digitoAgencia)))
            found << c;
    }
    return found;
}

} // namespace

QString withDigit(const QString &number, const QString &digit)
{
    return digit.isEmpty() ? number : number + u'-' + digit;
}

// Example: agency "278" with no digit, account "92471" with digit "2" gives "278 / 92471-2".
// Without an agency, only the account part is given.
QString NamedAccount::text() const
{
    const QString account = withDigit(contaCorrente, digitoConta);
    return codigoAgencia.isEmpty() ? account
                                   : withDigit(codigoAgencia, digitoAgencia) + QStringLiteral(" / ") + account;
}

std::optional<NamedAccount> namedAccount(const QByteArray &file, Layout layout)
{
    switch (layout) {
    case Layout::Febraban:
        return cnabAccount(file);
    case Layout::Ofx:
        return ofxAccount(file);
    case Layout::Txt:
        return txtAccount(file);
    }
    // Reached only for a value outside the enum's cases.
    return std::nullopt;
}

FileAccountMatch matchFileAccount(const data::Connection &conn, std::optional<qint64> company,
                                  const std::optional<NamedAccount> &named)
{
    FileAccountMatch match;
    match.named = named;
    // With no named account, the default Kind NoneNamed stays. Every other Kind is set only below
    // this point, so in those cases named always holds a value.
    if (!named)
        return match;
    QList<Candidate> found = candidates(conn, company, *named, false);
    // The run-together retry happens only when the plain lookup finds nothing and the OFX reader
    // gave a combined identifier; the TXT and CNAB readers never set one.
    if (found.isEmpty() && !named->agencyAndAccount.isEmpty())
        found = candidates(conn, company, *named, true);
    if (found.isEmpty()) {
        match.kind = FileAccountMatch::Kind::NotRegistered;
    } else if (found.size() > 1) {
        match.kind = FileAccountMatch::Kind::Several;
        for (const Candidate &c : found) {
            match.severalAccounts << c.id;
            match.severalLabels << c.label;
        }
    } else {
        match.kind = FileAccountMatch::Kind::One;
        match.sequencialContaCorrente = found.first().id;
        match.codigoEmpresa = found.first().empresa;
        match.label = found.first().label;
    }
    return match;
}

FileAccountMatch fileAccountOf(const data::Connection &conn, std::optional<qint64> company, const QString &path,
                               Layout layout)
{
    QFile file(path);
    // A file that cannot be opened is treated like a file naming no account, so the result is
    // NoneNamed.
    if (!file.open(QIODevice::ReadOnly))
        return matchFileAccount(conn, company, std::nullopt);
    // The whole file is read; the CNAB and OFX readers then keep only its head.
    return matchFileAccount(conn, company, namedAccount(file.readAll(), layout));
}

QString fileAccountRefusal(const FileAccountMatch &match)
{
    switch (match.kind) {
    case FileAccountMatch::Kind::NoneNamed:
        return QStringLiteral("O arquivo não informa a conta corrente a que pertence.");
    case FileAccountMatch::Kind::NotRegistered:
        // named can be dereferenced here because NotRegistered is set only after the null check in
        // matchFileAccount.
        return QStringLiteral("O arquivo é da conta %1, que não está cadastrada entre as contas correntes ativas.")
            .arg(namedText(*match.named));
    case FileAccountMatch::Kind::Several:
        return QStringLiteral("O arquivo é da conta %1, que corresponde a mais de uma conta corrente cadastrada: %2.")
            .arg(namedText(*match.named), match.severalLabels.join(QStringLiteral("; ")));
    case FileAccountMatch::Kind::One:
        break;
    }
    return {};
}

QString otherAccountNotice(const FileAccountMatch &match, qint64 chosenAccount)
{
    switch (match.kind) {
    case FileAccountMatch::Kind::NoneNamed:
        break;
    case FileAccountMatch::Kind::NotRegistered:
        return QStringLiteral("Atenção: o arquivo é da conta %1, que não está cadastrada.")
            .arg(namedText(*match.named));
    case FileAccountMatch::Kind::Several:
        // When the file matches several accounts, choosing any of them gives no warning.
        if (!match.severalAccounts.contains(chosenAccount))
            return QStringLiteral("Atenção: o arquivo é da conta %1, não da conta escolhida.")
                .arg(namedText(*match.named));
        break;
    case FileAccountMatch::Kind::One:
        if (match.sequencialContaCorrente != chosenAccount)
            return QStringLiteral("Atenção: o arquivo é da conta %1, não da conta escolhida.").arg(match.label);
        break;
    }
    return {};
}

} // namespace import
