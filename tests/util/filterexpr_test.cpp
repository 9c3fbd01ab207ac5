#include "util/arrayserver.h"
#include "util/filterexpr.h"

#include "platform/core/rt.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QList<FieldSpec> structure() {
    return {{"NAME", "C", 8, 0}, {"AMOUNT", "N", 8, 2}, {"DAY", "D", 8, 0}, {"OK", "L", 1, 0}};
}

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
        s.SKIP(1);
        const quint32 at = s.RECNO();
        EXPECT_FALSE(s.SETFILTER(text)) << text.left(60).toStdString();
        EXPECT_FALSE(s.FILTERERROR().isEmpty()) << text.left(60).toStdString();
        EXPECT_EQ(s.FILTER(), QStringLiteral("ok"));
        EXPECT_EQ(s.RECNO(), at);
        EXPECT_EQ(s.SETFILTERTEXT(text), QStringLiteral("ok"));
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
    QRandomGenerator rng(20240305);
    auto resolver = [](const QString& n) {
        static const QStringList names = {"NAME", "AMOUNT", "DAY", "OK"};
        return static_cast<int>(names.indexOf(n) + 1);
    };
    const RowData row{"Ankara  ", 10.0, QDate(2024, 3, 5), true};
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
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
        try {
            (void)e->eval(row);
        } catch (const FilterExpr::EvalError&) {
        }
    }
    EXPECT_GT(accepted, 100);
    // Random bytes too.
    for (int i = 0; i < 5000; ++i) {
        QString text;
        const int n = static_cast<int>(rng.bounded(40));
        for (int k = 0; k < n; ++k)
            text += QChar(static_cast<char16_t>(rng.bounded(1, 0x180)));
        (void)FilterExpr::compile(text, resolver);
    }
}

} // namespace
