/*
 * Tests wildcard matching, the database search built on it, and a filter block tied to a data
 * server. The pure text functions are run over tables of cases first. The search tests then work
 * on a small table made anew before each test, whose record order differs from its key order, so
 * that a search that ignores the order is noticed. The last test follows a filter block through
 * destruction and the loss of its server.
 */
#include "testmain.h"
#include "util/dbserver.h"
#include "util/filterblock.h"
#include "util/wildseek.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The result is the position, counted from 1, of the first wildcard of either kind, and 0 if there
// is none: "A?B*C" gives 2 for the "?".
TEST(Wild, Pos) {
    const struct {
        const char* pattern;
        int pos;
    } cases[] = {{"AB*C", 3}, {"AB?C", 3}, {"A?B*C", 2}, {"?AB", 1},
                 {"ABC", 0},  {"*?", 1},   {"A*?", 2},   {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(WILDPOS(QString::fromLatin1(c.pattern)), c.pos) << c.pattern;
}

// The pattern must cover the whole text, with case and trailing blanks counting. "*" stands for
// any run, even an empty one, and "?" for exactly one character. For "ABXBXC" and "A*BXC" the
// first "BX" is followed by "B", so the "*" has to grow to "BX" before the rest fits.
TEST(Wild, Match) {
    const struct {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"ABCD", "AB*D", true},
        {"ABCD", "A*B*D", true},
        {"ABCD", "A?CD", true},
        {"ABCD", "ABC", false},
        {"ABCD", "ABCD?", false},
        {"ABCD", "*", true},
        {"ABCD", "ABCD**", true},
        {"abcd", "ABCD", false},
        {"", "*", true},
        {"", "?", false},
        {"", "", true},
        {"A", "", false},
        {"AB", "AB*C", false},
        {"ABXBXC", "A*BXC", true},
        {"ABXBXD", "A*BXC", false},
        {"AAB", "*AB", true},
        {"ABC", "?*?", true},
        {"A", "?*?", false},
        {"ACB", "A*B*", true},
        {"ABC ", "AB?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WILDMATCH(QString::fromLatin1(c.text), QString::fromLatin1(c.pattern)), c.match)
            << c.text << " / " << c.pattern;
    // Long texts and patterns of many "*" are taken.
    const QString text = QString(70000, QLatin1Char('a'));
    EXPECT_TRUE(WILDMATCH(text, QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a")));
    // The failing pattern is the hard one: a matcher that tried every split between the many "*"
    // would practically never finish. The length also lies beyond what 16 bits can count.
    EXPECT_FALSE(WILDMATCH(text, QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*b")));
    EXPECT_EQ(WILDPOS(QString(70000, QLatin1Char('x')) + QLatin1Char('*')), 70001);
}

// Keeps the notification codes in order, so a test can check both which ones came and how often.
struct Recorder : DataServerClient {
    QList<int> codes;
    QVariant notify(int code, const QVariant&) override {
        codes.append(code);
        return {};
    }
};

class WildSeek : public ::testing::Test {
  protected:
    void SetUp() override {
        file = QDir(talvortest::tempDir()).filePath(QStringLiteral("KEYS.DBF"));
        ASSERT_TRUE(DBSERVER::DBCREATE(file, {{"KEY", "C", 3, 0}, {"N", "N", 3, 0}}));
        DBSERVER t(file, false, false);
        int n = 0;
        // Record order differs from key order.
        for (const char* k : {"ACC", "ABY", "AAA", "ABX"}) {
            ASSERT_TRUE(t.APPEND());
            ASSERT_TRUE(t.FIELDPUT("KEY", QString::fromLatin1(k)));
            ASSERT_TRUE(t.FIELDPUT("N", double(++n)));
        }
        ASSERT_TRUE(t.CLOSE());
    }
    QString file;
};

TEST_F(WildSeek, KeyOrderSeekAndSkip) {
    DBSERVER t(file, true, false);
    ASSERT_TRUE(t.SETORDER("KEY"));
    QStringList keys;
    for (t.GOTOP(); !t.EOF_(); t.SKIP())
        keys << t.ORDERKEYVAL().toString();
    EXPECT_EQ(keys, (QStringList{"AAA", "ABX", "ABY", "ACC"}));
    // A shorter key finds the first entry that begins with it: "AB" stops at "ABX", which is
    // record 4.
    EXPECT_TRUE(t.SEEK(QStringLiteral("AB")));
    EXPECT_EQ(t.FIELDGET("KEY"), QVariant("ABX"));
    EXPECT_EQ(t.RECNO(), 4u);
    EXPECT_FALSE(t.SEEK(QStringLiteral("B")));
    EXPECT_TRUE(t.EOF_());
    EXPECT_FALSE(t.SKIP()); // does not move at the end
    // Order 0 goes back to record order, so the top is "ACC" again and not "AAA".
    ASSERT_TRUE(t.SETORDER(0));
    t.GOTOP();
    EXPECT_EQ(t.FIELDGET("KEY"), QVariant("ACC"));
}

TEST_F(WildSeek, Cases) {
    DBSERVER t(file, true, false);
    ASSERT_TRUE(t.SETORDER("KEY"));
    Recorder r;
    t.registerClient(&r);
    const struct {
        QVariant key;
        bool found;
        const char* at; // the key where it stops; "" for end of file
    } cases[] = {
        {QStringLiteral("AB*"), true, "ABX"}, {QStringLiteral("AB?Z"), false, "ACC"},
        {QStringLiteral("*Y"), true, "ABY"},  {QStringLiteral("*Z"), false, ""},
        {QStringLiteral("?C?"), true, "ACC"}, {QStringLiteral("ABY"), true, "ABY"},
        {QStringLiteral("AC"), true, "ACC"},  {QStringLiteral("ZZ*"), false, ""},
        {QVariant(5.0), false, ""},           {QStringLiteral("A*Y"), true, "ABY"},
    };
    // A failed search stops where the keys leave the fixed part before the first wildcard: "AB?Z"
    // passes "ABX" and "ABY" and ends on "ACC". "*Z" has no fixed part, so it runs to the end of
    // the file.
    for (const auto& c : cases) {
        // Starts each case with an empty list, so the check below sees the codes of this search
        // alone.
        r.codes.clear();
        EXPECT_EQ(t.WILDSEEK(c.key), c.found) << c.key.toString().toStdString();
        EXPECT_EQ(t.EOF_() ? QString() : t.ORDERKEYVAL().toString(), QString::fromLatin1(c.at))
            << c.key.toString().toStdString();
        // Found or not, a search must send exactly these two codes, once each and in this order,
        // and leave no suspension behind.
        EXPECT_EQ(r.codes, (QList<int>{2, 3})) << c.key.toString().toStdString();
        EXPECT_EQ(t.suspendCount(), 0);
    }
}

TEST(FilterBlock, EvalDestroyAndServerGone) {
    auto server = std::make_unique<DataServer>();
    int calls = 0;
    FILTERBLOCK f(server.get(), [&](DataServer& s) {
        ++calls;
        return QVariant(&s == server.get());
    });
    EXPECT_EQ(f.EVAL(), QVariant(true));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(f.ODB(), server.get());
    // Drops both the server and the code block, so a later EVAL throws instead of running.
    f.DESTROY();
    EXPECT_EQ(f.ODB(), nullptr);
    EXPECT_FALSE(static_cast<bool>(f.BEXPR()));
    EXPECT_THROW(f.EVAL(), std::logic_error);
    FILTERBLOCK g(server.get(), [](DataServer&) { return QVariant(1); });
    // The block notices that its server is gone: it then reports no server and refuses to
    // evaluate.
    server.reset();
    EXPECT_EQ(g.ODB(), nullptr);
    EXPECT_THROW(g.EVAL(), std::logic_error);
    EXPECT_THROW(FILTERBLOCK(nullptr, [](DataServer&) { return QVariant(); }), std::invalid_argument);
    DataServer other;
    EXPECT_THROW(FILTERBLOCK(&other, nullptr), std::invalid_argument);
}

} // namespace
