/*
 * Paints the background of an MDI main window and looks after its toolbars and key indicators. A
 * paint of the client area goes to MDIEXPOSE, which layers gradient, bitmap, title and footers;
 * the wyx functions supply the colours, places and font sizes as plain arithmetic. When a child
 * window is activated its toolbar may replace the shell's, with one layout pass for each swap.
 * While the status line is on, an application-wide event filter follows the keys and repaints the
 * indicators, which read Insert from the shell and the lock keys from a key state source.
 */
#include "wyxshellwindow.h"

#include "platform/menutable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <cmath>
#include <dlfcn.h>

namespace buttons {

// ---------------------------------------------------------------------------
// Lock states from the X server, reached through libX11 when it is there.

namespace {
using XOpenDisplayFn = void* (*)(const char*);
using XCloseDisplayFn = int (*)(void*);
using XInternAtomFn = unsigned long (*)(void*, const char*, int);
using XkbGetNamedIndicatorFn = int (*)(void*, unsigned long, int*, int*, void*, int*);
} // namespace

// On a platform other than xcb, or without the library, m_display stays null and indicator()
// answers false. The connection is opened here and owned by this object, separate from the one Qt
// uses.
X11KeyStateSource::X11KeyStateSource() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    m_library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!m_library) return;
    auto open = reinterpret_cast<XOpenDisplayFn>(dlsym(m_library, "XOpenDisplay"));
    if (open) m_display = open(nullptr);
}

// The display must be closed while the library is still loaded, since the closing function lives
// in it.
X11KeyStateSource::~X11KeyStateSource() {
    if (m_display) {
        if (auto close = reinterpret_cast<XCloseDisplayFn>(dlsym(m_library, "XCloseDisplay")))
            close(m_display);
    }
    if (m_library) dlclose(m_library);
}

bool X11KeyStateSource::indicator(const char* name) const {
    if (!m_display) return false;
    auto intern = reinterpret_cast<XInternAtomFn>(dlsym(m_library, "XInternAtom"));
    auto named = reinterpret_cast<XkbGetNamedIndicatorFn>(dlsym(m_library, "XkbGetNamedIndicator"));
    if (!intern || !named) return false;
    // The 1 asks for an existing atom only. A name the X server does not know gives 0, which is
    // read as an indicator that is off.
    const unsigned long atom = intern(m_display, name, 1);
    if (!atom) return false;
    int index = 0, state = 0, real = 0;
    if (!named(m_display, atom, &index, &state, nullptr, &real)) return false;
    return state != 0;
}

// ---------------------------------------------------------------------------
// Pure parts of the decoration.

