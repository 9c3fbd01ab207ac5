#include "splashscreen.h"

#include "platform/toolbarimages.h"
#include "standardshellwindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {
// Dialog units of the 8-point dialog font, in pixels.
int dluX(int units) {
    return units * 3 / 2;
}
int dluY(int units) {
    return units * 13 / 8;
}
} // namespace

SPLASHSCREEN::SPLASHSCREEN(QWidget* owner)
    : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    QFont dialogFont(QStringLiteral("MS Shell Dlg"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    setFixedSize(dluX(244), dluY(247));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("SplashPicture"));
    m_picture->setGeometry(dluX(6), dluY(6), dluX(230), dluY(182));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setPixmap(picture());

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("SPLASHTEXT"));
    m_text->setGeometry(dluX(6), dluY(196), dluX(230), dluY(44));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    QFont textFont(QStringLiteral("Comic Sans MS"));
    textFont.setPointSize(12);
    textFont.setBold(true);
    m_text->setFont(textFont);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(3000);
    connect(m_timer, &QTimer::timeout, this, &SPLASHSCREEN::TIMER);
    POSTINIT();
}

QString SPLASHSCREEN::splashText() {
    const QString title = talvor::productTitle();
    const int pad = std::max(0, 20 - int(title.size()));
    const QString centred =
        QString(pad / 2, QLatin1Char(' ')) + title + QString(pad - pad / 2, QLatin1Char(' '));
    return centred + QLatin1Char('\n') +
           QLocale(QLocale::Turkish, QLocale::Turkey).toUpper(talvor::descriptiveTitle());
}

void SPLASHSCREEN::POSTINIT() {
    m_text->setText(splashText());
}

void SPLASHSCREEN::SHOW(int pauseMs) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    m_timer->start();
    // A window manager maps the window in its own time, and only then can it
    // be painted: the events are served until the picture is on the screen.
    // A pause that began before would leave the splash an empty frame.
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer); // a coarse timer may end the pause early
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (!m_painted) {
        m_paintLoop = &loop;
        end.start(paintWaitMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_paintLoop = nullptr;
    }
    emit pausing();
    if (pauseMs <= 0) return;
    // The pause: the window events are still served, so that the splash
    // repaints itself when it has to (the window manager may still move it,
    // or cover and uncover it); the user's input waits until it is over.
    m_pausing = true;
    end.start(pauseMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_pausing = false;
    if (m_closeAfterPause) TIMER();
}

void SPLASHSCREEN::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    m_painted = true;
    // The backing store is put on the screen once this paint is over, before
    // the loop returns.
    if (m_paintLoop) m_paintLoop->quit();
}

void SPLASHSCREEN::TIMER() {
    m_timer->stop();
    if (m_pausing) {
        m_closeAfterPause = true;
        return;
    }
    close(); // deletes itself
}

QPixmap SPLASHSCREEN::picture() {
    QPixmap pm(341, 296);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Sky to field.
    QLinearGradient sky(0, 0, 0, 296);
    sky.setColorAt(0, QColor(24, 60, 140));
    sky.setColorAt(0.62, QColor(90, 150, 220));
    sky.setColorAt(0.63, QColor(70, 130, 60));
    sky.setColorAt(1, QColor(40, 90, 40));
    p.fillRect(pm.rect(), sky);
    // A factory: the investment.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 60, 50));
    p.drawRect(30, 130, 120, 55);
    QPainterPath roof;
    roof.moveTo(30, 130);
    for (int i = 0; i < 4; ++i) {
        roof.lineTo(30 + i * 30, 110);
        roof.lineTo(60 + i * 30, 130);
    }
    roof.closeSubpath();
    p.drawPath(roof);
    p.setBrush(QColor(110, 40, 35));
    p.drawRect(125, 70, 14, 60);
    p.setBrush(QColor(230, 230, 230, 160));
    p.drawEllipse(QRectF(128, 50, 18, 14));
    p.drawEllipse(QRectF(138, 36, 22, 16));
    p.setBrush(QColor(250, 220, 120));
    for (int i = 0; i < 4; ++i)
        p.drawRect(40 + i * 27, 150, 14, 14);
    // Rising bars and a trend line: the return.
    const int heights[] = {30, 45, 62, 84, 110};
    for (int i = 0; i < 5; ++i) {
        QLinearGradient bar(0, 0, 22, 0);
        bar.setColorAt(0, QColor(250, 200, 60));
        bar.setColorAt(1, QColor(200, 140, 20));
        p.setBrush(bar);
        p.drawRect(180 + i * 30, 185 - heights[i], 22, heights[i]);
    }
    p.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({{185, 145}, {215, 132}, {245, 115}, {275, 92}, {305, 62}}));
    p.drawLine(305, 62, 293, 64);
    p.drawLine(305, 62, 302, 74);
    // Title.
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QRect(2, 202, 341, 50), Qt::AlignCenter, talvor::productTitle());
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 200, 341, 50), Qt::AlignCenter, talvor::productTitle());
    p.drawPixmap(12, 12, toolbarimages::appIconPixmap(48));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.drawText(QRect(0, 248, 341, 36), Qt::AlignCenter | Qt::TextWordWrap, talvor::descriptiveTitle());
    return pm;
}
