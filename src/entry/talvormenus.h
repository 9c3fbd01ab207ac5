#pragma once
// The menu bar, toolbar and context menu of the three item entry windows.
#include "frame/xjmenu.h"
#include "platform/menutable.h"

#include <QMenu>

// Menu ids of the item windows' menu bar.
namespace girmenu {
enum : int {
    Window = 28822,
    Cascade = 28823,
    Tile = 28824,
    Close = 28826,
    Edit = 28827,
    Cut = 28828,
    Copy = 28829,
    Paste = 28830,
    Append = 28832,
    Delete = 28833,
    Amount = 28835,
    YearTotal = 28836,
    Tools = 28837,
    Calculator = 28838,
    Help = 28839,
    HelpIndex = 28840,
    HelpContents = 28841,
    HelpCommands = 28842,
    About = 28844,
};
} // namespace girmenu

// The keys of the item windows' menu bar: each runs the menu item of its id.
struct TALV_GIRMENU_ACCELERATOR {
    struct Entry {
        QKeySequence key;
        int id;
    };
    static QList<Entry> entries();
};

// The menu bar of the item entry windows with its toolbar; its items' keys
// (TALV_GIRMENU_ACCELERATOR) are live while the bar is the visible one.
class TALV_GIRMENU : public XJMENU {
    Q_OBJECT
  public:
    explicit TALV_GIRMENU(QWidget* owner = nullptr);
    static MenuTable table();
    static ToolTable toolTable();
};

// The context menu of the item entry windows: a plain menu whose items call
// the window's methods by name.
class DW_CON_MENU : public QMenu {
    Q_OBJECT
  public:
    enum : int {
        Edit = 24373,
        Append = 24374,
        Delete = 24375,
        Amount = 24377,
        YearTotal = 24378,
        Close = 24380
    };
    // Commands go to `window` by the item's method name.
    explicit DW_CON_MENU(QObject* window, QWidget* parent = nullptr);
    QAction* action(int id) const;
    // The method name of an item.
    static QString handlerOf(const QAction* action);

  private:
    QMenu* edit_ = nullptr;
};