namespace wyx {

// Rows count from 1, so the first row is already one step from the start colour and row y = height
// reaches the end colour. For a component from 255 to 0 over 51 rows the step is 5, and row 10
// gets 205. A rising component has a negative step. Equal ends or a zero height give the start
// colour, without a division by zero.
QColor gradientRow(int y, int height, const QColor& start, const QColor& end) {
    const auto component = [&](int s, int e) {
        const double step = s == e || height == 0 ? 0.0 : double(s - e) / height;
        return std::clamp(s - int(std::trunc(y * step)), 0, 255);
    };
    return QColor(component(start.red(), end.red()), component(start.green(), end.green()),
                  component(start.blue(), end.blue()));
}

// Style 3 fills the client area. Style 2 centres the bitmap, but fills the area if the bitmap is
// larger in either direction. Other styles use the position, measured from the lower left corner,
// or that corner itself when there is none. For a 200 by 100 bitmap in an 800 by 600 area, style 2
// gives (300, 250), and style 4 with position (10, 20) gives (10, 480).
Placement placeBitmap(uint style, const ShellRect& client, const QSize& bitmap,
                      std::optional<QPoint> position) {
    const int w = client.right - client.left, h = client.bottom - client.top;
    const int bw = bitmap.width(), bh = bitmap.height();
    bool stretch = false;
    int x = 0, y = 0;
    if (style == 3) {
        stretch = true;
    } else if (w > bw) {
        // A position counts only in a direction where the bitmap has room to spare; otherwise the
        // offset stays 0 and the bitmap is cut.
        x = style == 2 ? (w - bw) >> 1 : (position ? position->x() : 0);
    } else if (style == 2 && w < bw) {
        stretch = true;
    }
    if (style == 3) {
        stretch = true;
    } else if (h > bh) {
        if (style == 2)
            y = (h - bh) >> 1;
        else
            y = position ? client.bottom - position->y() - bh : client.bottom - bh;
    } else if (style == 2 && h < bh) {
        stretch = true;
    }
    if (stretch) return {true, QRect(client.left, client.top, client.right, client.bottom)};
    // The bitmap at its own size, cut to the client area.
    return {false, QRect(client.left + x, client.top + y, std::min(bw, w), std::min(bh, h))};
}

double roundToHundredths(double value) {
    return std::floor(value * 100.0 + 0.5) / 100.0;
}

// Tries ever smaller fonts until the title fits in M pixels. The divisor grows by a quarter from
// 250, and the seventh, about 954, is the last below 1000. There is always at least one step, and
// the caller takes the last, which may still be too wide when the sizes run out.
QList<TitleFontStep> titleFontSequence(double F, int D, int M, const std::function<int(int)>& width) {
    QList<TitleFontStep> steps;
    double scale = 250.0;
    for (;;) {
        TitleFontStep step;
        step.scale = scale;
        step.size = roundToHundredths(F / scale);
        // With F 600 and D 96 the first size is 2.4 and the height -76, as 76.8 is truncated.
        // Heights are kept negative, so the sign is turned for the width callback, which expects
        // pixels.
        step.height = -int(D * 24.0 * step.size / 72.0);
        steps.append(step);
        if (width(-step.height) <= M) break;
        scale *= 1.25;
        if (scale > 1000.0) break;
    }
    return steps;
}

// The same calculation as the first step of titleFontSequence, with no narrowing: a title at an
// offset wraps instead of shrinking.
int offsetTitleFontHeight(double F, int D) {
    const double size = roundToHundredths(F / 250.0);
    return -int(qint16(D * 24.0 * size / 72.0));
}

// The footer grows upwards from 2 pixels above the bottom. In an 800 by 600 area a text 30 high
// gets left 5, top 568, right 795 and bottom 598.
ShellRect footerRect(const ShellRect& client, int k) {
    ShellRect r{client.left + 5, 0, client.right - 5, client.bottom - 2};
    r.top = r.bottom - k;
    return r;
}

QString indicatorText(const QString& itemName) {
    if (itemName == QLatin1String("INSAREA")) return QStringLiteral("INS");
    if (itemName == QLatin1String("CAPSLOCKAREA")) return QStringLiteral("CAPS");
    if (itemName == QLatin1String("NUMLOCKAREA")) return QStringLiteral("NUM");
    if (itemName == QLatin1String("SCROLLLOCKAREA")) return QStringLiteral("SCROLL");
    return {};
}

MdiClient::MdiClient(WYX_SHELLWINDOW* shell) : QMdiArea(shell), m_shell(shell) {}

void MdiClient::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    if (!m_shell->MDIEXPOSE(viewport(), painter)) {
        // The base class opens its own painter on the viewport, and a device takes only one active
        // painter at a time, so this one must end first.
        painter.end();
        QMdiArea::paintEvent(event);
    }
}

void MdiClient::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    // Gradient, centring and title size depend on the size: repaint it all.
    viewport()->update();
}

IndicatorItem::IndicatorItem(WYX_SHELLWINDOW* shell, const QString& name, QWidget* parent)
    : QWidget(parent), m_shell(shell) {
    // The object name is more than a label: paintEvent passes it on to choose both the key to test
    // and the text to draw.
    setObjectName(name);
}

QSize IndicatorItem::sizeHint() const {
    const QFontMetrics fm(font());
    // Each item is sized for the longest text, so the indicators come out equally wide.
    return QSize(fm.horizontalAdvance(QStringLiteral("SCROLL")) + 8, fm.height() + 4);
}

void IndicatorItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_shell->drawKeyIndicator(painter, objectName(), rect());
}

} // namespace wyx

// ---------------------------------------------------------------------------

