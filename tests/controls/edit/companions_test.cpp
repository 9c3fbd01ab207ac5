// The edits with companion buttons: placement, the calendar button, the file
// dialogs, the search call-back, the latching button and the stopwatch.
#include "controls/edit/companions.h"
#include "controls/edit/editbitmaps.h"
#include "controls/edit/gqcalendar.h"
#include "edittesthelpers.h"
#include "platform/uiservices.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The button's 30 pixels are taken from the width asked for, and a gap of 2 is added: 200 - 30 =
// 170 for the edit, then 100 + 170 + 2 = 272 for the button, which so ends 2 pixels beyond the
// requested width. The button is one pixel higher than the edit, 23 to 22. The ids are fixed per
// kind of edit and do not follow the edit's own id.
TEST(Companion, PlacementBesideTheEdit) {
    edittest::Recorder recorder;
    QWidget window;
    window.resize(400, 200);
    auto* file = new PBFILESLE(&window, 1, {100, 50}, {200, 22});
    EXPECT_EQ(file->geometry(), QRect(100, 50, 170, 22));
    ASSERT_TRUE(file->OCOMPANIONPB);
    EXPECT_EQ(file->OCOMPANIONPB->geometry(), QRect(272, 50, 30, 23));
    EXPECT_EQ(file->OCOMPANIONPB->property("id").toInt(), 10102);
    auto* date = new DATESLE(&window, 2, {10, 100}, {120, 24});
    EXPECT_EQ(date->OCOMPANIONPB->geometry(), QRect(102, 100, 30, 25));
    EXPECT_EQ(date->OCOMPANIONPB->property("id").toInt(), 10101);
    EXPECT_EQ(date->OCOMPANIONPB->focusPolicy(), Qt::StrongFocus);
    auto* search = new SEARCHSLE(&window, 3, {10, 150}, {120, 24});
    EXPECT_EQ(search->OCOMPANIONPB->property("id").toInt(), 10103);
    EXPECT_NE(search->OCOMPANIONPB->focusPolicy(), Qt::StrongFocus); // no tab stop
}

TEST(Companion, BitmapsHaveTheirSizes) {
    EXPECT_EQ(edit::loadEditBitmap(QStringLiteral("IBM_CALUP")).size(), QSize(26, 21));
    EXPECT_EQ(edit::loadEditBitmap(QStringLiteral("IBM_CALDN")).size(), QSize(26, 21));
    EXPECT_EQ(edit::loadEditBitmap(QStringLiteral("IBM_MAGNIFUP")).size(), QSize(22, 21));
    EXPECT_EQ(edit::loadEditBitmap(QStringLiteral("IBM_MAGNIFDN")).size(), QSize(22, 21));
    // An unknown name gives a null picture, not an error.
    EXPECT_TRUE(edit::loadEditBitmap(QStringLiteral("NONE")).isNull());
}

