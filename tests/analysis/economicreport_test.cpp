/*
 * Checks the text of the economic report line by line: header, settings block, item lists, cash
 * flow table and footer, along with the helpers that pad and format it. Input goes into the shared
 * talvor::state(): a test loads the worked example, changes what it needs, and prepare() then sets
 * the data file and the sections and builds the year tables. The report is made after that and
 * read back through reportLines(). Changes to item rows have to come before prepare(), because the
 * tables are built there. The expected line numbers count on a header of 7 lines.
 */
#include "analysis/economicreport.h"
#include "analysis/reportlines.h"
#include "analysis/yeartables.h"
#include "analysisfixture.h"
#include "testmain.h"

#include <gtest/gtest.h>

using namespace analysistest;

namespace {

class EconomicReport : public ::testing::Test {
  protected:
    // The header prints date and time, so the clock is fixed. The single-digit 9, 5 and 3 also
    // show the zero padding in 09:05:03.
    void SetUp() override {
        talvor::analysis::setReportClock([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 5, 3)); });
    }
    // The report clock outlives the test, so an empty function is set here to keep the fixed time
    // out of later tests.
    void TearDown() override { talvor::analysis::setReportClock({}); }

    // Overwrites the data file path, so a test that wants another path has to set it after this
    // call.
    static void prepare(const QList<int>& sections) {
        auto& s = talvor::state();
        s.cVeriDosyasi = QStringLiteral("/veri/Ekonomi/CIFTLIK.TVD");
        s.aSecim = sections;
        talvor::analysis::prepareYearTables(); // as a run does
    }

    // The title lines of the report's sections, in their order.
    static QStringList titles() {
        QStringList out;
        const QStringList lines = reportLines();
        // A title is recognised by its surroundings: an empty line before it and a line of tildes
        // after it. The bound i + 2 keeps both look-aheads inside the list, so fewer than three
        // lines give no titles.
        for (qsizetype i = 0; i + 2 < lines.size(); ++i)
            if (lines.at(i).isEmpty() && lines.at(i + 2).startsWith(QStringLiteral(" ~")))
                out.append(lines.at(i + 1).trimmed());
        return out;
    }
};

} // namespace

TEST_F(EconomicReport, Header) {
    workedExample();
    prepare({3});
    BASKAYDI();
    const QStringList lines = reportLines();
    ASSERT_EQ(lines.size(), 7);
    // 41 + 10 + 41 fills 92 columns behind a margin of one space, 93 in total.
    EXPECT_EQ(lines.at(0), " " + QString(41, ' ') + "TALVOR 2.0" + QString(41, ' '));
    EXPECT_EQ(lines.at(1).size(), 93);
    EXPECT_EQ(lines.at(1).trimmed(), QStringLiteral("YATIRIM PROJELERİ EKONOMİK DEĞERLENDİRME PROGRAMI"));
    EXPECT_EQ(lines.at(2), " " + QString(92, '='));
    // The 32 characters of date and time leave 30 on each side of 92; this line has no extra
    // margin column.
    EXPECT_EQ(lines.at(3), QString(30, ' ') + "Tarih:17/12/2026 - Saat:09:05:03" + QString(30, ' '));
    EXPECT_EQ(lines.at(4), "");
    EXPECT_EQ(lines.at(5), QStringLiteral(" Veri Dosyası: /veri/Ekonomi/CIFTLIK.TVD"));
    EXPECT_EQ(lines.at(6), QStringLiteral(" Rapor Dosyası: /veri/Ekonomi/CIFTLIK.TXT"));
}

TEST_F(EconomicReport, HeaderNamesTheDataFileByItsRealName) {
    workedExample();
    prepare({3});
    talvor::state().cVeriDosyasi = QStringLiteral("/veri/ciftlik.tvd");
    BASKAYDI();
    const QStringList lines = reportLines();
    EXPECT_EQ(lines.at(5), QStringLiteral(" Veri Dosyası: /veri/ciftlik.tvd"));
    // Only the extension is replaced, by an upper-case .TXT. Folder and name keep their letters as
    // given.
    EXPECT_EQ(lines.at(6), QStringLiteral(" Rapor Dosyası: /veri/ciftlik.TXT"));
}

