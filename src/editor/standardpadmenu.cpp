/*
 * Builds the report editor's menu bar and toolbar from two fixed tables. The constructor registers
 * the menu table first, then turns the tool table into a toolbar row by row and hands the filled
 * bar to the base class. The enum ids tie the two together: a button carries the id of a menu
 * command, so both stand for the same action. The handler strings are names looked for elsewhere,
 * such as RTFSAVE or SETMARGINS, which are slots of PADWIN.
 */
#include "standardpadmenu.h"

namespace {
using M = MenuItemSpec;
// Takes a UTF-16 literal so that the Turkish letters do not depend on the compiler's narrow
// character set.
QString s(const char16_t* text) {
    // No length is passed, so fromUtf16 reads up to the terminating zero; the argument must be a
    // zero-terminated literal. The characters are copied into the string.
    return QString::fromUtf16(text);
}
} // namespace

// The nesting and order of the lists give the nesting and order of the menus. A handler name must
// be spelt exactly as its receiver compares it: "YAZıM_DÜZENLE_SAĞ", with its small dotless ı, is
// what PADWIN::MENUCOMMAND tests beside the id 29560 before it calls RTFALIGN(2). Ids matter
// outside the table as well, since PADWIN::EDITCHANGE enables the save entry by FileSave.
MenuTable STANDARDPADMENU::table() {
    // A key stands twice in its entry, once as text after the tab in the label and once as a
    // QKeySequence, so a changed key has to be edited in both places.
    return {
        M::popup(
            FileMenu, s(u"&Dosya"),
            {
                M::command(FileNew, s(u"&Yeni..."), s(u"RE_FILENEW"), s(u"Yeni bir dosya oluştur"),
                           s(u"File_New")),
                M::separator(),
                M::command(FileOpen, s(u"&Aç..."), s(u"RE_FILEOPEN"), s(u"Bir dosya aç"), s(u"File_Open")),
                M::separator(),
                M::command(FileClose, s(u"Ka&pat"), s(u"CLOSE"), s(u"Açık dosyayı kapat")),
                M::command(FileCloseAll, s(u"&Hepsini Kapat"), s(u"CLOSEALL"),
                           s(u"Tüm alt pencereleri kapat")),
                M::separator(),
                M::command(FileSave, s(u"&Kaydet"), s(u"RTFSAVE"), s(u"Açık dosyadaki değişiklikleri kaydet"),
                           s(u"File_Save")),
                M::command(FileSaveAs, s(u"&Farklı Kaydet"), s(u"RTFSAVEAS"),
                           s(u"Farklı kaydet diyaloğunu çağır"), s(u"File_Save_As")),
                M::separator(),
                M::command(FilePrint, s(u"Ya&zdır..."), s(u"FILEPRINT"), s(u"Mevcut metni yazdır"),
                           s(u"File_Print")),
                M::command(FilePrinterSetup, s(u"Yazıcı &Ayarı"), s(u"FILEPRINTERSETUP"),
                           s(u"Yazıcı ayarları diyaloğunu çağır"), s(u"File_Printer_Setup")),
            },
            s(u"File"), QString(), s(u"FILE")),
        M::popup(
            EditMenu, s(u"&Yazım"),
            {
                M::command(SetFont, s(u"&Font"), s(u"SETFONT"), s(u"Font diyaloğunu çağır"), s(u"SetFont")),
                M::separator(),
                M::command(Margins, s(u"&Marjlar"), s(u"SETMARGINS"), s(u"Sayfa maj ayarı diyaloğunu çağır")),
                M::popup(ArrangeMenu, s(u"&Düzenle"),
                         {
                             M::command(AlignLeft, s(u"&Sol"), s(u"YAZıM_DÜZENLE_SOL"), s(u"Sola daya")),
                             M::command(AlignCentre, s(u"&Orta"), s(u"YAZıM_DÜZENLE_ORTA"), s(u"Ortala")),
                             M::command(AlignRight, s(u"Sa&ğ"), s(u"YAZıM_DÜZENLE_SAĞ"), s(u"Sağa daya")),
                         },
                         QString(), QString(), s(u"YAZıM_DÜZENLE")),
                M::separator(),
                M::command(Cut, s(u"&Kes\tCtrl+X"), s(u"CUT"), s(u"Panoya kopyala ve sil"), s(u"Cut"),
                           QKeySequence(Qt::CTRL | Qt::Key_X)),
                M::command(Copy, s(u"Ko&pyala\tCtrl+C"), s(u"COPY"), s(u"Panoya kopyala"), s(u"Copy"),
                           QKeySequence(Qt::CTRL | Qt::Key_C)),
                M::command(Paste, s(u"&Yapıştır\tCtrl+V"), s(u"PASTE"), s(u"Panodan yapıştır"), s(u"Paste"),
                           QKeySequence(Qt::CTRL | Qt::Key_V)),
                M::separator(),
                M::command(SelectAll, s(u"&Tümünü Seç"), s(u"SELECTALL"),
                           s(u"Rapor editöründeki metnin tamamını seç...")),
            },
            s(u"Edit"), s(u"Yazım işlemleri"), s(u"EDIT")),
        M::popup(WindowMenu, s(u"&Pencere"),
                 {
                     M::command(WindowCascade, s(u"&Küçült"), s(u"WINDOWCASCADE"), s(u"Alt pencereyi küçült"),
                                s(u"WindowCascade")),
                     M::separator(),
                     M::command(WindowTile, s(u"&Diz..."), s(u"WINDOWTILE"),
                                s(u"Alt pencereleri dizili olarak düzenle"), s(u"WindowTile")),
                 },
                 QString(), s(u"Alt pencereleri düzenle"), s(u"WINDOW")),
        M::popup(ToolsMenu, s(u"&Araçlar"),
                 {
                     M::command(Calculator, s(u"&Hesap Makinesi"), s(u"WIN_HESMAK"),
                                s(u"Windows hesap makinesini çağır")),
                 },
                 QString(), QString(), s(u"_ARAÇLAR")),
        M::popup(HelpMenu, s(u"&Yardım"),
                 {
                     M::command(HelpIndex, s(u"&İndeks\tF1"), s(u"HELPINDEX"), s(u"Yardım indeksi"),
                                QString(), QKeySequence(Qt::Key_F1)),
                     M::command(HelpContents, s(u"İçin&dekiler\tF2"), s(u"HELPCONTENTS"),
                                s(u"İçindekiler listesi"), QString(), QKeySequence(Qt::Key_F2)),
                     M::command(HelpContext, s(u"İ&lgili Yardım\tF3"), s(u"RE_HELPCONTEXT"),
                                s(u"İlgili yardım"), QString(), QKeySequence(Qt::Key_F3)),
                     M::separator(),
                     M::command(About, s(u"&Hakkında...\tF4"), s(u"PHAKKINDA"),
                                s(u"Program hakkında kredi bilgileri"), QString(), QKeySequence(Qt::Key_F4)),
                 },
                 QString(), QString(), s(u"HELP")),
    };
}