// Takes the whole way from the button to the text: the click opens the dialog, the script works
// the calendar inside it, and the chosen day comes back formatted as day/month/year.
TEST(DateSle, StartsEmptyOnSundayAndItsButtonOpensTheCalendar) {
    edittest::Recorder recorder;
    QWidget window;
    window.resize(300, 100);
    auto* date = new DATESLE(&window, 1, {10, 10}, {150, 24});
    window.show();
    EXPECT_FALSE(date->VALUE().toDate().isValid());
    // Here 1 stands for Sunday, unlike Qt::DayOfWeek, where 1 is Monday.
    EXPECT_EQ(date->FIRSTDAYOFTHEWEEK, 1u);
    ASSERT_NE(date->CONTEXTMENU(), nullptr);
    ui::ScriptedUiGuard ui;
    // Queued before the click, because the dialog opens and ends while the click is being handled.
    ui->pushDialog([](QDialog* dialog) {
        auto* calendar = dialog->findChild<GQCALENDAR*>();
        EXPECT_EQ(calendar->CURRENTDATE(), QDate(2026, 12, 17)); // an empty date opens on today
        EXPECT_EQ(calendar->FIRSTDAYOFWEEK(), 1);
        // Left moves one day back, from the 17th to the 16th, and Return takes that day. The date
        // reaches the edit although the script itself returns 0.
        QTest::keyClick(calendar, Qt::Key_Left);
        QTest::keyClick(calendar, Qt::Key_Return);
        return 0;
    });
    auto* button = static_cast<DATEPB*>(date->OCOMPANIONPB.data());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(date->text(), QStringLiteral("16/12/2026"));
    EXPECT_FALSE(button->LDOWN); // never left drawn pressed
    EXPECT_FALSE(button->isDown());
    // Read-only: the release goes to the button and nothing opens.
    date->setREADONLY(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Still the one request from the first click, so the read-only click added none.
    EXPECT_EQ(ui->requestsOf(ui::UiRequest::Kind::Dialog).size(), 1);
    EXPECT_FALSE(button->LDOWN);
}

// A plain button is down only while the mouse is. With LTWOSTATE set, the first click leaves it
// down and the second lets it up.
TEST(BitmapButton, LatchingAndPlainStateRules) {
    edittest::Recorder recorder;
    QWidget window;
    auto* button = new QBBITMAPBUTTON(&window, 1, {0, 0}, {30, 23});
    button->HBITMAPUP = edit::loadEditBitmap(QStringLiteral("IBM_CALUP"));
    button->HBITMAPDOWN = edit::loadEditBitmap(QStringLiteral("IBM_CALDN"));
    window.show();
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(button->LDOWN);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(button->LDOWN);
    button->LTWOSTATE = true;
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(button->LDOWN);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_TRUE(button->LDOWN); // latched
    // The second press keeps the button down. Only its release unlatches it, so a check after the
    // press alone would tell nothing about the coming state.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(button->LDOWN);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(button->LDOWN);
    // The pictures are drawn unstretched: the down picture while down.
    button->LTWOSTATE = false;
    button->SETSTATE(true);
    const QImage down = button->grab().toImage();
    // The corner pixel is black in the down picture and white in the up picture, enough to tell
    // which of the two was drawn.
    EXPECT_EQ(down.pixelColor(0, 0), QColor(0, 0, 0));
    button->SETSTATE(false);
    const QImage up = button->grab().toImage();
    EXPECT_EQ(up.pixelColor(0, 0), QColor(255, 255, 255));
}

// A file edit in a shown window with a scripted user interface. The text starts with a known path,
// so that a cancelled or refused dialog can be told from one that wrote something.
struct FileFixture {
    edittest::Recorder recorder;
    QWidget window;
    PBFILESLE* sle;
    ui::ScriptedUiGuard ui;
    FileFixture() {
        window.resize(300, 100);
        sle = new PBFILESLE(&window, 1, {10, 10}, {200, 24});
        sle->setText(QStringLiteral("/old/name.tvd"));
        window.show();
    }
};

TEST(FileSle, OpenDialogWithTheDefaultFilter) {
    FileFixture f;
    f.ui->pushFile(QStringLiteral("/data/new.tvd"));
    QTest::mouseDClick(f.sle, Qt::LeftButton);
    EXPECT_EQ(f.sle->text(), QStringLiteral("/data/new.tvd"));
    const auto asked = f.ui->requestsOf(ui::UiRequest::Kind::FileDialog);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked[0].file.save);
    EXPECT_FALSE(asked[0].file.folderOnly);
    // The present text is offered to the dialog as its file name.
    EXPECT_EQ(asked[0].file.fileName, QStringLiteral("/old/name.tvd"));
    EXPECT_EQ(asked[0].file.filters, QStringList{QStringLiteral("All FIles (*)")});
    // Cancelled: the text stays.
    f.ui->pushFileCancel();
    QTest::mouseDClick(f.sle, Qt::LeftButton);
    EXPECT_EQ(f.sle->text(), QStringLiteral("/data/new.tvd"));
}

// Types 0 and 3 both ask for a save dialog. Masks and descriptions are paired by index, so the two
// lists have to be kept in the same order.
TEST(FileSle, SaveAsForOtherTypesWithTheCallersFilter) {
    FileFixture f;
    f.sle->XFILTER = QStringList{QStringLiteral("*.tvd"), QStringLiteral("*.*")};
    f.sle->XFILTERDESC = QStringList{QStringLiteral("Talvor"), QStringLiteral("Hepsi")};
    for (const int type : {0, 3}) {
        f.sle->NDIALOGTYPE = type;
        // The type is part of the path, out0 and then out3, so the text left by the first round
        // cannot pass for the result of the second.
        f.ui->pushFile(QStringLiteral("/data/out%1.tvd").arg(type));
        f.sle->MOUSEBUTTONDOUBLECLICK(nullptr);
        EXPECT_EQ(f.sle->text(), QStringLiteral("/data/out%1.tvd").arg(type));
    }
    const auto asked = f.ui->requestsOf(ui::UiRequest::Kind::FileDialog);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].file.save);
    EXPECT_TRUE(asked[1].file.save);
    // The mask *.* is passed on as *, since Qt takes the dot literally and would hide names
    // without an extension.
    EXPECT_EQ(asked[0].file.filters,
              (QStringList{QStringLiteral("Talvor (*.tvd)"), QStringLiteral("Hepsi (*)")}));
}

