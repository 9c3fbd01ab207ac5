/*
 * Asks for a year in a modal dialog and leaves the answer in CTTYIL. The constructor builds the
 * widgets and the layout, then POSTINIT fills the combo box; OK stores the text and ends with 1,
 * Cancel ends with 0. The caller should read CTTYIL only after a result of 1.
 */
#include "tuttopwin.h"

#include "frame/about.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TUTTOP_WIN::TUTTOP_WIN(QWidget* owner, const QStringList& years) : QDialog(owner) {
    setObjectName(QStringLiteral("TUTTOP_WIN"));
    setWindowTitle(QStringLiteral("Tutar Toplamı - Yıl Seçimi"));
    setModal(true);
    setWindowIcon(_0TLRICO());

    oPBTAMAM = new QPushButton(QStringLiteral("&Tamam"), this);
    oPBTAMAM->setObjectName(QStringLiteral("PBTAMAM"));
    oPBTAMAM->setDefault(true);
    oPBIPTAL = new QPushButton(QStringLiteral("İptal"), this);
    oPBIPTAL->setObjectName(QStringLiteral("PBIPTAL"));
    // Without this the Cancel button would become the default button when it gets the focus, and
    // Enter would cancel.
    oPBIPTAL->setAutoDefault(false);
    oFTTTOPYIL = new QLabel(QStringLiteral("Tutarı toplanacak yılı seçiniz:"), this);
    oFTTTOPYIL->setObjectName(QStringLiteral("FTTTOPYIL"));
    oFTTTOPYIL->setWordWrap(true);
    GROUPBOX1 = new QGroupBox(this);
    GROUPBOX1->setObjectName(QStringLiteral("GROUPBOX1"));
    COMBOBOX1 = new QComboBox(GROUPBOX1);
    COMBOBOX1->setObjectName(QStringLiteral("COMBOBOX1"));
    COMBOBOX1->setEditable(true);
    // A typed year can be chosen but is not added to the list.
    COMBOBOX1->setInsertPolicy(QComboBox::NoInsert);
    COMBOBOX1->setMinimumContentsLength(6);

    auto* group = new QHBoxLayout(GROUPBOX1);
    group->addWidget(oFTTTOPYIL, 1);
    group->addWidget(COMBOBOX1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(oPBTAMAM);
    buttons->addWidget(oPBIPTAL);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(GROUPBOX1, 1);
    layout->addLayout(buttons);
    setTabOrder(oPBTAMAM, oPBIPTAL);
    setTabOrder(oPBIPTAL, COMBOBOX1);

    connect(oPBTAMAM, &QPushButton::clicked, this, &TUTTOP_WIN::PBTAMAM);
    connect(oPBIPTAL, &QPushButton::clicked, this, &TUTTOP_WIN::PBIPTAL);
    // Must come after the widgets are made, since it fills COMBOBOX1 and gives it the focus.
    POSTINIT(years);
}

void TUTTOP_WIN::POSTINIT(const QStringList& years) {
    // Sorted as text, repeats kept.
    QStringList sorted = years;
    // Text order equals number order only while the years have the same number of digits: "2010",
    // "2009" becomes "2009", "2010", but "10" would come before "9".
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    COMBOBOX1->addItems(sorted);
    // Preselects the lowest year; with no years the edit field stays empty.
    if (!sorted.isEmpty()) COMBOBOX1->setCurrentIndex(0);
    COMBOBOX1->setFocus();
}

void TUTTOP_WIN::PBTAMAM() {
    CTTYIL = COMBOBOX1->currentText().trimmed();
    // Null is kept for "OK not pressed", so a null text is replaced before the dialog ends.
    if (CTTYIL.isNull()) CTTYIL = QLatin1String("");
    done(1);
}

// CTTYIL is not touched.
void TUTTOP_WIN::PBIPTAL() {
    done(0);
}
