#pragma once
#include "frame/itemrow.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>

class DbfTable;

namespace talvor {

// One row of a year table.
struct YearAmount {
    int year = 0;
    double amount = 0.0;
    bool operator==(const YearAmount&) const = default;
};
using YearTable = QList<YearAmount>;

// The process-wide data of the program: the item tables of the open data
// file, their changed flags, the analysis settings and results and the report
// hand-over. Reached through talvor::state(); nothing else is global.
struct TalvorState {
    // Item tables.
    ItemTable aYatMas; // investment costs: year 2, item 30, quantity 11, unit price 18, amount 20, rate 5
    ItemTable aIsMas;  // operating costs: year, item, quantity, unit price, amount
    ItemTable aIsGel;  // operating income: year, item, quantity, unit price, amount
    ItemTable aSeri;   // time series: number 2, year label 8, production 12

    bool lYatMasDeg = false;
    bool lIsMasDeg = false;
    bool lIsGelDeg = false;
    bool lSeriDeg = false;

    // Analysis settings, entered per run.
    double nFaiz = 0.0;       // interest rate, percent
    int nFaizOndalik = 2;     // decimals the rate was entered with, for the report
    double nIlkYatSure = 0.0; // initial investment period, years
    QString cParaBirimi;      // currency label; kept when the data file closes
    QList<int> aSecim;        // chosen report sections 1..9

    // Year tables, rebuilt at every appraisal run.
    YearTable aYilYat, aYilMas, aYilGel, aYilAmort;
    int nMaxGelYil = 0;

    // Present-value totals.
    double nTbdYat = 0.0, nTbdMas = 0.0, nTbdGel = 0.0, nTbdAmort = 0.0;
    bool lNbdHazir = false;

    // Report hand-over.
    QString cRapor;
    QString cRaporDosya;

    // The open data table; empty when no data file is open.
    std::shared_ptr<DbfTable> oVeriDosyasi;
    // The data file's path as it was passed to the open operation.
    QString cVeriDosyasi;

    // The entry windows' one-cell clipboard.
    QVariant uPano;

    // The program folder (no trailing separator) and its drive (always empty here).
    QString cProgKlasoru;
    QString cProgSurucu;

    // The please-wait dialog last opened.
    QPointer<QWidget> oIslemMesaji;

    bool isDataFileOpen() const { return oVeriDosyasi != nullptr; }
    QString dataFilePath() const { return cVeriDosyasi; }

    // The reset of the data model when no data file is open: sections, year
    // tables, item tables, changed flags, present-value flag, rate, period and
    // report text and path. Currency label, present-value totals, nMaxGelYil
    // and uPano stay.
    void resetDataModel();
};

TalvorState& state();

} // namespace talvor
