/*
 * Builds the text of the economic report line by line in the shared state's cRapor. BASKAYDI
 * empties that text and writes the header, so it has to run before anything else is appended;
 * buildEconomicReport then adds the chosen sections in the order of aSecim and closes with the
 * legend. The sections take their figures from the same state, and the year tables must be filled
 * beforehand, as HESAPYAP does. Listing the items also leaves the item tables themselves sorted by
 * year.
 */
#include "economicreport.h"

#include "analysis/measures.h"
#include "analysis/reportlines.h"
#include "frame/fonksgenel.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace talvor;
using namespace talvor::analysis;

namespace {

Clock& clockRef() {
    static Clock clock;
    return clock;
}

QString fieldOf(const ItemRow& row, int index) {
    return index < row.size() ? row.at(index) : QString();
}

// Sorts the rows by their year, equal years in their order. Each year is
// read once, not on every comparison.
void sortByYear(ItemTable& table) {
    struct Key {
        double year;
        qsizetype row;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(table.size()));
    bool sorted = true;
    for (qsizetype i = 0; i < table.size(); ++i) {
        keys.push_back({numberOf(fieldOf(table.at(i), 0)), i});
        if (i > 0 && keys[size_t(i)].year < keys[size_t(i - 1)].year) sorted = false;
    }
    if (sorted) return;
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.year < b.year; });
    ItemTable ordered;
    ordered.reserve(table.size());
    // Each row index occurs once in the keys, so no row is moved out twice; the emptied table is
    // replaced right after.
    for (const Key& k : keys)
        ordered.append(std::move(table[k.row]));
    table = std::move(ordered);
}

// Appends a field right-aligned in its column; a longer text keeps its
// leftmost characters so that the columns stay in place.
void appendCell(QString& out, const QString& text, int width) {
    // With width 3, "12" gets one blank in front, while a 35-character text in a width of 30 keeps
    // its first 30.
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    if (n < width) out.resize(out.size() + (width - n), QLatin1Char(' '));
    out.append(text.constData(), n);
}

// One item list to print. The title is read as UTF-8 but priceHead as Latin-1, so priceHead must
// stay within Latin-1.
struct ItemList {
    ItemTable* table;
    const char* title;
    int tildes;
    const char* priceHead;
    int rule;
    bool withRate;
};

void listItems(const ItemList& list) {
    sortByYear(*list.table);
    addEmptyLine();
    addLine(QString::fromUtf8(list.title) + currency() + "):");
    addLine(repeated('~', list.tildes));
    QString heads = QStringLiteral("YIL ") + centred(QStringLiteral("KALEM"), 30) + " " +
                    centred(QStringLiteral("ADET/BİRİM"), 11) + " " +
                    centred(QString::fromLatin1(list.priceHead), 18) + " " +
                    centred(QStringLiteral("TUTAR"), 20);
    if (list.withRate) heads += QStringLiteral(" AO,%");
    addLine(heads);
    addLine(repeated('-', list.rule));
    // The first five match the heading widths above. Five fields with their gaps take 86
    // characters, six with the rate column 92.
    static const int widths[] = {3, 30, 11, 18, 20, 5};
    const int fields = list.withRate ? 6 : 5;
    // The rows go straight onto the report, a line as addLine() writes it.
    QString& report = state().cRapor;
    // A leading blank and the two characters of the line end; with five fields a row comes to 89
    // characters. Reserving all rows at once avoids repeated regrowth, and the extra 4096 leaves
    // room for text that follows.
    qsizetype lineLength = 1 + 2;
    for (int f = 0; f < fields; ++f)
        lineLength += widths[f] + (f > 0 ? 1 : 0);
    report.reserve(report.size() + list.table->size() * lineLength + 4096);
    for (const ItemRow& row : *list.table) {
        report += QLatin1Char(' ');
        for (int f = 0; f < fields; ++f) {
            if (f > 0) report += QLatin1Char(' ');
            appendCell(report, fieldOf(row, f), widths[f]);
        }
        report += QLatin1String(kCrLf);
    }
    addLine(repeated('-', list.rule));
}

double amountAt(const YearTable& table, qsizetype row) {
    return row < table.size() ? table.at(row).amount : 0.0;
}

} // namespace

