#include "linkopener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrlQuery>

namespace links {

namespace {

// A desktop launcher: a desktop may run the program it names when it is opened.
bool isLauncher(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("kdelnk"), Qt::CaseInsensitive) == 0)
        return true;
    static const QMimeDatabase mimeTypes;
    return mimeTypes.mimeTypeForFile(path).inherits(QStringLiteral("application/x-desktop"));
}

QUrl localFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile() || file.isExecutable()) return {};
    // Judged by its own name and by that of the file any symbolic link leads to.
    if (isLauncher(file.filePath()) || isLauncher(file.canonicalFilePath())) return {};
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

// A mail address whose parameters ask the mail program to attach a file.
bool asksForAttachment(const QUrl& url) {
    const QUrlQuery query(url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        const QString key = name.trimmed();
        if (key.compare(QLatin1String("attach"), Qt::CaseInsensitive) == 0 ||
            key.compare(QLatin1String("attachment"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QUrl allowedUrl(const QString& target) {
    const QString text = target.trimmed();
    if (text.isEmpty()) return {};
    // One letter before the colon would be a drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(text);
    if (m.hasMatch() && m.captured(1).size() > 1) {
        const QString s = m.captured(1).toLower();
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid()) return {};
        if (s == QLatin1String("http") || s == QLatin1String("https"))
            return url.host().isEmpty() ? QUrl() : url;
        if (s == QLatin1String("mailto"))
            return url.path().isEmpty() || asksForAttachment(url) ? QUrl() : url;
        if (s == QLatin1String("file")) return localFile(url.toLocalFile());
        return {};
    }
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) {
        const QUrl url(QStringLiteral("http://") + text, QUrl::StrictMode);
        return url.isValid() && !url.host().isEmpty() ? url : QUrl();
    }
    return localFile(text);
}

bool openLink(const QString& target, const UrlOpener& open) {
    const QUrl url = allowedUrl(target);
    if (url.isEmpty()) return false;
    if (open) return open(url);
    return QDesktopServices::openUrl(url);
}

} // namespace links
