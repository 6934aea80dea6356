#pragma once

// One file imported into one account, and its report as text or JSON: what
// `orvik-import FILE` prints, and what the inbox writes beside a pending
// file. No windows.

#include "import/FileAccount.h"
#include "import/HistorySuggestionsDb.h"
#include "import/ImportSession.h"
#include "import/LayoutRecognition.h"
#include "import/RememberedCorrection.h"
#include "platform/data/Connection.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QTextStream>
#include <optional>

namespace orvikimport {

// The exit status of a run (the header comment of main.cpp tells them).
enum Exit { Consistent = 0, Inconsistent = 1, Refused = 2, Usage = 3, Failure = 4, Busy = 5 };

// Where the layout of the run came from.
enum class LayoutSource { Option, Content, Extension };

// What to do with one file once its account is known.
struct ImportRequest
{
    QString file;
    std::optional<import::Layout> layout; // none: the content's, else the extension's
    std::optional<import::Period> period;
    bool commit = false;
    bool again = false;
    bool newDays = false;
    QList<import::RememberedCorrection> remember; // the account's bank is filled in once known
};

// What one run found, printed as text or JSON at the end, however it ended.
struct Report
{
    QString file;
    // The account and the layout are known: the report names them.
    bool identified = false;
    import::SelectedAccount account;
    import::Layout layout = import::Layout::Febraban;
    LayoutSource layoutSource = LayoutSource::Extension;
    import::LayoutGuess guess;
    QList<import::BalanceFinding> balances;
    bool imported = false;
    QList<QDate> days;
    import::ReviewTotals totals;
    QList<import::ListedInconsistency> inconsistencies;
    import::ImportOutcome outcome;
    QList<qint64> statements;
    QList<import::RememberedCorrection> remembered;
    QList<import::RememberResult> rememberedResults;
    bool alreadyImported = false;                        // refused as imported before: the text names --again
    QSet<QDate> importedDays;                            // --new-days: imported alike before, skipped
    QList<import::UnmappedHistory> unmapped;             // texts without a history, with their suggestions
    std::optional<import::FileAccountMatch> fileAccount; // the account the file names
    QString accountNotice;                               // the file is of another account than the one given
    int exit = Consistent;

    void fail(Exit status, const QString &text);
    // The last word: the run's outcome, else what the report ends with.
    import::ImportOutcome message() const;
};

// The layout of the run: the request's, else what the content shows, else
// the extension's.
void chooseLayout(const ImportRequest &request, Report &r);

// Imports the file into the account, in the layout chosen, and fills the
// report; database errors reach the caller, which adds them.
void importInto(const data::Connection &conn, const import::SelectedAccount &account, const ImportRequest &request,
                Report &r);

// The report of an identified run as text (days, totals, balances,
// inconsistencies, suggestions, the last word).
void writeText(QTextStream &o, const Report &r);
// The same as one JSON object, with codigoSaida and mensagem.
QJsonObject reportJson(const Report &r);

QString kindName(import::ImportOutcome::Kind kind);
// A day as the JSON reports write it; null for none.
QJsonValue jsonDay(QDate d);

} // namespace orvikimport