// Type 2 asks for a folder and appends SDBFNAME to it. A separator is added only where the folder
// lacks one: / gives /DATA.DBF and not //DATA.DBF, while /work gives /work/DATA.DBF. Cancelling
// keeps the previous path.
TEST(FileSle, FolderModeJoinsTheFileName) {
    FileFixture f;
    f.sle->NDIALOGTYPE = 2;
    f.sle->SFDIALOGCAPTION = QStringLiteral("Klasör seçin");
    f.sle->SDBFNAME = QStringLiteral("DATA.DBF");
    f.ui->pushFile(QStringLiteral("/"));
    f.sle->MOUSEBUTTONDOUBLECLICK(nullptr);
    EXPECT_EQ(f.sle->text(), QStringLiteral("/DATA.DBF"));
    f.ui->pushFile(QStringLiteral("/work"));
    f.sle->MOUSEBUTTONDOUBLECLICK(nullptr);
    EXPECT_EQ(f.sle->text(), QStringLiteral("/work/DATA.DBF"));
    f.ui->pushFileCancel();
    f.sle->MOUSEBUTTONDOUBLECLICK(nullptr);
    EXPECT_EQ(f.sle->text(), QStringLiteral("/work/DATA.DBF"));
    const auto asked = f.ui->requestsOf(ui::UiRequest::Kind::FileDialog);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[0].file.folderOnly);
    EXPECT_EQ(asked[0].file.caption, QStringLiteral("Klasör seçin"));
}

