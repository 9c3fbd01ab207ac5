// The hyperlink text opens what every link of the libraries may open, and
// nothing else (the rule itself is tested with the platform).
#include "controls/edit/editsupport.h"
#include "controls/edit/fixedtexthyperlink.h"
#include "edittesthelpers.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(HyperlinkRule, ClicksOpenOnlyWhatTheLinkRuleAllows) {
    edittest::Recorder recorder;
    QList<QUrl> opened;
    edit::setUrlHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const QString dir = talvortest::tempDir();
    const QString document = dir + QStringLiteral("/notlar.txt");
    const QString launcher = dir + QStringLiteral("/Belge.DESKTOP");
    for (const QString& path : {document, launcher}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nExec=sh\n");
    }
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));

    QWidget window;
    auto* link = new FIXEDTEXTHYPERLINK(&window, 1, {10, 10}, {200, 20}, QStringLiteral("Bağlantı"));
    window.show();
    struct Case {
        QString link;
        QUrl opened; // empty: nothing opens
    };
    const Case cases[] = {
        {QStringLiteral("notlar.txt"), QUrl()}, // relative to the current folder
        {launcher, QUrl()},
        {QUrl::fromLocalFile(launcher).toString(), QUrl()},
        {QStringLiteral("mailto:a@example.org?Attach=/etc/passwd"), QUrl()},
        {document, QUrl::fromLocalFile(document)},
        {QStringLiteral("www.example.org"), QUrl(QStringLiteral("http://www.example.org"))},
    };
    for (const Case& c : cases) {
        opened.clear();
        link->LINK = c.link;
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_EQ(opened, c.opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{c.opened}) << c.link.toStdString();
    }
    QDir::setCurrent(previousFolder);
}

} // namespace
