#pragma once
// Inputs shared by the benchmarks and the comparison probe: a data file of
// many records and its loading, item tables of many rows.
#include "frame/fonksdbf.h"
#include "frame/talvorstate.h"
#include "platform/core/dbftable.h"

#include <QString>
#include <memory>

namespace bench {

inline QString amount(double v, int width) {
    return QString::number(v, 'f', 2).rightJustified(width);
}

// A data file of `records` records, each holding a row of every group.
inline bool makeDataFile(const QString& path, int records) {
    if (!talvor::createDataFile(path)) return false;
    DbfTable t;
    if (!t.open(path, DbfTable::OpenMode::Exclusive)) return false;
    for (int i = 0; i < records; ++i) {
        t.append();
        const QString year = QString::number(i % 30).rightJustified(2);
        for (const char* g : {"1", "2", "3"}) {
            t.fieldPut(QStringLiteral("YIL") + g, year);
            t.fieldPut(QStringLiteral("ITEM") + g, QStringLiteral("Kalem %1").arg(i));
            t.fieldPut(QStringLiteral("ADET") + g, amount(i % 50 + 1, 11));
            t.fieldPut(QStringLiteral("FIAT") + g, amount(125.5, 18));
            t.fieldPut(QStringLiteral("TUTAR") + g, amount((i % 50 + 1) * 125.5, 20));
        }
        t.fieldPut("AORAN", "10.00");
        t.fieldPut("NO", QString::number(i % 100).rightJustified(2));
        t.fieldPut("UYIL", QString::number(1900 + i % 200).rightJustified(8));
        t.fieldPut("URETIM", amount(i * 0.25, 12));
    }
    return t.commit();
}

// An item row as the entry windows store it: year 2, item 30, quantity 11,
// unit price 18, amount 20 (and the depreciation rate 5 for investments).
inline talvor::ItemRow itemRow(int i, int years, bool withRate) {
    const int quantity = i % 50 + 1;
    const double price = 100.0 + (i * 37 % 1000) / 4.0;
    talvor::ItemRow row{QString::number(qint64(i) * 7919 % years).rightJustified(2),
                        QStringLiteral("Kalem %1").arg(i).leftJustified(30), amount(quantity, 11),
                        amount(price, 18), amount(quantity * price, 20)};
    if (withRate) row << QStringLiteral("10.00");
    return row;
}

// Fills the open data model with `items` items over the three item tables
// (unsorted years 0-29) and a 20-year series, and the analysis settings.
inline void fillItems(int items) {
    auto& s = talvor::state();
    s.aYatMas.clear();
    s.aIsMas.clear();
    s.aIsGel.clear();
    s.aSeri.clear();
    for (int i = 0; i < items; ++i) {
        switch (i % 3) {
        case 0:
            s.aYatMas.append(itemRow(i, 5, true));
            break;
        case 1:
            s.aIsMas.append(itemRow(i, 30, false));
            break;
        default:
            s.aIsGel.append(itemRow(i, 30, false));
            break;
        }
    }
    for (int y = 0; y < 20; ++y)
        s.aSeri.append({QString::number(y + 1).rightJustified(2), QString::number(2000 + y).rightJustified(8),
                        amount(1000 + 37.5 * y + (y % 3) * 11, 12)});
    s.nFaiz = 12;
    s.nIlkYatSure = 2;
    s.cParaBirimi = QStringLiteral("TL");
    s.aSecim = {1, 2, 3, 4, 5, 6, 7, 8, 9};
}

// Opens `path` as the program's data file and loads its four tables, as the
// open command does. False with the reason in `why` when it does not open.
inline bool openAndLoad(const QString& path, QString* why = nullptr) {
    auto table = std::make_shared<DbfTable>();
    if (!table->open(path)) {
        if (why) *why = table->errorString();
        return false;
    }
    auto& s = talvor::state();
    s.oVeriDosyasi = table;
    s.cVeriDosyasi = path;
    DBFTOMATS();
    return true;
}

// Closes the data file again and empties the data model.
inline void closeDataFile() {
    auto& s = talvor::state();
    if (s.oVeriDosyasi) s.oVeriDosyasi->close();
    s.oVeriDosyasi.reset();
    s.resetDataModel();
}

} // namespace bench
