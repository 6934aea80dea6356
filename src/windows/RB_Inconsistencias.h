#pragma once

#include "import/HistorySuggestionsDb.h"
#include "import/StagingChecks.h"
#include "platform/data/MemTable.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QList>

namespace windows {

// "Relatório de Inconsistências": the logged inconsistencies grouped by
// their type text, error and solution side by side, their count at the end
// and the user who printed it. A history without a correspondence shows the
// suggestions for its text under its solution.
class RB_Inconsistencias
{
    Q_DECLARE_TR_FUNCTIONS(windows::RB_Inconsistencias)

public:
    // `lines` in the order of their type text (as the session lists them);
    // `unmapped` as import::unmappedHistorySuggestions gives them.
    RB_Inconsistencias(const QList<import::ListedInconsistency> &lines, const QString &user,
                       const QList<import::UnmappedHistory> &unmapped = {});

    // The suggestions for the history line whose solution is `solucao`, as
    // the report prints them; empty for any other line.
    static QString suggestionsText(const QString &solucao, const QList<import::UnmappedHistory> &unmapped);
    RB_Inconsistencias(const RB_Inconsistencias &) = delete;
    RB_Inconsistencias &operator=(const RB_Inconsistencias &) = delete;

    const report::Report &report() const { return report_; }
    const data::MemTable &Q_Inconsistencias() const { return table_; }

private:
    data::MemTable table_;
    report::Report report_;
};

} // namespace windows
