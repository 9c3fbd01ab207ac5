/*
 * Supplies the menu bar, toolbar and context menu of the item entry windows. The keys are held
 * once, in TALV_GIRMENU_ACCELERATOR::entries(), and keyOf brings them into the menu table by id.
 * TALV_GIRMENU gives that table to its XJMENU base and builds a toolbar with the same ids.
 * DW_CON_MENU stands apart: it has its own ids and a local item list, and it calls the window's
 * methods by name through callByName.
 */
#include "talvormenus.h"

#include "platform/callbyname.h"

#include <QPointer>

namespace {
using M = MenuItemSpec;
// Names of the dynamic properties on the context menu's actions. The constructor writes them, and
// action() and handlerOf() read them back, so both sides must use these constants.
const char* kHandler = "talvorHandler";
const char* kId = "talvorId";
} // namespace

// Changing a key here changes the shortcut in the menu, but not the text after the tab in the
// caption, which is a separate string in TALV_GIRMENU::table().
QList<TALV_GIRMENU_ACCELERATOR::Entry> TALV_GIRMENU_ACCELERATOR::entries() {
    using namespace girmenu;
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_X), Cut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), Copy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), Paste},
        {QKeySequence(Qt::CTRL | Qt::Key_H), Amount},
        {QKeySequence(Qt::CTRL | Qt::Key_T), YearTotal},
        {QKeySequence(Qt::Key_F1), HelpIndex},
        {QKeySequence(Qt::Key_F2), HelpContents},
        {QKeySequence(Qt::Key_F3), HelpCommands},
        {QKeySequence(Qt::Key_F4), About},
    };
}

namespace {
// Searches the key list from the front, so the first entry of an id wins: keyOf(Amount) gives
// Ctrl+H. An id without an entry gives an empty QKeySequence, which means no shortcut.
QKeySequence keyOf(int id) {
    for (const TALV_GIRMENU_ACCELERATOR::Entry& e : TALV_GIRMENU_ACCELERATOR::entries())
        if (e.id == id) return e.key;
    return {};
}
} // namespace

// Rows tie an id to a caption, the name of the method to run and a description. The method name
// can differ from the id: Delete runs IDELETE, Amount runs HESTUTAR and About runs PHAKKINDA.
// Items such as Append and Close are given no key.
MenuTable TALV_GIRMENU::table() {
    using namespace girmenu;
    return {
        M::popup(
            Window, QStringLiteral("&Pencere"),
            {M::command(Cascade, QStringLiteral("Kü&çült"), QStringLiteral("WINDOWCASCADE"),
                        QStringLiteral("Tali pencereyi küçült"), QStringLiteral("WindowCascade")),
             M::command(Tile, QStringLiteral("&Diz..."), QStringLiteral("WINDOWTILE"),
                        QStringLiteral("Tali pencereyi dizili olarak düzenle"), QStringLiteral("WindowTile")),
             M::separator(),
             M::command(Close, QStringLiteral("&Kapat"), QStringLiteral("CLOSE"),
                        QStringLiteral("Tali pencereyi kapat"))},
            {}, QStringLiteral("Alt pencereyi düzenle..."), QStringLiteral("WINDOW")),
        M::popup(Edit, QStringLiteral("Y&azım"),
                 {M::command(Cut, QStringLiteral("&Kes...\tCtrl+X"), QStringLiteral("CUT"),
                             QStringLiteral("Kes ve panoya kopyala"), QStringLiteral("Cut"), keyOf(Cut)),
                  M::command(Copy, QStringLiteral("Ko&pyala\tCtrl+C"), QStringLiteral("COPY"),
                             QStringLiteral("Panoya kopyala"), QStringLiteral("Copy"), keyOf(Copy)),
                  M::command(Paste, QStringLiteral("&Yapıstır\tCtrl+V"), QStringLiteral("PASTE"),
                             QStringLiteral("Panodan yapıştır"), QStringLiteral("Paste"), keyOf(Paste)),
                  M::separator(),
                  M::command(Append, QStringLiteral("Kalem &Gir"), QStringLiteral("APPEND"),
                             QStringLiteral("Yeni kalem - satır ekle"), QStringLiteral("Append")),
                  M::command(Delete, QStringLiteral("Kalem &Sil"), QStringLiteral("IDELETE"),
                             QStringLiteral("Seçili kalemi - satırı sil"), QStringLiteral("Delete")),
                  M::separator(),
                  M::command(Amount, QStringLiteral("Tutar &Hesapla\tCtrl+H"), QStringLiteral("HESTUTAR"),
                             QStringLiteral("Adet ve fiyat girildiğinde tutarı hesaplat"), {}, keyOf(Amount)),
                  M::command(YearTotal, QStringLiteral("Bir Yıl İçin Tutar &Topla\tCtrl+T"),
                             QStringLiteral("BTUTARTOPLA"),
                             QStringLiteral("Girilen bir yıl için tutarlar toplanır"), {}, keyOf(YearTotal))},
                 QStringLiteral("Edit"), QStringLiteral("Edit information"), QStringLiteral("EDIT")),
        M::popup(Tools, QStringLiteral("&Araçlar"),
                 {M::command(Calculator, QStringLiteral("&Hesap Makinesi"), QStringLiteral("WIN_HESMAK"),
                             QStringLiteral("Windows hesap makinesini çağır"))},
                 {}, {}, QStringLiteral("_ARAÇLAR")),
        M::popup(
            Help, QStringLiteral("&Yardım"),
            {M::command(HelpIndex, QStringLiteral("&İndeks\tF1"), QStringLiteral("HELPINDEX"),
                        QStringLiteral("Yardım indeksini çağır"), {}, keyOf(HelpIndex)),
             M::command(HelpContents, QStringLiteral("İçin&dekiler\tF2"), QStringLiteral("HELPCONTENTS"),
                        QStringLiteral("İçindekiler listesi"), {}, keyOf(HelpContents)),
             M::command(HelpCommands, QStringLiteral("İl&gili Yardım\tF3"), QStringLiteral("HELPCOMMANDS"),
                        QStringLiteral("İlgili yardım"), {}, keyOf(HelpCommands)),
             M::separator(),
             M::command(About, QStringLiteral("&Hakkında....\tF4"), QStringLiteral("PHAKKINDA"),
                        QStringLiteral("Program hakkında kredi bilgileri"), {}, keyOf(About))},
            {}, {}, QStringLiteral("HELP")),
    };
}

