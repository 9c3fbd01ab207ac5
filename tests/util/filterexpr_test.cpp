/*
 * Checks the filter text language from two sides. The first tests give a text to ARRAYSERVER with
 * SETFILTER and walk over four fixed rows to see which stay visible, or that a refused text leaves
 * the old filter in place. The later ones call FilterExpr directly: compile turns a text into a
 * tree, asking a resolver for the column number of a field name, and eval runs the tree on one
 * row. They cover the depth limit, dates outside the calendar and random input.
 */
#include "util/arrayserver.h"
#include "util/filterexpr.h"

#include "platform/core/rt.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QList<FieldSpec> structure() {
    return {{"NAME", "C", 8, 0}, {"AMOUNT", "N", 8, 2}, {"DAY", "D", 8, 0}, {"OK", "L", 1, 0}};
}

// Names are padded to the field width of 8, so == needs the blanks or a TRIM. The rows carry the
// values that need care: a negative amount, a zero amount and an empty date that EMPTY accepts,
// and a name in small letters.
RowsPtr rows() {
    auto list = std::make_shared<RowList>();
    list->append(std::make_shared<RowData>(RowData{"Ankara  ", 10.0, QDate(2024, 3, 5), true}));
    list->append(std::make_shared<RowData>(RowData{"Bursa   ", -2.5, QDate(2023, 12, 31), false}));
    list->append(std::make_shared<RowData>(RowData{"Adana   ", 0.0, QDate(), true}));
    list->append(std::make_shared<RowData>(RowData{"izmir   ", 7.0, QDate(2024, 1, 1), false}));
    return list;
}

// The first column of every visible row, in order.
QStringList visible(ARRAYSERVER& s) {
    QStringList out;
    for (s.GOTOP(); !s.EOF_(); s.SKIP(1))
        out << s.FIELDGET(1).toString().trimmed();
    return out;
}

TEST(FilterText, VisibleRows) {
    rt::settings().exact = false;
    rt::fixStartupSettings();
    // Some cases show more than one rule. "2 ** 3 = 8 .and. ok" needs the power before the
    // comparison and the comparison before .and. "EMPTY(amount) .or. day + 1 = ..." keeps Adana
    // only if .or. stops at its true left side, since day + 1 fails for the empty date.
    // ROUND(amount / 3, 1) turns Ankara's 3.333 into 3.3.
    const struct {
        const char* text;
        QStringList rows;
    } cases[] = {
        {"OK", {"Ankara", "Adana"}},
        {".NOT. OK", {"Bursa", "izmir"}},
        {"!ok", {"Bursa", "izmir"}},
        {"name = 'A'", {"Ankara", "Adana"}}, // non-exact: a prefix matches
        {"name == 'A'", {}},                 // exact
        {"NAME == \"Adana   \"", {"Adana"}},
        {"name != 'A'", {"Bursa", "izmir"}},
        {"amount > 0 .and. amount < 9", {"izmir"}},
        {"amount < 0 .OR. amount >= 10", {"Ankara", "Bursa"}},
        {"amount * 2 + 1 = 21", {"Ankara"}},
        {"-amount = 2.5", {"Bursa"}},
        {"amount % 2 = 1", {"izmir"}},
        {"2 ** 3 = 8 .and. ok", {"Ankara", "Adana"}},
        {"'rs' $ name", {"Bursa"}},
        {"UPPER(LEFT(name, 1)) = 'I'", {"izmir"}},
        {"LOWER(TRIM(name)) == 'adana'", {"Adana"}},
        {"RIGHT(ALLTRIM(name), 2) == 'ra'", {"Ankara"}},
        {"SUBSTR(name, 2, 3) == 'urs'", {"Bursa"}},
        {"AT('d', name) = 2 .or. AT('x', name) = 3", {"Adana"}},
        {"LEN(TRIM(name)) = 5", {"Bursa", "Adana", "izmir"}},
        {"VAL('12.5') = 12.5 .and. ok", {"Ankara", "Adana"}},
        {"STR(amount, 6, 1) == '  10.0'", {"Ankara"}},
        {"DTOS(day) == '20240305'", {"Ankara"}},
        {"day = 0d20240305", {"Ankara"}},
        {"day >= 2024.01.01", {"Ankara", "izmir"}},
        {"day = CTOD('31/12/2023')", {"Bursa"}},
        {"YEAR(day) = 2024 .and. MONTH(day) = 1 .and. DAY(day) = 1", {"izmir"}},
        {"EMPTY(day)", {"Adana"}},
        {"EMPTY(amount) .or. day + 1 = STOD('20240102')", {"Adana", "izmir"}},
        {"IIF(ok, amount > 5, amount > 5)", {"Ankara", "izmir"}},
        {"ROUND(amount / 3, 1) = 3.3", {"Ankara"}},
        {"INT(ABS(amount)) = 2", {"Bursa"}},
        {".T.", {"Ankara", "Bursa", "Adana", "izmir"}},
        {".F.", {}},
        // A row whose test fails is hidden: an empty date has no day + 1 here, and
        // a text cannot be compared with a number.
        {"day - 1 < 2024.03.05", {"Ankara", "Bursa", "izmir"}},
        {"name > 1", {}},
        {"amount / 0 = 1", {}},
    };
    for (const auto& c : cases) {
        // A new server for each text, so that neither the filter nor the position of the case
        // before can affect the result.
        ARRAYSERVER s(structure(), rows());
        ASSERT_TRUE(s.SETFILTER(QString::fromUtf8(c.text)))
            << c.text << ": " << s.FILTERERROR().toStdString();
        EXPECT_EQ(s.FILTER(), QString::fromUtf8(c.text));
        EXPECT_EQ(visible(s), c.rows) << c.text;
    }
}

