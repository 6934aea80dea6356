#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// Marker lines that delimit the parts of a query text the framework rewrites:
// the dynamic filter starts at the WHERE marker, the dynamic ordering at the
// ORDER BY marker and runs to the end of the text. Both are plain comments,
// so a text holding them runs unchanged.
QString whereMarker();   // "/* Clausula WHERE */"
QString orderByMarker(); // "/* Clausula ORDER BY */"

// Index of the last line containing `marker` (case-sensitive), or -1. A
// marker seen only on line 0 counts as absent: a query never begins with one.
int markerLine(const QStringList &sql, const QString &marker);

// A column name as a quoted identifier: "NAME", inner quotes doubled.
QString quotedField(const QString &fieldName);

// Which title click rewrites the text.
enum class TitleOrdering {
    Consult,  // consult and detail windows
    List,     // master list, classic grid
    Toggling, // master list, configurable view: alternates ASC / DESC
};

// The text after a click on the title of `fieldName`: the ordering section is
// replaced (or added) and a WHERE marker appended when the variant asks for
// one. For Toggling, `shownAscending` tells whether the column is currently
// shown sorted ascending (the new direction is then DESC, otherwise ASC).
QStringList orderedByTitle(const QStringList &sql, const QString &fieldName, TitleOrdering variant,
                           bool shownAscending = false);

} // namespace framework
