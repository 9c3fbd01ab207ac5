/*
 * Compares a freshly built EMPTYSHELLMENU with two hand-written tables. The first test looks up
 * each command by its id and checks its texts, key and enabled state, then the whole list of ids.
 * The second walks the actions of each popup and of the bar to check nesting, separators and
 * order. Each test builds its own menu, so neither depends on the other having run. The popups are
 * Qt widgets, so a QApplication must exist before either test starts.
 */
#include "frame/emptyshellmenu.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using E = EMPTYSHELLMENU;

struct Row {
    int id;
    // Compared whole, so the & that marks the mnemonic and the key text after the tab must match
    // too.
    const char* caption;
    const char* handler;
    const char* description;
    // Empty where the item has no help topic; a property that was never set also reads as an empty
    // string and passes.
    const char* helpContext;
    QKeySequence key;
    // State right after construction, the reverse of isEnabled().
    bool grayed;
};

// An empty key sequence, for the one row (28389) that has no shortcut.
const QKeySequence none;

// Every command item of the main menu, as the program must show it.
const Row rows[] = {
    {28371, "&Yeni...\tCtrl+Y", "FILENEW", "Yeni veri dosyası oluştur", "File_New", Qt::CTRL | Qt::Key_Y,
     false},
    {28373, "&Aç...\tCtrl+A", "FILEOPEN", "Mevcut bir veri dosyasını aç", "File_Open", Qt::CTRL | Qt::Key_A,
     false},
    {28374, "&Kapat\tCtrl+K", "FILECLOSE", "Açık veri dosyasını kapat", "", Qt::CTRL | Qt::Key_K, true},
    {28376, "Kay&det\tCtrl+D", "FILESAVE", "Açık veri dosyasındaki değişiklikleri diske kaydet", "File_Save",
     Qt::CTRL | Qt::Key_D, true},
    {28377, "&Farklı Kaydet\tCtrl+F", "FILESAVEAS", "Açık veri dosyasını farklı isimle kaydet", "File_Saveas",
     Qt::CTRL | Qt::Key_F, true},
    {28379, "&Çıkış\tAlt+F4", "FILEEXIT", "Programı sonlandır", "File_Exit", Qt::ALT | Qt::Key_F4, false},
    {28382, "Yatırım Ma&srafları Girişi\tCtrl+S", "YAMASGIR", "Yatırım masrafları giriş penceresi çağrılır",
     "", Qt::CTRL | Qt::Key_S, true},
    {28384, "&İşletme Masrafları Girişi\tCtrl+i", "ISMASGIR", "İşletme masrafları giriş penceresi çağrılır",
     "", Qt::CTRL | Qt::Key_I, true},
    {28386, "İşletme &Gelirleri Girişi\tCtrl+G", "ISGELGIR", "İşletme gelirleri giriş penceresi çağrılır", "",
     Qt::CTRL | Qt::Key_G, true},
    {28389, "&Zaman Serisi Girişi", "SERIGIR", "Zaman serisi verileri giriş penceresi çağrılır", "", none,
     true},
    {28391, "Ekonomik &Hesaplar\tCtrl+H", "EHESAPLAR",
     "Mevcut veri ve tercihlerle hesapları yürüt ve rapor hazırla...", "", Qt::CTRL | Qt::Key_H, true},
    {28393, "Arz - Talep &Tahmini\tCtrl+T", "THESAP", "A&T tahmin rapor diyağunu çağır ", "",
     Qt::CTRL | Qt::Key_T, true},
    {28395, "Rapor &Editörü\tCtrl+E", "WNOTEPAD", "Hesap sonuçlarını editörde gözle ve gerekirse yazdır", "",
     Qt::CTRL | Qt::Key_E, false},
    {28397, "&İndeks\tF1", "HELPINDEX", "Yardım indeksi", "Help_Index", QKeySequence(Qt::Key_F1), false},
    {28398, "İ&çindekiler\tF2", "HELPCONTENTS", "İçindekiler listesini çağır", "", QKeySequence(Qt::Key_F2),
     false},
    {28404, "&Hakkında...\tF4", "PHAKKINDA", "Program hakkında kredi bilgileri", "", QKeySequence(Qt::Key_F4),
     false},
};