TEST(FilterText, RefusedTextsLeaveTheFilterAsItWas) {
    const QString tooLong = QStringLiteral("OK .AND. ").repeated(600) + QStringLiteral("OK");
    const QString tooDeep =
        QString(100, QLatin1Char('(')) + QStringLiteral("OK") + QString(100, QLatin1Char(')'));
    const QString longChain =
        QStringLiteral("amount") + QStringLiteral(" + 1").repeated(200) + QStringLiteral(" > 0");
    const QString cases[] = {
        "",
        "   ",
        "NOPE",      // unknown field
        "FOO(name)", // unknown function
        "UPPER()",   // wrong number of arguments
        "LEFT(name)",
        "amount := 1", // assignment
        "amount += 1",
        "amount++ > 0",
        "ok .and.", // unbalanced
        "(ok",
        "ok)",
        "'open",
        "{|| ok}",       // a code block
        "ok }, {|| .t.", // trying to leave the expression
        "&cMacro",       // macro
        "FIELD->ok",     // alias
        "obj:method()",  // a message send
        "ok; amount := 0",
        "1 < 2 < 3",  // comparisons do not chain
        "0d20241399", // no such date
        "12abc",
        ".X.",
        "@ok",
        tooLong,
        tooDeep,
        longChain,
    };
    for (const QString& text : cases) {
        ARRAYSERVER s(structure(), rows());
        ASSERT_TRUE(s.SETFILTER(QStringLiteral("ok")));
        // Moves on, so that a refusal that went back to the top would show in RECNO.
        s.SKIP(1);
        const quint32 at = s.RECNO();
        EXPECT_FALSE(s.SETFILTER(text)) << text.left(60).toStdString();
        EXPECT_FALSE(s.FILTERERROR().isEmpty()) << text.left(60).toStdString();
        EXPECT_EQ(s.FILTER(), QStringLiteral("ok"));
        EXPECT_EQ(s.RECNO(), at);
        // SETFILTERTEXT returns the filter in force, here still the old one, instead of a success
        // flag.
        EXPECT_EQ(s.SETFILTERTEXT(text), QStringLiteral("ok"));
    }
}

