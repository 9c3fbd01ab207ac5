#pragma once
// XJMENU: the base of every menu bar of the program. It registers the items of
// a menu table, hands each command action the data the owner-drawn painting
// needs (caption, accelerator text, check state and the 16-pixel picture of the
// item's toolbar button as its icon) and applies xjMenuStyle() to its popups.
// XJTOOLBAR: the toolbar of a menu bar; it records for every button which menu
// item its image belongs to.
#include "platform/menutable.h"

#include <QList>
#include <QPointer>
#include <QToolBar>
#include <QVariant>
#include <memory>

// One record of a toolbar's BITMAPS: {menu item id, image index, third value}.
// A separator's record is {0, 0, empty}.
struct MenuBitmap {
    int id = 0;
    int image = 0;
    QVariant third;
    bool operator==(const MenuBitmap& o) const { return id == o.id && image == o.image && third == o.third; }
};
using MenuBitmapList = QList<MenuBitmap>;

class XJMENU;

class XJTOOLBAR : public QToolBar {
    Q_OBJECT
  public:
    explicit XJTOOLBAR(QWidget* parent = nullptr);

    // Appends a button for menu item `id` showing image `image`; image 0 is a
    // separator. The record goes to BITMAPS.
    void APPENDITEM(int image, int id = 0);
    // The tool tip of the button of `id`.
    void ADDTIPTEXT(int image, int id, const QString& tip);
    void ADDMENUBITMAPS(int image, int id, const QVariant& third = {});
    // The list itself, shared with the menu it is assigned to.
    std::shared_ptr<MenuBitmapList> BITMAPS() const { return m_bitmaps; }

    // Binds the buttons to the menu's actions (done by XJMENU::TOOLBAR).
    void bindTo(XJMENU* menu);
    XJMENU* menu() const { return m_menu; }

  private:
    void addButton(int image, int id);

    std::shared_ptr<MenuBitmapList> m_bitmaps;
    QHash<int, QString> m_tips;
    QPointer<XJMENU> m_menu;
};

class XJMENU : public CommandMenuBar {
    Q_OBJECT
  public:
    // `owner` is the window whose menu bar this is.
    explicit XJMENU(QWidget* owner = nullptr);
    XJMENU(const MenuTable& table, QWidget* owner = nullptr);

    // Registers the items of a table (popups with their items, in order).
    void registerTable(const MenuTable& table);

    // Assigns the toolbar: it becomes this bar's toolbar, its buttons take the
    // items' actions and MENUBITMAPS becomes its BITMAPS list.
    void TOOLBAR(XJTOOLBAR* toolBar);
    XJTOOLBAR* xjToolBar() const;
    std::shared_ptr<MenuBitmapList> MENUBITMAPS() const { return m_menuBitmaps; }
    void setMENUBITMAPS(std::shared_ptr<MenuBitmapList> list) { m_menuBitmaps = std::move(list); }
    // The image index of an item's toolbar button, 0 when it has none.
    int imageOf(int id) const;

    QWidget* owner() const { return m_owner; }

    // The registered items in registration order: the popups first, then the
    // command items, each with its label.
    struct RegisteredItem {
        int id = 0;
        MenuItemSpec label;
    };
    QList<RegisteredItem> ITEMS() const { return m_items; }
    // Submenu objects appended to this menu; the program's bars have none.
    QList<XJMENU*> CHILDREN() const { return {}; }

    // Puts the images of MENUBITMAPS on the items' actions.
    void applyImages();

  private:
    QPointer<QWidget> m_owner;
    std::shared_ptr<MenuBitmapList> m_menuBitmaps;
    QList<RegisteredItem> m_items;
};