// Each filled row joins an image number, the id of a command that table() also holds, and a tip.
// The tips are texts of their own, so rewording a menu entry leaves them as they were.
ToolTable STANDARDPADMENU::toolTable() {
    // An empty row is a separator, which the constructor recognises with isSeparator().
    return {
        {100, FileNew, s(u"Yeni dosya aç")},
        {2, FileOpen, s(u"Bir dosya aç")},
        {3, FileClose, s(u"Kapat")},
        {4, FileSave, s(u"Kaydet")},
        {5, FilePrint, s(u"Yazdır")},
        {},
        {12, SetFont, s(u"Font ayarı")},
        {101, Cut, s(u"Kes")},
        {31, Copy, s(u"Kopyala")},
        {102, Paste, s(u"Yapıştır")},
        {},
        {21, AlignLeft, s(u"Sola daya")},
        {22, AlignCentre, s(u"Ortala")},
        {23, AlignRight, s(u"Sağa daya")},
        {},
        {48, Calculator, s(u"Hesap makinesi")},
        {120, HelpIndex, s(u"Yardım indeksi")},
    };
}

STANDARDPADMENU::STANDARDPADMENU(QWidget* owner) : XJMENU(owner) {
    setObjectName(QStringLiteral("STANDARDPADMENU"));
    registerTable(table());
    // The bar is made without a parent and belongs to nobody until TOOLBAR receives it below.
    auto* bar = new XJTOOLBAR;
    bar->setObjectName(QStringLiteral("StandardPadToolBar"));
    for (const ToolButtonSpec& b : toolTable()) {
        // Separators are appended as well, so the gaps keep their places between the button
        // groups.
        bar->APPENDITEM(b.image, b.id);
        // The tip is addressed by the same image and id as the button just appended; a separator
        // has neither a command nor a tip.
        if (!b.isSeparator()) bar->ADDTIPTEXT(b.image, b.id, b.tip);
    }
    TOOLBAR(bar);
}
