/*
 * Defines the main window's menu and toolbar as data and builds both from it in the constructor.
 * table() describes the menus, toolTable() the buttons and initiallyDisabled() the commands that
 * start out greyed. The command ids tie the three together: a button carries the id of the menu
 * command it stands for, and the disabled list names the same ids. The constructor registers the
 * menu first, then fills and attaches the toolbar, and disables items last.
 */
#include "emptyshellmenu.h"

namespace {
using M = MenuItemSpec;
}

// Each shortcut is written twice, as the text after the tab in the label and as the key sequence,
// so both must be changed together. The sequences have to stay distinct, since Qt treats a key
// shared by two enabled actions as ambiguous and triggers neither. The letters follow the Turkish
// labels rather than common habit: Ctrl+S opens the investment cost entry and saving is Ctrl+D,
// Ctrl+A opens a file and Ctrl+F is save as. The time series entry has no key, so its label has no
// tab part.
MenuTable EMPTYSHELLMENU::table() {
    const QKeySequence ctrlI(Qt::CTRL | Qt::Key_I); // the key the item shows as "i"
    return {
        M::popup(
            FileMenu, QStringLiteral("&Dosya"),
            {
                M::command(FileNew, QStringLiteral("&Yeni...\tCtrl+Y"), QStringLiteral("FILENEW"),
                           QStringLiteral("Yeni veri dosyası oluştur"), QStringLiteral("File_New"),
                           QKeySequence(Qt::CTRL | Qt::Key_Y)),
                M::separator(),
                M::command(FileOpen, QStringLiteral("&Aç...\tCtrl+A"), QStringLiteral("FILEOPEN"),
                           QStringLiteral("Mevcut bir veri dosyasını aç"), QStringLiteral("File_Open"),
                           QKeySequence(Qt::CTRL | Qt::Key_A)),
                M::command(FileClose, QStringLiteral("&Kapat\tCtrl+K"), QStringLiteral("FILECLOSE"),
                           QStringLiteral("Açık veri dosyasını kapat"), QString(),
                           QKeySequence(Qt::CTRL | Qt::Key_K), true),
                M::separator(),
                M::command(FileSave, QStringLiteral("Kay&det\tCtrl+D"), QStringLiteral("FILESAVE"),
                           QStringLiteral("Açık veri dosyasındaki değişiklikleri diske kaydet"),
                           QStringLiteral("File_Save"), QKeySequence(Qt::CTRL | Qt::Key_D), true),
                M::command(FileSaveAs, QStringLiteral("&Farklı Kaydet\tCtrl+F"), QStringLiteral("FILESAVEAS"),
                           QStringLiteral("Açık veri dosyasını farklı isimle kaydet"),
                           QStringLiteral("File_Saveas"), QKeySequence(Qt::CTRL | Qt::Key_F), true),
                M::separator(),
                M::command(FileExit, QStringLiteral("&Çıkış\tAlt+F4"), QStringLiteral("FILEEXIT"),
                           QStringLiteral("Programı sonlandır"), QStringLiteral("File_Exit"),
                           QKeySequence(Qt::ALT | Qt::Key_F4)),
            },
            QStringLiteral("File")),
        M::popup(
            EntryMenu, QStringLiteral("&Veri Girişi"),
            {
                M::popup(TalvorDataMenu, QStringLiteral("&Talvor Verileri "),
                         {
                             M::command(InvestmentCosts, QStringLiteral("Yatırım Ma&srafları Girişi\tCtrl+S"),
                                        QStringLiteral("YAMASGIR"),
                                        QStringLiteral("Yatırım masrafları giriş penceresi çağrılır"),
                                        QString(), QKeySequence(Qt::CTRL | Qt::Key_S), true),
                             M::separator(),
                             M::command(OperatingCosts, QStringLiteral("&İşletme Masrafları Girişi\tCtrl+i"),
                                        QStringLiteral("ISMASGIR"),
                                        QStringLiteral("İşletme masrafları giriş penceresi çağrılır"),
                                        QString(), ctrlI, true),
                             M::separator(),
                             M::command(OperatingIncome, QStringLiteral("İşletme &Gelirleri Girişi\tCtrl+G"),
                                        QStringLiteral("ISGELGIR"),
                                        QStringLiteral("İşletme gelirleri giriş penceresi çağrılır"),
                                        QString(), QKeySequence(Qt::CTRL | Qt::Key_G), true),
                         }),
                M::separator(),
                M::popup(ProjectionMenu, QStringLiteral("Pro&jeksiyon Verileri"),
                         {
                             M::command(TimeSeries, QStringLiteral("&Zaman Serisi Girişi"),
                                        QStringLiteral("SERIGIR"),
                                        QStringLiteral("Zaman serisi verileri giriş penceresi çağrılır"),
                                        QString(), QKeySequence(), true),
                         }),
            }),
        M::popup(ReportMenu, QStringLiteral("&Rapor Hazırla"),
                 {
                     M::command(
                         Economics, QStringLiteral("Ekonomik &Hesaplar\tCtrl+H"), QStringLiteral("EHESAPLAR"),
                         QStringLiteral("Mevcut veri ve tercihlerle hesapları yürüt ve rapor hazırla..."),
                         QString(), QKeySequence(Qt::CTRL | Qt::Key_H), true),
                     M::separator(),
                     M::command(Forecast, QStringLiteral("Arz - Talep &Tahmini\tCtrl+T"),
                                QStringLiteral("THESAP"), QStringLiteral("A&T tahmin rapor diyağunu çağır "),
                                QString(), QKeySequence(Qt::CTRL | Qt::Key_T), true),
                 }),
        M::popup(
            ResultsMenu, QStringLiteral("&Sonuçlar "),
            {
                M::command(ReportEditor, QStringLiteral("Rapor &Editörü\tCtrl+E"), QStringLiteral("WNOTEPAD"),
                           QStringLiteral("Hesap sonuçlarını editörde gözle ve gerekirse yazdır"), QString(),
                           QKeySequence(Qt::CTRL | Qt::Key_E)),
            }),
        M::popup(HelpMenu, QStringLiteral("&Yardım"),
                 {
                     M::command(HelpIndex, QStringLiteral("&İndeks\tF1"), QStringLiteral("HELPINDEX"),
                                QStringLiteral("Yardım indeksi"), QStringLiteral("Help_Index"),
                                QKeySequence(Qt::Key_F1)),
                     M::command(HelpContents, QStringLiteral("İ&çindekiler\tF2"),
                                QStringLiteral("HELPCONTENTS"), QStringLiteral("İçindekiler listesini çağır"),
                                QString(), QKeySequence(Qt::Key_F2)),
                     M::separator(),
                     M::command(About, QStringLiteral("&Hakkında...\tF4"), QStringLiteral("PHAKKINDA"),
                                QStringLiteral("Program hakkında kredi bilgileri"), QString(),
                                QKeySequence(Qt::Key_F4)),
                 }),
    };
}

