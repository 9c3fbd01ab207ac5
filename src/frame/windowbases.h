#pragma once
// What the window bases of the owner-drawn menus come to here. A popup menu
// carries the style that paints its items, so no window has to pass measure
// and draw requests on; what is left is the choice of menu bar a window's
// items are painted from, the owner-draw mark on command items and the
// process-wide list of popup captions.
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class CommandMenuBar;

// The property that marks a command item as painted by the menu style.
inline constexpr const char* ownerDrawnProperty = "talvorOwnerDrawn";

struct PopupCaption {
    QPointer<QMenu> menu;
    QString caption;
};
// The process-wide list of {submenu, caption} pairs; items are appended, never
// removed. The program's menu bars register no popup as owner-drawn, so it
// stays empty.
QList<PopupCaption>& POPUPCAPTIONS();

// Marks an item owner-drawn. Separators are left alone; an item that opens a
// submenu records the submenu's caption once and marks the submenu's items.
void SETMENUITEMOWNERDRAW(QAction* item);

// The menu bar whose items a window shows: for the shell the visible bar (an
// active child's, else its own), for a child window its own registered bar.
CommandMenuBar* menuOfWindow(QWidget* window);