WYX_SHELLWINDOW::WYX_SHELLWINDOW(QWidget* owner)
    : QMainWindow(owner), m_colorIni(0, 255, 255), m_colorEnd(0, 0, 0), m_titleColour(255, 255, 255),
      m_shadowColour(0, 0, 0), m_copyColour(220, 220, 192), m_client(new wyx::MdiClient(this)) {
    setCentralWidget(m_client);
    ENABLESTATUSBAR(false);
    connect(m_client, &QMdiArea::subWindowActivated, this, &WYX_SHELLWINDOW::childActivated);
}

WYX_SHELLWINDOW::~WYX_SHELLWINDOW() {
    qApp->removeEventFilter(this);
    // The children go after this part of the shell: their last activations
    // must not reach it.
    disconnect(m_client, nullptr, this, nullptr);
}

void WYX_SHELLWINDOW::BITMAP(buttons::BITMAP* bitmap) {
    if (!bitmap) return;
    m_bitmap = bitmap;
    // Style 0 draws no bitmap, so a first bitmap switches to centred; a style already chosen is
    // kept. Loading from a file, in the other overload, sets style 2 regardless.
    if (m_bitmapStyle == 0) m_bitmapStyle = 2;
}

void WYX_SHELLWINDOW::BITMAP(const QVariant& value) {
    if (value.isNull()) return;
    if (value.typeId() == QMetaType::QString) {
        QImage image;
        // A file that cannot be loaded leaves the previous image and style as they were.
        if (!image.load(value.toString())) return;
        m_fileBitmap = image; // the previous file bitmap is released
        m_bitmapStyle = 2;
        return;
    }
    if (value.canConvert<QObject*>())
        if (auto* bitmap = qobject_cast<buttons::BITMAP*>(value.value<QObject*>())) BITMAP(bitmap);
}

void WYX_SHELLWINDOW::BITMAPPOSITION(const QVariant& value) {
    if (value.typeId() != QMetaType::QPoint) return;
    m_bitmapPosition = value.toPoint();
    // Style 4 makes placeBitmap use the position, whose y counts up from the bottom edge.
    m_bitmapStyle = 4;
}

void WYX_SHELLWINDOW::BITMAPTOLOWERLEFT(const QVariant& value) {
    // Only a true boolean acts; false does not undo an earlier call. The position (0, 0) set below
    // is the lower left corner itself.
    if (value.typeId() != QMetaType::Bool || !value.toBool()) return;
    m_bitmapStyle = 4;
    m_bitmapPosition = QPoint(0, 0);
}

QImage WYX_SHELLWINDOW::currentBitmap() const {
    // A bitmap object takes precedence over an image loaded from a file.
    if (m_bitmap) return m_bitmap->image();
    return m_fileBitmap;
}

void WYX_SHELLWINDOW::closeEvent(QCloseEvent* event) {
    m_fileBitmap = QImage();
    QMainWindow::closeEvent(event);
}

// --- toolbars ---------------------------------------------------------------

void WYX_SHELLWINDOW::attachToolBar(QToolBar* toolBar) {
    if (toolBar->parentWidget() != this) addToolBar(toolBar);
    // A toolbar is attached again each time its child window comes back, and the unique connection
    // keeps one visibility change from being handled several times.
    connect(toolBar, &QToolBar::visibilityChanged, this, &WYX_SHELLWINDOW::TOOLBARHEIGHTCHANGED,
            Qt::UniqueConnection);
}

QToolBar* WYX_SHELLWINDOW::WYX_TOOLBAR(QToolBar* toolBar) {
    // The menu no longer brings its toolbar along; it goes with the menu's
    // hold on it.
    if (CommandMenuBar* menu = windowMenu(this); menu && menu->toolBar() != toolBar)
        menu->setToolBar(nullptr);
    if (m_toolBar && m_toolBar != toolBar) {
        QToolBar* old = m_toolBar;
        removeToolBar(old);
        delete old;
    }
    m_toolBar = toolBar;
    // Kept apart from m_toolBar, which a child's toolbar may replace, so that childActivated can
    // return to the shell's own.
    m_ownToolBar = toolBar;
    if (toolBar) {
        attachToolBar(toolBar);
        toolBar->show();
    }
    return toolBar;
}

