// Random-ish sequences of keys, pastes, input-method commits and drops typed
// into the number edits: after every step the text is still a number the
// edit's picture or mask can show. The sequences come from fixed seeds, so a
// failure repeats.
#include "controls/edit/numengine.h"
#include "controls/edit/rightsle.h"
#include "controls/edit/ulksle.h"
#include "edittesthelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

using edit::FieldSpec;

namespace {

// Feeds number edits with random input and checks the text after every single step, not only at
// the end. randomStep performs one action and returns its name; the two tests call it in nested
// loops over the pictures or masks, the sequences and their steps. The names collect in a list, so
// a failed check prints the whole path that led to the bad text. One edit serves all the sequences
// of a picture and is reset between them, while its generator runs on, so the sequences differ
// from each other.
const int kSequences = 40;
const int kSteps = 30;

// One step of a sequence, and what it did, for the failure message.
QString randomStep(QWidget* edit, std::mt19937& random) {
    // One character is drawn at a time, so those listed twice, such as the point and the minus,
    // come up twice as often as the others.
    static const QString typed = QStringLiteral("0123456789012345.,-+ a.9-");
    static const QStringList pasted = {QStringLiteral("12abc,,,--9999999999999"),
                                       QStringLiteral("-0.5"),
                                       QStringLiteral("1,234.56"),
                                       QStringLiteral("9.,9"),
                                       QStringLiteral("  7 "),
                                       QStringLiteral("31129999+"),
                                       QStringLiteral("x")};
    // Of twenty values, nine type a character and six press an editing key. Selecting, pasting and
    // the rest share the last five. The remainder is taken directly from the generator, whose
    // output the C++ standard fixes, so a seed gives the same steps everywhere. Adding, removing
    // or reordering a draw changes every sequence after it.
    const int kind = int(random() % 20);
    if (kind < 9) {
        const QString key(typed.at(int(random() % typed.size())));
        edittest::typeKey(edit, key);
        return key;
    }
    if (kind < 15) {
        static const QStringList keys = {"BS", "DEL", "HOME", "END", "LEFT", "RIGHT"};
        const QString key = keys.at(int(random() % keys.size()));
        edittest::typeKey(edit, key);
        return key;
    }
    if (kind == 15) {
        // Extends the selection, so that a following step can replace or delete selected text.
        QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
        return QStringLiteral("Shift+Left");
    }
    if (kind == 16) {
        QTest::mouseDClick(edit, Qt::LeftButton);
        return QStringLiteral("double click");
    }
    const QString text = pasted.at(int(random() % pasted.size()));
    if (kind == 17) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return QStringLiteral("Ctrl+V ") + text;
    }
    if (kind == 18) {
        QApplication::clipboard()->setText(text);
        // Triggers the entry only when it is enabled. The step is noted either way.
        edittest::chooseFromContextMenu(edit, QStringLiteral("&Paste"));
        return QStringLiteral("menu paste ") + text;
    }
    // A second draw splits the last value, so an input-method commit and a drop are each half as
    // likely as a paste.
    if (random() % 2) {
        edittest::commitText(edit, text);
        return QStringLiteral("input method ") + text;
    }
    // Whether the drop was taken does not matter: a refused one must leave a valid text as well.
    edittest::dropText(edit, text);
    return QStringLiteral("drop ") + text;
}

