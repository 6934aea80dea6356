/*
 * Supplies the comment markers that split a query text into its body, filter section and ordering
 * section, and rewrites the ordering section when a column title is clicked.
 */
#include "framework/SqlMarkers.h"

namespace framework {

QString whereMarker()
{
    return QStringLiteral("/* Clausula WHERE */");
}

QString orderByMarker()
{
    return QStringLiteral("/* Clausula ORDER BY */");
}

int markerLine(const QStringList &sql, const QString &marker)
{
    for (qsizetype i = sql.size() - 1; i > 0; --i) {
        if (sql.at(i).contains(marker))
            return static_cast<int>(i);
    }
    return -1;
}

QString quotedField(const QString &fieldName)
{
    QString quoted = fieldName;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QStringList orderedByTitle(const QStringList &sql, const QString &fieldName, TitleOrdering variant, bool shownAscending)
{
    QStringList text = sql;
    const int orderLine = markerLine(text, orderByMarker());
    // The ordering section runs to the end of the text, so everything from its marker on is
    // dropped.
    if (orderLine > 0)
        text.erase(text.begin() + orderLine, text.end());

    // Consult adds a WHERE marker only when there was no ordering marker; List and Toggling add
    // one whenever the text has none anywhere.
    const bool addWhere = variant == TitleOrdering::Consult ? orderLine < 0 : !text.join(u'\n').contains(whereMarker());
    if (addWhere)
        text << whereMarker();

    QString direction;
    if (variant == TitleOrdering::Toggling)
        direction = shownAscending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");

    // Example: quotedField turns my"col into "my""col"; with Toggling and shownAscending, the last
    // line is ORDER BY "my""col" DESC.
    text << orderByMarker() << QStringLiteral("ORDER BY ") + quotedField(fieldName) + direction;
    return text;
}

} // namespace framework