QToolBar* WYX_SHELLWINDOW::__SETCHILDTOOLBAR(QToolBar* toolBar) {
    // Nothing changes, and the current toolbar is returned, unless the location is 1 and the
    // toolbar is a new one.
    if (CHILDTOOLBARLOCATION != 1 || !toolBar || toolBar == m_toolBar) return m_toolBar;
    QToolBar* old = m_toolBar;
    m_toolBar = toolBar;
    attachToolBar(toolBar);
    // Showing one toolbar and hiding the other would each report a visibility change. The flag
    // silences both, and the single call afterwards does the layout once. The old toolbar is only
    // hidden, as its window may become active again.
    LSWITCHINGTOOLBAR = true;
    toolBar->show();
    if (old) old->hide();
    LSWITCHINGTOOLBAR = false;
    TOOLBARHEIGHTCHANGED();
    return m_toolBar;
}

void WYX_SHELLWINDOW::childActivated(QMdiSubWindow* child) {
    if (CHILDTOOLBARLOCATION != 1) return;
    // While the program is in the background no child is active, but the
    // last active one is still the current one: its toolbar stays.
    if (!child) child = m_client->currentSubWindow();
    QToolBar* wanted = child ? windowToolBar(child->widget()) : nullptr;
    // A child without a toolbar falls back to the shell's own, then to the one that belongs to the
    // shell window. If none is found, the current toolbar stays.
    if (!wanted) wanted = m_ownToolBar ? m_ownToolBar.data() : windowToolBar(this);
    if (wanted) __SETCHILDTOOLBAR(wanted);
}

void WYX_SHELLWINDOW::TOOLBARHEIGHTCHANGED() {
    if (LSWITCHINGTOOLBAR) return;
    ++m_layoutPasses;
    if (layout()) layout()->invalidate();
}

// --- status line ------------------------------------------------------------

void WYX_SHELLWINDOW::ENABLESTATUSBAR(bool on) {
    if (!on) {
        // The bar is searched for because QMainWindow::statusBar() would create one just to hide
        // it.
        if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) bar->hide();
        m_statusLine = false;
        qApp->removeEventFilter(this);
        return;
    }
    // The indicators are made once, when the line is first enabled; later calls only show the bar
    // again.
    if (m_indicators.isEmpty()) {
        QStatusBar* bar = statusBar();
        for (const char* name : {"INSAREA", "CAPSLOCKAREA", "NUMLOCKAREA", "SCROLLLOCKAREA"}) {
            auto* item = new wyx::IndicatorItem(this, QString::fromLatin1(name), bar);
            bar->addPermanentWidget(item);
            m_indicators.append(item);
        }
    }
    statusBar()->show();
    m_statusLine = true;
    // Key events go to whichever widget has the focus, so the filter sits on the application.
    // Installing it again moves it rather than adding a second one, so repeated calls do no harm.
    qApp->installEventFilter(this);
}

void WYX_SHELLWINDOW::setInsertMode(bool on) {
    m_insert = on;
    for (auto* item : m_indicators)
        item->update();
}

// Insert is a state the shell keeps itself. The lock keys come from m_keys when it is set,
// otherwise from an X11 source made on first use, which is why this const method casts its
// constness away. An unknown name counts as inactive.
bool WYX_SHELLWINDOW::keyActive(const QString& itemName) const {
    if (itemName == QLatin1String("INSAREA")) return m_insert;
    const KeyStateSource* keys = m_keys;
    if (!keys) {
        if (!m_x11) const_cast<WYX_SHELLWINDOW*>(this)->m_x11 = std::make_unique<X11KeyStateSource>();
        keys = m_x11.get();
    }
    if (itemName == QLatin1String("CAPSLOCKAREA")) return keys->capsLock();
    if (itemName == QLatin1String("NUMLOCKAREA")) return keys->numLock();
    if (itemName == QLatin1String("SCROLLLOCKAREA")) return keys->scrollLock();
    return false;
}