TEST_F(EconomicReport, TurkishCapitals) {
    EXPECT_EQ(talvor::analysis::turkishUpper(QStringLiteral("Işık iğne çöp şü")),
              QStringLiteral("IŞIK İĞNE ÇÖP ŞÜ"));
}

TEST_F(EconomicReport, CentringOfOddWidths) {
    // 92 - 33 leaves 59 spaces, and the odd one goes to the right: 29 before, 30 after.
    EXPECT_EQ(talvor::analysis::centred(QString(33, 'x'), 92),
              QString(29, ' ') + QString(33, 'x') + QString(30, ' '));
    // Text wider than the field comes back whole and is not cut.
    EXPECT_EQ(talvor::analysis::centred(QString(95, 'x'), 92), QString(95, 'x'));
}

TEST_F(EconomicReport, SettingsBlockComesFirstWithoutSectionOne) {
    workedExample();
    talvor::state().nFaiz = 12.5;
    prepare({2, 5});
    talvor::analysis::buildEconomicReport();
    const QStringList lines = reportLines();
    // Six lines belong to the settings block; the seventh is the empty line that opens the cash
    // flow section.
    EXPECT_EQ(lines.mid(7, 7), (QStringList{"", QStringLiteral(" TERCİH VERİLERİ:"), " ~~~~~~~~~~~~~~~~",
                                            QStringLiteral(" Cari Faiz Oranı, (%): 12.50"),
                                            QStringLiteral(" İlk Yatırım Süresi, (Yıl): 1"),
                                            QStringLiteral(" Para Birimi: TL"), ""}));
    EXPECT_EQ(titles(),
              (QStringList{QStringLiteral("TERCİH VERİLERİ:"), QStringLiteral("NAKİT AKIM TABLOSU (TL):"),
                           QStringLiteral("İÇ KARLILIK ORANI, İKO:")}));
    const QStringList footer = lines.mid(lines.size() - 5);
    EXPECT_EQ(footer,
              (QStringList{" " + QString(87, '-'), QStringLiteral(" (T)(N)BD: Toplam/Net/Bugünkü Değer"),
                           QStringLiteral(" YO: Yıllık Ortalama, İO: İndirgeme Oranı, AO: Amortisman Oranı"),
                           "", QString(40, ' ') + "<>"}));
}

TEST_F(EconomicReport, ItemListsComeFirstSortedAndUnflagged) {
    workedExample();
    auto& s = talvor::state();
    // The rows are out of order on purpose, and the last one holds spaces in the width of each
    // column.
    s.aYatMas = {investment("3", "30"), investment("1", "10"), investment("2", "20"),
                 talvor::ItemRow{"  ", QString(30, ' '), QString(11, ' '), QString(18, ' '), QString(20, ' '),
                                 QString(5, ' ')}};
    prepare({1, 3});
    talvor::analysis::buildEconomicReport();
    EXPECT_EQ(
        titles(),
        (QStringList{QStringLiteral("YATIRIM MASRAFLARI (TL):"), QStringLiteral("İŞLETME MASRAFLARI (TL):"),
                     QStringLiteral("İŞLETME GELİRLERİ (TL):"), QStringLiteral("TERCİH VERİLERİ:"),
                     QStringLiteral("NET BUGÜNKİ DEĞER, NBD:")}));
    // The blank row sorts as year 0; the others follow by year.
    QStringList years;
    // The years are read from the state and not from the report, so this also shows that the sort
    // reorders the stored rows themselves.
    for (const auto& row : s.aYatMas)
        years.append(row.at(0));
    EXPECT_EQ(years, (QStringList{"  ", " 1", " 2", " 3"}));
    EXPECT_FALSE(s.lYatMasDeg);
    const QStringList lines = reportLines();
    EXPECT_EQ(lines.at(8), QStringLiteral(" YATIRIM MASRAFLARI (TL):"));
    EXPECT_EQ(lines.at(9), " " + QString(25, '~'));
    const QString sp(1, ' ');
    EXPECT_EQ(lines.at(10), " YIL" + QString(13, ' ') + "KALEM" + QString(14, ' ') +
                                QStringLiteral("ADET/BİRİM") + QString(9, ' ') + "FIAT" + QString(15, ' ') +
                                "TUTAR" + QString(9, ' ') + "AO,%");
    EXPECT_EQ(lines.at(11), " " + QString(92, '-'));
    // The blank row keeps its line in the list. Its width is 4 for the year, then 31, 12, 19, 21
    // and 6 for the other columns with their leading space: 93.
    EXPECT_EQ(lines.at(12), QString(93, ' '));
    EXPECT_EQ(lines.at(13), "   1" + sp + left("Kalem", 30) + sp + right("1.00", 11) + sp + right("10", 18) +
                                sp + right("10", 20) + sp + QString(5, ' '));
    EXPECT_EQ(lines.at(16), " " + QString(92, '-'));
    EXPECT_EQ(lines.at(17), "");
    EXPECT_EQ(lines.at(18), QStringLiteral(" İŞLETME MASRAFLARI (TL):"));
    EXPECT_EQ(lines.at(20), " YIL" + QString(13, ' ') + "KALEM" + QString(14, ' ') +
                                QStringLiteral("ADET/BİRİM") + QString(8, ' ') + "FIYAT" + QString(15, ' ') +
                                "TUTAR" + QString(8, ' '));
    EXPECT_EQ(lines.at(21), " " + QString(87, '-'));
    // Year 3 digits, then item 30, quantity 11, price 18 and amount 20, each after a space.
    EXPECT_EQ(lines.at(22), "   1" + sp + left("Kalem", 30) + sp + right("1.00", 11) + sp +
                                right("50.00", 18) + sp + right("50.00", 20));
}

