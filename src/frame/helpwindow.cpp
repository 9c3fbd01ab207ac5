/*
 * Shows the help pages built into the program's resources in a window with a text browser. A topic
 * name is looked up in a fixed table that gives its HTML file; showTopic loads that page, or a
 * short note with a link to the index, and brings the window to the front. The topic last asked
 * for and whether it was found are kept for the callers.
 */
#include "helpwindow.h"

#include "platform/toolbarimages.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The pages live in a static library: their resource must be registered by hand.
static void initHelpResources() {
    // The static's initialiser runs once, however often this is called. The function stands
    // outside any namespace because Q_INIT_RESOURCE does not work inside one.
    static const bool done = [] {
        Q_INIT_RESOURCE(helppages);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Several topics may share a file. Topic names are UTF-8, as some hold Turkish letters; file names
// are plain ASCII.
struct Page {
    const char* topic;
    const char* file;
};

// Topics and the files that hold them.
const Page pages[] = {
    {"HelpIndex", "index.html"},
    {"HelpContents", "contents.html"},
    {"HelpOnHelp", "helponhelp.html"},
    {"Talvor Verileri Girişi", "itementry.html"},
    {"Projeksiyon Verileri Girişi", "timeseries.html"},
    {"Sonuçlar", "results.html"},
    {"File", "file.html"},
    {"File_New", "file.html"},
    {"File_Open", "file.html"},
    {"File_Save", "file.html"},
    {"File_Saveas", "file.html"},
    {"File_Exit", "file.html"},
    {"Help_Index", "index.html"},
    // Help contexts of the entry windows' and the editor's menu items.
    {"Append", "commands.html"},
    {"Delete", "commands.html"},
    {"Cut", "commands.html"},
    {"Copy", "commands.html"},
    {"Paste", "commands.html"},
    {"Edit", "commands.html"},
    {"WindowCascade", "commands.html"},
    {"WindowTile", "commands.html"},
    {"SetFont", "results.html"},
    {"File_Print", "results.html"},
    {"File_Printer_Setup", "results.html"},
    {"File_Save_As", "results.html"},
};

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // The resources must be registered before the window loads a page from them.
    initHelpResources();
    setWindowTitle(QStringLiteral("TALVOR 2.0 - Yardım"));
    setWindowIcon(toolbarimages::appIcon());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    // Lets links that give only a file name find their page.
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    layout->addWidget(m_browser);
    resize(560, 480);
}

QStringList HelpWindow::topics() {
    QStringList out;
    for (const Page& p : pages)
        out.append(QString::fromUtf8(p.topic));
    return out;
}

// The static lookup works without a window, so it registers the resources itself. Case is ignored:
// "file_new" gives ":/help/file.html".
QString HelpWindow::pagePath(const QString& topic) {
    initHelpResources();
    for (const Page& p : pages)
        if (QString::fromUtf8(p.topic).compare(topic, Qt::CaseInsensitive) == 0) {
            const QString path = QStringLiteral(":/help/") + QString::fromLatin1(p.file);
            // A topic listed in the table whose page is absent counts as not found.
            return QFile::exists(path) ? path : QString();
        }
    return {};
}

void HelpWindow::showTopic(const QString& topic) {
    m_topic = topic;
    const QString path = pagePath(topic);
    m_found = !path.isEmpty();
    if (m_found) {
        // The path already starts with a colon, so the prefix makes "qrc:/help/file.html", the URL
        // form the browser loads.
        m_browser->setSource(QUrl(QStringLiteral("qrc") + path));
    } else {
        // The topic is escaped so that characters such as "<" in it appear as text and not as
        // markup.
        m_browser->setHtml(
            QStringLiteral("<h3>Yardım konusu bulunamadı</h3><p>\"%1\" konusu yardım sayfaları "
                           "arasında yok.</p><p><a href=\"qrc:/help/index.html\">Yardım "
                           "indeksine git</a></p>")
                .arg(topic.toHtmlEscaped()));
    }
    // show() alone would leave an open window behind the others.
    show();
    raise();
    activateWindow();
}
