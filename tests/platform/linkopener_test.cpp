/*
 * Checks the rule that turns a link's text into a URL, or refuses it with an empty one, and the
 * function that hands permitted URLs on. The answers for local paths depend on real files, with
 * their permissions, content and symbolic links, so the path tests build them in a temporary
 * folder. Two tests call links::allowedUrl directly and compare its result with an expected QUrl.
 * The last goes through links::openLink with callbacks in place of a real opener, so nothing is
 * started on the desktop.
 */
#include "platform/linkopener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A folder of files a link may name: documents, a program and launchers.
struct Files {
    // Deletes the folder with its content when Files goes out of scope, so paths taken from it are
    // good only for the life of that object.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // The default permissions leave out the execute bit; a test that needs a program has to ask
    // for it, as calistir.sh does.
    QString write(const QString& name, const QByteArray& content,
                  QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner) {
        const QString p = path(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(content);
        // Closing flushes the buffered bytes, so code that opens the path afterwards reads the
        // full content.
        f.close();
        f.setPermissions(permissions);
        return p;
    }
};

// Written under several names below, so that recognition by name and recognition by content can be
// told apart.
const QByteArray launcher = "[Desktop Entry]\nType=Application\nName=Belge\nExec=sh -c 'echo x'\n";

// The current folder belongs to the whole process. The destructor puts it back on every way out of
// a test, including the early return of a failed ASSERT.
struct RestoreCurrentFolder {
    QString previous = QDir::currentPath();
    ~RestoreCurrentFolder() { QDir::setCurrent(previous); }
};

} // namespace

