#include "padwin.h"

#include "frame/calculator.h"
#include "frame/fonksdbf.h"
#include "frame/fonksgenel.h"
#include "frame/fonksmesaj.h"
#include "frame/kvcontrols.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "kvrichedit.h"
#include "margindialog.h"
#include "padprint.h"
#include "padshellmetods.h"
#include "padtext.h"
#include "platform/core/rtfreader.h"
#include "platform/menutable.h"
#include "platform/rtfdocument.h"
#include "platform/uiservices.h"
#include "standardpadmenu.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace pad {

QList<RulerMark> rulerMarks(int width) {
    QList<RulerMark> marks;
    for (int k = 1; 96 * k - 48 < width; ++k) {
        marks.append({96 * k, QString::number(k)});
        marks.append({96 * k - 48, QStringLiteral("|")});
    }
    return marks;
}

QFont editorFont(const MYFONT& made) {
    QFont font(made.faceName);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch((made.pitchAndFamily & 0x3) == 1);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(made.weight <= 0 ? 400 : made.weight, 1, 1000)));
    // A character height in pixels at the layout's 96 dots to the inch.
    const int pixels = made.height < 0 ? -made.height : 12;
    font.setPointSizeF(pixels * 72.0 / 96.0);
    return font;
}

int pageWidthPixels(int dotsPerInch) {
    const int line = 14400 * dotsPerInch / 1440; // the 10-inch line in pixels
    return int(std::lround(line * 1.181019332162));
}

QStringList paragraphsOf(const QTextDocument* document) {
    QStringList lines;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

QString dataFolder() {
    return talvor::dataFolder();
}

bool isUntitled(const QString& name) {
    return name.left(5) == QStringLiteral("Adsız");
}

int marginNumber(const QString& text) {
    // Far outside any page, yet still in range for the twips arithmetic.
    return int(std::clamp(std::trunc(talvor::numberOf(text)), -1.0e6, 1.0e6));
}

bool marginsFit(const QString& leftText, const QString& rightText) {
    const int left = marginNumber(leftText);
    const int right = marginNumber(rightText);
    return left >= 0 && right > left && right <= 10;
}

QString marginsRefused() {
    return QStringLiteral("Bu marjlar sayfaya sığmıyor.\n\nSol marj 0 ya da daha büyük, sağ marj sol marjdan "
                          "büyük ve en çok 10 inç olmalıdır.");
}

int leftIndentFor(const QString& leftText) {
    return marginNumber(leftText) * 1440;
}

int rightIndentFor(const QString& rightText) {
    return (7 - marginNumber(rightText)) * 1440;
}

} // namespace pad

namespace {

QString overwriteQuestion(const QString& name) {
    return name + QStringLiteral(" Dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?");
}

QString closeQuestion(const QString& caption) {
    return caption +
           QStringLiteral(" Dosyasındaki metin değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?");
}

} // namespace

namespace {
QPixmap padIconPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 32.0, size / 32.0);
    // A sheet with a folded corner and lines of text...
    p.setPen(QPen(QColor(70, 70, 90), 1));
    p.setBrush(QColor(252, 252, 240));
    p.drawPolygon(QPolygonF({{5.5, 2.5}, {20.5, 2.5}, {26.5, 8.5}, {26.5, 29.5}, {5.5, 29.5}}));
    p.setBrush(QColor(210, 210, 200));
    p.drawPolygon(QPolygonF({{20.5, 2.5}, {20.5, 8.5}, {26.5, 8.5}}));
    p.setPen(QPen(QColor(40, 90, 170), 1.5));
    for (double y = 12; y <= 26; y += 3.5)
        p.drawLine(QPointF(9, y), QPointF(y < 20 ? 23 : 17, y));
    // ...and a pencil writing on it.
    p.setPen(QPen(QColor(120, 70, 10), 1));
    p.setBrush(QColor(240, 180, 40));
    p.drawPolygon(QPolygonF({{29, 14}, {31, 16}, {21, 27}, {18, 28.5}, {19, 25}}));
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygonF({{19, 25}, {21, 27}, {18, 28.5}}));
    return pm;
}
} // namespace

IDI_COCPADICON::IDI_COCPADICON() {
    for (int size : {16, 32})
        addPixmap(padIconPixmap(size));
}

