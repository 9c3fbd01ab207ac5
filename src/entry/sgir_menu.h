#pragma once
// The time-series window's menu bar with its toolbar and keys, and its
// context menu.
#include "frame/xjmenu.h"

#include <QMenu>

class SGIR_MENU : public XJMENU {
    Q_OBJECT
  public:
    enum Id {
        WindowMenu = 29185,
        WindowCascade = 29186,
        WindowTile = 29187,
        Close = 29189,
        EditMenu = 29190,
        Cut = 29191,
        Copy = 29192,
        Paste = 29193,
        Append = 29195,
        Delete = 29196,
        ToolsMenu = 29197,
        Calculator = 29198,
        HelpMenu = 29199,
        HelpIndex = 29200,
        HelpContents = 29201,
        HelpCommands = 29202,
        About = 29204,
    };

    explicit SGIR_MENU(QWidget* owner = nullptr);

    static MenuTable table();
    static ToolTable toolTable();
};

// The context menu of the time-series grid: a plain menu whose items run the
// window's methods of the same names.
class SG_CONT_MENU : public QMenu {
    Q_OBJECT
  public:
    enum Id {
        EditMenu = 29241,
        Cut = 29242,
        Copy = 29243,
        Paste = 29244,
        Append = 29246,
        Delete = 29247,
    };

    // `target` receives the commands by name.
    explicit SG_CONT_MENU(QObject* target, QWidget* parent = nullptr);

    static MenuTable table();
    // The action of an item id, or nullptr.
    QAction* action(int id) const;
    // The "&Yazım" popup that holds the items.
    QMenu* editMenu() const { return m_edit; }

  private:
    QMenu* m_edit = nullptr;
    QHash<int, QAction*> m_actions;
};
