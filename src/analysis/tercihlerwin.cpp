/*
 * Builds the modal dialog in which the user enters the rate, period and currency on one tab and
 * ticks report sections on the other. The pages normalise their own input; PBTAMAM gathers it into
 * the dialog's public fields and decides whether to close or to lead the user to what is still
 * needed. The fields are filled even by an OK press that does not close the dialog, so a caller
 * has to go by the dialog result: 1 for accepted, 0 for cancelled.
 */
#include "tercihlerwin.h"

#include "frame/about.h"
#include "frame/fonksgenel.h"
#include "frame/kvcontrols.h"
#include "platform/captionroom.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Dialog units of an 8-point dialog font, in pixels.
QRect du(int x, int y, int w, int h) {
    // Multiplying before dividing keeps the fraction until the last step, where integer division
    // drops it: du(33, 27, 121, 12) gives 49, 43, 181, 19.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

QPixmap penPixmap(const QColor& colour) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content; without this fill the area around the pen would show it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    // The first two points are the pen's blunt end at the upper right, the other three its tip at
    // the lower left; the line drawn after it sets off the tip.
    const QPointF body[] = {{11, 1}, {15, 5}, {5, 15}, {1, 15}, {1, 11}};
    p.drawPolygon(body, 5);
    p.drawLine(QPointF(3, 11), QPointF(5, 13));
    // Painting has to end before the pixmap is returned, as a pixmap should not be copied while a
    // painter is active on it.
    p.end();
    return pixmap;
}

QFont staticTextFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(10);
    return font;
}

} // namespace

PENRED::PENRED() : QIcon(penPixmap(QColor(200, 0, 0))) {}

PENGREEN::PENGREEN() : QIcon(penPixmap(QColor(0, 160, 0))) {}

// The group box is created first, so that the fields, which are its siblings and not its children,
// lie above it. Their positions therefore count from the page, not from the box.
TABCONTROL1_PAGE1::TABCONTROL1_PAGE1(QWidget* owner) : QWidget(owner) {
    ODCGROUPBOX1 = new QGroupBox(QStringLiteral("Aşağıdaki parametreleri giriniz"), this);
    ODCGROUPBOX1->setGeometry(du(6, 6, 227, 117));
    ODCFIXEDTEXT1 = new QLabel(QStringLiteral("Cari faiz oranını, %.....................:"), this);
    ODCFIXEDTEXT1->setGeometry(du(33, 27, 121, 12));
    ODCSLE_CFO = new KVSLETAB(this);
    ODCSLE_CFO->setObjectName(QStringLiteral("SLE_CFO"));
    ODCSLE_CFO->setGeometry(du(160, 24, 53, 12));
    ODCFIXEDTEXT2 = new QLabel(QStringLiteral("İlk yatırım süresi (Yıl).................:"), this);
    ODCFIXEDTEXT2->setGeometry(du(33, 45, 120, 14));
    ODCSLE_IYS = new KVSLETAB(this);
    ODCSLE_IYS->setObjectName(QStringLiteral("SLE_IYS"));
    ODCSLE_IYS->setGeometry(du(160, 43, 53, 12));
    ODCFIXEDTEXT3 = new QLabel(QStringLiteral("Para birimi...................................:"), this);
    ODCFIXEDTEXT3->setGeometry(du(33, 67, 120, 13));
    ODCCBPBR = new QComboBox(this);
    ODCCBPBR->setObjectName(QStringLiteral("CBPBR"));
    ODCCBPBR->setEditable(true);
    // A currency typed by hand is used as it stands and does not join the list.
    ODCCBPBR->setInsertPolicy(QComboBox::NoInsert);
    ODCCBPBR->setGeometry(du(160, 67, 40, 12));
    for (QLabel* label : {ODCFIXEDTEXT1, ODCFIXEDTEXT2, ODCFIXEDTEXT3})
        label->setFont(staticTextFont());
    for (KVSLETAB* edit : {ODCSLE_CFO, ODCSLE_IYS}) {
        // The dialog is handed over explicitly, because addTab() later gives the page another
        // parent.
        edit->setEscOwner(owner);
        edit->installEventFilter(this);
    }
    setTabOrder(ODCSLE_CFO, ODCSLE_IYS);
    setTabOrder(ODCSLE_IYS, ODCCBPBR);
    POSTINIT();
}

// The list is cleared first, so that a second call does not double the entries. The leading blanks
// belong to the entries and are still there in the text PBTAMAM reads.
void TABCONTROL1_PAGE1::POSTINIT() {
    ODCCBPBR->clear();
    for (const QString& entry :
         {QStringLiteral("   TL"), QStringLiteral("    $"), QStringLiteral("    €"), QStringLiteral("    £")})
        ODCCBPBR->addItem(entry, entry);
    ODCCBPBR->setCurrentIndex(0);
    ODCSLE_CFO->setFocus();
}

