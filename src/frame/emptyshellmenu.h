#pragma once
// The shell's main menu with its toolbar and keys.
#include "xjmenu.h"

class EMPTYSHELLMENU : public XJMENU {
    Q_OBJECT
  public:
    enum Id {
        FileMenu = 28370,
        FileNew = 28371,
        FileOpen = 28373,
        FileClose = 28374,
        FileSave = 28376,
        FileSaveAs = 28377,
        FileExit = 28379,
        EntryMenu = 28380,
        TalvorDataMenu = 28381,
        InvestmentCosts = 28382,
        OperatingCosts = 28384,
        OperatingIncome = 28386,
        ProjectionMenu = 28388,
        TimeSeries = 28389,
        ReportMenu = 28390,
        Economics = 28391,
        Forecast = 28393,
        ResultsMenu = 28394,
        ReportEditor = 28395,
        HelpMenu = 28396,
        HelpIndex = 28397,
        HelpContents = 28398,
        About = 28404,
    };

    explicit EMPTYSHELLMENU(QWidget* owner = nullptr);

    static MenuTable table();
    static ToolTable toolTable();
    // The items that start disabled, in the order they are disabled.
    static QList<int> initiallyDisabled();
};
