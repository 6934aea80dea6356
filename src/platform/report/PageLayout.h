#pragma once

#include "platform/report/Report.h"

#include <QPageLayout>

namespace report {

// The paper of a report for a printer or a PDF writer: A4 in the report's
// orientation, no margins (the report places its own).
inline QPageLayout pageLayout(const PageSettings &page)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace report
