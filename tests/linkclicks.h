#pragma once
// For the tests of the controls that open links: a click opens what the
// libraries' link rule allows and nothing else. The rule itself is tested with
// the platform; these cases show that a control goes through it.
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace talvortest {

// `click` gives the control a target, clicks it and returns the URLs handed to
// the opener. With a document and a launcher in the current folder, each click
// must hand over the expected URL or nothing.
inline void expectClicksFollowTheLinkRule(const std::function<QList<QUrl>(const QString& target)>& click) {
    const QString dir = tempDir();
    const QString document = dir + QStringLiteral("/notlar.txt");
    const QString launcher = dir + QStringLiteral("/Belge.DESKTOP");
    for (const QString& path : {document, launcher}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nExec=sh\n");
    }
    const QString previousFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));
    struct Case {
        QString target;
        QUrl opened; // empty: nothing opens
    };
    const Case cases[] = {
        {QStringLiteral("notlar.txt"), QUrl()}, // relative to the current folder
        {launcher, QUrl()},
        {QUrl::fromLocalFile(launcher).toString(), QUrl()},
        {QStringLiteral("mailto:a@example.org?Attach=/etc/passwd"), QUrl()},
        {QStringLiteral("mailto:a@example.org?%61ttachment=/etc/passwd"), QUrl()},
        {document, QUrl::fromLocalFile(document)},
        {QStringLiteral("www.example.org"), QUrl(QStringLiteral("http://www.example.org"))},
        {QStringLiteral("mailto:a@example.org?subject=Rapor"),
         QUrl(QStringLiteral("mailto:a@example.org?subject=Rapor"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(click(c.target), c.opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{c.opened})
            << c.target.toStdString();
    QDir::setCurrent(previousFolder);
}

} // namespace talvortest
