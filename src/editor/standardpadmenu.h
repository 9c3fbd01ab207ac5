#pragma once
// The report editor's menu bar with its toolbar and keys; the shell shows it
// from the report-editor command until the last editor window has closed.
#include "frame/xjmenu.h"

class STANDARDPADMENU : public XJMENU {
    Q_OBJECT
  public:
    enum Id {
        FileMenu = 29540,
        FileNew = 29541,
        FileOpen = 29543,
        FileClose = 29545,
        FileCloseAll = 29546,
        FileSave = 29548,
        FileSaveAs = 29549,
        FilePrint = 29551,
        FilePrinterSetup = 29552,
        EditMenu = 29553,
        SetFont = 29554,
        Margins = 29556,
        ArrangeMenu = 29557,
        AlignLeft = 29558,
        AlignCentre = 29559,
        AlignRight = 29560,
        Cut = 29562,
        Copy = 29563,
        Paste = 29564,
        SelectAll = 29566,
        WindowMenu = 29567,
        WindowCascade = 29568,
        WindowTile = 29570,
        ToolsMenu = 29571,
        Calculator = 29572,
        HelpMenu = 29573,
        HelpIndex = 29574,
        HelpContents = 29575,
        HelpContext = 29576,
        About = 29578,
    };

    explicit STANDARDPADMENU(QWidget* owner = nullptr);

    static MenuTable table();
    static ToolTable toolTable();
};