PADWIN::PADWIN(STANDARDSHELLWINDOW* shell, bool, bool, const QVariant&, const QVariant&)
    : QWidget(nullptr), m_shell(shell) {
    setObjectName(QStringLiteral("PADWIN"));
    setWindowIcon(IDI_COCPADICON());
    ODCRICHEDIT = new KVRICHEDIT(this, KVRICHEDIT::kControlId);
    ODCRICHEDIT->setGeometry(10, 10, 2, 2);
    ODCRICHEDIT->show();
    setFocusProxy(ODCRICHEDIT);

    // Construction's last steps.
    NLEFTMARGIN = 0;
    NRIGHTMARGIN = 11520;
    INITAPPEARANCE();
    ODCRICHEDIT->document()->setModified(false);
    ODCRICHEDIT->setTextLimit(KVRICHEDIT::kTextLimit);

    connect(ODCRICHEDIT, &QTextEdit::textChanged, this, &PADWIN::EDITCHANGE);
    connect(ODCRICHEDIT, &KVRICHEDIT::filesDropped, this, [this](const QStringList& files) {
        if (!m_shell) return;
        if (auto* commands = m_shell->findChild<PADSHELLMETODS*>()) commands->DROP(files);
    });
    if (m_shell)
        connect(ODCRICHEDIT->contextMenu(), &ED_CONT_MENU::itemHighlighted, m_shell,
                &STANDARDSHELLWINDOW::setStatusMessage);
}

// A window destroyed without a close (the shell going away) drops out of the
// shell's list by its guarded pointer; nothing else is done then.
PADWIN::~PADWIN() = default;

void PADWIN::INITAPPEARANCE() {
    // The text is laid out on a 10-inch line (14400 twips); the ruler shows
    // the page edge one step further.
    NWIDTH = 14400;
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    ODCRICHEDIT->setLineWrapMode(QTextEdit::FixedPixelWidth);
    ODCRICHEDIT->setLineWrapColumnOrWidth(NWIDTH * dpi / 1440);
    ODCRICHEDIT->setAcceptRichText(true);
    ODCRICHEDIT->setTabChangesFocus(false);

    // The fixed-pitch "Courier New" the editor shows its text in, 12 pixels
    // high. The control takes the font's face, height, weight, character set
    // and pitch, not the width it was asked for: the face keeps its own width.
    const QFont font = pad::editorFont(CREATEFONT(12, 12));
    ODCRICHEDIT->document()->setDefaultFont(font);
    ODCRICHEDIT->setFont(font);
    ODCRICHEDIT->setCurrentCharFormat(QTextCharFormat());

    NWIDTH = pad::pageWidthPixels(dpi);
}

QMdiSubWindow* PADWIN::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void PADWIN::showStatus(const QString& text) {
    if (m_shell) m_shell->setStatusMessage(text);
}

// ---- Loading and saving -----------------------------------------------------

bool PADWIN::loadFile(const QString& path) {
    const QString kind = path.right(3).toUpper();
    if (kind != QStringLiteral("RTF") && kind != QStringLiteral("TXT")) return true; // nothing to load
    QByteArray bytes;
    if (!pad::readDocumentFile(path, &bytes)) return false;
    // A .RTF file is rich text only when it begins with "{\rtf", nothing
    // before it, as rich edit controls take it; anything else is plain text
    // read as a .TXT file is, so plain text saved under such a name opens again.
    if (kind == QStringLiteral("RTF") && bytes.startsWith("{\\rtf")) {
        const rtf::ReadResult read = rtf::read(bytes, pad::editorLimits());
        if (!read.usable() || !pad::fitsEditor(read.document)) return false;
        // Filled while no view shows it (nothing laid out, no undo steps
        // kept), then given to the editor whole.
        QPointer<QTextDocument> shown = ODCRICHEDIT->document();
        auto* filled = new QTextDocument(ODCRICHEDIT);
        filled->setDefaultFont(shown->defaultFont());
        filled->setDocumentMargin(shown->documentMargin());
        filled->setUndoRedoEnabled(false);
        rtf::toTextDocument(read.document, filled);
        filled->setUndoRedoEnabled(true);
        filled->setModified(false);
        ODCRICHEDIT->setDocument(filled); // the control deletes its own document
        if (shown && shown->parent() == ODCRICHEDIT) delete shown;
    } else {
        if (bytes.isEmpty()) return false;
        const QStringList lines = pad::decodeText(bytes);
        if (!pad::fitsEditor(lines)) return false;
        ODCRICHEDIT->setLoadedPlainText(lines);
    }
    // Undo starts from the loaded document, never from an empty one.
    ODCRICHEDIT->document()->clearUndoRedoStacks();
    showFirstLine();
    return true;
}