void WYX_SHELLWINDOW::drawKeyIndicator(QPainter& painter, const QString& itemName,
                                       const QRect& itemRect) const {
    painter.save();
    painter.setPen(keyActive(itemName) ? KEYINDICATORCOLOR : DISABLEDKEYINDICATORCOLOR);
    painter.setFont(QApplication::font());
    QRect r = itemRect;
    r.setBottom(r.bottom() - ITEMBORDER);
    painter.drawText(r, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, wyx::indicatorText(itemName));
    painter.restore();
}

bool WYX_SHELLWINDOW::eventFilter(QObject* watched, QEvent* event) {
    // The application filter sees the keys of all windows, so only widgets within this shell
    // count. The event is never consumed here; it goes on to the base class.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        auto* widget = static_cast<QWidget*>(watched);
        // A key the receiver leaves goes on to its parents: count it once.
        const bool propagated =
            event == m_lastKeyEvent && m_lastKeyTarget && widget->isAncestorOf(m_lastKeyTarget);
        m_lastKeyEvent = event;
        m_lastKeyTarget = widget;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Insert flips on a fresh press only: the release, the repeats of a held key and the same
        // event passed up to a parent leave it alone.
        if (!propagated && event->type() == QEvent::KeyPress && key->key() == Qt::Key_Insert &&
            !key->isAutoRepeat())
            m_insert = !m_insert;
        // The lock states are read when an item paints, so each press and release needs a repaint
        // to show a change.
        for (auto* item : m_indicators)
            item->update();
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- painting ---------------------------------------------------------------

bool WYX_SHELLWINDOW::MDIEXPOSE(QWidget* client, QPainter& painter) {
    const bool haveBitmap = !currentBitmap().isNull();
    // A tiled or stretched bitmap covers the area; without one the gradient
    // is painted so that nothing stale stays behind.
    if (!((m_bitmapStyle == 1 || m_bitmapStyle == 3) && haveBitmap)) MDIDRAW_GRADIENT(client, painter);
    // The order sets the layers: the bitmap covers the gradient, and the title and footers are
    // drawn over both. Style 1 tiles, style 0 draws no bitmap, and the others are placed by
    // placeBitmap.
    if (m_bitmapStyle == 1)
        MDIDRAW_SHELLBITMAP(client, painter);
    else if (m_bitmapStyle != 0)
        MDIDRAW_CENTREBITMAP(client, painter);
    if (!m_title.isEmpty()) MDIDRAW_TITLE(client, painter);
    if (!m_copyright1.isEmpty() || !m_copyright2.isEmpty()) MDIDRAW_COPYTEXT(client, painter);
    return true;
}

void WYX_SHELLWINDOW::MDIDRAW_GRADIENT(QWidget* client, QPainter& painter) {
    const int H = client->height(), W = client->width();
    // The count runs from 1 to H as gradientRow expects, while the row painted is y - 1.
    for (int y = 1; y <= H; ++y)
        painter.fillRect(QRect(0, y - 1, W, 1), wyx::gradientRow(y, H, m_colorIni, m_colorEnd));
}

void WYX_SHELLWINDOW::MDIDRAW_SHELLBITMAP(QWidget* client, QPainter& painter) {
    const QImage image = currentBitmap();
    const int bw = image.width(), bh = image.height();
    // An image without size would lead to a division by zero below.
    if (bw <= 0 || bh <= 0) return;
    const int n = client->width() / bw, m = client->height() / bh;
    // The bounds are inclusive to cover the remainder: 800 pixels with a bitmap 300 wide gives n =
    // 2 and three columns, the last running over the edge.
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= m; ++j)
            painter.drawImage(QPoint(bw * i, bh * j), image);
}

void WYX_SHELLWINDOW::MDIDRAW_CENTREBITMAP(QWidget* client, QPainter& painter) {
    const QImage image = currentBitmap();
    if (image.isNull()) return;
    const ShellRect rect{0, 0, client->width(), client->height()};
    const wyx::Placement p = wyx::placeBitmap(m_bitmapStyle, rect, image.size(), m_bitmapPosition);
    if (p.stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(p.target, image);
    } else {
        // The source rectangle has the size of the target, so the bitmap is cut at its right and
        // lower sides and not scaled.
        painter.drawImage(p.target.topLeft(), image, QRect(QPoint(0, 0), p.target.size()));
    }
}

