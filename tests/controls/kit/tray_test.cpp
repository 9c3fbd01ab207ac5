#include "controls/kit/qeltrayobject.h"
#include "trayreceiver.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

// Records what the tray object asks of the desktop, with copies of the record.
// It accepts or refuses as told; while it has a notification area (area) it
// holds the icons it accepted, and forgets them all when the area goes.
class RecordingDesktop : public TrayDesktop {
  public:
    struct Call {
        quint32 command;
        NOTIFYICONDATA data;
    };
    QList<Call> calls;
    bool accept = true;

    RecordingDesktop() { m_previous = setTrayDesktop(this); }
    ~RecordingDesktop() override { setTrayDesktop(m_previous); }
    bool notifyIcon(quint32 command, const NOTIFYICONDATA& data) override {
        calls.append({command, data});
        const bool ok = accept && (m_area || command == NIM_DELETE);
        if (command == NIM_ADD && ok) m_held = true;
        if (command == NIM_DELETE || !ok) m_held = false;
        return ok;
    }
    bool holdsIcon(const NOTIFYICONDATA&) const override { return m_area && m_held; }
    void setArea(bool present) {
        m_area = present;
        if (!present) m_held = false;
    }
    QList<quint32> commands() const {
        QList<quint32> out;
        for (const Call& c : calls)
            out << c.command;
        return out;
    }

  private:
    TrayDesktop* m_previous;
    bool m_area = true;
    bool m_held = false;
};

QIcon colourIcon(const QColor& colour) {
    QPixmap p(16, 16);
    p.fill(colour);
    return QIcon(p);
}

} // namespace

