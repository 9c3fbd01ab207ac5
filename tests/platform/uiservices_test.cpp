/*
 * Checks the scripted user interface services that stand behind services() while a ScriptedUiGuard
 * lives. A test queues answers with the push calls, then calls services() as program code would,
 * and reads the recorded requests from the guard. Answers have to be queued before the call that
 * uses them; with none queued, a call returns its fallback answer.
 */
#include "platform/uiservices.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ui;

TEST(ScriptedUiServices, RecordsMessagesAndAnswersFromTheQueue) {
    ScriptedUiGuard guard;
    guard->pushReply(Reply::Yes);
    QWidget owner;
    // An empty queue would give No for YesNo, so Yes here can only come from the queued reply.
    EXPECT_EQ(services().message(&owner, "Uyarı...", "Sil?", Icon::Question, Buttons::YesNo), Reply::Yes);
    // This asserts because first() below needs a non-empty list.
    ASSERT_EQ(guard->requests.size(), 1);
    const UiRequest& r = guard->requests.first();
    EXPECT_EQ(r.kind, UiRequest::Kind::Message);
    EXPECT_EQ(r.owner, &owner);
    EXPECT_TRUE(r.hadOwner);
    EXPECT_EQ(r.caption, "Uyarı...");
    EXPECT_EQ(r.text, "Sil?");
    EXPECT_EQ(r.icon, Icon::Question);
    EXPECT_EQ(r.buttons, Buttons::YesNo);
    EXPECT_TRUE(guard->allAnswersUsed());
}

TEST(ScriptedUiServices, EmptyQueueGivesTheSafeAnswer) {
    ScriptedUiGuard guard;
    struct Case {
        Buttons buttons;
        Reply expected;
    };
    // With nothing queued, a question is answered with its refusing button: Cancel where there is
    // one, otherwise No. A box with Ok alone gets Ok.
    for (const Case& c : {Case{Buttons::Ok, Reply::Ok}, Case{Buttons::OkCancel, Reply::Cancel},
                          Case{Buttons::YesNo, Reply::No}, Case{Buttons::YesNoCancel, Reply::Cancel}})
        EXPECT_EQ(services().message(nullptr, "c", "t", Icon::Stop, c.buttons), c.expected);

    EXPECT_FALSE(services().fileDialog(nullptr, {}).accepted);
    QFont font;
    // Red marks the caller's value: a refused font dialog must leave the colour passed by
    // reference as it was.
    QColor colour(Qt::red);
    EXPECT_FALSE(services().fontDialog(nullptr, font, colour, true));
    EXPECT_EQ(colour, QColor(Qt::red));
    EXPECT_FALSE(services().printerDialog(nullptr, nullptr));
    QDialog dialog;
    EXPECT_EQ(services().execDialog(&dialog), 0);
    // Four messages plus the file, font, printer and plain dialogs make 8, so unanswered requests
    // are recorded too.
    EXPECT_EQ(guard->requests.size(), 8);
}

TEST(ScriptedUiServices, FileDialogRequestIsRecordedAndAnswered) {
    ScriptedUiGuard guard;
    guard->pushFile("/tmp/x/A.TVD", 0);
    FileDialogRequest req;
    req.caption = "Talvor Veri Dosyası Aç";
    req.folder = "/tmp/x";
    req.filters = {"Talvor Veri Dosyası(*.TVD) (*.[Tt][Vv][Dd])"};
    const FileDialogResult res = services().fileDialog(nullptr, req);
    EXPECT_TRUE(res.accepted);
    EXPECT_EQ(res.path, "/tmp/x/A.TVD");
    const auto files = guard->requestsOf(UiRequest::Kind::FileDialog);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().file.folder, "/tmp/x");
    EXPECT_FALSE(files.first().file.save);
    EXPECT_EQ(files.first().caption, "Talvor Veri Dosyası Aç");
}

TEST(ScriptedUiServices, FontAnswerReplacesFontAndColour) {
    ScriptedUiGuard guard;
    QFont wanted("Courier New", 10);
    guard->pushFont(wanted, QColor(Qt::blue));
    QFont font("Arial", 12);
    QColor colour(Qt::black);
    EXPECT_TRUE(services().fontDialog(nullptr, font, colour, true));
    EXPECT_EQ(font.family(), wanted.family());
    EXPECT_EQ(colour, QColor(Qt::blue));
    // The last argument of fontDialog reaches the record as fixedPitchOnly.
    EXPECT_TRUE(guard->requests.first().fixedPitchOnly);
}

namespace {
// A small dialog that ends with 1 only when its field is filled in.
class NameDialog : public QDialog {
  public:
    QLineEdit* edit;
    QPushButton* ok;
    NameDialog() {
        setWindowTitle("Ad");
        auto* l = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        ok = new QPushButton("OK", this);
        l->addWidget(edit);
        l->addWidget(ok);
        // An empty field leaves the dialog open after the click; otherwise accept() closes it with
        // QDialog::Accepted, which is 1.
        connect(ok, &QPushButton::clicked, this, [this] {
            if (!edit->text().isEmpty()) accept();
        });
    }
};
} // namespace

TEST(ScriptedUiServices, DialogScriptPressesButtonsAndTheDialogsResultIsReturned) {
    ScriptedUiGuard guard;
    NameDialog dialog;
    // The script runs while the dialog is shown. The cast holds because the dialog handed to
    // execDialog below is a NameDialog.
    guard->pushDialog([](QDialog* d) {
        auto* nd = static_cast<NameDialog*>(d);
        EXPECT_TRUE(nd->isVisible());
        nd->edit->setText("x");
        nd->ok->click();
        return 0; // ignored: the dialog closed itself
    });
    // The script returned 0, so this 1 is the result set by accept().
    EXPECT_EQ(services().execDialog(&dialog), 1);
    EXPECT_FALSE(dialog.isVisible());
    const auto dialogs = guard->requestsOf(UiRequest::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().caption, "Ad");
}

TEST(ScriptedUiServices, DialogLeftOpenByTheScriptEndsWithItsValue) {
    ScriptedUiGuard guard;
    NameDialog dialog;
    guard->pushDialog([](QDialog* d) {
        static_cast<NameDialog*>(d)->ok->click(); // refused: field empty
        EXPECT_TRUE(d->isVisible());
        return 0;
    });
    // The refused click left the dialog open, so it is closed after the script and ends with the
    // script's return value.
    EXPECT_EQ(services().execDialog(&dialog), 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ScriptedUiGuard, RestoresThePreviousServices) {
    // Addresses are compared, since each guard must put back the very object it found: inner gives
    // way to outer, and outer to this one.
    UiServices* before = &services();
    {
        ScriptedUiGuard outer;
        EXPECT_EQ(&services(), &outer.scripted());
        {
            ScriptedUiGuard inner;
            EXPECT_EQ(&services(), &inner.scripted());
        }
        EXPECT_EQ(&services(), &outer.scripted());
    }
    EXPECT_EQ(&services(), before);
}