// A row holds image number, menu id and tip. The non-zero ids are the ones used in table(), so a
// button stands for the menu item with the same id. Rows of zeros part the groups and name no
// item.
ToolTable TALV_GIRMENU::toolTable() {
    using namespace girmenu;
    return {
        {3, Close, QStringLiteral("Kapat")},
        {0, 0, {}},
        {101, Cut, QStringLiteral("Kes")},
        {31, Copy, QStringLiteral("Kopyala")},
        {102, Paste, QStringLiteral("Yapıştır")},
        {0, 0, {}},
        {69, Append, QStringLiteral("Yeni kalem ekle")},
        {121, Delete, QStringLiteral("Seçili kalemi - satırı sil")},
        {0, 0, {}},
        {89, Amount, QStringLiteral("Tutar hesapla")},
        {0, 0, {}},
        {7, YearTotal, QStringLiteral("Bir yıl için tutar topla")},
        {0, 0, {}},
        {48, Calculator, QStringLiteral("Hesap makinesi")},
        {0, 0, {}},
        {120, HelpIndex, QStringLiteral("Yardım indeksi")},
    };
}

// table() is static, so it can be called for the base class before this object is built.
TALV_GIRMENU::TALV_GIRMENU(QWidget* owner) : XJMENU(table(), owner) {
    auto* toolBar = new XJTOOLBAR;
    for (const ToolButtonSpec& b : toolTable()) {
        toolBar->APPENDITEM(b.image, b.id);
        // Only real buttons have a tip; a separator is appended and then passed over.
        if (!b.isSeparator()) toolBar->ADDTIPTEXT(b.image, b.id, b.tip);
    }
    TOOLBAR(toolBar);
}

// `window` gets the commands and `parent` is the Qt parent of the menu. The items sit one level
// down, in the edit_ submenu, so code that looks for them must search there and not in this menu's
// own actions.
DW_CON_MENU::DW_CON_MENU(QObject* window, QWidget* parent) : QMenu(parent) {
    edit_ = addMenu(QStringLiteral("&Yazım"));
    edit_->setObjectName(QStringLiteral("EDIT"));
    edit_->setStatusTip(QStringLiteral("Yazım araçları"));
    struct Item {
        int id;
        const char* caption;
        const char* handler;
        const char* description;
    };
    // A null caption marks a separator. The ids are this class's own enum and not those of
    // girmenu: Append is 24374 here but 28832 in the menu bar.
    const Item items[] = {
        {Append, "Kalem &Gir", "APPEND", "Yeni kalem - satır ekle"},
        {Delete, "Kalem &Sil", "IDELETE", "Seçili kalemi - satırı sil"},
        {0, nullptr, nullptr, nullptr},
        {Amount, "Tutar &Hesapla", "HESTUTAR", "Adet ve fiyat girildiğinde tutarı hesaplat"},
        {YearTotal, "Bir Yıl İçin Tutar &Topla", "BTUTARTOPLA", "Girilen bir yıl için tutarlar toplanır"},
        {0, nullptr, nullptr, nullptr},
        {Close, "&Kapat", "CLOSE", "Tali pencereyi kapat"},
    };
    // Becomes null when the window is destroyed, so the lambda below can tell whether there is
    // still something to call.
    QPointer<QObject> target(window);
    for (const Item& it : items) {
        if (!it.caption) {
            edit_->addSeparator();
            continue;
        }
        // Captions and descriptions contain Turkish letters, which take more than one byte in
        // UTF-8 and would be garbled by fromLatin1. The method names are plain ASCII, so
        // fromLatin1 is enough for them.
        QAction* a = edit_->addAction(QString::fromUtf8(it.caption));
        a->setStatusTip(QString::fromUtf8(it.description));
        a->setProperty(kHandler, QString::fromLatin1(it.handler));
        a->setProperty(kId, it.id);
        // Captured by value, because the lambda lives on after `items` and the loop variable are
        // gone.
        const QString handler = QString::fromLatin1(it.handler);
        connect(a, &QAction::triggered, this, [target, handler] {
            if (target) callByName(target, handler);
        });
    }
}

// Looks only through the submenu's items, so Edit, the id of the submenu itself, gives nullptr.
// Pass one of the command ids: separators carry no id property, and a missing one reads as 0.
QAction* DW_CON_MENU::action(int id) const {
    for (QAction* a : edit_->actions())
        if (a->property(kId).toInt() == id) return a;
    return nullptr;
}

// A null action gives an empty string, and so does one without the property, such as a separator.
QString DW_CON_MENU::handlerOf(const QAction* action) {
    return action ? action->property(kHandler).toString() : QString();
}
