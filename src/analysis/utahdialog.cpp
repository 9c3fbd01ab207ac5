/*
 * Asks for a forecast year and for the parts of a time series report in a modal dialog. Leaving
 * the year edit normalises its text, and OK copies the year and the ticked options into the
 * dialog's fields. OK closes with 1 even when the year is blank, but then leaves the fields
 * untouched, so a caller has to look at the year as well as the result. Cancel closes with 0.
 */
#include "utahdialog.h"

#include "frame/about.h"
#include "frame/fonksgenel.h"
#include "platform/captionroom.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QRect du(int x, int y, int w, int h) {
    // Integer division drops the fraction after multiplying: a height of 111 becomes 1443 / 8 =
    // 180.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

QPushButton* plainButton(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Not a default button: Enter in the year edit presses nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

UTAHDIALOG::UTAHDIALOG(QWidget* owner) : QDialog(owner) {
    setModal(true);
    setObjectName(QStringLiteral("UTAHDIALOG"));
    setFixedSize(du(0, 0, 196, 111).size());
    OCCPBTAMAM = plainButton(QStringLiteral("Tamam"), "PBTAMAM", this);
    OCCPBTAMAM->setGeometry(du(140, 3, 46, 15));
    OCCPBIPTAL = plainButton(QStringLiteral("İptal"), "PBIPTAL", this);
    OCCPBIPTAL->setGeometry(du(140, 22, 46, 14));
    OCCFIXEDTEXT1 = new QLabel(QStringLiteral("Tahmin Yılını Giriniz:"), this);
    OCCFIXEDTEXT1->setGeometry(du(8, 11, 66, 13));
    OCCSLETAHYIL = new QLineEdit(this);
    OCCSLETAHYIL->setObjectName(QStringLiteral("SLETAHYIL"));
    OCCSLETAHYIL->setGeometry(du(80, 11, 46, 12));
    // Created before the check boxes, which are its siblings in the dialog, so that they lie above
    // it; their positions count from the dialog's corner.
    OCCGROUPBOX1 = new QGroupBox(QStringLiteral("Zaman serisi rapor tercihleri"), this);
    OCCGROUPBOX1->setGeometry(du(8, 36, 180, 67));
    OCCCBVERILER = new QCheckBox(QStringLiteral("Veriler"), this);
    OCCCBVERILER->setObjectName(QStringLiteral("CBVERILER"));
    OCCCBVERILER->setGeometry(du(20, 49, 100, 11));
    OCCCBYORT = new QCheckBox(QStringLiteral("Yarı Ortalamalar"), this);
    OCCCBYORT->setObjectName(QStringLiteral("CBYORT"));
    OCCCBYORT->setGeometry(du(20, 62, 100, 11));
    OCCCBEKKARE = new QCheckBox(QStringLiteral("En Küçük Kareler"), this);
    OCCCBEKKARE->setObjectName(QStringLiteral("CBEKKARE"));
    OCCCBEKKARE->setGeometry(du(20, 77, 100, 11));
    OCCPBTSEC = plainButton(QStringLiteral("Tümünü seç"), "PBTSEC", this);
    OCCPBTSEC->setGeometry(du(124, 73, 56, 16));
    connect(OCCPBTAMAM, &QPushButton::clicked, this, &UTAHDIALOG::PBTAMAM);
    connect(OCCPBIPTAL, &QPushButton::clicked, this, &UTAHDIALOG::PBIPTAL);
    connect(OCCPBTSEC, &QPushButton::clicked, this, &UTAHDIALOG::PBTSEC);
    // The template order is the Tab order.
    QWidget::setTabOrder(OCCPBTAMAM, OCCPBIPTAL);
    QWidget::setTabOrder(OCCPBIPTAL, OCCSLETAHYIL);
    QWidget::setTabOrder(OCCSLETAHYIL, OCCCBVERILER);
    QWidget::setTabOrder(OCCCBVERILER, OCCCBYORT);
    QWidget::setTabOrder(OCCCBYORT, OCCCBEKKARE);
    QWidget::setTabOrder(OCCCBEKKARE, OCCPBTSEC);
    // Only the year edit is watched; its focus events reach eventFilter() before the edit itself
    // handles them.
    OCCSLETAHYIL->installEventFilter(this);
    setWindowTitle(QStringLiteral("Tahmin Yılı & Hesap Tercihi"));
    setWindowIcon(_0TLRICO());
    // Has to be set before ui::fitCaptions() is called in the next line.
    OCCPBTSEC->setProperty(ui::captionVariantsProperty, QStringList{QStringLiteral("Tümünü kaldır")});
    ui::fitCaptions(this);
    POSTINIT();
}

void UTAHDIALOG::POSTINIT() {
    // OK comes first in the Tab order, so the year edit has to ask for the focus to be the
    // starting point.
    OCCSLETAHYIL->setFocus();
}

void UTAHDIALOG::EDITFOCUSCHANGE(QWidget* edit) {
    if (edit == OCCSLETAHYIL) OCCSLETAHYIL->setText(SDAYA(OCCSLETAHYIL->text(), 8, 0));
}

bool UTAHDIALOG::eventFilter(QObject* watched, QEvent* event) {
    // Normalises on leaving only, so the text is not changed as the user enters the edit. The
    // event is then passed on for the edit to handle.
    if (event->type() == QEvent::FocusOut) EDITFOCUSCHANGE(qobject_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

void UTAHDIALOG::PBTAMAM() {
    // Pressing OK takes the focus from the year; a year that reaches here
    // another way is normalised the same.
    EDITFOCUSCHANGE(OCCSLETAHYIL);
    const QString year = OCCSLETAHYIL->text();
    // The options count only together with a year. They are only ever raised here, never lowered,
    // so an unticked box leaves its field at the value it had before.
    if (!talvor::isBlank(year)) {
        SRYILVAL = year;
        if (OCCCBVERILER->isChecked()) LCMVERI = true;
        if (OCCCBYORT->isChecked()) LCBYORT = true;
        if (OCCCBEKKARE->isChecked()) LCBEKKA = true;
    }
    done(1);
}

void UTAHDIALOG::PBIPTAL() {
    done(0);
}

void UTAHDIALOG::PBTSEC() {
    // The caption tells which way the next press goes, so both texts must stay equal to the one
    // given in the constructor. Boxes changed by hand do not alter it.
    const bool tick = OCCPBTSEC->text() == QStringLiteral("Tümünü seç");
    for (QCheckBox* box : {OCCCBVERILER, OCCCBYORT, OCCCBEKKARE})
        box->setChecked(tick);
    OCCPBTSEC->setText(tick ? QStringLiteral("Tümünü kaldır") : QStringLiteral("Tümünü seç"));
}
