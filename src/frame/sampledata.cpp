#include "sampledata.h"

#include "fonksdbf.h"
#include "fonksgenel.h"
#include "talvorstate.h"

namespace talvor {

namespace {

struct Item {
    int year;
    const char* name;
    double quantity;
    double price;
    double rate; // depreciation, percent; investments only
};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A row as the item windows write it: year (2, no decimals), item, quantity
// (11), unit price (18) and amount (20) with 2 decimals, right-justified.
ItemRow itemRow(const Item& it, bool withRate) {
    ItemRow row{SDAYA(QString::number(it.year), 2, 0),
                text(it.name).leftJustified(30, QLatin1Char(' '), true), SDAYA(fixed(it.quantity, 2), 11, 2),
                SDAYA(fixed(it.price, 2), 18, 2), SDAYA(fixed(RROUND(it.quantity * it.price, 2), 2), 20, 2)};
    if (withRate) row.append(SDAYA(fixed(it.rate, 2), 5, 2));
    return row;
}

// Twenty dairy cows: buildings, milking and cooling equipment, the herd and a
// tractor in year 0, a feed mixer in year 1 and a new milking unit in year 6.
const Item kInvestments[] = {
    {0, "Ahır inşaatı", 1, 1250000.00, 2},
    {0, "Süt sağım ünitesi", 1, 185000.00, 10},
    {0, "Süt soğutma tankı", 1, 95000.00, 10},
    {0, "Damızlık düve", 20, 42000.00, 12.5},
    {0, "Traktör", 1, 640000.00, 10},
    {1, "Yem karma makinesi", 1, 120000.00, 12.5},
    {6, "Sağım ünitesi yenileme", 1, 92500.00, 10},
};

// Milk in litres per year: the herd comes to full yield in its third year.
double milk(int year) {
    static const double litres[] = {0,      96000,  112000, 120000, 121500, 122000,
                                    123000, 123500, 124000, 124500, 125000};
    return litres[year];
}

void fill(TalvorState& s) {
    s.aYatMas.clear();
    for (const Item& it : kInvestments)
        s.aYatMas.append(itemRow(it, true));

    s.aIsMas.clear();
    s.aIsGel.clear();
    for (int y = 1; y <= 10; ++y) {
        const double herd = y == 1 ? 0.85 : 1.0;
        const Item costs[] = {
            {y, "Kaba yem (ton)", 180 * herd, 3200.00, 0}, {y, "Kesif yem (ton)", 110 * herd, 6250.00, 0},
            {y, "İşçilik (ay)", 24, 21500.00, 0},          {y, "Veteriner ve ilaç", 1, 48000.00, 0},
            {y, "Elektrik ve su", 12, 6800.00, 0},         {y, "Bakım onarım", 1, 35000.00, 0},
        };
        for (const Item& it : costs)
            s.aIsMas.append(itemRow(it, false));
        const Item income[] = {
            {y, "Çiğ süt satışı (lt)", milk(y), 19.50, 0},
            {y, "Buzağı satışı", y == 1 ? 14.0 : 17.0, 9500.00, 0},
            {y, "Gübre satışı (ton)", 300 * herd, 450.00, 0},
        };
        for (const Item& it : income)
            s.aIsGel.append(itemRow(it, false));
    }

    // Milk produced in the province, thousand tonnes, 2016 to 2025.
    static const double production[] = {412.6, 425.3, 431.8, 447.2, 452.9, 468.4, 474.1, 489.7, 497.3, 511.8};
    s.aSeri.clear();
    for (int i = 0; i < 10; ++i)
        s.aSeri.append(ItemRow{SDAYA(QString::number(i + 1), 2, 0), SDAYA(QString::number(2016 + i), 8, 0),
                               SDAYA(fixed(production[i], 2), 12, 2)});
}

} // namespace

QString sampleDataFileName() {
    return QStringLiteral("ORNEK.TVD");
}

bool writeSampleDataFile(const QString& path, QString* error) {
    TalvorState& s = state();
    if (s.isDataFileOpen()) {
        if (error) *error = QStringLiteral("a data file is open");
        return false;
    }
    if (!createDataFile(path, error)) return false;
    auto table = std::make_shared<DbfTable>();
    if (!table->open(path, DbfTable::OpenMode::Exclusive)) {
        if (error) *error = table->errorString();
        return false;
    }
    s.oVeriDosyasi = table;
    s.cVeriDosyasi = path;
    fill(s);
    s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = true;
    const bool ok = MATSTODBF();
    if (!ok && error) *error = table->errorString();
    table->close();
    s.oVeriDosyasi.reset();
    s.cVeriDosyasi.clear();
    s.resetDataModel();
    return ok;
}

} // namespace talvor
