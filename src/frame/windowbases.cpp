/*
 * Flags menu items for owner drawing, keeps submenu captions in one process-wide list, and picks
 * the menu bar that belongs to a window.
 */
#include "windowbases.h"

#include "standardshellwindow.h"

#include <QAction>
#include <QMenu>

QList<PopupCaption>& POPUPCAPTIONS() {
    static QList<PopupCaption> captions;
    return captions;
}

// A null item is accepted, so the result of a lookup can be passed in unchecked.
void SETMENUITEMOWNERDRAW(QAction* item) {
    if (!item || item->isSeparator()) return;
    item->setProperty(ownerDrawnProperty, true);
    QMenu* sub = item->menu();
    if (!sub) return;
    bool known = false;
    for (const PopupCaption& p : POPUPCAPTIONS())
        known = known || p.menu == sub;
    // Entries are matched by menu pointer, so a repeated call neither duplicates an entry nor
    // updates its caption.
    if (!known) POPUPCAPTIONS().append({sub, item->text()});
    for (QAction* a : sub->actions())
        SETMENUITEMOWNERDRAW(a);
}

CommandMenuBar* menuOfWindow(QWidget* window) {
    if (!window) return nullptr;
    if (auto* shell = qobject_cast<STANDARDSHELLWINDOW*>(window))
        return shell->actualMenu() ? shell->actualMenu() : shell->shellMenu();
    if (STANDARDSHELLWINDOW* shell = STANDARDSHELLWINDOW::instance()) return shell->childMenu(window);
    return nullptr;
}
