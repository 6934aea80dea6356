/*
 * Builds the widgets every lookup dialog shares. addLookupTop gives a zero-margin vertical layout
 * with a tool strip carrying OK and Cancel, and addLookupGrid adds a read-only grid below it.
 * addLookupMenus adds the two right-click menus, and lookupMenuKey lets the dialog's key handler
 * act on the keys those menus show.
 */
#include "framework/LookupParts.h"

#include "framework/DBGrid.h"
#include "framework/SpeedButton.h"
#include "framework/ToolStrip.h"
#include "platform/data/DataSetModel.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>

namespace framework {

LookupTop addLookupTop(QWidget *dialog)
{
    LookupTop top;
    top.layout = new QVBoxLayout(dialog);
    // No margins or spacing, so the strip sits flush at the top; parts added below bring their own
    // margins, as the grid area does.
    top.layout->setContentsMargins(0, 0, 0, 0);
    top.layout->setSpacing(0);
    top.strip = new ToolStrip(dialog);
    top.layout->addWidget(top.strip);
    top.ok = top.strip->addButton({}, {}, widgets::IconId::Ok);
    top.ok->setObjectName(QStringLiteral("B_OK"));
    top.cancel = top.strip->addButton({}, {}, widgets::IconId::Cancel);
    top.cancel->setObjectName(QStringLiteral("B_Cancela"));
    return top;
}

DBGrid *addLookupGrid(QWidget *dialog, QBoxLayout *layout, data::DataSetModel *model)
{
    // The grid sits in its own widget so its 8/4/8/8 margins apply inside that area and not to the
    // dialog's zero-margin layout.
    auto *gridArea = new QWidget(dialog);
    auto *gridLayout = new QVBoxLayout(gridArea);
    gridLayout->setContentsMargins(8, 4, 8, 8);
    auto *grid = new DBGrid(gridArea);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setModel(model);
    gridLayout->addWidget(grid);
    // Stretch 1 gives the grid area all spare height; the strip and any search panel keep their
    // natural size.
    layout->addWidget(gridArea, 1);
    return grid;
}

LookupMenus addLookupMenus(QWidget *dialog, QWidget *grid, QWidget *searchArea, const char *panelSearchName)
{
    LookupMenus m;
    m.main = new QMenu(dialog);
    m.main->setObjectName(QStringLiteral("PopupMenu1"));
    m.search = m.main->addAction(QString());
    m.search->setObjectName(QStringLiteral("Pesquisar1"));
    m.search->setShortcut(Qt::Key_F3);
    m.main->addSeparator()->setObjectName(QStringLiteral("N1"));
    m.ok = m.main->addAction(QString());
    m.ok->setObjectName(QStringLiteral("OK1"));
    m.ok->setShortcut(Qt::Key_Return);
    m.cancel = m.main->addAction(QString());
    m.cancel->setObjectName(QStringLiteral("Cancela1"));
    m.cancel->setShortcut(Qt::Key_Escape);

    m.panel = new QMenu(dialog);
    m.panel->setObjectName(QStringLiteral("PopupMenu2"));
    m.panelSearch = m.panel->addAction(QString());
    m.panelSearch->setObjectName(QString::fromLatin1(panelSearchName));
    m.panelSearch->setShortcut(Qt::Key_Return);

    // Widget context keeps these shortcuts from acting window-wide, which matters because OK and
    // the panel search both carry Enter.
    for (QAction *action : {m.search, m.ok, m.cancel, m.panelSearch})
        action->setShortcutContext(Qt::WidgetShortcut);
    // The custom policy makes the widget emit the request; the point arrives in widget coordinates
    // and popup needs screen ones. The connection's context is the menu, so it ends with the menu.
    const auto popup = [](QWidget *widget, QMenu *menu) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                         [widget, menu](const QPoint &at) { menu->popup(widget->mapToGlobal(at)); });
    };
    popup(dialog, m.main);
    popup(grid, m.main);
    popup(searchArea, m.panel);
    return m;
}

bool lookupMenuKey(const QKeyEvent *key, QAction *cancel, QAction *search)
{
    // Only unmodified keys count, so Shift+Esc or Ctrl+F3 return false and are left to the caller.
    if (key->modifiers() != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Escape) {
        cancel->trigger();
        return true;
    }
    if (key->key() == Qt::Key_F3) {
        if (search->isEnabled())
            search->trigger();
        // F3 is consumed even while searching is disabled, so it does nothing rather than reaching
        // other handlers. Enter is never handled here: the caller decides between search and OK.
        return true;
    }
    return false;
}

} // namespace framework
