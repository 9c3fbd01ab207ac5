/*
 * Checks the rounding, number-text and file-name helpers against tables of inputs and expected
 * results, with a pseudo-random sweep over many magnitudes for the rounding. Rounded figures are
 * compared as doubles and also through talvor::fixed, so a number and its printed form have to
 * agree. Two tests change process-wide state, the shared talvor state and the C numeric locale,
 * and put the old value back before they end.
 */
#include "frame/fonksgenel.h"
#include "frame/talvorstate.h"

#include <QVariantList>
#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The value is stored after its arithmetic, so a row written as 400.00 - 563.80 carries its
// floating-point residue into the call.
struct RoundCase {
    double value;
    int decimals;
    double expected;
    const char* text; // RROUND's result written with the same decimals
};

// MROUND and RROUND: half up with a tolerance, negative values cut toward
// zero, and a negative value whose scaled fraction is floating-point residue
// of a whole number taken as that whole number.
const RoundCase kRoundCases[] = {
    {2.675, 2, 2.68, "2.68"},
    {1.005, 2, 1.01, "1.01"},
    {0.125, 2, 0.13, "0.13"},
    {2.5, 0, 3, "3"},
    {2.4999, 0, 2, "2"},
    {1234.5, 0, 1235, "1235"},
    {-2.5, 0, -2, "-2"},
    {-2.7, 0, -2, "-2"},
    {-2.75, 1, -2.7, "-2.7"},
    {400.00 - 563.80, 2, -163.80, "-163.80"},
    {100.10 - 200.30, 2, -100.20, "-100.20"},
    {0.1 + 0.2 - 1.0, 1, -0.7, "-0.7"},
    {-0.004, 2, 0.0, "0.00"},
    {-0.4, 0, 0.0, "0"},
    {0.0, 3, 0.0, "0.000"},
    {163.79999999999995, 2, 163.80, "163.80"},
    {1e20, 2, 1e20, "100000000000000000000.00"},
    // Large figures: the residue of a product outgrows 1e-10, the half still
    // rounds up and a negative difference keeps its last cent.
    {123456.70 * 0.15, 2, 18518.51, "18518.51"},
    {12345.67 - 23456.78, 2, -11111.11, "-11111.11"},
    {1851850.4999, 0, 1851850, "1851850"},
    {2575427.04 - 2672740.30, 2, -97313.26, "-97313.26"},
    // ...but a genuine fraction just below the half rounds down, however large.
    {1234567.894999, 2, 1234567.89, "1234567.89"},
    {4176957.5149988, 2, 4176957.51, "4176957.51"},
    {-4176957.5149988, 2, -4176957.51, "-4176957.51"},
    {417695751.49988, 0, 417695751, "417695751"},
};

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

} // namespace

