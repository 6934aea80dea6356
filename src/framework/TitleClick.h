#pragma once

#include "framework/SqlMarkers.h"

namespace data {
class Query;
}

namespace framework {

// Title-click ordering on a query: rewrites its ordering section (see
// orderedByTitle) and opens it, under the hourglass. When the open fails the
// error propagates, the cursor is restored and the query stays closed with
// the rewritten text (the next click rewrites it again). Parameter values
// survive the new text.
void openOrderedByTitle(data::Query &query, const QString &fieldName, TitleOrdering variant,
                        bool shownAscending = false);

} // namespace framework
