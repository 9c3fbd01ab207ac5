// The hyperlink text opens what every link of the libraries may open, and
// nothing else (the rule itself is tested with the platform).
#include "controls/edit/editsupport.h"
#include "controls/edit/fixedtexthyperlink.h"
#include "edittesthelpers.h"
#include "linkclicks.h"
#include "testmain.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(HyperlinkRule, ClicksOpenOnlyWhatTheLinkRuleAllows) {
    edittest::UrlRecorder recorder;
    QList<QUrl>& opened = recorder.opened;
    QWidget window;
    auto* link = new FIXEDTEXTHYPERLINK(&window, 1, {10, 10}, {200, 20}, QStringLiteral("Bağlantı"));
    window.show();
    talvortest::expectClicksFollowTheLinkRule([&](const QString& target) {
        opened.clear();
        link->LINK = target;
        QTest::mouseClick(link, Qt::LeftButton);
        return opened;
    });
}

} // namespace