TEST_P(RoundTest, RoundsHalfUpAndCutsNegativesTowardZero) {
    const RoundCase& c = GetParam();
    EXPECT_DOUBLE_EQ(MROUND(c.value, c.decimals), c.expected) << c.value;
    const double r = RROUND(c.value, c.decimals);
    EXPECT_DOUBLE_EQ(r, c.expected) << c.value;
    // EXPECT_DOUBLE_EQ accepts a gap of four representable steps, which at 1e20 is 65536, so this
    // text comparison is what pins the digits.
    EXPECT_EQ(talvor::fixed(r, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

// Rows become separate tests named by their index, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(FonksGenel, RoundTest, ::testing::ValuesIn(kRoundCases));

// A rounded figure is exactly the number its printed text reads back as (never
// "-0"), over every magnitude.
TEST(FonksGenel, RoundedFiguresAreTheirOwnPrintedValue) {
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    quint64 seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly, giving a number from 0 up to but not including 1.
        return double(seed >> 11) / double(1ULL << 53);
    };
    int checked = 0;
    for (int exponent = -4; exponent <= 20; ++exponent) {
        for (int k = 0; k < 400; ++k) {
            // The factor runs from 1 to 10, so exponent -4 covers 0.0001 to 0.001 and each pass
            // takes one decade.
            const double magnitude = std::pow(10.0, exponent) * (1 + 9 * next());
            const double value = (k % 2 ? -1 : 1) * magnitude;
            // Sign repeats every 2 steps and decimals every 7, so 14 consecutive k pair both signs
            // with 0 to 6 decimals.
            const int decimals = k % 7;
            // MROUND leaves a figure with no room for a fraction as it is;
            // RROUND still writes it with its decimals.
            const bool rounds = std::fabs(value) * std::pow(10.0, decimals) < 9.0e15;
            // For 5e12 with 4 decimals the scaled value is 5e16, over the limit, so RROUND takes
            // MROUND's place and two results are still counted.
            for (const double r :
                 {rounds ? MROUND(value, decimals) : RROUND(value, decimals), RROUND(value, decimals)}) {
                const QString text = talvor::fixed(r, decimals);
                const double back = text.toDouble();
                // Comparing bytes is stricter than ==, which treats -0.0 and 0.0 as equal: a
                // result of -0.0 printed as "0.00" reads back as +0.0 and fails here.
                ASSERT_EQ(std::memcmp(&r, &back, sizeof r), 0) << qPrintable(QString::number(value, 'g', 17))
                                                               << " " << decimals << " " << qPrintable(text);
                ++checked;
            }
        }
    }
    // Exponents -4 to 20 make 25 passes, so 20000 comparisons must have run.
    EXPECT_EQ(checked, 25 * 400 * 2);
}

TEST(FonksGenel, SdayaNormalisesTypedNumbers) {
    struct Case {
        QVariant text;
        unsigned width, decimals;
        const char* expected;
    };
    // The first separator becomes the point and later ones vanish: "1.234,5" turns into 1.2345 and
    // is cut, not rounded, to 1.23. With 0 decimals the separator goes too, so "12.5" gives 125.
    // Signs and letters are dropped, and a result wider than the field loses its right end.
    const Case cases[] = {
        {"1,5", 11, 2, "       1.50"},
        {QString::fromUtf8("−12,5"), 11, 2, "      12.50"},
        {"-12,5", 11, 2, "      12.50"},
        {"0.5", 11, 2, "       0.50"},
        {"000", 11, 2, "       0.00"},
        {"5.", 11, 2, "       5.00"},
        {"1.239", 11, 2, "       1.23"},
        {"1.234,5", 11, 2, "       1.23"},
        {"123456789.99", 11, 2, "123456789.9"},
        {".5", 5, 2, " 0.50"},
        {"12.5", 8, 0, "     125"},
        {"  7 TL ", 5, 2, " 7.00"},
        {"0012", 2, 0, "12"},
        {"2026", 2, 0, "20"},
        {"", 5, 2, "     "},
        {"    ", 5, 2, "     "},
        {QVariant(), 5, 2, "     "},
        {"abc", 5, 2, "     "},
        {".", 5, 0, "     "},
        {".", 5, 2, " 0.00"},
        {"1.2.3", 8, 0, "     123"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SDAYA(c.text, c.width, c.decimals), QString::fromLatin1(c.expected))
            << c.text.toString().toStdString() << " w" << c.width << " d" << c.decimals;
    }
    EXPECT_EQ(SDAYA(QStringLiteral("1,5"), 11, 2), QStringLiteral("       1.50"));
}

// Blanks go before the cut, so the limit counts from the first visible character.
TEST(FonksGenel, TruncateTrimsAndCuts) {
    EXPECT_EQ(TRUNCATE("  abcdef  ", 3), "abc");
    EXPECT_EQ(TRUNCATE("  ab  ", 5), "ab");
    EXPECT_EQ(TRUNCATE("", 5), "");
    EXPECT_EQ(TRUNCATE("abc", 0), "");
}

TEST(FonksGenel, FileExtensionAndBase) {
    struct Case {
        const char* name;
        const char* ext;
        const char* base;
    };
    // An extension is a dot with exactly three characters at the end, after trailing blanks are
    // ignored: ".HTML" stays in the base, and "a.tvd.tvd" loses just the last one.
    const Case cases[] = {
        {"report.txt", ".txt", "report"},
        {"/data/CIFTLIK.TVD", ".TVD", "/data/CIFTLIK"},
        {"A.HTML", "", "A.HTML"},
        {"noext", "", "noext"},
        {"/a.b/file", "", "/a.b/file"},
        {"x.tvd  ", ".tvd", "x"},
        {"a.tvd.tvd", ".tvd", "a.tvd"},
        {".TVD", ".TVD", ""},
        {"ab", "", "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SFILEEXT(c.name), QString::fromLatin1(c.ext)) << c.name;
        EXPECT_EQ(SFILEBASE(c.name), QString::fromLatin1(c.base)) << c.name;
    }
}

TEST(FonksGenel, ReportBaseIsTheOpenDataFileWithoutExtension) {
    auto& s = talvor::state();
    const QString before = s.cVeriDosyasi;
    s.cVeriDosyasi = "/home/u/Data/CIFTLIK.TVD";
    EXPECT_EQ(TLRBFILEBASE(), "/home/u/Data/CIFTLIK");
    // The state outlives this test, so the old path goes back; EXPECT_EQ does not stop on failure,
    // so this line is still reached.
    s.cVeriDosyasi = before;
}

TEST(FonksGenel, HelpersWithoutCallers) {
    // Results are positions counted from 1, not values: the first 9 sits at 2 and wins the tie. An
    // empty list or a non-list gives 0.
    EXPECT_EQ(AMAX(QVariantList{3, 9, 2, 9}), 2);
    EXPECT_EQ(AMIN(QVariantList{3, 1, 2, 1}), 2);
    EXPECT_EQ(AMAX(QVariantList{5}), 1);
    EXPECT_EQ(AMAX(QVariantList{}), 0);
    EXPECT_EQ(AMIN(QVariant(7)), 0);
    // The product 2.5125 is rounded to two decimals; text without a number counts as zero.
    EXPECT_EQ(TWOFLDPRD("  2.5", "1.005"), "2.51");
    EXPECT_EQ(TWOFLDPRD("abc", "3"), "0.00");
    EXPECT_EQ(ADIMENS(QVariant(1)).toInt(), -1);
    EXPECT_EQ(ADIMENS(QVariantList{}).toList(), QVariantList{});
    const QVariantList row{1, 2, 3, 4};
    // Three rows of four items give {3, 4}; an empty first row gives 0 as the second figure.
    EXPECT_EQ(ADIMENS(QVariantList{row, row, row}).toList(), (QVariantList{3, 4}));
    EXPECT_EQ(ADIMENS(QVariantList{QVariantList{}, 1}).toList(), (QVariantList{2, 0}));
}

TEST(FonksGenel, NumberOfAndBlank) {
    EXPECT_DOUBLE_EQ(talvor::numberOf("   12.50"), 12.5);
    EXPECT_DOUBLE_EQ(talvor::numberOf("-3.25x"), -3.25);
    EXPECT_DOUBLE_EQ(talvor::numberOf("abc"), 0.0);
    EXPECT_DOUBLE_EQ(talvor::numberOf(""), 0.0);
    // Reading stops at the first character that cannot continue the number, so a comma drops the
    // fraction here, whereas SDAYA turns it into a point.
    EXPECT_DOUBLE_EQ(talvor::numberOf("1,5"), 1.0);
    EXPECT_DOUBLE_EQ(talvor::numberOf(" +7.25"), 7.25);
    EXPECT_DOUBLE_EQ(talvor::numberOf("5."), 5.0);
    EXPECT_DOUBLE_EQ(talvor::numberOf("-.25"), -0.25);
    EXPECT_DOUBLE_EQ(talvor::numberOf("1.2.3"), 1.2);
    EXPECT_DOUBLE_EQ(talvor::numberOf("-"), 0.0);
    // Longer than any field: still read whole.
    EXPECT_DOUBLE_EQ(talvor::numberOf(QString(70, QLatin1Char('1')) + ".5"), QByteArray(70, '1').toDouble());
    EXPECT_TRUE(talvor::isBlank(""));
    EXPECT_TRUE(talvor::isBlank("   "));
    EXPECT_FALSE(talvor::isBlank(" 1 "));
    // The minus sign disappears when only zeros are left to print.
    EXPECT_EQ(talvor::fixed(-0.0001, 2), "0.00");
    EXPECT_EQ(talvor::fixed(-1.5, 1), "-1.5");
}

// The application object takes the user's locale for the C library; the
// helpers must still write and read "." then.
TEST(FonksGenel, NumbersIgnoreTheProcessLocale) {
    // Copied into a string because a later setlocale call may overwrite the returned text.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool found = false;
    for (const char* name : {"de_DE.UTF-8", "tr_TR.UTF-8", "fr_FR.UTF-8", "de_DE", "tr_TR"})
        if (std::setlocale(LC_NUMERIC, name)) {
            // The successful call has already switched the locale, so the search ends here.
            found = true;
            break;
        }
    // Failed setlocale calls change nothing, so skipping leaves nothing to restore.
    if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(talvor::fixed(1.5, 2), "1.50");
    EXPECT_DOUBLE_EQ(RROUND(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(talvor::numberOf("12.25"), 12.25);
    std::setlocale(LC_NUMERIC, saved.c_str());
}
