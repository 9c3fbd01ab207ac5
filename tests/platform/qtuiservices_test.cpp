// The Qt implementation of the UI services: each test answers the modal
// window from the event loop that the dialog itself runs.
#include "platform/uiservices.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "testmain.h"

namespace {
// Runs `answer` on the modal window once the dialog's own loop shows it. The
// dialog may need a few turns of its loop before it is the active modal window,
// so the check repeats; a dialog that never shows fails the test instead of
// leaving it waiting.
void answerModal(std::function<void(QWidget*)> answer) {
    // The timer belongs to qApp because this function returns before any dialog exists. Call it
    // before the blocking call it is to answer, whose event loop then fires the timer.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    // Held by a shared pointer because the callback counts on after this function has returned.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, tries, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // At 5 ms a turn, 2000 tries come to about ten seconds.
            if (++*tries < 2000) return;
            timer->deleteLater();
            timer->stop();
            ADD_FAILURE() << "no modal dialog was shown";
            return;
        }
        // Stopped before the answer runs: the answer may process events itself, and another tick
        // would answer a second time. Deletion is deferred because this code runs inside the
        // timer's own signal.
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}
} // namespace

TEST(QtUiServices, MessageBoxShowsTheTextAndMapsThePressedButton) {
    ui::QtUiServices qt;
    QString shownText, shownTitle;
    QStringList buttons;
    // Captures by reference are valid here because qt.message() blocks, so the locals outlive the
    // answer.
    answerModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownTitle = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(qt.message(nullptr, "Uyarı...", "Bir\r\nİki", ui::Icon::Question, ui::Buttons::YesNoCancel),
              ui::Reply::No);
    // The carriage return is gone: "Bir\r\nİki" reaches the box with a bare line feed.
    EXPECT_EQ(shownText, "Bir\nİki");
    EXPECT_EQ(shownTitle, "Uyarı...");
    // Button order varies with the platform's style, so the texts are compared sorted.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Evet", "&Hayır", "İptal"}));

    // A Yes/No box has no cancel button, so dismissing it counts as No.
    answerModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(qt.message(nullptr, "c", "t", ui::Icon::Stop, ui::Buttons::YesNo), ui::Reply::No);
    answerModal([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(qt.message(nullptr, "c", "t", ui::Icon::Stop, ui::Buttons::Ok), ui::Reply::Ok);
}

TEST(QtUiServices, FontDialogReturnsFontAndColour) {
    ui::QtUiServices qt;
    QFont font("DejaVu Sans Mono", 10);
    QColor colour(Qt::black);
    answerModal([](QWidget* w) {
        // Limited to direct children because Qt's font dialog has a combo box of its own, which a
        // deeper search could return instead of the colour list.
        auto* combo = w->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText("Mavi"));
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(qt.fontDialog(nullptr, font, colour, true));
    EXPECT_EQ(colour, QColor(Qt::blue));

    answerModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    QColor unchanged(Qt::red);
    EXPECT_FALSE(qt.fontDialog(nullptr, font, unchanged, false));
    // Cancelling leaves the caller's colour as it was.
    EXPECT_EQ(unchanged, QColor(Qt::red));
}

TEST(QtUiServices, FontDialogOpensOnTheRealFaceAndGivesBackWhatWasNotChanged) {
    // "Courier New" is a substituted name here: the dialog must still open on
    // an upright style, and OK without a change gives the font back as it came.
    ui::QtUiServices qt;
    QFont font(QStringLiteral("Courier New"));
    // A size in pixels leaves pointSize() at -1, so a font rebuilt from a point size would not
    // equal the original in the comparison below.
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    const QFont original = font;
    QColor colour(Qt::black);
    // Starts as true so that the test fails if the answer never gets to read the font.
    bool openedItalic = true;
    QString style;
    answerModal([&](QWidget* w) {
        auto* fonts = w->findChild<QFontDialog*>();
        ASSERT_NE(fonts, nullptr);
        openedItalic = fonts->currentFont().italic() || fonts->currentFont().style() != QFont::StyleNormal;
        style = fonts->currentFont().styleName();
        w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(qt.fontDialog(nullptr, font, colour, true));
    EXPECT_FALSE(openedItalic) << style.toStdString();
    EXPECT_EQ(font, original);
    EXPECT_EQ(colour, QColor(Qt::black));

    // Enter in the dialog's lists confirms the whole dialog; the lists are
    // never hidden inside a dialog that stays open.
    bool listsHidden = false;
    answerModal([&](QWidget* w) {
        auto* fonts = w->findChild<QFontDialog*>();
        ASSERT_NE(fonts, nullptr);
        auto* families = fonts->findChild<QListView*>();
        ASSERT_NE(families, nullptr);
        // The key goes to a list inside the embedded font dialog. Handled there alone, it would
        // close that inner dialog and leave the outer one open.
        QTest::keyClick(families, Qt::Key_Return);
        // Still visible means that Enter did not confirm. The state is noted and the dialog
        // rejected, so the test fails and does not hang.
        if (w->isVisible()) {
            listsHidden = !fonts->isVisible();
            static_cast<QDialog*>(w)->reject();
        }
    });
    EXPECT_TRUE(qt.fontDialog(nullptr, font, colour, true));
    EXPECT_FALSE(listsHidden);
    EXPECT_EQ(font, original);
}

TEST(QtUiServices, PlainFileNameTurnsAFiltersPatternIntoItsExtension) {
    // Only an extension made wholly of pairs of one letter in both cases is rewritten, in
    // capitals: "[Rr][Tt][Ff]" gives "RTF". "[1]" is no pair and "[Ab]" mixes two letters, so
    // those names stay whole, as does "[Rr]apor", where the pair is not in an extension.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"KOPYA.[Rr][Tt][Ff]", "KOPYA.RTF"},
        {"/veri/kopya.[Tt][Vv][Dd]", "/veri/kopya.TVD"},
        {"KOPYA.RTF", "KOPYA.RTF"},
        {"notlar.[1]", "notlar.[1]"},
        {"a.[Ab][Cc]", "a.[Ab][Cc]"},
        {"[Rr]apor", "[Rr]apor"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::plainFileName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(QtUiServices, SwitchingTheSaveFilterKeepsAPlainName) {
    ui::QtUiServices qt;
    const QString dir = talvortest::tempDir();
    QString shown;
    answerModal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        // These object names belong to the widgets of Qt's own file dialog; a native one would not
        // have them.
        auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* types = fd->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(types, nullptr);
        name->setText(QStringLiteral("KOPYA.TXT"));
        types->setFocus();
        // A real key press moves from the first filter to the second. QComboBox sends its
        // activated signal for a user's choice but not for setCurrentIndex().
        QTest::keyClick(types, Qt::Key_Down); // the user picks "*.RTF"
        // Read before accept(), to catch the name the user sees and not just the returned path.
        shown = name->text();
        static_cast<QDialog*>(fd)->accept();
    });
    ui::FileDialogRequest req;
    req.save = true;
    req.caption = "Farklı Kaydet";
    req.folder = dir;
    // The patterns match either case of each letter, so the suffix taken straight from the second
    // one would be "[Rr][Tt][Ff]".
    req.filters = {"*.TXT (*.[Tt][Xx][Tt])", "*.RTF (*.[Rr][Tt][Ff])"};
    const ui::FileDialogResult res = qt.fileDialog(nullptr, req);
    EXPECT_EQ(shown, QStringLiteral("KOPYA.RTF"));
    EXPECT_TRUE(res.accepted);
    EXPECT_EQ(res.path, dir + "/KOPYA.RTF");
    // The index counts from zero in req.filters, so 1 is the RTF entry.
    EXPECT_EQ(res.filterIndex, 1);
}

TEST(QtUiServices, ExecDialogReturnsTheDialogsResult) {
    ui::QtUiServices qt;
    // Lives on the stack, so execDialog must not delete it.
    QDialog dialog;
    answerModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    EXPECT_EQ(qt.execDialog(&dialog), 1);
    // A null dialog gives 0, the same value as a rejected one.
    EXPECT_EQ(qt.execDialog(nullptr), 0);
}

TEST(QtUiServices, SaveDialogLeavesTheOverwriteQuestionToTheProgram) {
    ui::QtUiServices qt;
    const QString dir = talvortest::tempDir();
    QFile existing(dir + "/A.TVD");
    // The file has to exist beforehand, or there would be nothing to ask about on saving.
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // Starts as true, so the check below passes only if the answer has read the dialog's option.
    bool confirms = true;
    QStringList filters;
    answerModal([&](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        confirms = !fd->testOption(QFileDialog::DontConfirmOverwrite);
        filters = fd->nameFilters();
        fd->selectFile(dir + "/A.TVD");
        static_cast<QDialog*>(fd)->accept();
    });
    ui::FileDialogRequest req;
    req.save = true;
    req.caption = "Farklı Kaydet";
    req.folder = dir;
    req.filters = {"*.TVD (*.[Tt][Vv][Dd])", "Tüm Dosyalar(*.*) (*)"};
    const ui::FileDialogResult res = qt.fileDialog(nullptr, req);
    EXPECT_FALSE(confirms);
    // The filters must arrive unchanged and in order, since filterIndex refers to the caller's
    // list.
    EXPECT_EQ(filters, req.filters);
    EXPECT_TRUE(res.accepted);
    EXPECT_EQ(res.path, dir + "/A.TVD");
    EXPECT_EQ(res.filterIndex, 0);

    answerModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(qt.fileDialog(nullptr, req).accepted);
}
