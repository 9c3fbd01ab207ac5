/*
 * Builds two menus from static tables: a menu bar with its toolbar, and a context menu. SGIR_MENU
 * hands its table to the XJMENU base through registerTable and then fills a toolbar whose buttons
 * reuse the menu ids. SG_CONT_MENU is a plain QMenu, so it walks its own table, creates the
 * actions itself and connects them to a target object. Commands are method names held as text, so
 * renaming a method on the receiving window means changing the string here too; the compiler will
 * not notice a mismatch.
 */
#include "sgir_menu.h"

#include "platform/callbyname.h"

#include <QPointer>

// The menu bar and the toolbar come from separate tables that meet only in the item ids, so a new
// button needs a row in toolTable() with an id that table() also has.
SGIR_MENU::SGIR_MENU(QWidget* owner) : XJMENU(owner) {
    registerTable(table());
    auto* bar = new XJTOOLBAR;
    bar->setObjectName(QStringLiteral("SGirToolBar"));
    // Separator rows are appended in their turn like buttons, which keeps the groups in table
    // order, but they get no tip.
    for (const ToolButtonSpec& b : toolTable()) {
        bar->APPENDITEM(b.image, b.id);
        if (!b.isSeparator()) bar->ADDTIPTEXT(b.image, b.id, b.tip);
    }
    TOOLBAR(bar);
}

// The key appears twice in a row: as text after the tab in the caption, and as the QKeySequence. A
// change to one must be made to the other. The handler name need not match the id's name: Delete
// runs SGDELETE.
MenuTable SGIR_MENU::table() {
    using M = MenuItemSpec;
    return {
        M::popup(WindowMenu, QStringLiteral("&Pencere"),
                 {
                     M::command(WindowCascade, QStringLiteral("&Küçült"), QStringLiteral("WINDOWCASCADE"),
                                QStringLiteral("Alt pencereyi küçült"), QStringLiteral("WindowCascade")),
                     M::command(WindowTile, QStringLiteral("&Diz..."), QStringLiteral("WINDOWTILE"),
                                QStringLiteral("Alt pencereyi dizili olarak düzenle"),
                                QStringLiteral("WindowTile")),
                     M::separator(),
                     M::command(Close, QStringLiteral("&Kapat"), QStringLiteral("CLOSE"),
                                QStringLiteral("Aktif pencereyi kapat")),
                 },
                 QString(), QStringLiteral("Alt pencereyi düzenle"), QStringLiteral("WINDOW")),
        M::popup(EditMenu, QStringLiteral("&Yazım"),
                 {
                     M::command(Cut, QStringLiteral("&Kes...\tCtrl+X"), QStringLiteral("CUT"),
                                QStringLiteral("Panoya kopyala ve sil"), QStringLiteral("Cut"),
                                QKeySequence(Qt::CTRL | Qt::Key_X)),
                     M::command(Copy, QStringLiteral("&Kopyala\tCtrl+C"), QStringLiteral("COPY"),
                                QStringLiteral("Panoya kopyala"), QStringLiteral("Copy"),
                                QKeySequence(Qt::CTRL | Qt::Key_C)),
                     M::command(Paste, QStringLiteral("&Yapıştır\tCtrl+V"), QStringLiteral("PASTE"),
                                QStringLiteral("Panodan yapıştır"), QStringLiteral("Paste"),
                                QKeySequence(Qt::CTRL | Qt::Key_V)),
                     M::separator(),
                     M::command(Append, QStringLiteral("&Yeni Kayıt Ekle"), QStringLiteral("APPEND"),
                                QStringLiteral("Yeni bir kayıt ekle"), QStringLiteral("Append")),
                     M::command(Delete, QStringLiteral("&Seçili Kaydı Sil"), QStringLiteral("SGDELETE"),
                                QStringLiteral("Seçili kaydı sil"), QStringLiteral("Delete")),
                 },
                 QStringLiteral("Edit"), QStringLiteral("Yazım uygulama komutları"), QStringLiteral("EDIT")),
        M::popup(ToolsMenu, QStringLiteral("&Araçlar"),
                 {
                     M::command(Calculator, QStringLiteral("&Hesap Makinesi"), QStringLiteral("WIN_HESMAK"),
                                QStringLiteral("Windows hesap makinesini çağır")),
                 },
                 QString(), QString(), QStringLiteral("_ARAÇLAR")),
        M::popup(
            HelpMenu, QStringLiteral("&Yardım"),
            {
                M::command(HelpIndex, QStringLiteral("&İndeks\tF1"), QStringLiteral("HELPINDEX"),
                           QStringLiteral("Yardım indeksi"), QString(), QKeySequence(Qt::Key_F1)),
                M::command(HelpContents, QStringLiteral("İçin&dekiler\tF2"), QStringLiteral("HELPCONTENTS"),
                           QStringLiteral("İçindekiler listesi"), QString(), QKeySequence(Qt::Key_F2)),
                M::command(HelpCommands, QStringLiteral("İl&gili yardım\tF3"), QStringLiteral("HELPCOMMANDS"),
                           QStringLiteral("İlgili yardımı çağır"), QString(), QKeySequence(Qt::Key_F3)),
                M::separator(),
                M::command(About, QStringLiteral("&Hakkında....\tF4"), QStringLiteral("HELPABOUT"),
                           QStringLiteral("Program hakkında"), QString(), QKeySequence(Qt::Key_F4)),
            },
            QString(), QStringLiteral("Yardım"), QStringLiteral("HELP")),
    };
}

