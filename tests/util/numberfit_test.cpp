// Numbers that are large, have many decimals or are no number at all, as the
// utility classes turn them into field text: STR() of a filter, the SDF and
// delimited text of an N field, the formatted field of the array server, and
// the table server's FIELDPUT.
#include "testmain.h"
#include "util/arrayserver.h"
#include "util/dbserver.h"
#include "util/filterexpr.h"

#include "platform/core/dbftable.h"
#include "platform/core/rt.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// setClock is static, so the fixed date would outlast the test if TearDown did not clear it.
struct NumberFit : ::testing::Test {
    void SetUp() override {
        rt::fixStartupSettings();
        dir = QDir(talvortest::tempDir());
        DbfTable::setClock([] { return QDate(2026, 12, 17); });
    }
    void TearDown() override { DbfTable::setClock(nullptr); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QDir dir;
};

// A file that cannot be opened gives a text matching none of the expected contents, so it is not
// taken for an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST_F(NumberFit, StrGivesTheDigitsAsWrittenOrTheOverflow) {
    // Lengths count sign and point: 1e20 with 15 decimals takes 21 + 1 + 15 = 37 characters and
    // just fits. A number without room, or one that is not finite, fills the whole length with
    // asterisks. As a double 2.675 lies slightly below its written value, so rounding the binary
    // value would give 2.67; getting 2.68 needs the digits as written.
    const struct {
        double value;
        int length, decimals;
        const char* text;
    } cases[] = {
        {123456789.123, 20, 10, "123456789.1230000000"},
        {1e20, 37, 15, "100000000000000000000.000000000000000"},
        {-1e20, 22, 0, "-100000000000000000000"},
        {1e300, 40, 15, "****************************************"},
        {2.675, 6, 2, "  2.68"},
        {kInf, 8, 2, "********"},
        {-kInf, 8, 2, "********"},
        {kNaN, 8, 2, "********"},
        {kInf, 2, 0, "**"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usual::str(c.value, c.length, c.decimals), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(NumberFit, FilterStrOfAnInfiniteFieldIsTheOverflow) {
    // The filter says amount in small letters but this comparison is exact, so the name has to
    // arrive in capitals. Field 1 is the first value of the list given to eval.
    auto resolver = [](const QString& n) { return n == QLatin1String("AMOUNT") ? 1 : 0; };
    const auto expr = FilterExpr::compile(QStringLiteral("STR(amount, 6, 1)"), resolver);
    ASSERT_TRUE(expr);
    EXPECT_EQ(expr->eval({kInf}), QVariant(QStringLiteral("******")));
    EXPECT_EQ(expr->eval({kNaN}), QVariant(QStringLiteral("******")));
    EXPECT_EQ(expr->eval({1e20}), QVariant(QStringLiteral("******")));
}

TEST_F(NumberFit, SdfAndFormattedTextOfAnNField) {
    auto rows = std::make_shared<RowList>();
    // The last value is less than half of the tenth decimal and rounds to zero. Its minus sign
    // goes too, leaving 12 characters padded on the left to 20.
    for (double v : {123456789.123, 1e300, kInf, kNaN, -0.00000000001})
        rows->append(std::make_shared<RowData>(RowData{v}));
    ARRAYSERVER s({{"BIG", "N", 20, 10}}, rows);
    const QString file = path("big.sdf");
    ASSERT_TRUE(s.COPYSDF(file));
    EXPECT_EQ(readAll(file), QByteArray("123456789.1230000000\r\n"
                                        "********************\r\n"
                                        "********************\r\n"
                                        "********************\r\n"
                                        "        0.0000000000\r\n"));
    EXPECT_EQ(s.TRANSFORM(1, 123456789.123), QStringLiteral("123456789.1230000000"));
    EXPECT_EQ(s.TRANSFORM(1, kInf), QString(20, QLatin1Char('*')));
    EXPECT_EQ(s.TRANSFORM(1, kNaN), QString(20, QLatin1Char('*')));
}

TEST_F(NumberFit, TableServerRefusesANumberThatDoesNotFitItsField) {
    const QString file = path("FIT.DBF");
    ASSERT_TRUE(DBSERVER::DBCREATE(file, {{"AMOUNT", "N", 8, 2}, {"BIG", "N", 20, 10}}));
    {
        DBSERVER t(file, false, false);
        ASSERT_TRUE(t.USED());
        ASSERT_TRUE(t.APPEND());
        ASSERT_TRUE(t.FIELDPUT("AMOUNT", 12.5));
        ASSERT_TRUE(t.FIELDPUT("BIG", 123456789.123));
        EXPECT_TRUE(t.ERRORSTRING().isEmpty());
        // AMOUNT holds 8 characters, sign and point included. 123456.00 needs 9, and -99999.995 is
        // rounded first, so its message shows -100000.00. Values that are not finite have no
        // digits to show. The 12.5 put above has to survive each refusal.
        const struct {
            double value;
            const char* error;
        } refused[] = {
            {123456.0, "sayı alanın genişliğine sığmıyor (AMOUNT: 123456.00)"},
            {-99999.995, "sayı alanın genişliğine sığmıyor (AMOUNT: -100000.00)"},
            {kInf, "sayı alanın genişliğine sığmıyor (AMOUNT)"},
            {-kInf, "sayı alanın genişliğine sığmıyor (AMOUNT)"},
            {kNaN, "sayı alanın genişliğine sığmıyor (AMOUNT)"},
        };
        for (const auto& r : refused) {
            EXPECT_FALSE(t.FIELDPUT("AMOUNT", r.value)) << r.value;
            EXPECT_EQ(t.ERRORSTRING(), QString::fromUtf8(r.error)) << r.value;
            EXPECT_EQ(t.FIELDGET("AMOUNT"), QVariant(12.5)) << r.value;
        }
        // Exactly as wide as the field fits.
        EXPECT_TRUE(t.FIELDPUT("AMOUNT", -9999.99));
        ASSERT_TRUE(t.CLOSE());
    }
    const QByteArray bytes = readAll(file);
    // The record starts after 32 bytes of header, two field descriptors of 32 and one closing
    // byte, at 97. Its first blank marks a record that is not deleted; 8 characters of AMOUNT, 20
    // of BIG and the end-of-file byte follow.
    EXPECT_EQ(bytes.mid(32 + 2 * 32 + 1), QByteArray(" -9999.99123456789.1230000000\x1A"));
}

TEST_F(NumberFit, CopyDbOfAnInfiniteValueStopsWithoutWritingIt) {
    auto rows = std::make_shared<RowList>();
    rows->append(std::make_shared<RowData>(RowData{kInf}));
    ARRAYSERVER s({{"AMOUNT", "N", 8, 2}}, rows);
    const QString file = path("INF.DBF");
    // The failed copy still leaves a table that opens. A record found in it must have a blank
    // AMOUNT, and no record at all is accepted as well.
    EXPECT_FALSE(s.COPYDB(file));
    DbfTable t;
    ASSERT_TRUE(t.open(file));
    for (t.goTop(); !t.eof(); t.skip())
        EXPECT_EQ(t.fieldGet(1), QStringLiteral("        "));
}

} // namespace