TEST(Tray, ConstructedWithOnlyAWindowTakesItsIconTitleAndTheDefaultMessage) {
    RecordingDesktop desktop;
    QWidget window;
    window.setWindowTitle("Talvor hesap");
    window.setWindowIcon(colourIcon(Qt::red));
    QELTRAYOBJECT tray(&window);
    EXPECT_EQ(tray.WINDOW(), &window);
    EXPECT_FALSE(tray.ICON().isNull());
    EXPECT_EQ(tray.TOOLTIP(), "Talvor hesap");
    EXPECT_EQ(tray.MESSAGE(), 0x8002u);
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_TRUE(desktop.calls.isEmpty()); // nothing is shown before SHOW
    const NOTIFYICONDATA* r = tray.record();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->cbSize, 504u);
    EXPECT_EQ(r->hWnd, &window);
    EXPECT_EQ(r->uID, 0u);
    EXPECT_EQ(r->uFlags, quint32(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(r->uCallbackMessage, 0x8002u);
    EXPECT_EQ(r->szTip, "Talvor hesap");

    // Not a window: the record stays without window, icon, tip and message.
    QELTRAYOBJECT bare(nullptr, QVariant::fromValue(colourIcon(Qt::blue)), QString("x"), 5);
    EXPECT_EQ(bare.record()->hWnd, nullptr);
    EXPECT_TRUE(bare.record()->szTip.isEmpty());
    EXPECT_EQ(bare.record()->uCallbackMessage, 0u);
    EXPECT_TRUE(bare.record()->hIcon.isNull());
}

TEST(Tray, AddModifyDeleteSequence) {
    RecordingDesktop desktop;
    QWidget window;
    QELTRAYOBJECT tray(&window, QVariant::fromValue(colourIcon(Qt::red)), QString("Bir"), 0x8010);
    // Changes while hidden only touch the record.
    tray.setTOOLTIP(QString("İki"));
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_TRUE(tray.SHOW());
    EXPECT_TRUE(tray.ISVISIBLE());
    EXPECT_TRUE(tray.SHOW()); // the second SHOW modifies
    tray.setICON(QVariant::fromValue(colourIcon(Qt::green)));
    tray.setMESSAGE(QString("metin")); // not a number: the default
    tray.HIDE();
    tray.HIDE(); // hidden already: nothing
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_EQ(desktop.commands(), (QList<quint32>{NIM_ADD, NIM_MODIFY, NIM_MODIFY, NIM_MODIFY, NIM_DELETE}));
    EXPECT_EQ(desktop.calls[0].data.szTip, "İki");
    EXPECT_EQ(desktop.calls[0].data.uCallbackMessage, 0x8010u);
    EXPECT_EQ(desktop.calls[2].data.hIcon.pixmap(16, 16).toImage().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(desktop.calls[3].data.uCallbackMessage, 0x8002u);
    // Wrong types clear the icon and the tip flags.
    tray.setICON(QString("simge"));
    tray.setTOOLTIP(42);
    EXPECT_EQ(tray.record()->uFlags, quint32(NIF_MESSAGE));
    EXPECT_TRUE(tray.TOOLTIP().isEmpty());
    EXPECT_TRUE(tray.ICON().isNull());
    // Shown again, then destroyed: the icon is removed once.
    tray.SHOW();
    tray.DESTROY();
    tray.DESTROY();
    EXPECT_EQ(tray.record(), nullptr);
    EXPECT_EQ(desktop.commands().mid(5), (QList<quint32>{NIM_ADD, NIM_DELETE}));
}

TEST(Tray, ANullWindowWhileShownRemovesTheIcon) {
    RecordingDesktop desktop;
    QWidget window;
    {
        QELTRAYOBJECT tray(&window);
        tray.SHOW();
        tray.setWINDOW(QVariant(7));
        EXPECT_EQ(tray.WINDOW(), nullptr);
        EXPECT_EQ(tray.record()->hWnd, nullptr);
        EXPECT_FALSE(tray.ISVISIBLE());
        EXPECT_EQ(desktop.commands(), (QList<quint32>{NIM_ADD, NIM_DELETE}));
        QWidget other;
        EXPECT_EQ(tray.setWINDOW(QVariant::fromValue<QObject*>(&other)), &other);
        EXPECT_EQ(tray.record()->hWnd, &other);
    }
    // The destructor of a hidden object asks nothing.
    EXPECT_EQ(desktop.calls.size(), 2);
}

TEST(Tray, TheTipIsCutAt63UnitsWithoutSplittingACharacter) {
    RecordingDesktop desktop;
    QWidget window;
    QELTRAYOBJECT tray(&window);
    const QString hundred = QString(100, QChar('a'));
    EXPECT_EQ(tray.setTOOLTIP(hundred), hundred);
    EXPECT_EQ(tray.TOOLTIP(), hundred);
    EXPECT_EQ(tray.record()->szTip, QString(63, QChar('a')));
    // A character outside the basic plane straddling the cut is left out whole.
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const QString straddling = QString(62, QChar('b')) + clef + "c";
    tray.setTOOLTIP(straddling);
    EXPECT_EQ(tray.record()->szTip, QString(62, QChar('b')));
    const QString fitting = QString(61, QChar('b')) + clef + "c";
    tray.setTOOLTIP(fitting);
    EXPECT_EQ(tray.record()->szTip, QString(61, QChar('b')) + clef);
    tray.setTOOLTIP(QString("kısa"));
    EXPECT_EQ(tray.record()->szTip, "kısa");
}

TEST(Tray, ARefusedAddLeavesTheIconHiddenAndTheNextShowTriesAgain) {
    RecordingDesktop desktop;
    desktop.accept = false;
    QWidget window;
    QELTRAYOBJECT tray(&window);
    EXPECT_FALSE(tray.SHOW());
    EXPECT_FALSE(tray.ISVISIBLE());
    tray.setTOOLTIP(QString("yeni")); // hidden: no desktop call
    tray.HIDE();                      // hidden: no delete
    desktop.accept = true;
    EXPECT_TRUE(tray.SHOW());
    EXPECT_EQ(desktop.commands(), (QList<quint32>{NIM_ADD, NIM_ADD}));
    // A desktop that lost the icon refuses the modify: it is added again next time.
    desktop.accept = false;
    EXPECT_FALSE(tray.SHOW());
    desktop.accept = true;
    EXPECT_TRUE(tray.SHOW());
    EXPECT_EQ(desktop.commands().mid(2), (QList<quint32>{NIM_MODIFY, NIM_ADD}));
}

TEST(Tray, TheIconCountsAsShownOnlyWhileTheAreaHoldsIt) {
    RecordingDesktop desktop;
    QWidget window;
    QELTRAYOBJECT tray(&window, QVariant::fromValue(colourIcon(Qt::red)), QString("Talvor"));
    ASSERT_TRUE(tray.SHOW());
    EXPECT_TRUE(tray.ISVISIBLE());
    // The area goes away: the icon no longer counts as shown, without a call.
    desktop.setArea(false);
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_EQ(desktop.calls.size(), 1);
    // SHOW finds it gone; the object is hidden from then on.
    EXPECT_FALSE(tray.SHOW());
    EXPECT_FALSE(tray.ISVISIBLE());
    tray.setTOOLTIP(QString("yeni")); // hidden: no call
    // The area comes back: the next SHOW adds the icon again.
    desktop.setArea(true);
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_TRUE(tray.SHOW());
    EXPECT_TRUE(tray.ISVISIBLE());
    EXPECT_EQ(desktop.commands(), (QList<quint32>{NIM_ADD, NIM_MODIFY, NIM_ADD}));
    EXPECT_EQ(desktop.calls.last().data.szTip, "yeni");
    // A property change while the area is gone finds it gone too.
    desktop.setArea(false);
    tray.setICON(QVariant::fromValue(colourIcon(Qt::blue)));
    EXPECT_FALSE(tray.ISVISIBLE());
    tray.HIDE(); // hidden already: nothing
    EXPECT_EQ(desktop.commands().mid(3), (QList<quint32>{NIM_MODIFY}));
}

// The real desktop with a notification area that can be taken away (the
// offscreen platform has none of its own).
TEST(Tray, TheRealDesktopLetsGoOfTheIconWhenTheAreaGoes) {
    bool area = true;
    QtTrayDesktop real([&area] { return area; });
    TrayDesktop* previous = setTrayDesktop(&real);
    {
        kittest::TrayReceiver window;
        QELTRAYOBJECT tray(&window, QVariant::fromValue(colourIcon(Qt::red)), QString("Talvor"));
        ASSERT_TRUE(tray.SHOW());
        EXPECT_TRUE(tray.ISVISIBLE());
        EXPECT_TRUE(real.holdsIcon(*tray.record()));
        EXPECT_TRUE(tray.SHOW());                               // a modify while the area is there
        EXPECT_FALSE(real.notifyIcon(NIM_ADD, *tray.record())); // there already

        area = false;
        EXPECT_FALSE(real.holdsIcon(*tray.record()));
        EXPECT_FALSE(tray.ISVISIBLE());
        EXPECT_FALSE(tray.SHOW());
        EXPECT_FALSE(tray.ISVISIBLE());
        EXPECT_FALSE(tray.SHOW()); // an add without an area is refused too

        area = true;
        EXPECT_FALSE(tray.ISVISIBLE());
        EXPECT_TRUE(tray.SHOW());
        EXPECT_TRUE(tray.ISVISIBLE());
        // Its clicks reach the window.
        const auto icons = window.findChildren<QSystemTrayIcon*>();
        ASSERT_EQ(icons.size(), 1);
        emit icons[0]->activated(QSystemTrayIcon::DoubleClick);
        QCoreApplication::sendPostedEvents(&window, QELTrayEvent::type());
        EXPECT_EQ(window.received, (QList<QList<quint32>>{{0x8002u, 0u, 0x203u}}));
        tray.HIDE();
        EXPECT_FALSE(real.holdsIcon(*tray.record()));
        EXPECT_TRUE(window.findChildren<QSystemTrayIcon*>().isEmpty());
    }
    setTrayDesktop(previous);
}

TEST(Tray, TheRealTrayOffscreenRefusesTheIconQuietly) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QWidget window;
    window.setWindowIcon(colourIcon(Qt::red));
    QELTRAYOBJECT tray(&window, {}, QString("Talvor"));
    EXPECT_FALSE(tray.SHOW());
    EXPECT_FALSE(tray.ISVISIBLE());
    tray.HIDE();
    QtTrayDesktop real;
    EXPECT_FALSE(real.holdsIcon(*tray.record()));
    EXPECT_FALSE(real.notifyIcon(NIM_MODIFY, *tray.record()));
    EXPECT_FALSE(real.notifyIcon(NIM_DELETE, *tray.record()));
    EXPECT_EQ(QtTrayDesktop::mouseMessage(QSystemTrayIcon::Trigger), 0x202u);
    EXPECT_EQ(QtTrayDesktop::mouseMessage(QSystemTrayIcon::Context), 0x205u);
    EXPECT_EQ(QtTrayDesktop::mouseMessage(QSystemTrayIcon::DoubleClick), 0x203u);
}

TEST(Tray, TheCallBackMessageIsAPostedEvent) {
    kittest::TrayReceiver window;
    QCoreApplication::postEvent(&window, new QELTrayEvent(0x8002, 0, 0x202));
    EXPECT_TRUE(window.received.isEmpty());
    QCoreApplication::sendPostedEvents(&window, QELTrayEvent::type());
    EXPECT_EQ(window.received, (QList<QList<quint32>>{{0x8002u, 0u, 0x202u}}));
}