void PADWIN::showFirstLine() {
    ODCRICHEDIT->moveCursor(QTextCursor::Start);
    ODCRICHEDIT->verticalScrollBar()->setValue(0);
    ODCRICHEDIT->horizontalScrollBar()->setValue(0);
}

bool PADWIN::saveTo(const QString& path, bool richText) {
    const QByteArray bytes = richText ? rtf::writeTextDocument(ODCRICHEDIT->document())
                                      : pad::encodeText(pad::paragraphsOf(ODCRICHEDIT->document()));
    QString reason;
    if (!pad::writeDocumentFile(path, bytes, &reason)) {
        ERRMESS(this, QString(), path + QStringLiteral(" dosyası kaydedilemiyor...\n\n") + reason);
        return false;
    }
    if (!richText) showStatus(QStringLiteral("Dosya başarıyla kaydedildi!"));
    return true;
}

bool PADWIN::RTFSAVE() {
    if (pad::isUntitled(CFNAME)) return RTFSAVEAS();
    if (!saveTo(CFNAME, CFNAME.right(3).toUpper() == QStringLiteral("RTF"))) return false;
    setLCHANGE(false);
    return true;
}

bool PADWIN::RTFSAVEAS() {
    const QStringList extensions = {QStringLiteral(".TXT"), QStringLiteral(".RTF")};
    ui::FileDialogRequest request;
    request.save = true;
    request.caption = QStringLiteral("Farklı Kaydet");
    request.folder = pad::dataFolder();
    request.fileName = CFNAME;
    request.filters = {QStringLiteral("*.TXT (*.[Tt][Xx][Tt])"), QStringLiteral("*.RTF (*.[Rr][Tt][Ff])")};
    request.filterIndex = 0;
    const ui::FileDialogResult chosen = ui::services().fileDialog(this, request);
    TLRDEFAULTS();
    if (!chosen.accepted || chosen.path.isEmpty()) return false;

    const QString extension = extensions.value(chosen.filterIndex, extensions.first());
    // A filter's any-case pattern that reached the name is its plain extension.
    QString name = ui::plainFileName(chosen.path);
    if (SFILEEXT(name).isEmpty()) name += extension;
    if (QFileInfo::exists(name)) {
        const ui::Reply reply =
            ui::services().message(this, QStringLiteral("Uyarı..."), overwriteQuestion(name),
                                   ui::Icon::Question, ui::Buttons::YesNo);
        if (reply != ui::Reply::Yes) return false;
    }
    // The format follows the chosen filter, whatever the name says.
    if (!saveTo(name, extension == QStringLiteral(".RTF"))) return false;
    setLCHANGE(false);
    CFNAME = name;
    setWindowTitle(name);
    return true;
}

void PADWIN::SAVEASASCII() {}

bool PADWIN::QUERYCLOSE() {
    if (!LCHANGE()) return true;
    const ui::Reply reply =
        ui::services().message(this, QStringLiteral("Uyarı..."), closeQuestion(windowTitle()),
                               ui::Icon::Question, ui::Buttons::YesNoCancel);
    switch (reply) {
    case ui::Reply::Yes:
        // A save that is cancelled or fails keeps the window and its text.
        if (!RTFSAVE()) return false;
        setLCHANGE(false);
        return true;
    case ui::Reply::No:
        return true;
    default:
        return false;
    }
}

// ---- Editing ------------------------------------------------------------------

void PADWIN::EDITCHANGE() {
    setLCHANGE(true);
    if (m_shell && m_shell->shellMenu()) m_shell->shellMenu()->enableItem(STANDARDPADMENU::FileSave);
}

void PADWIN::MENUCOMMAND(int id, const QString& handler) {
    if (handler == QStringLiteral("YAZıM_DÜZENLE_SOL") || id == STANDARDPADMENU::AlignLeft ||
        id == ED_CONT_MENU::AlignLeft)
        RTFALIGN(1);
    else if (handler == QStringLiteral("YAZıM_DÜZENLE_SAĞ") || id == STANDARDPADMENU::AlignRight ||
             id == ED_CONT_MENU::AlignRight)
        RTFALIGN(2);
    else if (handler == QStringLiteral("YAZıM_DÜZENLE_ORTA") || id == STANDARDPADMENU::AlignCentre ||
             id == ED_CONT_MENU::AlignCentre)
        RTFALIGN(3);
}

