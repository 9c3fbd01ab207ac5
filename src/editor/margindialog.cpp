/*
 * Shows two margin fields, in inches, and carries accepted values back to the editor window that
 * owns the dialog. The constructor builds and connects the widgets, then fills in the starting
 * values. The OK handler checks both texts together before it stores either margin; the cancel
 * handler leaves the owner as it was. The result code tells the two endings apart, 1 for accepted
 * and 0 for cancelled.
 */
#include "margindialog.h"

#include "frame/fonksgenel.h"
#include "frame/fonksmesaj.h"
#include "padwin.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

MARGINDIALOG::MARGINDIALOG(PADWIN* owner) : QDialog(owner), m_owner(owner) {
    setObjectName(QStringLiteral("MarginDialog"));
    setWindowTitle(QStringLiteral("Sayfa Marjı"));
    setWindowIcon(IDI_COCPADICON());
    setModal(true);

    auto* grid = new QGridLayout(this);
    auto* left = new QLabel(QStringLiteral("Sol marj.:"), this);
    auto* right = new QLabel(QStringLiteral("Sağ marj:"), this);
    SLELM = new QLineEdit(this);
    SLELM->setObjectName(QStringLiteral("SLELM"));
    SLERM = new QLineEdit(this);
    SLERM->setObjectName(QStringLiteral("SLERM"));
    PBOK = new QPushButton(QStringLiteral("&Tamam"), this);
    PBOK->setObjectName(QStringLiteral("PBOK"));
    PBOK->setDefault(true);
    PBCANCEL = new QPushButton(QStringLiteral("&İptal"), this);
    PBCANCEL->setObjectName(QStringLiteral("PBCANCEL"));
    // With auto-default on, this button would take over Enter while it has the focus; off, Enter
    // stays with PBOK.
    PBCANCEL->setAutoDefault(false);
    left->setBuddy(SLELM);
    right->setBuddy(SLERM);
    grid->addWidget(left, 0, 0);
    grid->addWidget(SLELM, 0, 1);
    grid->addWidget(PBOK, 0, 2);
    grid->addWidget(right, 1, 0);
    grid->addWidget(SLERM, 1, 1);
    grid->addWidget(PBCANCEL, 1, 2);

    connect(PBOK, &QPushButton::clicked, this, &MARGINDIALOG::PBOKCLICK);
    connect(PBCANCEL, &QPushButton::clicked, this, &MARGINDIALOG::PBCANCELCLICK);
    POSTINIT();
}

void MARGINDIALOG::POSTINIT() {
    // The dialog always starts from the whole line: no margin on the left,
    // the right edge at 7 inches.
    SLELM->setText(QStringLiteral("0"));
    SLERM->setText(QStringLiteral("7"));
}

void MARGINDIALOG::PBOKCLICK() {
    if (!pad::marginsFit(SLELM->text(), SLERM->text())) {
        // The margins stay as they were; the dialog stays open for another try.
        UYARI(this, QString(), pad::marginsRefused());
        SLELM->setFocus();
        return;
    }
    // The pointer turns null if the editor window is destroyed first; the dialog then closes
    // without storing anything.
    if (m_owner) {
        // Margins are stored in 1440ths of an inch, so 1.25 becomes 1800. Rounding keeps a product
        // that lands just under a whole number from losing a unit.
        m_owner->NLEFTMARGIN = int(std::lround(talvor::numberOf(SLELM->text()) * 1440));
        m_owner->NRIGHTMARGIN = int(std::lround(talvor::numberOf(SLERM->text()) * 1440));
    }
    done(1);
}

void MARGINDIALOG::PBCANCELCLICK() {
    done(0);
}
