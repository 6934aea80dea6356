#pragma once

#include <QIcon>

namespace widgets {

// The module's tool-button pictures: one small vector set drawn in code, so
// every window shows the same style at any size, with the style's own
// greyed version when disabled.
enum class IconId {
    New,
    Edit,
    Delete,
    Save,
    Search,
    Filter,
    Print,
    Exit,
    Ok,
    Cancel,
    Details,
    Chart,
    Table,
    Add,
    Remove,
    FirstPage,
    PriorPage,
    NextPage,
    LastPage,
    Preview,
    Export,
    Mail,
    Folder,
};

QIcon icon(IconId id);

} // namespace widgets
