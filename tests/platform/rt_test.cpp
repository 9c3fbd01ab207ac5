/*
 * Checks the helpers that write and read numbers, dates and times and look up files on a search
 * path. They work from settings shared by the whole process, which rt::settings() returns by
 * reference. The fixture therefore fixes those settings before each test and again afterwards, so
 * that a changed format or locale does not carry over into the next one.
 */
#include "platform/core/rt.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

namespace {
struct StartupSettings : ::testing::Test {
    void SetUp() override { rt::fixStartupSettings(); }
    void TearDown() override {
        // The default locale is global too, and the first test switches it to Turkish.
        QLocale::setDefault(QLocale::c());
        rt::fixStartupSettings();
    }
};
} // namespace

TEST_F(StartupSettings, AreFixedWhateverTheLocale) {
    // Turkish swaps the two separators and would write 1.234,50, so following the locale would
    // show in the number checks below.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const rt::Settings& s = rt::settings();
    EXPECT_EQ(s.decimalSeparator, QChar('.'));
    EXPECT_EQ(s.thousandsSeparator, QChar(','));
    EXPECT_EQ(s.timeSeparator, QChar(':'));
    EXPECT_FALSE(s.amPm);
    EXPECT_EQ(s.decimals, 2);
    EXPECT_TRUE(s.ansiTables);
    EXPECT_TRUE(s.exclusiveTables);
    EXPECT_EQ(rt::dateFormat(), "DD/MM/YYYY");
    EXPECT_EQ(rt::numberText(1234.5), "1234.50");
    EXPECT_EQ(rt::groupedNumberText(1234567.891), "1,234,567.89");
}

TEST_F(StartupSettings, NeutralSetIsMonthFirstWithoutCentury) {
    rt::setNeutral();
    EXPECT_EQ(rt::dateFormat(), "MM/DD/YY");
    EXPECT_EQ(rt::dateText(QDate(2026, 12, 31)), "12/31/26");
}

TEST_F(StartupSettings, DatesAreDayMonthFourDigitYear) {
    EXPECT_EQ(rt::dateText(QDate(2025, 12, 31)), "31/12/2025");
    EXPECT_EQ(rt::dateText(QDate(2026, 1, 5)), "05/01/2026");
    // An invalid date gives blanks between the slashes, at the same ten characters as a real date.
    // Reading that text back gives an invalid date again.
    EXPECT_EQ(rt::dateText(QDate()), "  /  /    ");
    EXPECT_EQ(rt::dateFromText("31/12/2025"), QDate(2025, 12, 31));
    EXPECT_EQ(rt::dateFromText(" 5/1/2026 "), QDate(2026, 1, 5));
    // A day the month does not have is refused, not carried over into March.
    EXPECT_EQ(rt::dateFromText("31/02/2025"), QDate());
    EXPECT_EQ(rt::dateFromText("  /  /    "), QDate());
    EXPECT_EQ(rt::dateFromText("abc"), QDate());
}

TEST_F(StartupSettings, TimeIsTwentyFourHour) {
    EXPECT_EQ(rt::timeText(QTime(23, 5, 9)), "23:05:09");
    EXPECT_EQ(rt::timeText(QTime(0, 0, 0)), "00:00:00");
}

TEST_F(StartupSettings, NumberText) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Decimals of -1 take the count from the settings, here 2. Halves round away from zero on the
    // written decimal digits: 2.675 gives 2.68 although its binary value lies slightly below, and
    // -2.5 gives -3. A result that rounds to zero loses its minus sign, as -0.001 does.
    const Case cases[] = {
        {0.0, -1, "0.00"},
        {-0.001, 2, "0.00"},
        {2.675, 2, "2.68"},
        {-2.5, 0, "-3"},
        {1e15, 2, "1000000000000000.00"},
        {0.125, 1, "0.1"},
        {0.15, 1, "0.2"},
        {7, 0, "7"},
        {-1234.5, 3, "-1234.500"},
        // The digits of the number as written, however large the value or
        // many the places; no binary scaling on the way.
        {123456789.123, 10, "123456789.1230000000"},
        {1e20, 15, "100000000000000000000.000000000000000"},
        {-1e20, 0, "-100000000000000000000"},
        {1.005, 2, "1.01"},
        {9.995, 2, "10.00"},
        {99999.5, 0, "100000"},
        {0.5, 0, "1"},
        {0.05, 1, "0.1"},
        {5e-16, 15, "0.000000000000001"},
        {4e-16, 15, "0.000000000000000"},
        {-4e-16, 15, "0.000000000000000"},
        {1e-300, 2, "0.00"},
        {0.1 + 0.2, 15, "0.300000000000000"},
        {2.4999999999, 0, "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::numberText(c.value, c.decimals), c.expected) << c.value;
    EXPECT_EQ(rt::numberText(1e300, 15), QStringLiteral("1") + QString(300, '0') + "." + QString(15, '0'));
    // The 17 significant digits are followed by 292 zeros, which makes the 309 digits of the
    // largest double.
    EXPECT_EQ(rt::numberText(std::numeric_limits<double>::max(), 0),
              QStringLiteral("17976931348623157") + QString(292, '0'));
    // Values without digits have fixed texts: empty for not-a-number, stars for infinity with its
    // sign kept.
    EXPECT_EQ(rt::numberText(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(rt::numberText(std::numeric_limits<double>::infinity(), 15), "***");
    EXPECT_EQ(rt::numberText(-std::numeric_limits<double>::infinity(), 2), "-***");
    EXPECT_EQ(rt::groupedNumberText(1e20, 2), "100,000,000,000,000,000,000.00");
    // The sign does not count as a digit when grouping, so -999 gets no comma and -1000 gets one.
    EXPECT_EQ(rt::groupedNumberText(-999.0, 0), "-999");
    EXPECT_EQ(rt::groupedNumberText(-1000.0, 0), "-1,000");
}

TEST_F(StartupSettings, NumberFromText) {
    struct Case {
        const char* text;
        double expected;
    };
    // Leading blanks are skipped and commas dropped wherever they stand, so "12,5" reads as 125.
    // Reading stops at the first character that does not fit: "1.2.3" gives 1.2, and text with no
    // number at the start gives 0.
    const Case cases[] = {{"   12.50", 12.5}, {"-3", -3.0},    {"1,234.5", 1234.5}, {"abc", 0.0},
                          {"", 0.0},          {"12abc", 12.0}, {" .5", 0.5},        {"1.2.3", 1.2},
                          {"-", 0.0},         {"12,5", 125.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(rt::numberFromText(c.text), c.expected) << c.text;
}

TEST_F(StartupSettings, SearchPathEndsWithTheProgramFolder) {
    const QString sep = QString(QDir::listSeparator());
    EXPECT_EQ(rt::startupSearchPath("/usr/bin" + sep + "/bin", "/opt/talvor"),
              (QStringList{"/usr/bin", "/bin", "/opt/talvor"}));
    const QString dir = talvortest::tempDir();
    QFile f(dir + "/Talvor.hlp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The first folder does not exist, so the lookup has to pass over it and go on to the next.
    rt::settings().searchPath = rt::startupSearchPath("/nonexistent-folder", dir);
    EXPECT_EQ(rt::findOnSearchPath("Talvor.hlp"), QDir(dir).filePath("Talvor.hlp"));
    EXPECT_EQ(rt::findOnSearchPath("missing.hlp"), "");
    // The list sits in the shared settings, so the temporary folder is taken out again.
    rt::settings().searchPath.clear();
}