// One bound on the depth of the compiled tree, whatever builds it: chains,
// nested chains, signs, negations, powers, function calls and parentheses.
// A tree of MAXDEPTH levels compiles and evaluates; one level more is refused.
TEST(FilterText, TreeDepthHasOneBound) {
    const int max = FilterExpr::MAXDEPTH;
    auto nested = [](const QString& open, const QString& inner, const QString& close, int n) {
        return open.repeated(n) + inner + close.repeated(n);
    };
    // Chains inside chains: each level a chain of 30 links in parentheses.
    auto nestedChains = [](int levels) {
        // A level adds 30 links and one pair of parentheses, so 31 to the depth and 30 to the
        // value: two levels are 63 deep with the value 61.
        QString text = QStringLiteral("1");
        for (int i = 0; i < levels; ++i)
            text = QLatin1Char('(') + text + QStringLiteral(" + 1").repeated(30) + QLatin1Char(')');
        return text;
    };
    // A single operand is one level, and a link, sign, call or pair of parentheses adds one, so
    // max - 1 of them reach the bound. The .OR. chain uses max - 2, since its comparisons are two
    // levels deep themselves. The false of the negations and the -1.0 of the signs need max - 1 to
    // be odd, so an even MAXDEPTH. The nested chains do not follow max: 63 + 1 = 64 levels must
    // pass and 3 * 31 + 1 = 94 must fail.
    const struct {
        const char* what;
        QString atTheBound; // MAXDEPTH levels
        QVariant value;
        QString beyond; // one level more
    } cases[] = {
        {"chain", QStringLiteral("1") + QStringLiteral(" + 1").repeated(max - 1), double(max),
         QStringLiteral("1") + QStringLiteral(" + 1").repeated(max)},
        {"parentheses", nested("(", "1", ")", max - 1), 1.0, nested("(", "1", ")", max)},
        {"negations", nested("!", ".T.", "", max - 1), false, nested("!", ".T.", "", max)},
        {"signs", nested("- ", "1", "", max - 1), -1.0, nested("- ", "1", "", max)},
        {"plus signs", nested("+ ", "1", "", max - 1), 1.0, nested("+ ", "1", "", max)},
        {"powers", QStringLiteral("1") + QStringLiteral(" ** 1").repeated(max - 1), 1.0,
         QStringLiteral("1") + QStringLiteral(" ** 1").repeated(max)},
        {"calls", nested("ABS(", "1", ")", max - 1), 1.0, nested("ABS(", "1", ")", max)},
        {"chain of comparisons", QStringLiteral("amount = 1 .OR. ").repeated(max - 2) + "amount = 10", true,
         QStringLiteral("amount = 1 .OR. ").repeated(max - 1) + "amount = 10"},
        {"nested chains", nestedChains(2) + QStringLiteral(" + 1"), 62.0, nestedChains(3)},
    };
    // compile hands over names in upper case, so amount in a text arrives as AMOUNT; 0 means that
    // there is no such field.
    auto resolver = [](const QString& n) { return n == QLatin1String("AMOUNT") ? 1 : 0; };
    for (const auto& c : cases) {
        QString error;
        const auto e = FilterExpr::compile(c.atTheBound, resolver, &error);
        EXPECT_TRUE(e) << c.what << ": " << error.toStdString();
        if (e) {
            EXPECT_LE(e->depth(), max) << c.what;
            EXPECT_EQ(e->eval({10.0}), c.value) << c.what;
        }
        EXPECT_FALSE(FilterExpr::compile(c.beyond, resolver, &error)) << c.what;
        EXPECT_EQ(error, "Expression nested too deeply") << c.what;
    }
    // Deeper and longer texts of every kind are refused the same way.
    for (const QString& text :
         {nestedChains(30), nested("(", "1", ")", 2000), nested("!", ".T.", "", 4000)}) {
        QString error;
        EXPECT_FALSE(FilterExpr::compile(text, resolver, &error)) << text.size();
        EXPECT_EQ(error, "Expression nested too deeply") << text.size();
    }
}

