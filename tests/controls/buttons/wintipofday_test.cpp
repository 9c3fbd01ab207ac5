/*
 * Drives the tip-of-the-day window with both kinds of tip source, an array of tips and a navigable
 * data server, and compares its state after each step. setTip hands over the source; NEXTTIP,
 * PREVIOUSTIP and LOADTIP then change or correct LASTTIP and refresh the heading, text, buttons
 * and requested focus. Tests that need the running dialog queue a callback with pushDialog before
 * calling SHOW, and the callback clicks through the window while it is open. Others call the
 * navigation methods directly on a window that is not shown.
 */
#include "controls/buttons/wintipofday.h"
#include "platform/uiservices.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace buttons;

namespace {

// Each tip is itself a list of heading, text and show-more flag. Flags absent from more count as
// true, so tips(3, {true, false, true}) hides the button for tip 2 and tips(3) for none.
QVariantList tips(int n, const QList<bool>& more = {}) {
    QVariantList list;
    for (int i = 1; i <= n; ++i)
        list << QVariant(QVariantList{QStringLiteral("Başlık %1").arg(i),
                                      QStringLiteral("Tüyo metni %1").arg(i), more.value(i - 1, true)});
    return list;
}

// A small tip server: records numbered from 1; skipping back from the first
// record stays there, skipping past the last reaches the end of data.
class TipTable : public NavigableServer {
  public:
    explicit TipTable(int n) {
        for (int i = 1; i <= n; ++i)
            rows << QStringList{QStringLiteral("Kayıt %1").arg(i), QStringLiteral("Metin %1").arg(i)};
    }
    QList<QStringList> rows;
    // Counts from 1; recCount() + 1 is the end of data. With no rows the start value 1 is already
    // that end, so eof() holds at once.
    int rec = 1;
    bool open = true;
    bool goTop() override { return rec = 1, true; }
    // Any record outside the table leads to the end of data: with three rows both goTo(0) and
    // goTo(5) set rec to 4. The comma expression assigns first and then returns true.
    bool goTo(int r) override { return rec = (r >= 1 && r <= recCount()) ? r : recCount() + 1, true; }
    // With three rows, skip(-1) on record 1 stays at 1, and skip(1) on record 3 gives 4, where
    // eof() is true.
    bool skip(int n) override { return rec = std::clamp(rec + n, 1, recCount() + 1), true; }
    int recNo() const override { return rec; }
    int recCount() const override { return int(rows.size()); }
    bool eof() const override { return rec > recCount(); }
    QVariant fieldGet(const QString& name) const override {
        // At the end of data rec - 1 equals the number of rows, so reading on would index past the
        // list.
        if (eof()) return {};
        if (name == "HEADING") return rows[rec - 1][0];
        if (name == "TIPTEXT") return rows[rec - 1][1];
        // Odd records have more to show, even ones do not, so moving from one record to the next
        // changes the button.
        if (name == "SHOWMORE") return rec % 2 == 1;
        return {};
    }
    // Just clears the flag; the rows and the position stay readable, which lets tests inspect them
    // after the window has closed.
    void close() override { open = false; }
    bool used() const override { return open; }
};

struct State {
    uint last;
    QString heading;
    bool previous, next, more;
    QWidget* focus;
};

State state(const WINTIPOFDAY& d) {
    // The more button is judged by isHidden(), which reports an explicit hide. isVisible() would
    // be false for all children while the window is not on screen. Focus comes from focusRequest()
    // for a like reason: a window that is not shown holds no keyboard focus.
    return {d.LASTTIP,
            d.ODCTIPHEADING->text(),
            d.OCCPBPREVIOUS->isEnabled(),
            d.OCCPBNEXT->isEnabled(),
            !d.OCCPBMORE->isHidden(),
            d.focusRequest()};
}

void expectState(const WINTIPOFDAY& d, uint last, const QString& heading, bool previous, bool next, bool more,
                 QWidget* focus) {
    const State s = state(d);
    EXPECT_EQ(s.last, last);
    EXPECT_EQ(s.heading, heading);
    EXPECT_EQ(s.previous, previous);
    EXPECT_EQ(s.next, next);
    EXPECT_EQ(s.more, more);
    EXPECT_EQ(s.focus, focus);
}

TEST(WinTipOfDay, TurkishTextsNamesAndFonts) {
    WINTIPOFDAY d;
    EXPECT_EQ(d.windowTitle(), "Günün Tüyosu");
    EXPECT_EQ(d.objectName(), "WINTIPOFDAY");
    EXPECT_FALSE(d.windowIcon().isNull());
    const struct {
        QWidget* w;
        const char* name;
        // Stored as a string because the controls differ in how they are read: text() for most,
        // toPlainText() for the tip text.
        QString caption;
        const char* tooltip;
    } controls[] = {
        {d.ODCBACKDROP, "BACKDROP", d.ODCBACKDROP->text(), ""},
        {d.OCCPBPREVIOUS, "PBPREVIOUS", d.OCCPBPREVIOUS->text(), "Önceki tüyoyu gör"},
        {d.OCCPBNEXT, "PBNEXT", d.OCCPBNEXT->text(), "Sonraki tüyoyu gör"},
        {d.OCCPBCLOSE, "PBCLOSE", d.OCCPBCLOSE->text(), "Günün tüyosunu kapat"},
        {d.OCCPBMORE, "PBMORE", d.OCCPBMORE->text(), "Bu tüyo hakkında daha fazla bilgi"},
        {d.ODCSHOWONSTARTUP, "SHOWONSTARTUP", d.ODCSHOWONSTARTUP->text(),
         "Program başladığında günün tüyosunu göster"},
        {d.ODCTIPHEADING, "TIPHEADING", d.ODCTIPHEADING->text(), ""},
        {d.ODCTIPTEXT, "TIPTEXT", d.ODCTIPTEXT->toPlainText(), ""},
    };
    // Runs parallel to controls and is matched by index, so both need the same order. The
    // ampersands marking the shortcut letters are part of the expected text.
    const char* captions[] = {
        "", "< &Önceki", "&Sonraki >", "&Kapat", "&Daha fazla bilgi", "Başlarken göster", "Biliyor muydunuz?",
        ""};
    for (size_t i = 0; i < std::size(controls); ++i) {
        SCOPED_TRACE(controls[i].name);
        EXPECT_EQ(controls[i].w->objectName(), controls[i].name);
        EXPECT_EQ(controls[i].caption, QString::fromUtf8(captions[i]));
        EXPECT_EQ(controls[i].w->toolTip(), QString::fromUtf8(controls[i].tooltip));
    }
    EXPECT_TRUE(d.OCCPBCLOSE->isDefault());
    EXPECT_TRUE(d.ODCTIPTEXT->isReadOnly());
    EXPECT_EQ(d.ODCTIPHEADING->font().pointSize(), 12);
    EXPECT_TRUE(d.ODCTIPHEADING->font().bold());
    EXPECT_EQ(d.ODCTIPHEADING->font().family(), "Arial");
    EXPECT_EQ(d.ODCTIPTEXT->font().pointSize(), 10);
    EXPECT_EQ(d.OCCPBNEXT->font().pointSize(), 8);
    EXPECT_EQ(d.ODCTIPHEADING->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(d.ODCTIPTEXT->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(d.ODCTIPTEXT->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(d.ODCBACKDROP->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(d.picture()->pixmap().size(), QSize(48, 48));
    EXPECT_EQ(d.LASTTIP, 0u);
    EXPECT_TRUE(d.CLOSESERVER);
    EXPECT_FALSE(d.SHOWONSTARTUP());
    // With an argument the method sets the check box and returns the new state; without one it
    // just reads it.
    EXPECT_TRUE(d.SHOWONSTARTUP(true));
    EXPECT_TRUE(d.ODCSHOWONSTARTUP->isChecked());
}

TEST(WinTipOfDay, ArrayNavigation) {
    ui::ScriptedUiGuard ui;
    WINTIPOFDAY d;
    d.setTip(tips(3));
    // Proves that the callback ran. If SHOW never called it, the expectations inside would be
    // skipped without a failure.
    bool ran = false;
    ui->pushDialog([&](QDialog*) {
        ran = true;
        expectState(d, 1, "Başlık 1", false, true, true, d.OCCPBCLOSE);
        EXPECT_EQ(d.ODCTIPTEXT->toPlainText(), "Tüyo metni 1");
        QTest::mouseClick(d.OCCPBNEXT, Qt::LeftButton);
        expectState(d, 2, "Başlık 2", true, true, true, d.OCCPBCLOSE);
        QTest::mouseClick(d.OCCPBNEXT, Qt::LeftButton);
        // On the last tip Next is disabled, and the focus request moves to Previous.
        expectState(d, 3, "Başlık 3", true, false, true, d.OCCPBPREVIOUS);
        QTest::mouseClick(d.OCCPBPREVIOUS, Qt::LeftButton);
        expectState(d, 2, "Başlık 2", true, true, true, d.OCCPBPREVIOUS);
        d.ODCSHOWONSTARTUP->setChecked(true);
        QTest::mouseClick(d.OCCPBCLOSE, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        return 0;
    });
    EXPECT_EQ(d.SHOW(), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(d.LASTTIP, 2u);
    EXPECT_TRUE(d.SHOWONSTARTUP());
}

TEST(WinTipOfDay, ArrayEdgeCases) {
    WINTIPOFDAY d;
    d.setTip(tips(3));
    d.LASTTIP = 3;
    // From tip 3 of 3 the step goes to 1, although the Next button would be disabled there.
    d.NEXTTIP(); // wraps
    expectState(d, 1, "Başlık 1", false, true, true, d.OCCPBNEXT);
    d.PREVIOUSTIP(); // never below 1
    EXPECT_EQ(d.LASTTIP, 1u);

    // Out of range: stays within the tips there are.
    d.LASTTIP = 10;
    // With three tips, Previous from 10 lands on 3 and not on 9. Next from 10 wraps to 1, and
    // LOADTIP brings 7 back to 3.
    d.PREVIOUSTIP();
    EXPECT_EQ(d.LASTTIP, 3u);
    d.LASTTIP = 10;
    d.NEXTTIP();
    EXPECT_EQ(d.LASTTIP, 1u);
    d.LASTTIP = 7;
    d.LOADTIP();
    expectState(d, 3, "Başlık 3", true, false, true, d.OCCPBPREVIOUS);

    // Show-more flags: hidden for false, shown again for true.
    d.setTip(tips(3, {true, false, true}));
    // Starting at 1, the first step reaches tip 2, whose flag is false, and the second reaches tip
    // 3.
    d.LASTTIP = 1;
    d.NEXTTIP();
    EXPECT_TRUE(d.OCCPBMORE->isHidden());
    d.NEXTTIP();
    EXPECT_FALSE(d.OCCPBMORE->isHidden());

    // A single tip: both arrows disabled.
    d.setTip(tips(1));
    d.LASTTIP = 0;
    d.NEXTTIP();
    EXPECT_EQ(d.LASTTIP, 1u);
    EXPECT_FALSE(d.OCCPBPREVIOUS->isEnabled());
    EXPECT_FALSE(d.OCCPBNEXT->isEnabled());
}

TEST(WinTipOfDay, NoTipsShowTheHeadingAndNothingElse) {
    WINTIPOFDAY d;
    d.setTip(tips(2));
    // Loads a real tip first, so the checks below show that an empty source clears it again.
    d.NEXTTIP();
    d.setTip(QVariantList{});
    for (auto step : {&WINTIPOFDAY::NEXTTIP, &WINTIPOFDAY::PREVIOUSTIP, &WINTIPOFDAY::LOADTIP}) {
        (d.*step)();
        EXPECT_EQ(d.LASTTIP, 0u);
        EXPECT_EQ(d.ODCTIPHEADING->text(), "Biliyor muydunuz?");
        EXPECT_EQ(d.ODCTIPTEXT->toPlainText(), "");
        EXPECT_FALSE(d.OCCPBPREVIOUS->isEnabled());
        EXPECT_FALSE(d.OCCPBNEXT->isEnabled());
        EXPECT_TRUE(d.OCCPBMORE->isHidden());
    }
    TipTable empty(0);
    d.setTip(&empty);
    d.NEXTTIP();
    EXPECT_EQ(d.LASTTIP, 0u);
    EXPECT_FALSE(d.OCCPBNEXT->isEnabled());
}

TEST(WinTipOfDay, OtherSourceChangesNothing) {
    WINTIPOFDAY d;
    d.setTip(QVariant(QStringLiteral("tüyolar")));
    d.NEXTTIP();
    d.PREVIOUSTIP();
    d.LOADTIP();
    EXPECT_EQ(d.LASTTIP, 0u);
    EXPECT_EQ(d.ODCTIPHEADING->text(), "Biliyor muydunuz?");
    // Both arrows stay enabled as they were on construction. An empty array or server, by
    // contrast, disables them.
    EXPECT_TRUE(d.OCCPBPREVIOUS->isEnabled());
    EXPECT_TRUE(d.OCCPBNEXT->isEnabled());
}

TEST(WinTipOfDay, DataServerNavigationAndClose) {
    ui::ScriptedUiGuard ui;
    TipTable table(3);
    table.rec = 2; // positioned anywhere
    WINTIPOFDAY d;
    d.setTip(&table);
    ui->pushDialog([&](QDialog*) {
        // Opening starts at record 1 although the server stood on record 2: the window positions
        // the server by LASTTIP and not the other way round.
        expectState(d, 1, "Kayıt 1", false, true, true, d.OCCPBCLOSE);
        d.PREVIOUSTIP(); // the server stays on its first record
        expectState(d, 1, "Kayıt 1", false, true, true, d.OCCPBNEXT);
        QTest::mouseClick(d.OCCPBNEXT, Qt::LeftButton);
        expectState(d, 2, "Kayıt 2", true, true, false, d.OCCPBNEXT);
        QTest::mouseClick(d.OCCPBNEXT, Qt::LeftButton);
        expectState(d, 3, "Kayıt 3", true, false, true, d.OCCPBPREVIOUS);
        d.NEXTTIP(); // called directly at the last record: wraps
        EXPECT_EQ(d.LASTTIP, 1u);
        EXPECT_EQ(table.rec, 1);
        return 0;
    });
    d.SHOW();
    // CLOSESERVER is true by default, so the server is closed by the time SHOW returns, even
    // though the callback never clicked Close.
    EXPECT_FALSE(table.open);

    TipTable kept(3);
    WINTIPOFDAY d2;
    d2.setTip(&kept);
    // With this off the server outlives the dialog, still open and still on the record of the last
    // tip shown.
    d2.CLOSESERVER = false;
    ui->pushDialog([&](QDialog*) {
        d2.NEXTTIP();
        QTest::mouseClick(d2.OCCPBCLOSE, Qt::LeftButton);
        return 0;
    });
    d2.SHOW();
    EXPECT_TRUE(kept.open);
    EXPECT_EQ(kept.rec, 2);
    EXPECT_EQ(d2.LASTTIP, 2u);
}

TEST(WinTipOfDay, PlatformArrayServerAsTipSource) {
    ArrayServer server({{"HEADING", "C", 30}, {"TIPTEXT", "C", 80}, {"SHOWMORE", "L", 1}},
                       {{"Bir", "İlk tüyo", "T"}, {"İki", "İkinci tüyo", "F"}});
    // The adapter gives the array server the navigation interface that setTip accepts; the window
    // never sees the array server itself.
    ArrayNavigableServer source(&server);
    WINTIPOFDAY d;
    d.setTip(&source);
    d.NEXTTIP();
    EXPECT_EQ(d.ODCTIPHEADING->text(), "Bir");
    EXPECT_EQ(d.ODCTIPTEXT->toPlainText(), "İlk tüyo");
    EXPECT_FALSE(d.OCCPBMORE->isHidden());
    d.NEXTTIP();
    EXPECT_EQ(d.ODCTIPHEADING->text(), "İki");
    EXPECT_TRUE(d.OCCPBMORE->isHidden());
    EXPECT_FALSE(d.OCCPBNEXT->isEnabled());
    // Closing works without SHOW having run, and it reaches through the adapter to the array
    // server.
    d.PBCLOSE();
    EXPECT_FALSE(server.used());
}

TEST(WinTipOfDay, Screenshot) {
    WINTIPOFDAY d;
    d.setTip(QVariantList{
        QVariant(QVariantList{
            QStringLiteral("Biliyor muydunuz?"),
            QStringLiteral(
                "Yatırım analizinde indirgeme oranını Tercihler penceresinden değiştirebilirsiniz. "
                "Değişiklik bir sonraki hesaplamada kullanılır."),
            true}),
        QVariant(QVariantList{QStringLiteral("İkinci"), QStringLiteral("Metin"), false})});
    // show() below is the plain Qt call and not SHOW, so it runs no dialog; the first tip is
    // therefore loaded by hand.
    d.NEXTTIP();
    d.SHOWONSTARTUP(true);
    d.show();
    const QString path = QStringLiteral(TALVOR_BINARY_DIR) + "/buttons-tip-of-the-day.png";
    ASSERT_TRUE(d.grab().save(path));
}

} // namespace
