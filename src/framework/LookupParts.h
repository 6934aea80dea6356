#pragma once

// The parts every lookup dialog shares: its grid area and its two pop-up
// menus (the window's and grid's, and the search area's), and the keys the
// menus show.

class QAction;
class QBoxLayout;
class QVBoxLayout;
class QKeyEvent;
class QMenu;
class QWidget;

namespace data {
class DataSetModel;
}

namespace framework {

class DBGrid;
class SpeedButton;
class ToolStrip;

// The dialog's layout (no margins) with the tool strip on top holding OK and
// Cancel; the dialog adds its own parts below.
struct LookupTop
{
    QVBoxLayout *layout = nullptr;
    ToolStrip *strip = nullptr;
    SpeedButton *ok = nullptr;
    SpeedButton *cancel = nullptr;
};
LookupTop addLookupTop(QWidget *dialog);

// A read-only, row-selecting grid over `model`, with its margins, added to
// `layout` taking the spare height.
DBGrid *addLookupGrid(QWidget *dialog, QBoxLayout *layout, data::DataSetModel *model);

struct LookupMenus
{
    QMenu *main = nullptr;          // on the window and the grid
    QAction *search = nullptr;      // F3
    QAction *ok = nullptr;          // Enter
    QAction *cancel = nullptr;      // Esc
    QMenu *panel = nullptr;         // on the search area
    QAction *panelSearch = nullptr; // Enter
};

// Builds both menus and shows them on a right click. The shortcuts are only
// shown there: the dialog's key handler dispatches the keys, so that Enter
// can mean search or OK by where the focus is.
LookupMenus addLookupMenus(QWidget *dialog, QWidget *grid, QWidget *searchArea, const char *panelSearchName);

// Esc cancels; F3 searches when searching is enabled. True when the key was
// one of them.
bool lookupMenuKey(const QKeyEvent *key, QAction *cancel, QAction *search);

} // namespace framework