// Date arithmetic that leaves 01.01.0001 to 31.12.9999 is an evaluation error,
// never a date (whose DTOS would not be eight digits).
TEST(FilterText, DatesOutsideTheCalendarAreErrors) {
    rt::fixStartupSettings();
    auto resolver = [](const QString& n) { return n == QLatin1String("DAY") ? 1 : 0; };
    // From this date 2900000 days lead to about the year 9964, inside the calendar, while 3000000
    // pass the year 9999 and 800000 back pass the year 1.
    const RowData row{QDate(2024, 3, 5)};
    const struct {
        const char* text;
        QVariant value; // invalid: an evaluation error
    } cases[] = {
        {"DTOS(0d99991230 + 1)", "99991231"}, {"DTOS(0d00010102 - 1)", "00010101"},
        {"DTOS(1 + 0d99991230)", "99991231"}, {"DTOS(0d99991231 + 1)", {}},
        {"DTOS(0d00010101 - 1)", {}},         {"DTOS(1 + 0d99991231)", {}},
        {"DTOS(0d00010101 + -1)", {}},        {"day + 3000000 > day", {}},
        {"day - 800000 < day", {}},           {"LEN(DTOS(day + 9999999)) = 8", {}},
        {"DTOS(CTOD('01/01/12000'))", {}},    {"day + 2900000 > day", true},
    };
    for (const auto& c : cases) {
        QString error;
        const auto e = FilterExpr::compile(QString::fromLatin1(c.text), resolver, &error);
        // Even with constant operands a date out of range is not a compile error: the text must
        // compile, and only eval throws.
        ASSERT_TRUE(e) << c.text << ": " << error.toStdString();
        if (c.value.isValid()) {
            EXPECT_EQ(e->eval(row), c.value) << c.text;
        } else {
            EXPECT_THROW(e->eval(row), FilterExpr::EvalError) << c.text;
        }
    }
}

TEST(FilterText, ParserSurvivesRandomInput) {
    // Random texts drawn from the language's own characters and words: the
    // parser accepts or refuses each, never crashes, and what it accepts can
    // be evaluated (an evaluation error is allowed, a crash is not).
    const QStringList atoms = {"name",  "amount", "day", "ok",         "(",      ")",       ",",    "'x'",
                               "\"y\"", "1",      "2.5", "0d20240101", ".T.",    ".AND.",   ".OR.", ".NOT.",
                               "=",     "==",     "<",   ">=",         "+",      "-",       "*",    "/",
                               "%",     "**",     "$",   "!",          "UPPER(", "SUBSTR(", "IIF(", "EMPTY(",
                               "LEN(",  "STR(",   "NIL", ":",          "{",      "}",       "&",    ";",
                               "[",     "]",      "\\",  "\x01"};
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    QRandomGenerator rng(20240305);
    auto resolver = [](const QString& n) {
        static const QStringList names = {"NAME", "AMOUNT", "DAY", "OK"};
        // indexOf gives -1 for an unknown name, so adding 1 turns it into 0 and the known names
        // into 1 to 4.
        return static_cast<int>(names.indexOf(n) + 1);
    };
    const RowData row{"Ankara  ", 10.0, QDate(2024, 3, 5), true};
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // From 1 to 12 atoms, with a blank after about half of them. Without it neighbours may
        // merge into another token: 1 and 2.5 become 12.5, = and = become ==.
        const int n = 1 + static_cast<int>(rng.bounded(12));
        for (int k = 0; k < n; ++k)
            text += atoms.at(static_cast<int>(rng.bounded(atoms.size()))) + (rng.bounded(2) ? " " : "");
        QString error;
        auto e = FilterExpr::compile(text, resolver, &error);
        if (!e) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        ++accepted;
        EXPECT_LE(e->depth(), FilterExpr::MAXDEPTH) << text.toStdString();
        // Only EvalError is caught; any other exception ends the test as a failure.
        try {
            (void)e->eval(row);
        } catch (const FilterExpr::EvalError&) {
        }
    }
    // Without this the test would also pass if the parser refused everything and eval never ran.
    EXPECT_GT(accepted, 100);
    // Random bytes too.
    for (int i = 0; i < 5000; ++i) {
        QString text;
        // From 0 to 39 characters between U+0001 and U+017F, the upper bounds being exclusive. The
        // result is dropped and no error text is asked for.
        const int n = static_cast<int>(rng.bounded(40));
        for (int k = 0; k < n; ++k)
            text += QChar(static_cast<char16_t>(rng.bounded(1, 0x180)));
        (void)FilterExpr::compile(text, resolver);
    }
}

} // namespace