void PADWIN::RTFALIGN(int alignment) {
    Qt::Alignment a;
    switch (alignment) {
    case 1:
        a = Qt::AlignLeft;
        break;
    case 2:
        a = Qt::AlignRight;
        break;
    case 3:
        a = Qt::AlignHCenter;
        break;
    default:
        return;
    }
    ODCRICHEDIT->setAlignment(a);
    EDITCHANGE();
}

void PADWIN::SETFONT() {
    if (ODCRICHEDIT->RTFCHANGEFONT()) EDITCHANGE();
}

void PADWIN::SETMARGINS() {
    MARGINDIALOG dialog(this);
    if (ui::services().execDialog(&dialog) == 0) return;
    if (!pad::marginsFit(dialog.SLELM->text(), dialog.SLERM->text())) return; // the dialog refused them
    // The margins apply to the whole document: its paragraphs' indents.
    QTextBlockFormat format;
    format.setLeftMargin(pad::leftIndentFor(dialog.SLELM->text()) / rtf::kTwipsPerPixel);
    format.setRightMargin(pad::rightIndentFor(dialog.SLERM->text()) / rtf::kTwipsPerPixel);
    format.setTextIndent(0);
    QTextCursor cursor(ODCRICHEDIT->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
    EDITCHANGE();
}

void PADWIN::CUT() {
    ODCRICHEDIT->cut();
}

void PADWIN::COPY() {
    ODCRICHEDIT->copy();
}

void PADWIN::PASTE() {
    ODCRICHEDIT->paste();
}

void PADWIN::SELECTALL() {
    ODCRICHEDIT->selectAll();
}

void PADWIN::FILEPRINT() {
    if (!m_shell || !m_shell->PRINTER()) return;
    const pad::PrintResult printed =
        pad::print(ODCRICHEDIT->document(), m_shell->PRINTER(), m_shell->chosenPrinter(), CFNAME);
    if (printed.done) {
        showStatus(printed.status);
        return;
    }
    // A printer that the failed print left busy is replaced, its set-up kept.
    m_shell->renewPrinter();
    showStatus(QString());
    ERRMESS(this, QString(), printed.message);
}

void PADWIN::WIN_HESMAK() {
    const QString problem = talvor::runCalculator();
    if (!problem.isEmpty()) showStatus(problem);
}

// ---- Closing ------------------------------------------------------------------

void PADWIN::CLOSE() {
    if (QMdiSubWindow* sw = subWindow())
        sw->close();
    else
        close();
}

void PADWIN::CLOSEALL() {
    if (m_shell) m_shell->closeAllChildren();
}

void PADWIN::closeEvent(QCloseEvent* event) {
    // The shell's exit asked this window's question already.
    if (!property(STANDARDSHELLWINDOW::kCloseConfirmed).toBool() && !QUERYCLOSE()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_closeAnnounced) {
        m_closeAnnounced = true;
        emit closeAccepted(this);
    }
}

// ---- Layout and ruler -----------------------------------------------------------

void PADWIN::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!ODCRICHEDIT) return;
    const QRect r = rect();
    ODCRICHEDIT->setGeometry(r.left(), r.top() + pad::kRulerHeight, r.width(),
                             std::max(0, r.height() - pad::kRulerHeight));
}

void PADWIN::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int W = width();
    const int P = NWIDTH;
    const int base = pad::kRulerHeight; // the strip's lower edge
    auto y = [&](int h) { return base - h; };
    const QColor grey(127, 127, 127);
    const QColor light(191, 191, 191);

    p.setPen(Qt::white);
    p.drawLine(1, y(1), W - 13, y(1));
    p.setPen(grey);
    p.setBrush(Qt::white);
    p.drawRect(1, y(2) - 20, W, 20);
    p.setPen(Qt::black);
    p.drawLine(2, y(21), P, y(21));
    if (W - P - 2 > 0) {
        p.setPen(light);
        p.setBrush(light);
        p.drawRect(P + 1, y(3) - 18, W - P - 2, 18);
    }
    p.setPen(Qt::white);
    p.drawLine(P + 1, y(21), W, y(21));
    p.setPen(grey);
    p.drawLine(P + 1, y(20), P + 1, y(2));
    p.setPen(Qt::black);
    for (const pad::RulerMark& m : pad::rulerMarks(W)) {
        const int h = m.text == QStringLiteral("|") ? 5 : 4;
        p.drawText(m.x, y(h), m.text);
    }
}