// Widgets other than the two edits are ignored. PBTAMAM calls this as well, so it must give the
// same text when applied to a value already normalised.
void TABCONTROL1_PAGE1::EDITFOCUSCHANGE(QWidget* edit) {
    if (edit == ODCSLE_CFO)
        ODCSLE_CFO->setText(SDAYA(ODCSLE_CFO->text(), 5, 2));
    else if (edit == ODCSLE_IYS)
        ODCSLE_IYS->setText(SDAYA(ODCSLE_IYS->text(), 2, 0));
}

bool TABCONTROL1_PAGE1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        EDITFOCUSCHANGE(qobject_cast<QWidget*>(watched));
    // The event is passed on, so that the edit still handles its focus change; returning true
    // would swallow it.
    return QWidget::eventFilter(watched, event);
}

TABCONTROL1_PAGE2::TABCONTROL1_PAGE2(QWidget* owner) : QWidget(owner) {
    ODCGROUPBOX1 = new QGroupBox(QStringLiteral("İstediğiniz kriteri seçiniz"), this);
    ODCGROUPBOX1->setGeometry(du(6, 6, 227, 117));
    // Each row holds the address of a member pointer, which the loop below fills with the new box.
    // A box missing from this table would leave its pointer unset, and sectionBoxes() would hand
    // it out.
    struct Box {
        KVCHECKBOX** field;
        const char* name;
        const char* text;
        int x, y;
    };
    const Box boxes[] = {{&ODCCB_VGL, "CB_VGL", "Veri Giriş Listesi", 20, 24},
                         {&ODCCB_NAT, "CB_NAT", "Nakit Akım Tablosu", 20, 43},
                         {&ODCCB_NBD, "CB_NBD", "Net Bugünkü Değer", 20, 61},
                         {&ODCCB_RO, "CB_RO", "Rantabilite Oranı", 20, 80},
                         {&ODCCB_IKO, "CB_IKO", "İç Karlılık Oranı", 20, 98},
                         {&ODCCB_FMO, "CB_FMO", "Fayda-Masraf Oarnı", 126, 24},
                         {&ODCCB_BBN, "CB_BBN", "Başa-Baş Noktası", 126, 43},
                         {&ODCCB_YD, "CB_YD", "Yıllık Değerler", 126, 61},
                         {&ODCCB_AS, "CB_AS", "Amortisman Süresi", 126, 80}};
    for (const Box& b : boxes) {
        auto* box = new KVCHECKBOX(QString::fromUtf8(b.text), this);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setGeometry(du(b.x, b.y, 100, 11)); // room for the captions in any desktop font
        box->setEscOwner(owner);
        *b.field = box;
    }
    OCCPBTSEC = new QPushButton(QStringLiteral("Tümünü seç"), this);
    OCCPBTSEC->setObjectName(QStringLiteral("PBTSEC"));
    OCCPBTSEC->setGeometry(du(166, 98, 60, 18));
    // With this off, the button does not take over as default when it has the focus, so Enter
    // still goes to OK.
    OCCPBTSEC->setAutoDefault(false);
    // Names the other caption the button can show. It has to be set before the dialog's
    // constructor calls ui::fitCaptions().
    OCCPBTSEC->setProperty(ui::captionVariantsProperty, QStringList{QStringLiteral("Tümünü kaldır")});
    connect(OCCPBTSEC, &QPushButton::clicked, this, &TABCONTROL1_PAGE2::PBTSEC);
}

// The order matters: PBTAMAM turns a position in this list into a section number by adding 1.
QList<KVCHECKBOX*> TABCONTROL1_PAGE2::sectionBoxes() const {
    return {ODCCB_VGL, ODCCB_NAT, ODCCB_NBD, ODCCB_RO, ODCCB_IKO, ODCCB_FMO, ODCCB_BBN, ODCCB_YD, ODCCB_AS};
}

// The caption is the only memory of what the next press does, so its two texts must match those in
// the constructor exactly. Ticking single boxes does not change it: after "Tümünü seç" and one box
// unticked by hand, the next press clears the rest.
void TABCONTROL1_PAGE2::PBTSEC() {
    const bool tick = OCCPBTSEC->text() == QStringLiteral("Tümünü seç");
    for (KVCHECKBOX* box : sectionBoxes())
        box->setChecked(tick);
    OCCPBTSEC->setText(tick ? QStringLiteral("Tümünü kaldır") : QStringLiteral("Tümünü seç"));
}

