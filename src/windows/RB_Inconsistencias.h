#pragma once

#include "import/StagingChecks.h"
#include "platform/data/MemTable.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QList>

namespace windows {

// "Relatório de Inconsistências": the logged inconsistencies grouped by
// their type text, error and solution side by side, their count at the end
// and the user who printed it.
class RB_Inconsistencias
{
    Q_DECLARE_TR_FUNCTIONS(windows::RB_Inconsistencias)

public:
    // `lines` in the order of their type text (as the session lists them).
    RB_Inconsistencias(const QList<import::ListedInconsistency> &lines, const QString &user);
    RB_Inconsistencias(const RB_Inconsistencias &) = delete;
    RB_Inconsistencias &operator=(const RB_Inconsistencias &) = delete;

    const report::Report &report() const { return report_; }
    const data::MemTable &Q_Inconsistencias() const { return table_; }

private:
    data::MemTable table_;
    report::Report report_;
};

} // namespace windows