// Each entry gives an image number, a command id and a tip, and an empty entry stands for a
// separator. Every id used here also occurs in table(). Commands such as save as, exit and the
// data entry windows have no button and are reached through the menu or their keys.
ToolTable EMPTYSHELLMENU::toolTable() {
    return {
        {1, FileNew, QStringLiteral("Yeni veri dosyası")},
        {},
        {2, FileOpen, QStringLiteral("Veri dosyası aç")},
        {3, FileClose, QStringLiteral("Açık dosyayı kapat")},
        {4, FileSave, QStringLiteral("Değişiklikleri kaydet")},
        {},
        {90, Economics, QStringLiteral("Hesapları yürüt")},
        {91, Forecast, QStringLiteral("Tahmin")},
        {112, ReportEditor, QStringLiteral("Hesap sonuçlarını gözle ve yazdır")},
        {},
        {120, HelpIndex, QStringLiteral("Yardım indeksi")},
    };
}

// These nine ids are exactly the commands whose entry in table() ends in true. A command added to
// one place needs the same decision in the other. New, open, exit, the report editor and the help
// commands are not listed, so they are usable from the start.
QList<int> EMPTYSHELLMENU::initiallyDisabled() {
    return {FileClose,      Forecast,        Economics,  TimeSeries, OperatingIncome,
            OperatingCosts, InvestmentCosts, FileSaveAs, FileSave};
}

EMPTYSHELLMENU::EMPTYSHELLMENU(QWidget* owner) : XJMENU(owner) {
    registerTable(table());
    auto* bar = new XJTOOLBAR;
    // A fixed object name lets the bar be found with findChild or addressed in a style sheet.
    bar->setObjectName(QStringLiteral("EmptyShellToolBar"));
    for (const ToolButtonSpec& b : toolTable()) {
        // Separators go through the same call as buttons, so the bar keeps the order of
        // toolTable().
        bar->APPENDITEM(b.image, b.id);
        // The tip is attached by the same image and id pair that the button was just added with,
        // so the button has to be appended first. Separators have no tip and are passed over.
        if (!b.isSeparator()) bar->ADDTIPTEXT(b.image, b.id, b.tip);
    }
    TOOLBAR(bar);
    // Runs after the menu table is registered and the toolbar is handed over, so both are in place
    // when the ids are disabled.
    for (int id : initiallyDisabled())
        disableItem(id);
}