// The masked edit's number: an optional leading "-", integer digits grouped
// by threes, at most one "." and at most the set decimals.
TEST(KeyFuzz, MaskedNumbersStayWellFormed) {
    const struct { int total, decimals; } masks[] = {{5, 0}, {10, 2}, {16, 3}, {4, 1}, {6, 2}};
    for (const auto& mask : masks) {
        edittest::Recorder recorder;
        QWidget window;
        auto* sle = new ULK_SLE(&window, 1, {10, 10}, {160, 24});
        sle->SETLEN(mask.total, mask.decimals);
        window.show();
        // Read after SETLEN, because the limit belongs to the mask just set.
        const int intDigits = sle->NINTDIGITS;
        // The integer part is optional, so an empty text, a lone "-" and ".5" pass as numbers
        // still being typed, while "12,34" fails. With two decimals the tail allows a point and up
        // to two digits; with none it is left out, so a point fails.
        const QRegularExpression wellFormed(
            QStringLiteral("^-?(\\d{1,3}(,\\d{3})*)?%1$")
                .arg(mask.decimals ? QStringLiteral("(\\.\\d{0,%1})?").arg(mask.decimals) : QString()));
        // Each mask gets a seed of its own: 10 and 2 give 1000 + 102 = 1102.
        std::mt19937 random(1000u + unsigned(mask.total * 10 + mask.decimals));
        for (int sequence = 0; sequence < kSequences; ++sequence) {
            sle->setText(QString());
            // The buffer is compared with the text below, so both are emptied.
            sle->SETBUFFER(QString());
            QStringList done;
            for (int step = 0; step < kSteps; ++step) {
                done << randomStep(sle, random);
                const QString text = sle->text();
                // The figures before the point without sign and commas: "-1,234.5" leaves "1234",
                // which counts as four digits.
                const QString digits =
                    text.section(QLatin1Char('.'), 0, 0).remove(QRegularExpression("[-,]"));
                // The buffer must follow the text exactly, commas aside: "1,234.5" on screen means
                // "1234.5" in the buffer.
                const bool ok = wellFormed.match(text).hasMatch() && digits.size() <= intDigits &&
                                sle->CBUFFER == QString(text).remove(QLatin1Char(','));
                ASSERT_TRUE(ok) << "SETLEN(" << mask.total << ", " << mask.decimals << ") gave \""
                                << text.toStdString()
                                << "\" after: " << done.join(QStringLiteral(" | ")).toStdString();
            }
        }
    }
}

// The right-aligned edit's number: never the overflow form, no wider than
// the picture, one separator at most, a sign only before the figures, and a
// value the picture can show.
TEST(KeyFuzz, RightAlignedNumbersStayInThePicture) {
    const FieldSpec pictures[] = {FieldSpec::number(9, 2), FieldSpec::number(4, 1), FieldSpec::number(6, 2),
                                  FieldSpec::number(5, 0), FieldSpec::number(9, 3)};
    // Blanks may stand before the sign and between the sign and the figures, but not after them.
    // Commas fail, as this edit does not group.
    const QRegularExpression shape(QStringLiteral("^ *-? *\\d*(\\.\\d*)?$"));
    for (const FieldSpec& spec : pictures) {
        edittest::Recorder recorder;
        QWidget window;
        auto* sle = new RIGHTSLE(&window, 1, {10, 10}, {160, 24});
        sle->setFIELDSPEC(spec);
        window.show();
        std::mt19937 random(2000u + unsigned(spec.length * 10 + spec.decimals));
        for (int sequence = 0; sequence < kSequences; ++sequence) {
            sle->setVALUE(0);
            // Value and flag are both set again, so every sequence starts alike whatever the last
            // one left behind.
            sle->LREPLACEALL = true;
            QStringList done;
            for (int step = 0; step < kSteps; ++step) {
                done << randomStep(sle, random);
                const QString text = sle->text();
                // Besides its shape, the text must survive being put through the picture again
                // without overflowing. The value is compared exactly, so the edit has to report
                // the very number that its text reads as.
                const bool ok = !FieldSpec::isOverflow(text) && text.size() <= spec.length &&
                                shape.match(text).hasMatch() &&
                                !FieldSpec::isOverflow(edit::setField(text, 1, spec)) &&
                                sle->VALUE().toDouble() == edit::numberOfText(text);
                ASSERT_TRUE(ok) << "N(" << spec.length << ", " << spec.decimals << ") gave \""
                                << text.toStdString()
                                << "\" after: " << done.join(QStringLiteral(" | ")).toStdString();
            }
        }
    }
}

} // namespace