// The rows must stand in menu order, because the ids gathered in the loop are compared as a list
// at the end.
TEST(EmptyShellMenu, EveryItemWithItsCaptionHandlerDescriptionHelpContextKeyAndState) {
    E menu;
    QList<int> ids;
    for (const Row& r : rows) {
        ids << r.id;
        QAction* a = menu.action(r.id);
        // Stops the test here on an unknown id, since the lines below use the pointer.
        ASSERT_NE(a, nullptr) << r.id;
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption)) << r.id;
        EXPECT_EQ(a->property(menuprops::handler).toString(), QString::fromUtf8(r.handler)) << r.id;
        EXPECT_EQ(a->property(menuprops::description).toString(), QString::fromUtf8(r.description)) << r.id;
        // The description is held twice, as a property and as the status tip, and both must carry
        // the same text.
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(r.description)) << r.id;
        EXPECT_EQ(a->property(menuprops::helpContext).toString(), QString::fromUtf8(r.helpContext)) << r.id;
        // The expected key is compared with the item's spec, not with the action's own shortcut.
        EXPECT_EQ(menu.spec(r.id)->shortcut, r.key) << r.id;
        EXPECT_EQ(a->isEnabled(), !r.grayed) << r.id;
    }
    EXPECT_EQ(menu.commandIds(), ids); // no other items, in the menu's order
}

TEST(EmptyShellMenu, PopupsInTheirPlaces) {
    E menu;
    struct Popup {
        int id;
        const char* caption;
        QList<int> items; // command ids, 0 for a separator, negative for a nested popup
    };
    // For example, 28380 holds a nested popup, a separator and another nested popup, hence
    // {-28381, 0, -28388}. Trailing blanks in the captions count.
    const Popup popups[] = {
        {28370, "&Dosya", {28371, 0, 28373, 28374, 0, 28376, 28377, 0, 28379}},
        {28380, "&Veri Girişi", {-28381, 0, -28388}},
        {28381, "&Talvor Verileri ", {28382, 0, 28384, 0, 28386}},
        {28388, "Pro&jeksiyon Verileri", {28389}},
        {28390, "&Rapor Hazırla", {28391, 0, 28393}},
        {28394, "&Sonuçlar ", {28395}},
        {28396, "&Yardım", {28397, 28398, 0, 28404}},
    };
    for (const Popup& p : popups) {
        QMenu* popup = menu.popupMenu(p.id);
        ASSERT_NE(popup, nullptr) << p.id;
        EXPECT_EQ(popup->title(), QString::fromUtf8(p.caption)) << p.id;
        QList<int> items;
        // Turns each action back into the table's notation. A nested popup is recognised by its
        // pointer, so popupMenu() must return the very menu that was inserted; any other submenu
        // gives -1, which no row expects.
        for (QAction* a : popup->actions()) {
            if (a->isSeparator())
                items << 0;
            else if (a->menu())
                items << (a->menu() == menu.popupMenu(28381)   ? -28381
                          : a->menu() == menu.popupMenu(28388) ? -28388
                                                               : -1);
            else
                items << a->property(menuprops::id).toInt();
        }
        EXPECT_EQ(items, p.items) << p.id;
    }
    // Only the five top-level popups may be on the bar, in this order; 28381 and 28388 are reached
    // through 28380. A bar action without a menu would add a null pointer and fail the comparison.
    QList<QMenu*> bar;
    for (QAction* a : menu.actions())
        bar << a->menu();
    EXPECT_EQ(bar, (QList<QMenu*>{menu.popupMenu(28370), menu.popupMenu(28380), menu.popupMenu(28390),
                                  menu.popupMenu(28394), menu.popupMenu(28396)}));
    // A popup has a spec as well, not only the command items.
    EXPECT_EQ(menu.spec(28370)->helpContext, "File");
}

} // namespace
