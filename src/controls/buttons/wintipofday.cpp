/*
 * Shows tips one at a time from either a list held in memory or a record server, with LASTTIP as
 * the position that both kinds share. A setTip call picks the source; SHOW then advances to a tip
 * and runs the dialog. NEXTTIP and PREVIOUSTIP only move the position and leave the rest to
 * LOADTIP, which brings it into range, fills the controls and sets the state of the two step
 * buttons. The constructor lays out the controls in dialog units, so the font metrics must be
 * measured before anything is placed. Ending the dialog may also close the server.
 */
#include "wintipofday.h"

#include "iconclasses.h"
#include "platform/uiservices.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPixmap>

namespace buttons {

namespace {
const char* const kHeading = "Biliyor muydunuz?";

// Strings are matched against the four accepted spellings, so " .t. " is true but "TRUE" is false;
// other types follow QVariant's own conversion. A null value gives false, which is how a missing
// flag in a tip hides the more button.
bool logicalValue(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("T") || s == QLatin1String("Y") || s == QLatin1String("1") ||
               s == QLatin1String(".T.");
    }
    return v.toBool();
}
} // namespace

// Field positions count from 1 and 0 means there is no such field, while the structure list counts
// from 0, hence pos - 1. The result is a bool for a logical field and a trimmed string for all
// other types.
QVariant ArrayNavigableServer::fieldGet(const QString& name) const {
    const int pos = m_server->fieldPos(name);
    if (pos == 0) return {};
    const QString value = m_server->fieldGet(pos);
    const QString type = m_server->structure().value(pos - 1).type.toUpper();
    if (type == QLatin1String("L")) return logicalValue(value);
    return value.trimmed();
}

QFont WINTIPOFDAY::fontF1() {
    QFont f = QApplication::font();
    f.setPointSize(8);
    return f;
}

QFont WINTIPOFDAY::fontF2() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    f.setBold(true);
    return f;
}

QFont WINTIPOFDAY::fontF3() {
    QFont f = QApplication::font();
    f.setPointSize(10);
    return f;
}

// A horizontal unit is a quarter of the average character width, a vertical one an eighth of the
// character height. With a base of 6 by 13, dlu(7, 8, 226, 128) gives x 11 (10.5 rounded), y 13,
// width 339 and height 208. Each edge is rounded by itself.
QRect WINTIPOFDAY::dlu(int x, int y, int w, int h) const {
    return QRect(qRound(x * m_baseX / 4), qRound(y * m_baseY / 8), qRound(w * m_baseX / 4),
                 qRound(h * m_baseY / 8));
}