TEST(LinkRule, WhatOpensAndWhatIsRefused) {
    Files files;
    ASSERT_TRUE(files.dir.isValid());
    const QString document = files.write("notlar.txt", "metin\n");
    const QString program =
        files.write("calistir.sh", "#!/bin/sh\n", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString desktop = files.write("belge.desktop", launcher);
    // This name differs from belge.desktop only in case, so the two are separate files only on a
    // case-sensitive file system.
    const QString upper = files.write("BELGE.DESKTOP", launcher);
    // Without launcher content, only the name in mixed case can lead to a refusal here.
    const QString mixed = files.write("Belge.Desktop", "not even a launcher inside\n");
    const QString kde = files.write("eski.kdelnk", launcher);
    const QString bare = files.write("kisayol", launcher); // a launcher by content alone
    // The link's own name looks like a document, so the refusal has to come from what it points
    // to.
    const QString linkToLauncher = files.path("rapor.txt");
    ASSERT_TRUE(QFile::link(desktop, linkToLauncher));
    const QString linkToDocument = files.path("kopya.txt");
    ASSERT_TRUE(QFile::link(document, linkToDocument));
    const QString fileUrl = QUrl::fromLocalFile(document).toString();

    struct Case {
        QString target;
        QUrl expected; // empty: refused
    };
    const QList<Case> cases = {
        // Everything that opened before still opens.
        {"http://example.org/a?b=1", QUrl("http://example.org/a?b=1")},
        {"HTTPS://Example.org", QUrl("HTTPS://Example.org")},
        {"  https://example.org/  ", QUrl("https://example.org/")},
        {"www.example.org", QUrl("http://www.example.org")},
        {"mailto:bilgi@example.org", QUrl("mailto:bilgi@example.org")},
        {"mailto:bilgi@example.org?subject=attach&body=attachment",
         QUrl("mailto:bilgi@example.org?subject=attach&body=attachment")},
        {"mailto:bilgi@example.org?cc=b@example.org&attached=1",
         QUrl("mailto:bilgi@example.org?cc=b@example.org&attached=1")},
        {document, QUrl::fromLocalFile(document)},
        {fileUrl, QUrl::fromLocalFile(document)},
        {linkToDocument, QUrl::fromLocalFile(linkToDocument)},
        {"file://" + files.path("notlar%2Etxt"), QUrl::fromLocalFile(document)},
        // Programs, folders, missing files, other schemes.
        {program, QUrl()},
        {QUrl::fromLocalFile(program).toString(), QUrl()},
        {files.dir.path(), QUrl()},
        {files.path("yok.txt"), QUrl()},
        {"/yok/boyle/bir/dosya.txt", QUrl()},
        {"belge.txt", QUrl()},
        {"calc.exe", QUrl()},
        {"cmd /c del *.*", QUrl()},
        {"javascript:alert(1)", QUrl()},
        {"ftp://example.org/", QUrl()},
        {"http://", QUrl()},
        {"mailto:", QUrl()},
        {"", QUrl()},
        // Desktop launchers, however they are named or reached.
        {desktop, QUrl()},
        {upper, QUrl()},
        {mixed, QUrl()},
        {kde, QUrl()},
        {bare, QUrl()},
        {linkToLauncher, QUrl()},
        {QUrl::fromLocalFile(desktop).toString(), QUrl()},
        {QUrl::fromLocalFile(upper).toString(), QUrl()},
        {QUrl::fromLocalFile(linkToLauncher).toString(), QUrl()},
        {"file://" + files.path("belge%2Edesktop"), QUrl()},
        {"file://" + files.path("belge.%64esktop"), QUrl()},
        // Mail that would attach a file.
        {"mailto:a@example.org?attach=/etc/passwd", QUrl()},
        {"mailto:a@example.org?Attach=/etc/passwd", QUrl()},
        {"mailto:a@example.org?subject=x&ATTACHMENT=file:///etc/passwd", QUrl()},
        {"mailto:a@example.org?%61ttach=/etc/passwd", QUrl()},
        {"mailto:a@example.org?%41TTACHMENT=/etc/passwd", QUrl()},
        {"mailto:a@example.org?subject=x&attach%6dent=/etc/passwd", QUrl()},
        {"mailto:a@example.org?%20attach=/etc/passwd", QUrl()},
        {"MAILTO:a@example.org?attach=/etc/passwd", QUrl()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(links::allowedUrl(c.target), c.expected) << c.target.toStdString();
}

TEST(LinkRule, PathsRelativeToTheCurrentFolderAreRefused) {
    Files files;
    files.write("notlar.txt", "metin\n");
    // Declared after files, so it is destroyed first and the process leaves the temporary folder
    // before that folder is removed.
    RestoreCurrentFolder restore;
    ASSERT_TRUE(QDir::setCurrent(files.dir.path()));
    // Shows that the name does resolve from here, so the refusals below are due to the relative
    // form and not to a missing file.
    ASSERT_TRUE(QFile::exists("notlar.txt"));
    // For a folder /tmp/x this gives "../x/notlar.txt", which climbs out and comes back to the
    // same file.
    const QString up = "../" + QFileInfo(files.dir.path()).fileName() + "/notlar.txt";
    for (const QString& target : {QString("notlar.txt"), QString("./notlar.txt"), up})
        EXPECT_EQ(links::allowedUrl(target), QUrl()) << target.toStdString();
}

TEST(LinkRule, OpenLinkHandsOnlyAllowedUrlsToTheOpener) {
    QList<QUrl> opened;
    // Answers true each time, so a false from openLink with this recorder can come only from the
    // rule.
    const links::UrlOpener recorder = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    EXPECT_TRUE(links::openLink("www.example.org", recorder));
    EXPECT_FALSE(links::openLink("mailto:a@example.org?attach=/etc/passwd", recorder));
    EXPECT_FALSE(links::openLink("calc.exe", recorder));
    // A single entry shows that the two refused links never reached the recorder.
    EXPECT_EQ(opened, QList<QUrl>{QUrl("http://www.example.org")});
    // The opener's answer is the result.
    EXPECT_FALSE(links::openLink("https://example.org", [](const QUrl&) { return false; }));
}