// Both ways to the dialog, the button and the double click, must respect the read-only state, and
// the button must not stay drawn pressed. Lifting the state makes the same button work again.
TEST(FileSle, ReadOnlyOffersNoDialog) {
    FileFixture f;
    f.sle->setREADONLY(true);
    QTest::mouseClick(f.sle->OCOMPANIONPB, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(f.sle, Qt::LeftButton);
    EXPECT_TRUE(f.ui->requestsOf(ui::UiRequest::Kind::FileDialog).isEmpty());
    EXPECT_EQ(f.sle->text(), QStringLiteral("/old/name.tvd"));
    EXPECT_FALSE(static_cast<QBBITMAPBUTTON*>(f.sle->OCOMPANIONPB.data())->LDOWN);
    f.sle->setREADONLY(false);
    f.ui->pushFile(QStringLiteral("/x.tvd"));
    QTest::mouseClick(f.sle->OCOMPANIONPB, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.sle->text(), QStringLiteral("/x.tvd"));
}

// The parent on which the search edit calls its method. The methods are invokable because they are
// looked up by name at run time, and both take the edit and its text. Each call is logged in
// order, together with the name it arrived under.
class SearchOwner : public QWidget {
    Q_OBJECT
  public:
    QStringList calls;
    Q_INVOKABLE void sleSearch(QObject* edit, const QString& text) {
        calls << QStringLiteral("sleSearch:%1:%2").arg(edit->property("id").toInt()).arg(text);
    }
    Q_INVOKABLE void findIt(QObject*, const QString& text) { calls << QStringLiteral("findIt:") + text; }
};

// Double click and button lead to the same call. SYMMETHOD is read at each search, so a new name
// counts from the next one on.
TEST(SearchSle, CallsTheOwnersMethodByName) {
    edittest::Recorder recorder;
    SearchOwner owner;
    owner.resize(300, 100);
    auto* search = new SEARCHSLE(&owner, 7, {10, 10}, {150, 24});
    owner.show();
    EXPECT_EQ(search->SYMMETHOD, QStringLiteral("sleSearch"));
    search->setText(QStringLiteral("buğday"));
    QTest::mouseDClick(search, Qt::LeftButton);
    QTest::mouseClick(search->OCOMPANIONPB, Qt::LeftButton, {}, QPoint(5, 5));
    search->SYMMETHOD = QStringLiteral("findIt");
    QTest::mouseDClick(search, Qt::LeftButton);
    // No method has this name, so the search must pass silently and leave the log at three
    // entries.
    search->SYMMETHOD = QStringLiteral("noSuchMethod");
    QTest::mouseDClick(search, Qt::LeftButton);
    EXPECT_EQ(owner.calls,
              (QStringList{QStringLiteral("sleSearch:7:buğday"), QStringLiteral("sleSearch:7:buğday"),
                           QStringLiteral("findIt:buğday")}));
}

// The plain QWidget has no sleSearch for the default name to find. There is nothing to compare;
// the test passes if the double click returns.
TEST(SearchSle, AnOwnerWithoutTheMethodIsSkipped) {
    edittest::Recorder recorder;
    QWidget owner;
    auto* search = new SEARCHSLE(&owner, 7, {10, 10}, {150, 24});
    owner.show();
    QTest::mouseDClick(search, Qt::LeftButton);
    SUCCEED();
}

// The clock is a local variable in milliseconds that the test moves by hand, so no real time
// passes. NTIMERID is non-zero while the watch runs and 0 when it is stopped.
TEST(TimerSle, StopwatchOnAnInjectedClock) {
    edittest::Recorder recorder;
    qint64 now = 0;
    edit::setClockHook([&] { return now; });
    QWidget window;
    auto* timer = new TIMERSLE(&window, 1, {10, 10}, {100, 24});
    timer->START();
    EXPECT_NE(timer->NTIMERID, 0);
    EXPECT_EQ(timer->text(), QStringLiteral("0"));
    now = 65'400;
    timer->STOP();
    EXPECT_EQ(timer->NTIMERID, 0);
    // 65.4 seconds are kept as 65, as stopping drops the fraction.
    EXPECT_EQ(timer->NSECONDSRUN, 65);
    now = 100'000;
    timer->START();
    now = 110'000;
    // Sends the tick directly instead of waiting for the event loop. It is built after the second
    // START because it must carry the id of the timer now running. The time adds up over both
    // runs: 65 + (110 - 100) = 75.
    QTimerEvent tick(timer->NTIMERID);
    QCoreApplication::sendEvent(timer, &tick);
    EXPECT_EQ(timer->text(), QStringLiteral("75"));
    // Style 2 shows whole minutes, 75 / 60 = 1, and style 3 minutes with hundredths, 1.25. A style
    // takes effect with the next TIMER call.
    timer->STYLE(2);
    timer->TIMER();
    EXPECT_EQ(timer->text(), QStringLiteral("1"));
    timer->STYLE(3);
    timer->TIMER();
    EXPECT_EQ(timer->text(), QStringLiteral("1.25"));
    timer->STYLE(9);
    timer->TIMER();
    EXPECT_EQ(timer->text(), QStringLiteral("1.25"));
    timer->STYLE(0);
    timer->TIMER();
    // Only the form of the text is checked for style 0, not its value.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(timer->text()).hasMatch());
    // Called while the watch is running, so it has to stop the timer as well as clear the seconds
    // and the text.
    timer->RESET();
    EXPECT_EQ(timer->NTIMERID, 0);
    EXPECT_EQ(timer->NSECONDSRUN, 0);
    EXPECT_EQ(timer->text(), QStringLiteral("0"));
}

// The figures are chosen so that a lost fraction shows: 110.6 / 60 gives 1.84, but whole seconds,
// 110 / 60, would give 1.83. The clock starts at 5 seconds, not 0, so the time has to be measured
// from START.
TEST(TimerSle, MinutesWithHundredthsKeepTheFractionOfASecond) {
    edittest::Recorder recorder;
    qint64 now = 5'000;
    edit::setClockHook([&] { return now; });
    TIMERSLE timer(nullptr, 1, {}, {100, 24});
    timer.STYLE(3);
    timer.START();
    now += 110'600; // 110.6 s: 1.8433 minutes
    timer.TIMER();
    EXPECT_EQ(timer.text(), QStringLiteral("1.84"));
    timer.STYLE(1);
    timer.TIMER();
    EXPECT_EQ(timer.text(), QStringLiteral("110"));
    // Stopping keeps whole seconds only.
    timer.STOP();
    EXPECT_EQ(timer.NSECONDSRUN, 110);
    timer.STYLE(3);
    timer.START();
    // The result also tells which fraction was kept: 139.9 / 60 gives 2.33, whereas carrying over
    // the 0.6 dropped by STOP would give 140.5 / 60 = 2.34.
    now += 29'900; // 110 + 29.9 s = 2.3317 minutes
    timer.TIMER();
    EXPECT_EQ(timer.text(), QStringLiteral("2.33"));
}

// 70,000 exceeds 65,535, the most a 16-bit count can hold; wrapped, it would read 4464. The start
// lies at 80,000 of the 86,400 seconds in a day, so a watch based on the time of day would come
// out negative.
TEST(TimerSle, CountsPastSixtyFiveThousandSecondsAndAcrossMidnight) {
    edittest::Recorder recorder;
    qint64 now = 80'000'000; // late in the evening of a long-running process
    edit::setClockHook([&] { return now; });
    TIMERSLE timer(nullptr, 1, {}, {100, 24});
    timer.START();
    now += 70'000'000; // 70,000 s later, well past midnight
    timer.TIMER();
    EXPECT_EQ(timer.text(), QStringLiteral("70000"));
    timer.STOP();
    EXPECT_EQ(timer.NSECONDSRUN, 70000);
}

} // namespace

#include "companions_test.moc"
