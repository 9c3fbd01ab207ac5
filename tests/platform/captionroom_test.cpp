#include "platform/captionroom.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// A dialog laid out by hand for a narrower font: two rows of label and edit,
// the edits in one column, a group box round them and a centred button row.
struct HandMadeDialog {
    QDialog dialog;
    QGroupBox* frame = new QGroupBox(QStringLiteral("Ayarlar"), &dialog);
    QLabel* longLabel = new QLabel(QStringLiteral("Cari faiz oranını, %.....................:"), &dialog);
    QLineEdit* firstEdit = new QLineEdit(&dialog);
    QLabel* shortLabel = new QLabel(QStringLiteral("Yıl:"), &dialog);
    QLineEdit* secondEdit = new QLineEdit(&dialog);
    QPushButton* ok = new QPushButton(QStringLiteral("Tamam"), &dialog);
    QPushButton* cancel = new QPushButton(QStringLiteral("İptal"), &dialog);

    HandMadeDialog() {
        dialog.setFixedSize(300, 150);
        frame->setGeometry(5, 5, 290, 80);
        longLabel->setGeometry(15, 25, 80, 20);
        firstEdit->setGeometry(110, 25, 60, 20);
        shortLabel->setGeometry(15, 50, 80, 20);
        secondEdit->setGeometry(110, 50, 60, 20);
        ok->setGeometry(70, 110, 75, 24);
        cancel->setGeometry(155, 110, 75, 24);
    }
};

TEST(CaptionRoom, ALabelTooNarrowGrowsAndTheColumnToItsRightMovesTogether) {
    HandMadeDialog d;
    const int need = ui::captionWidthNeeded(d.longLabel);
    ASSERT_GT(need, 80);
    EXPECT_FALSE(ui::clippedCaptions(&d.dialog).isEmpty());

    const int grown = ui::fitCaptions(&d.dialog);
    EXPECT_TRUE(ui::clippedCaptions(&d.dialog).isEmpty())
        << ui::clippedCaptions(&d.dialog).join("; ").toStdString();
    EXPECT_EQ(d.longLabel->width(), need);
    // Both edits move by the label's growth, so the column stays one column.
    EXPECT_EQ(d.firstEdit->x(), 110 + need - 80);
    EXPECT_EQ(d.secondEdit->x(), d.firstEdit->x());
    EXPECT_EQ(d.shortLabel->geometry(), QRect(15, 50, 80, 20));
    // The frame keeps its margin round the edits, the dialog its margin round the frame.
    EXPECT_EQ(d.frame->geometry().right() - d.firstEdit->geometry().right(), 294 - 169);
    EXPECT_EQ(d.dialog.width() - 1 - d.frame->geometry().right(), 5);
    EXPECT_EQ(grown, d.dialog.width() - 300);
    EXPECT_EQ(d.dialog.minimumWidth(), d.dialog.maximumWidth()); // still a fixed size
    // The button row stood centred and stays centred.
    const int left = d.ok->x(), right = d.dialog.width() - 1 - d.cancel->geometry().right();
    EXPECT_LE(std::abs(left - right), 2);
}

TEST(CaptionRoom, NothingMovesWhenEveryCaptionFits) {
    HandMadeDialog d;
    d.longLabel->setText(QStringLiteral("Faiz:"));
    EXPECT_EQ(ui::fitCaptions(&d.dialog), 0);
    EXPECT_EQ(d.dialog.width(), 300);
    EXPECT_EQ(d.firstEdit->geometry(), QRect(110, 25, 60, 20));
    EXPECT_EQ(d.ok->geometry(), QRect(70, 110, 75, 24));
}

TEST(CaptionRoom, AButtonGetsRoomForEveryCaptionItCanShow) {
    QDialog dialog;
    dialog.resize(200, 60);
    auto* button = new QPushButton(QStringLiteral("Tümünü seç"), &dialog);
    button->setGeometry(10, 10, ui::captionWidthNeeded(button), 24);
    EXPECT_TRUE(ui::clippedCaptions(&dialog).isEmpty());
    button->setProperty(ui::captionVariantsProperty, QStringList{QStringLiteral("Tümünü kaldır")});
    EXPECT_EQ(ui::clippedCaptions(&dialog).size(), 1);
    ui::fitCaptions(&dialog);
    button->setText(QStringLiteral("Tümünü kaldır"));
    EXPECT_TRUE(ui::clippedCaptions(&dialog).isEmpty());
}

TEST(CaptionRoom, TabPagesGrowTheirTabControlBeforeItIsShown) {
    QDialog dialog;
    dialog.setFixedSize(260, 160);
    auto* tabs = new QTabWidget(&dialog);
    tabs->setGeometry(5, 5, 250, 120);
    auto* page = new QWidget;
    auto* label = new QLabel(QStringLiteral("İlk yatırım süresi (Yıl).................:"), page);
    label->setGeometry(10, 10, 90, 20);
    auto* edit = new QLineEdit(page);
    edit->setGeometry(110, 10, 60, 20);
    tabs->addTab(page, QStringLiteral("Genel"));
    tabs->addTab(new QWidget, QStringLiteral("Kriter"));
    ui::fitCaptions(&dialog);
    dialog.show();
    EXPECT_TRUE(ui::clippedCaptions(&dialog).isEmpty());
    // The edit, moved right, is still inside its page and the page inside the dialog.
    EXPECT_TRUE(page->rect().contains(edit->geometry()));
    EXPECT_TRUE(dialog.rect().contains(tabs->geometry()));
    EXPECT_GT(dialog.width(), 260);
}

} // namespace