WINTIPOFDAY::WINTIPOFDAY(QWidget* parent, const QVariant& extra) : QDialog(parent) {
    PREINIT(parent, extra);
    setModal(true);
    setObjectName(QStringLiteral("WINTIPOFDAY"));
    const QFont f1 = fontF1();
    setFont(f1);
    // Dialog units from the dialog's font, as the template is laid out in them.
    const QFontMetricsF fm(f1);
    // The average is taken over the 26 capital and 26 small letters. Both bases must be set before
    // the first dlu call below, or the layout would use the defaults from the class.
    m_baseX =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    m_baseY = fm.height();
    setFixedSize(dlu(0, 0, 240, 172).size());

    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);

    ODCBACKDROP = new QLabel(this);
    ODCBACKDROP->setObjectName(QStringLiteral("BACKDROP"));
    ODCBACKDROP->setGeometry(dlu(7, 8, 226, 128));
    ODCBACKDROP->setFrameStyle(QFrame::Box | QFrame::Plain);
    ODCBACKDROP->setAutoFillBackground(true);
    ODCBACKDROP->setPalette(white);
    ODCBACKDROP->setFont(f1);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("lightbulb"));
    m_picture->setGeometry(dlu(13, 12, 32, 29));
    m_picture->setPixmap(QPixmap::fromImage(bitmapResource(QStringLiteral("lightbulb"))));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const auto button = [&](const char* name, const QString& caption, const QString& tip, QRect r) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setFont(f1);
        b->setGeometry(r);
        // An auto-default button would take over the Enter key on getting the focus. With this
        // off, Enter outside the buttons stays with the close button, made the default below.
        b->setAutoDefault(false);
        return b;
    };
    OCCPBPREVIOUS = button("PBPREVIOUS", QStringLiteral("< &Önceki"), QStringLiteral("Önceki tüyoyu gör"),
                           dlu(73, 153, 48, 13));
    OCCPBNEXT = button("PBNEXT", QStringLiteral("&Sonraki >"), QStringLiteral("Sonraki tüyoyu gör"),
                       dlu(122, 153, 46, 13));
    OCCPBCLOSE = button("PBCLOSE", QStringLiteral("&Kapat"), QStringLiteral("Günün tüyosunu kapat"),
                        dlu(186, 153, 47, 13));
    OCCPBCLOSE->setDefault(true);
    OCCPBMORE = button("PBMORE", QStringLiteral("&Daha fazla bilgi"),
                       QStringLiteral("Bu tüyo hakkında daha fazla bilgi"), dlu(90, 119, 60, 12));

    ODCSHOWONSTARTUP = new QCheckBox(QStringLiteral("Başlarken göster"), this);
    ODCSHOWONSTARTUP->setObjectName(QStringLiteral("SHOWONSTARTUP"));
    ODCSHOWONSTARTUP->setToolTip(QStringLiteral("Program başladığında günün tüyosunu göster"));
    ODCSHOWONSTARTUP->setFont(f1);
    ODCSHOWONSTARTUP->setGeometry(dlu(6, 141, 67, 11));

    ODCTIPHEADING = new QLabel(QString::fromUtf8(kHeading), this);
    ODCTIPHEADING->setObjectName(QStringLiteral("TIPHEADING"));
    ODCTIPHEADING->setFont(fontF2());
    ODCTIPHEADING->setGeometry(dlu(46, 18, 186, 12));
    ODCTIPHEADING->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette heading = white;
    heading.setColor(QPalette::WindowText, QColor(255, 0, 0));
    ODCTIPHEADING->setPalette(heading);
    ODCTIPHEADING->setAutoFillBackground(true);

    ODCTIPTEXT = new QPlainTextEdit(this);
    ODCTIPTEXT->setObjectName(QStringLiteral("TIPTEXT"));
    ODCTIPTEXT->setReadOnly(true);
    ODCTIPTEXT->setFrameStyle(QFrame::NoFrame);
    ODCTIPTEXT->setFont(fontF3());
    ODCTIPTEXT->setGeometry(dlu(13, 43, 217, 74));
    ODCTIPTEXT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette text = white;
    text.setColor(QPalette::Text, QColor(0, 0, 255));
    ODCTIPTEXT->setPalette(text);

    // The more button lies on the text panel: keep it above the text.
    OCCPBMORE->raise();
    // The tab order is a chain, so each call must start from the widget the one before ended with.
    setTabOrder(OCCPBPREVIOUS, OCCPBNEXT);
    setTabOrder(OCCPBNEXT, OCCPBCLOSE);
    setTabOrder(OCCPBCLOSE, OCCPBMORE);
    setTabOrder(OCCPBMORE, ODCSHOWONSTARTUP);

    connect(OCCPBPREVIOUS, &QPushButton::clicked, this, &WINTIPOFDAY::PBPREVIOUS);
    connect(OCCPBNEXT, &QPushButton::clicked, this, &WINTIPOFDAY::PBNEXT);
    connect(OCCPBCLOSE, &QPushButton::clicked, this, &WINTIPOFDAY::PBCLOSE);
    connect(OCCPBMORE, &QPushButton::clicked, this, &WINTIPOFDAY::PBMORE);

    setWindowTitle(QStringLiteral("Günün Tüyosu"));
    UVRTOD icon;
    setWindowIcon(QIcon(QPixmap::fromImage(icon.image())));
    POSTINIT(parent, extra);
}

// Each setTip overload drops what the others stored, so only the source named by m_source holds
// data. LASTTIP is left alone, which lets the caller set it before or after.
void WINTIPOFDAY::setTip(const QVariantList& tips) {
    m_source = Source::Array;
    m_tips = tips;
    m_server = nullptr;
}

// A null server becomes Other, so Source::Server implies a non-null pointer and the methods below
// use m_server without testing it.
void WINTIPOFDAY::setTip(NavigableServer* server) {
    m_source = server ? Source::Server : Source::Other;
    m_server = server;
    m_tips.clear();
}

// A list inside a variant takes the array path. A null variant gives None and any other value
// Other; for both, stepping and loading return at once and the controls keep what they show.
void WINTIPOFDAY::setTip(const QVariant& other) {
    if (other.typeId() == QMetaType::QVariantList) return setTip(other.toList());
    m_source = other.isNull() ? Source::None : Source::Other;
    m_server = nullptr;
    m_tips.clear();
}

int WINTIPOFDAY::tipCount() const {
    if (m_source == Source::Array) return int(m_tips.size());
    if (m_source == Source::Server) return m_server->recCount();
    return 0;
}

void WINTIPOFDAY::setFocusTo(QWidget* w) {
    m_focusRequest = w;
    w->setFocus();
}

// The step comes first, so a caller that kept LASTTIP at 4 sees tip 5. LOADTIP may ask for the
// focus on a step button, so the close button is asked for afterwards to win.
int WINTIPOFDAY::SHOW(int showState) {
    Q_UNUSED(showState);
    NEXTTIP();
    setFocusTo(OCCPBCLOSE);
    return ui::services().execDialog(this);
}

