/*
 * Rewrites a query's text with orderedByTitle and reopens it, holding a WaitCursor for the
 * duration of the call.
 */
#include "framework/TitleClick.h"

#include "platform/data/Query.h"
#include "platform/widgets/WaitCursor.h"

namespace framework {

void openOrderedByTitle(data::Query &query, const QString &fieldName, TitleOrdering variant, bool shownAscending)
{
    widgets::WaitCursor hourglass;
    query.setSql(orderedByTitle(query.sql(), fieldName, variant, shownAscending));
    query.open();
}

} // namespace framework
