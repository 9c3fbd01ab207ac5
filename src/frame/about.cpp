/*
 * Draws the program's icons with QPainter and builds the about dialog. The icon classes only hand
 * a finished drawing to their QIcon base. The dialog creates its labels from a table, lets
 * fitToTexts enlarge them and the window to suit the fonts in use, and then has POSTINIT put in
 * the terms of use. Fonts and texts must be set before the fitting, because it relies on the
 * labels' size hints. m_controls keeps the labels for the fitting and for the look-up by id.
 */
#include "about.h"

#include "platform/uiservices.h"

#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Dialog units of the 8-point dialog font in pixels.
constexpr double kUnitX = 1.5;
constexpr double kUnitY = 1.625;

// Each value is scaled and rounded by itself: dlu(85, 7, 66, 15) gives x 128, y 11, width 99 and
// height 24.
QRect dlu(int x, int y, int w, int h) {
    return QRect(qRound(x * kUnitX), qRound(y * kUnitY), qRound(w * kUnitX), qRound(h * kUnitY));
}

// The platform's colour number 3, the same shade everywhere in the program.
QColor colourThree() {
    return QColor(128, 128, 128);
}

QFont makeFont(const QString& family, int points, bool bold, bool italic, bool underline) {
    QFont f(family);
    f.setPointSize(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// A 32-pixel item icon: a coloured coin with a sign for costs or income.
QIcon coinIcon(const QColor& colour, const QString& sign) {
    QIcon icon;
    // Two sizes are drawn separately, so the small icon is not a shrunken large one. Measures
    // follow `size`: the outline is 1 pixel wide at 16 and 2 at 32, and the sign is 10 and 21
    // pixels high.
    for (int size : {16, 32}) {
        QPixmap pm(size, size);
        // A new pixmap has undefined content, so it is cleared before the first stroke.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour.darker(160), size / 16.0));
        QRadialGradient g(size * 0.35, size * 0.35, size * 0.7);
        g.setColorAt(0, colour.lighter(150));
        g.setColorAt(1, colour);
        p.setBrush(g);
        // The inset of one pixel leaves room for the outer half of the outline, which is 1 pixel
        // at size 32.
        p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(size * 2 / 3);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, sign);
        // The painter must let go of the pixmap before it is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// The same picture at three sizes, the last of them not square. Places are fractions of width and
// height, so one set of numbers serves them all.
QIcon programIcon() {
    QIcon icon;
    for (QSize size : {QSize(16, 16), QSize(32, 32), QSize(130, 124)}) {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = size.width(), h = size.height();
        // A field under a sky, with a rising line of growth.
        QLinearGradient sky(0, 0, 0, h);
        sky.setColorAt(0, QColor(120, 180, 235));
        sky.setColorAt(1, QColor(220, 240, 255));
        // Sky and field are filled without an outline; a pen is set only for the line drawn last,
        // on top of them.
        p.setPen(Qt::NoPen);
        p.setBrush(sky);
        p.drawRoundedRect(QRectF(0, 0, w, h), w / 10, h / 10);
        p.setBrush(QColor(70, 140, 50));
        QPainterPath field;
        field.moveTo(0, h * 0.65);
        field.cubicTo(w * 0.3, h * 0.55, w * 0.7, h * 0.75, w, h * 0.6);
        field.lineTo(w, h);
        field.lineTo(0, h);
        field.closeSubpath();
        p.drawPath(field);
        // The width is at least one pixel: w / 20 would be 0.8 at 16 pixels and is raised to 1,
        // while at 130 it is 6.5.
        p.setPen(QPen(QColor(200, 40, 30), qMax(1.0, w / 20)));
        p.drawLine(QPointF(w * 0.15, h * 0.55), QPointF(w * 0.45, h * 0.35));
        p.drawLine(QPointF(w * 0.45, h * 0.35), QPointF(w * 0.6, h * 0.45));
        p.drawLine(QPointF(w * 0.6, h * 0.45), QPointF(w * 0.88, h * 0.15));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

// Constructing one of these icons draws its pixmaps anew, so a QGuiApplication must exist by then.
// The drawing sits in the QIcon base, which is why a temporary such as _0TLRICO() can be passed to
// setWindowIcon.
YMASRAF::YMASRAF() : QIcon(coinIcon(QColor(180, 60, 40), QStringLiteral("Y"))) {}
IMASRAF::IMASRAF() : QIcon(coinIcon(QColor(200, 120, 30), QStringLiteral("M"))) {}
IGELIRLER::IGELIRLER() : QIcon(coinIcon(QColor(40, 140, 60), QStringLiteral("G"))) {}
_0TLRICO::_0TLRICO() : QIcon(programIcon()) {}

// The line breaks are part of the text. The label does not wrap words, so the longest of these
// lines decides how wide it must be.
QString HELPABOUT::disclaimer() {
    return QStringLiteral("  Bu programda çok sayıda değişken bulunmakta, girdilerin seçimi ve\n"
                          "  sonuçların yorumlanması ise temel bilgi gerektirmektedir. Bu sebepten,\n"
                          "  her kullanıcı kendi riskini taşır.Yazarlar, hiç bir sorumluluk kabul etmez.");
}

HELPABOUT::HELPABOUT(QWidget* owner, const QVariant& extra) : QDialog(owner) {
    Q_UNUSED(extra);
    setObjectName(QStringLiteral("HELPABOUT"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont dialogFont(QStringLiteral("MS Shell Dlg"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);

    const QFont title = makeFont(QStringLiteral("Arial"), 12, true, false, true);
    const QFont big = makeFont(QStringLiteral("Arial"), 14, true, false, false);
    const QFont name = makeFont(QStringLiteral("Microsoft Sans Serif"), 10, false, true, true);
    const QFont plain = makeFont(QStringLiteral("MS Sans Serif"), 10, false, false, false);

    struct Control {
        int id;
        QLabel** field;
        const char* objectName;
        QRect rect;
        Qt::Alignment align;
        QString text;
        const QFont* font;
    };
    // `field` is the address of the member that will hold the label, so a row both describes a
    // label and says where its pointer goes. A null font leaves the label with the dialog's own
    // 8-point font. The other fonts are the locals above; setFont copies them, so they need not
    // outlive the constructor.
    const Control controls[] = {
        {100, &ABOUTTEXT, "ABOUTTEXT", dlu(85, 7, 66, 15), Qt::AlignLeft, QStringLiteral("TALVOR 2.0"),
         &title},
        {101, &FIXEDTEXT1, "FIXEDTEXT1", dlu(32, 29, 176, 15), Qt::AlignLeft,
         QStringLiteral("Tarımsal Yatırım Değerlendirme"), &big},
        {102, &FIXEDTEXT2, "FIXEDTEXT2", dlu(60, 66, 124, 12), Qt::AlignHCenter,
         QStringLiteral("Talvor Geliştirme Ekibi"), &name},
        {103, &FIXEDTEXT3, "FIXEDTEXT3", dlu(68, 129, 107, 11), Qt::AlignLeft,
         QStringLiteral("Tarım Ekonomisi Çalışmaları"), &plain},
        {104, &FIXEDTEXT4, "FIXEDTEXT4", dlu(88, 144, 60, 11), Qt::AlignHCenter,
         QStringLiteral("2026 - Ankara"), nullptr},
        {105, &FIXEDTEXT5, "FIXEDTEXT5", dlu(64, 158, 128, 11), Qt::AlignHCenter,
         QStringLiteral("Tüm hakları saklıdır."), nullptr},
        {106, &FT_DISCLAIMER, "FT_DISCLAIMER", dlu(8, 180, 228, 30), Qt::AlignLeft, QString(), nullptr},
        {107, &FIXEDTEXT8, "FIXEDTEXT8", dlu(64, 80, 112, 12), Qt::AlignHCenter,
         QStringLiteral("Proje ve Yazılım Tasarımı"), nullptr},
        {108, &FIXEDTEXT9, "FIXEDTEXT9", dlu(84, 48, 64, 14), Qt::AlignLeft, QStringLiteral("Programı"),
         &big},
        {109, &FIXEDTEXT10, "FIXEDTEXT10", dlu(8, 169, 56, 11), Qt::AlignLeft,
         QStringLiteral("Kullanım Şartları:"), nullptr},
        {110, &FIXEDTEXT11, "FIXEDTEXT11", dlu(36, 96, 164, 13), Qt::AlignHCenter,
         QStringLiteral("Talvor Kullanıcı Topluluğu"), &name},
        {111, &FIXEDTEXT12, "FIXEDTEXT12", dlu(36, 110, 164, 13), Qt::AlignHCenter,
         QStringLiteral("Sınama ve Örnek Veriler"), nullptr},
    };
    for (const Control& c : controls) {
        auto* label = new QLabel(c.text, this);
        label->setObjectName(QString::fromLatin1(c.objectName));
        label->setProperty("controlId", c.id);
        label->setGeometry(c.rect);
        // The horizontal part is read again by fitToTexts to decide which way a label grows.
        label->setAlignment(c.align | Qt::AlignTop);
        if (c.font) label->setFont(*c.font);
        *c.field = label;
        m_controls.append(label);
    }
    // The terms of use keep a few pixels clear of their box's edges.
    FT_DISCLAIMER->setMargin(4);
    // The margin is set before the measuring because the size hint includes it.
    FT_DISCLAIMER->setText(disclaimer()); // measured below; set again by POSTINIT
    fitToTexts();
    // The label keeps the size it was given, as no layout manages it, and stays empty until
    // POSTINIT.
    FT_DISCLAIMER->setText(QString());
    // Without this the label would not paint the Window colour set below.
    FT_DISCLAIMER->setAutoFillBackground(true);
    QPalette pal = FT_DISCLAIMER->palette();
    pal.setColor(QPalette::Window, colourThree());
    // Black on the grey reads well (white on it is too faint).
    pal.setColor(QPalette::WindowText, Qt::black);
    // `pal` is a copy, so the colours take effect only here.
    FT_DISCLAIMER->setPalette(pal);
    FT_DISCLAIMER->setWordWrap(false);

    setWindowTitle(QStringLiteral("Hakkında..."));
    setWindowIcon(_0TLRICO());
    POSTINIT();
}

// The template's places are in dialog units of the original's dialog font;
// fonts here may be wider. A text that does not fit grows its control (to the
// right, or on both sides when centred), and the dialog grows with it.
void HELPABOUT::fitToTexts() {
    constexpr int kMargin = 8;
    // Starts from the template's size, 366 by 354 pixels, so the dialog can grow but never gets
    // smaller than that.
    QRect all(QPoint(0, 0), dlu(0, 0, 244, 218).size());
    for (QLabel* l : m_controls) {
        QRect r = l->geometry();
        const QSize hint = l->sizeHint();
        if (hint.width() > r.width()) {
            const int grow = hint.width() - r.width();
            // Half of the growth goes to the left. A centred label 100 wide that needs 130 moves
            // 15 to the left and ends 15 further right.
            if (l->alignment() & Qt::AlignHCenter) r.moveLeft(r.left() - grow / 2);
            r.setWidth(hint.width());
        }
        // Extra height goes downwards only; the labels below are not moved.
        if (hint.height() > r.height()) r.setHeight(hint.height());
        l->setGeometry(r);
        // Keeps the margin at the left, right and bottom of the label, but adds none above it.
        all = all.united(r.adjusted(-kMargin, 0, kMargin, kMargin));
    }
    // A label that grew past the left edge makes all.left() negative. With -5 the labels move 5 to
    // the right, so that none is cut off; if nothing reached past the edge, the shift is zero.
    const QPoint shift(-all.left(), -all.top());
    for (QLabel* l : m_controls)
        l->move(l->pos() + shift);
    // Has to come before the loop below, which reads the new width().
    setFixedSize(all.size());
    // The credits stand in the middle of the dialog whatever their fonts'
    // widths: each spans the dialog and centres its text. The terms of use
    // and their heading stay at the left.
    for (QLabel* l : m_controls) {
        if (l == FT_DISCLAIMER || l == FIXEDTEXT10) continue;
        l->setGeometry(kMargin, l->y(), width() - 2 * kMargin, l->height());
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

// Searches by the controlId property set in the constructor. The ids run from 100 to 111; others
// give nullptr.
QLabel* HELPABOUT::control(int id) const {
    for (QLabel* l : m_controls)
        if (l->property("controlId").toInt() == id) return l;
    return nullptr;
}

void HELPABOUT::POSTINIT() {
    FT_DISCLAIMER->setText(disclaimer());
}

// Ends the dialog with 1, the value of QDialog::Accepted.
void HELPABOUT::PBTAMAM() {
    done(1);
}

// The dialog lives on the stack and is destroyed on return, so execDialog must not keep the
// pointer after it comes back.
void showAbout(QWidget* owner) {
    HELPABOUT dlg(owner);
    ui::services().execDialog(&dlg);
}