void WINTIPOFDAY::NEXTTIP() {
    if (m_source == Source::Array) {
        const uint n = uint(m_tips.size());
        // Past the end it wraps to the first tip: with three tips, 3 becomes 1. An empty list
        // gives 0. The next button is disabled on the last tip, so the wrap mainly serves a new
        // SHOW with a kept position.
        LASTTIP = LASTTIP + 1 > n ? (n ? 1 : 0) : LASTTIP + 1;
    } else if (m_source == Source::Server) {
        if (LASTTIP == 0) {
            m_server->goTop();
        } else {
            // The record is found again from LASTTIP, as the server may stand elsewhere or the
            // caller may have set the position. Stepping past the last record wraps to the top.
            m_server->goTo(int(LASTTIP));
            m_server->skip(1);
            if (m_server->eof()) m_server->goTop();
        }
        // Still at the end of data after goTop means there are no records, and 0 marks that.
        LASTTIP = m_server->eof() ? 0 : uint(m_server->recNo());
    } else {
        return;
    }
    LOADTIP();
}

void WINTIPOFDAY::PREVIOUSTIP() {
    if (m_source == Source::Array) {
        const uint n = uint(m_tips.size());
        // Going back does not wrap: 1 stays 1, and 0 becomes 1. The upper bound pulls a position
        // left over from a longer list back in, so 9 with three tips gives 3, and it gives 0 for
        // an empty list.
        LASTTIP = std::min(LASTTIP > 1 ? LASTTIP - 1 : 1, n);
    } else if (m_source == Source::Server) {
        // This steps from the server's current record, which LOADTIP has left on the tip shown.
        m_server->skip(-1);
        LASTTIP = m_server->eof() ? 0 : uint(m_server->recNo());
    } else {
        return;
    }
    LOADTIP();
}

void WINTIPOFDAY::showTip(const QString& heading, const QString& text, bool more) {
    ODCTIPHEADING->setText(heading);
    ODCTIPTEXT->setPlainText(text);
    OCCPBMORE->setVisible(more);
}

void WINTIPOFDAY::showNoTip() {
    showTip(QString::fromUtf8(kHeading), QString(), false);
    OCCPBNEXT->setEnabled(false);
    OCCPBPREVIOUS->setEnabled(false);
}

void WINTIPOFDAY::LOADTIP() {
    if (m_source != Source::Array && m_source != Source::Server) return;
    // The empty case must leave before the clamp below, whose lower bound of 1 would otherwise
    // exceed its upper bound of 0.
    const uint n = uint(tipCount());
    if (n == 0) return showNoTip();
    // A position outside the tips there are shows the nearest one.
    LASTTIP = std::clamp(LASTTIP, 1u, n);
    if (m_source == Source::Array) {
        // QList::value gives a null variant past the end, so a record with only a heading shows
        // empty text and no more button.
        const QVariantList tip = m_tips.at(LASTTIP - 1).toList();
        showTip(tip.value(0).toString(), tip.value(1).toString(), logicalValue(tip.value(2)));
    } else {
        // The server is moved only when it is not already on the wanted record, as it usually is
        // after a step.
        if (uint(m_server->recNo()) != LASTTIP || m_server->eof()) m_server->goTo(int(LASTTIP));
        showTip(m_server->fieldGet(QStringLiteral("HEADING")).toString(),
                m_server->fieldGet(QStringLiteral("TIPTEXT")).toString(),
                logicalValue(m_server->fieldGet(QStringLiteral("SHOWMORE"))));
    }
    // The button that would lead outside the tips is disabled and the focus asked for on the other
    // one. With a single tip both tests hold, and both buttons end up disabled.
    if (LASTTIP == n) {
        OCCPBNEXT->setEnabled(false);
        setFocusTo(OCCPBPREVIOUS);
    } else {
        OCCPBNEXT->setEnabled(true);
    }
    if (LASTTIP == 1) {
        OCCPBPREVIOUS->setEnabled(false);
        setFocusTo(OCCPBNEXT);
    } else {
        OCCPBPREVIOUS->setEnabled(true);
    }
}

QVariant WINTIPOFDAY::MOREINFO() {
    return {};
}

bool WINTIPOFDAY::SHOWONSTARTUP() const {
    return ODCSHOWONSTARTUP->isChecked();
}

bool WINTIPOFDAY::SHOWONSTARTUP(bool show) {
    ODCSHOWONSTARTUP->setChecked(show);
    return show;
}

// The close button, Escape and the window's close box all end here, so the server is closed
// whichever way the dialog goes. The used() test leaves alone a server that is already closed.
void WINTIPOFDAY::done(int result) {
    if (CLOSESERVER && m_source == Source::Server && m_server->used()) m_server->close();
    QDialog::done(result);
}

} // namespace buttons
