/*
 * Builds menu bars from tables and ties toolbar buttons to the actions of their items. A toolbar
 * can gather image records before it has a menu; TOOLBAR then shares that list with the menu, lets
 * the toolbar make its buttons from it and puts the pictures on the actions. Since both sides hold
 * the same list, a record added later is seen by imageOf at once.
 */
#include "xjmenu.h"

#include "platform/toolbarimages.h"
#include "windowbases.h"
#include "xjmenustyle.h"

#include <QMenu>

XJTOOLBAR::XJTOOLBAR(QWidget* parent) : QToolBar(parent), m_bitmaps(std::make_shared<MenuBitmapList>()) {
    setIconSize(QSize(toolbarimages::cellSize, toolbarimages::cellSize));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setMovable(false);
    setFloatable(false);
}

void XJTOOLBAR::APPENDITEM(int image, int id) {
    // Without a menu only the record is kept, and bindTo makes the button from it. Once bound, the
    // button must be made here, because bindTo returns early for the same menu.
    if (m_menu) addButton(image, id);
    ADDMENUBITMAPS(image, image == 0 ? 0 : id);
}

void XJTOOLBAR::ADDTIPTEXT(int /*image*/, int id, const QString& tip) {
    m_tips.insert(id, tip);
    if (m_menu)
        if (QAction* a = m_menu->action(id)) a->setToolTip(tip);
}

void XJTOOLBAR::ADDMENUBITMAPS(int image, int id, const QVariant& third) {
    m_bitmaps->append({id, image, third});
}

void XJTOOLBAR::bindTo(XJMENU* menu) {
    if (m_menu == menu) return;
    // The buttons made for the earlier menu go, but the records stay, so the loop below can
    // rebuild them for the new one.
    clear();
    m_menu = menu;
    if (!menu) return;
    for (const MenuBitmap& b : *m_bitmaps)
        addButton(b.image, b.id);
}

void XJTOOLBAR::addButton(int image, int id) {
    ToolButtonSpec spec{image, id, m_tips.value(id)};
    m_menu->addToolButton(this, spec, toolbarimages::icon(image));
}

XJMENU::XJMENU(QWidget* owner) : m_owner(owner), m_menuBitmaps(std::make_shared<MenuBitmapList>()) {}

XJMENU::XJMENU(const MenuTable& table, QWidget* owner) : XJMENU(owner) {
    registerTable(table);
}

namespace {
void collect(const QList<MenuItemSpec>& entries, QList<XJMENU::RegisteredItem>& popups,
             QList<XJMENU::RegisteredItem>& commands) {
    for (const MenuItemSpec& e : entries) {
        if (e.kind == MenuItemSpec::Kind::Popup) {
            // The children are flattened into the two lists by the recursion, so the stored label
            // drops its own copy of them.
            MenuItemSpec label = e;
            label.children.clear();
            popups.append({e.id, label});
            collect(e.children, popups, commands);
        } else if (e.kind == MenuItemSpec::Kind::Command) {
            commands.append({e.id, e});
        }
    }
}
} // namespace

void XJMENU::registerTable(const MenuTable& table) {
    // The actions have to exist before they are looked up by id for marking below.
    build(table);
    QList<RegisteredItem> popups, commands;
    collect(table, popups, commands);
    m_items += popups;
    m_items += commands;
    // Every command item is painted by the menu style; popup entries and
    // separators keep the ordinary drawing.
    for (const RegisteredItem& item : commands)
        SETMENUITEMOWNERDRAW(action(item.id));
    if (QStyle* style = xjMenuStyle())
        for (QMenu* menu : popupMenus())
            menu->setStyle(style);
}

void XJMENU::TOOLBAR(XJTOOLBAR* toolBar) {
    setToolBar(toolBar);
    if (!toolBar) return;
    m_menuBitmaps = toolBar->BITMAPS();
    toolBar->bindTo(this);
    applyImages();
}

XJTOOLBAR* XJMENU::xjToolBar() const {
    return qobject_cast<XJTOOLBAR*>(toolBar());
}

int XJMENU::imageOf(int id) const {
    if (id == 0 || !m_menuBitmaps) return 0;
    for (const MenuBitmap& b : *m_menuBitmaps)
        if (b.id == id) return b.image;
    return 0;
}

void XJMENU::applyImages() {
    if (!m_menuBitmaps) return;
    for (const MenuBitmap& b : *m_menuBitmaps) {
        if (b.id == 0 || b.image == 0) continue;
        if (QAction* a = action(b.id)) {
            // An icon the action already has is kept, while the image number is written
            // regardless.
            if (a->icon().isNull()) a->setIcon(toolbarimages::icon(b.image));
            a->setProperty(menuprops::image, b.image);
        }
    }
}