namespace talvor::analysis {

QString turkishUpper(const QString& text) {
    QString out = text;
    out.replace(QChar(0x0131), QLatin1Char('I')); // dotless ı
    out.replace(QLatin1Char('i'), QChar(0x0130)); // dotted İ
    return out.toUpper();
}

void setReportClock(Clock clock) {
    clockRef() = std::move(clock);
}

// An empty clock means the system time, so passing an empty function to setReportClock() undoes an
// earlier setting.
QDateTime reportNow() {
    return clockRef() ? clockRef()() : QDateTime::currentDateTime();
}

QString dataFilePath() {
    return QFileInfo(state().dataFilePath()).absoluteFilePath();
}

QString reportFilePath() {
    return QFileInfo(TLRBFILEBASE() + QStringLiteral(".TXT")).absoluteFilePath();
}

void writeSection(int section) {
    switch (section) {
    case 1:
        VERLIST();
        break;
    case 2:
        NAKITAKIM();
        break;
    case 3:
        NEBUDEG();
        break;
    case 4:
        RANORAN();
        break;
    case 5:
        ICKAROR();
        break;
    case 6:
        FAYMASOR();
        break;
    case 7:
        BASBASNOK();
        break;
    case 8:
        YILIKDEG();
        break;
    case 9:
        AMORTSUR();
        break;
    default:
        break;
    }
}

void buildEconomicReport() {
    TalvorState& s = state();
    BASKAYDI();
    // VERLIST writes the settings block itself after its lists. With sections {2, 5} the block
    // therefore follows the header; with {1, 2} it comes at the end of section 1 and is not
    // repeated.
    if (!s.aSecim.contains(1)) TERCIHVERILERI();
    const QList<int> sections = s.aSecim;
    for (int section : sections)
        writeSection(section);
    addLine(repeated('-', 87));
    addLine(QStringLiteral("(T)(N)BD: Toplam/Net/Bugünkü Değer"));
    addLine(QStringLiteral("YO: Yıllık Ortalama, İO: İndirgeme Oranı, AO: Amortisman Oranı"));
    addEmptyLine();
    addRawLine(QString(40, QLatin1Char(' ')) + QStringLiteral("<>"));
}

} // namespace talvor::analysis

void BASKAYDI() {
    TalvorState& s = state();
    s.cRapor.clear();
    // Read once, so that date and time come from the same moment.
    const QDateTime now = reportNow();
    addLine(centred(productTitle(), 92));
    addLine(centred(turkishUpper(descriptiveTitle()), 92));
    addLine(repeated('=', 92));
    addRawLine(centred(QStringLiteral("Tarih:") + now.date().toString(QStringLiteral("dd/MM/yyyy")) + " - " +
                           QStringLiteral("Saat:") + now.time().toString(QStringLiteral("HH:mm:ss")),
                       92));
    addEmptyLine();
    addLine(QStringLiteral("Veri Dosyası: ") + dataFilePath());
    addLine(QStringLiteral("Rapor Dosyası: ") + reportFilePath());
}

void TERCIHVERILERI() {
    const TalvorState& s = state();
    addEmptyLine();
    addLine(QStringLiteral("TERCİH VERİLERİ:"));
    addLine(repeated('~', 16));
    addLine(QStringLiteral("Cari Faiz Oranı, (%): ") + fixed(s.nFaiz, s.nFaizOndalik));
    // Only the printed number is cut to whole years, 2.7 showing as 2; the state keeps the
    // fraction.
    addLine(QStringLiteral("İlk Yatırım Süresi, (Yıl): ") + fixed(std::trunc(s.nIlkYatSure), 0));
    addLine(QStringLiteral("Para Birimi: ") + currency());
}

void VERLIST() {
    TalvorState& s = state();
    listItems({&s.aYatMas, "YATIRIM MASRAFLARI (", 25, "FIAT", 92, true});
    listItems({&s.aIsMas, "İŞLETME MASRAFLARI (", 25, "FIYAT", 87, false});
    listItems({&s.aIsGel, "İŞLETME GELİRLERİ (", 24, "FIYAT", 87, false});
    TERCIHVERILERI();
}

void NAKITAKIM() {
    const TalvorState& s = state();
    addEmptyLine();
    addLine(QStringLiteral("NAKİT AKIM TABLOSU (") + currency() + "):");
    addLine(repeated('~', 25));
    QString heads = QStringLiteral("YIL");
    for (const char* head : {"S.YATIRIMLAR", "S & D MASRAFLAR", "GELİRLER", "NOMİNAL KAR"})
        heads += QLatin1Char(' ') + centred(QString::fromUtf8(head), 20);
    addLine(heads);
    addLine(repeated('-', 87));
    // The income table sets the number of rows and supplies the year. The other three are matched
    // by position, not by year, so all must start at the same year and have no gaps; one that is
    // shorter counts as zero.
    for (qsizetype i = 0; i < s.aYilGel.size(); ++i) {
        const double investment = amountAt(s.aYilYat, i);
        const double cost = amountAt(s.aYilMas, i);
        const double depreciation = amountAt(s.aYilAmort, i);
        const double income = s.aYilGel.at(i).amount;
        // Costs and depreciation share one printed column. Income 1000 with investment 200, cost
        // 300 and depreciation 50 prints 350 in that column and a profit of 450.
        const double profit = reportRound(income - ((investment + cost) + depreciation), 2);
        addLine(QString::number(s.aYilGel.at(i).year).rightJustified(3, QLatin1Char(' ')) + " " +
                column(investment, 20, 2) + " " + column(cost + depreciation, 20, 2) + " " +
                column(income, 20, 2) + " " + column(profit, 20, 2));
    }
    addLine(repeated('-', 87));
}