QFont WYX_SHELLWINDOW::titleFont(int pixelHeight) const {
    QFont font(QStringLiteral("Times New Roman"));
    // Qt accepts only pixel sizes above zero, and a very low window could truncate the height to
    // 0.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QFont WYX_SHELLWINDOW::footerFont(int D) const {
    QFont font(QStringLiteral("Arial"));
    // Eight points in pixels with integer division: at 96 dots per inch 768 / 72 gives 10.
    font.setPixelSize(std::max(1, D * 8 / 72));
    return font;
}

namespace {
QString displayLines(QString text) {
    // The pairs must go first; replacing single carriage returns before them would turn each pair
    // into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
} // namespace

void WYX_SHELLWINDOW::MDIDRAW_TITLE(QWidget* client, QPainter& painter) {
    ShellRect R{0, 0, client->width(), client->height()};
    if (m_titleOffset) {
        // Only the left and top edges move, so the text wraps within what is left of the client
        // area.
        R.left += m_titleOffset->x();
        R.top += m_titleOffset->y();
    }
    // The title may take three quarters of the width: 600 pixels in a client area 800 wide.
    const int M = ((R.right - R.left + 1) * 3) / 4;
    const double F = R.bottom - R.top + 1;
    const int D = client->logicalDpiY();
    // Tested on the title as given, because displayLines removes the carriage returns.
    const bool multiLine = m_title.contains(QLatin1Char('\r'));
    const QString text = displayLines(m_title);

    QFont font;
    int flags = 0;
    int extentHeight = 0;
    if (!m_titleOffset) {
        // Besides returning the width, each call leaves the height of that try in extentHeight,
        // which centres a title of several lines below.
        const auto width = [&](int pixelHeight) {
            const QFontMetrics fm(titleFont(pixelHeight));
            if (!multiLine) {
                extentHeight = fm.height();
                return fm.horizontalAdvance(text);
            }
            const QRect c = fm.boundingRect(QRect(R.left, R.top, M, 0), Qt::AlignHCenter, text);
            extentHeight = c.height();
            return c.width() + 1;
        };
        const QList<wyx::TitleFontStep> steps = wyx::titleFontSequence(F, D, M, width);
        font = titleFont(-steps.last().height);
        width(-steps.last().height); // the extent at the font kept
        if (multiLine) {
            // The block is centred by moving the rectangle: 100 pixels of text in a height of 600
            // starts at 250. A single line leaves this to the alignment flags.
            R.top += ((R.bottom - R.top) - extentHeight) >> 1;
            R.bottom = R.top + extentHeight;
            flags = Qt::AlignHCenter | Qt::AlignTop;
        } else {
            flags = Qt::AlignCenter | Qt::TextSingleLine;
        }
    } else {
        font = titleFont(-wyx::offsetTitleFontHeight(F, D));
        flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    }
    painter.save();
    painter.setFont(font);
    // The shadow is drawn first, 3 pixels to the right and down, so that the title lies on top of
    // it.
    painter.setPen(m_shadowColour);
    painter.drawText(R.toQRect().translated(3, 3), flags, text);
    painter.setPen(m_titleColour);
    painter.drawText(R.toQRect(), flags, text);
    painter.restore();
}

void WYX_SHELLWINDOW::MDIDRAW_COPYTEXT(QWidget* client, QPainter& painter) {
    painter.save();
    const QFont font = footerFont(client->logicalDpiY());
    painter.setFont(font);
    painter.setPen(m_copyColour);
    const QFontMetrics fm(font);
    const ShellRect clientRect{0, 0, client->width(), client->height()};
    const struct {
        const QString& text;
        int flags;
    } footers[] = {{m_copyright1, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap},
                   {m_copyright2, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap}};
    for (const auto& f : footers) {
        if (f.text.isEmpty()) continue;
        // The height is measured with the text wrapped at 395 pixels. Each footer has its own
        // height, so texts with different line counts still end at the same bottom edge.
        const int k = fm.boundingRect(QRect(5, 0, 395, 0), f.flags, f.text).height();
        painter.drawText(wyx::footerRect(clientRect, k).toQRect(), f.flags, f.text);
    }
    painter.restore();
}

} // namespace buttons