TERCIHLER_WIN::TERCIHLER_WIN(QWidget* owner) : QDialog(owner) {
    setModal(true);
    setObjectName(QStringLiteral("TERCIHLER_WIN"));
    setFixedSize(du(0, 0, 257, 174).size());
    ODCTABCONTROL1 = new QTabWidget(this);
    ODCTABCONTROL1->setObjectName(QStringLiteral("TABCONTROL1"));
    ODCTABCONTROL1->setGeometry(du(6, 6, 244, 145));
    OCCPBTAMAM = new QPushButton(QStringLiteral("Tamam"), this);
    OCCPBTAMAM->setObjectName(QStringLiteral("PBTAMAM"));
    OCCPBTAMAM->setGeometry(du(80, 155, 47, 14));
    OCCPBTAMAM->setDefault(true);
    OCCPBIPTAL = new QPushButton(QStringLiteral("İptal"), this);
    OCCPBIPTAL->setObjectName(QStringLiteral("PBIPTAL"));
    OCCPBIPTAL->setGeometry(du(133, 155, 47, 14));
    OCCPBIPTAL->setAutoDefault(false);
    connect(OCCPBTAMAM, &QPushButton::clicked, this, &TERCIHLER_WIN::PBTAMAM);
    connect(OCCPBIPTAL, &QPushButton::clicked, this, &TERCIHLER_WIN::PBIPTAL);
    setWindowTitle(QStringLiteral("Tercih Belirleme Diyalogu"));
    setWindowIcon(_0TLRICO());

    // The tabs must be added in this order, because POSTINIT, TABSELECT and PBTAMAM address them
    // as 0 and 1.
    OTPTABCONTROL1_PAGE1 = new TABCONTROL1_PAGE1(this);
    ODCTABCONTROL1->addTab(OTPTABCONTROL1_PAGE1, QStringLiteral("Genel Parametre"));
    OTPTABCONTROL1_PAGE2 = new TABCONTROL1_PAGE2(this);
    ODCTABCONTROL1->addTab(OTPTABCONTROL1_PAGE2, QStringLiteral("Kriter Seçimi"));
    ODCTABCONTROL1->setCurrentIndex(0);
    // Connected only now that both pages exist, so TABSELECT cannot run while a page pointer is
    // still unset.
    connect(ODCTABCONTROL1, &QTabWidget::currentChanged, this, &TERCIHLER_WIN::TABSELECT);
    ui::fitCaptions(this);
    POSTINIT();
    // Page 1 asked for the focus while it was being built, before it had its place in the tab; the
    // request is repeated here.
    OTPTABCONTROL1_PAGE1->ODCSLE_CFO->setFocus();
}

void TERCIHLER_WIN::POSTINIT() {
    ODCTABCONTROL1->setIconSize(QSize(16, 16));
    ODCTABCONTROL1->setTabIcon(0, PENRED());
    ODCTABCONTROL1->setTabIcon(1, PENGREEN());
}

void TERCIHLER_WIN::TABSELECT(int index) {
    if (index == 0)
        OTPTABCONTROL1_PAGE1->ODCSLE_CFO->setFocus();
    else if (index == 1)
        OTPTABCONTROL1_PAGE2->ODCCB_VGL->setFocus();
}

// Closes with 1 when a section is ticked and both numbers are filled. With sections but a number
// missing, it goes to the first page and the rate edit, even if only the period is blank. Without
// sections, the first page leads on to the second once both numbers are there, and otherwise back
// to the rate; on the second page nothing happens and the dialog stays open.
void TERCIHLER_WIN::PBTAMAM() {
    TABCONTROL1_PAGE1* page1 = OTPTABCONTROL1_PAGE1;
    // Emptied on every press, or section numbers from an earlier, refused press would stay in the
    // list. Boxes 1 and 3 ticked give 1, 3.
    ACRITER.clear();
    const QList<KVCHECKBOX*> boxes = OTPTABCONTROL1_PAGE2->sectionBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i)->isChecked()) ACRITER.append(i + 1);
    // Enter in an edit presses OK without the edit losing the focus: normalise
    // here too, so that "12,5" is read as 12.50 and not as 12.
    page1->EDITFOCUSCHANGE(page1->ODCSLE_CFO);
    page1->EDITFOCUSCHANGE(page1->ODCSLE_IYS);
    SCFORAN = page1->ODCSLE_CFO->text();
    SIYSURE = page1->ODCSLE_IYS->text();
    // The chosen entry's text, or what was typed in place of one.
    SPBIRIM = page1->ODCCBPBR->currentText();

    const bool complete = !talvor::isBlank(SCFORAN) && !talvor::isBlank(SIYSURE);
    const bool onFirstPage = ODCTABCONTROL1->currentIndex() == 0;
    if (!ACRITER.isEmpty() && complete) {
        done(1);
    } else if (!ACRITER.isEmpty()) {
        // Turning the page already focuses the rate through TABSELECT; the call below serves the
        // case where the first page is showing.
        if (!onFirstPage) ODCTABCONTROL1->setCurrentIndex(0);
        page1->ODCSLE_CFO->setFocus();
    } else if (onFirstPage) {
        if (complete)
            ODCTABCONTROL1->setCurrentIndex(1);
        else
            page1->ODCSLE_CFO->setFocus();
    }
}

void TERCIHLER_WIN::PBIPTAL() {
    done(0);
}