// A row gives image number, menu id and tip, in the order of the buttons from left to right. The
// ids used here are also in table(); WindowCascade and WindowTile are menu items without a button.
ToolTable SGIR_MENU::toolTable() {
    return {
        {3, Close, QStringLiteral("Aktif pencereyi kapat")},
        {},
        {101, Cut, QStringLiteral("Kes ")},
        {31, Copy, QStringLiteral("Kopyala")},
        {102, Paste, QStringLiteral("Yapıştır")},
        {},
        {69, Append, QStringLiteral("Ekle")},
        {121, Delete, QStringLiteral("Sil")},
        {},
        {48, Calculator, QStringLiteral("Hesap makinesi")},
        {},
        {120, HelpIndex, QStringLiteral("Yardım")},
    };
}

// The handler names are those of the same commands in SGIR_MENU::table(), so both menus ask for
// the same methods. The ids differ, however: Cut is 29242 here and 29191 in the menu bar. These
// rows carry no key, and their captions show none.
MenuTable SG_CONT_MENU::table() {
    using M = MenuItemSpec;
    return {
        M::popup(EditMenu, QStringLiteral("&Yazım"),
                 {
                     M::command(Cut, QStringLiteral("&Kes..."), QStringLiteral("CUT"),
                                QStringLiteral("Panoya kopyala ve sil")),
                     M::command(Copy, QStringLiteral("Ko&pyala"), QStringLiteral("COPY"),
                                QStringLiteral("Panoya kopyala")),
                     M::command(Paste, QStringLiteral("&Yapıştır"), QStringLiteral("PASTE"),
                                QStringLiteral("Panodan yapıştır")),
                     M::separator(),
                     M::command(Append, QStringLiteral("&Yeni Kayıt Ekle"), QStringLiteral("APPEND"),
                                QStringLiteral("Yeni bir kayıt ekle"), QStringLiteral("Append")),
                     M::command(Delete, QStringLiteral("&Seçili Kaydı Sil"), QStringLiteral("SGDELETE"),
                                QStringLiteral("Seçili kaydı sil"), QStringLiteral("Delete")),
                 },
                 QStringLiteral("Edit"), QStringLiteral("Yazım araçları"), QStringLiteral("EDIT")),
    };
}

// `target` receives the commands while `parent` is only the Qt parent of the menu, so the two may
// be different objects.
SG_CONT_MENU::SG_CONT_MENU(QObject* target, QWidget* parent) : QMenu(parent) {
    // The popup is copied because table() returns a temporary. Only the first popup is used, so
    // the table must not be empty and a second popup would not appear.
    const MenuItemSpec popup = table().first();
    m_edit = addMenu(popup.caption);
    m_edit->menuAction()->setStatusTip(popup.description);
    m_edit->menuAction()->setProperty(menuprops::id, popup.id);
    // The QPointer turns null when the target is destroyed, so an item chosen after that does
    // nothing instead of calling a dead object.
    QPointer<QObject> receiver(target);
    for (const MenuItemSpec& item : popup.children) {
        // A separator is left out of m_actions and gets no properties or connection.
        if (item.kind == MenuItemSpec::Kind::Separator) {
            m_edit->addSeparator();
            continue;
        }
        QAction* a = m_edit->addAction(item.caption);
        a->setStatusTip(item.description);
        // The properties keep the values of the table row on the action, so they can be read back
        // from the QAction alone.
        a->setProperty(menuprops::id, item.id);
        a->setProperty(menuprops::handler, item.handler);
        a->setProperty(menuprops::description, item.description);
        a->setProperty(menuprops::helpContext, item.helpContext);
        // The lambda needs its own copy of the name, since `item` refers into `popup`, which is
        // gone once the constructor returns.
        const QString handler = item.handler;
        // With `this` as context the connection ends with the menu.
        connect(a, &QAction::triggered, this, [receiver, handler] {
            if (receiver) callByName(receiver, handler);
        });
        m_actions.insert(item.id, a);
    }
}

// Only ids of this class's own commands are found. EditMenu belongs to the popup and is not in the
// map, so it gives nullptr as an unknown id does; value() adds no entry for a missing key.
QAction* SG_CONT_MENU::action(int id) const {
    return m_actions.value(id);
}
