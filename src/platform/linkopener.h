#pragma once
// What a link in the libraries may open, and the one place that opens it.
// Every hyperlink control asks here, so the rule is the same for all of them.
//
// Allowed: http and https addresses with a host (a bare "www." address counts
// as http), mailto addresses without attachment parameters ("attach",
// "attachment", in any case and however percent-encoded), and existing local
// files named by an absolute path or a file: URL that are neither executable
// nor desktop launchers (by name, in any case, or by content; a symbolic link
// is judged by the file it leads to as well). Refused: everything else, among
// it paths relative to the current folder, which names a different file
// depending on where the program was started. Nothing is ever run through a
// shell or started as a program.
#include <QString>
#include <QUrl>
#include <functional>

namespace links {

// The URL the target may open, or an empty URL when it may not be opened.
QUrl allowedUrl(const QString& target);

// Hands a URL to whatever opens it; true when it was taken.
using UrlOpener = std::function<bool(const QUrl&)>;

// Opens the target when the rule allows it: through `open`, or through the
// desktop's URL opener when `open` is empty. True when it was opened.
bool openLink(const QString& target, const UrlOpener& open = {});

} // namespace links