TEST_F(EconomicReport, CashFlowTable) {
    workedExample();
    talvor::state().aYatMas.append(investment("0", "500", "25"));
    prepare({2});
    talvor::analysis::buildEconomicReport();
    const QStringList lines = reportLines();
    const int at = 13; // header 7, settings block 6
    EXPECT_EQ(lines.mid(at, 4),
              (QStringList{"", QStringLiteral(" NAKİT AKIM TABLOSU (TL):"), " " + QString(25, '~'),
                           " YIL" + QString(5, ' ') + "S.YATIRIMLAR" + QString(7, ' ') + "S & D MASRAFLAR" +
                               QString(10, ' ') + QStringLiteral("GELİRLER") + QString(11, ' ') +
                               QStringLiteral("NOMİNAL KAR") + QString(5, ' ')}));
    EXPECT_EQ(lines.at(at + 4), " " + QString(87, '-'));
    // Costs hold the operating cost plus the depreciation (125 a year for 4 years).
    const QStringList rows = lines.mid(at + 5, 7);
    // Year 0 adds up both investments, 1000 + 500, and has no income, so the profit is the
    // negative of that sum.
    EXPECT_EQ(rows.at(0),
              "   0              1500.00                 0.00                 0.00             -1500.00");
    // Costs are 50 + 125 = 175, and 300 - 175 leaves 125.
    EXPECT_EQ(rows.at(1),
              "   1                 0.00               175.00               300.00               125.00");
    EXPECT_EQ(rows.at(4),
              "   4                 0.00               175.00               300.00               125.00");
    // The depreciation ended with year 4, so costs fall back to 50 and the profit rises to 250.
    EXPECT_EQ(rows.at(5),
              "   5                 0.00                50.00               300.00               250.00");
    EXPECT_EQ(rows.at(6), " " + QString(87, '-'));
}

TEST_F(EconomicReport, CashFlowLossesKeepTheirLastCent) {
    workedExample();
    auto& s = talvor::state();
    s.aIsMas = {operating("1", "23456.78")};
    s.aIsGel = {operating("1", "12345.67")};
    prepare({2});
    talvor::analysis::buildEconomicReport();
    const QStringList lines = reportLines();
    EXPECT_EQ(lines.at(19),
              "   1                 0.00             23456.78             12345.67            -11111.11");
}

TEST_F(EconomicReport, WideNumbersKeepTheColumns) {
    // 1e25 with two decimals needs 29 characters. Stars fill the field, as a longer number would
    // push the later columns out of place.
    EXPECT_EQ(talvor::analysis::column(1e25, 20, 2), QString(20, '*'));
    // Here a negative number is rounded, to -12.35, whereas rr() cuts negative figures toward
    // zero.
    EXPECT_EQ(talvor::analysis::column(-12.345, 20, 2), QString(14, ' ') + "-12.35");
}
