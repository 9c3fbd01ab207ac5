#pragma once
// The report editor's document window: one document (a ".TXT" or ".RTF" file,
// or an untitled "Adsız" document) in a KVRICHEDIT below an inch ruler.
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class KVRICHEDIT;
class MYFONT;
class QMdiSubWindow;
class QTextDocument;
#include "frame/standardshellwindow.h"

namespace pad {

// Height of the ruler strip above the text.
constexpr int kRulerHeight = 25;

// One text of the ruler: its left x and the text.
struct RulerMark {
    int x = 0;
    QString text;
    bool operator==(const RulerMark&) const = default;
};
// The numbers and ticks of a ruler W pixels wide, in drawing order.
QList<RulerMark> rulerMarks(int width);

// The font the editor draws its text in, from the font the editor asks for:
// its face, character height, weight and pitch; the asked width plays no part.
QFont editorFont(const MYFONT& made);

// The page width in pixels that the ruler shows: a 10-inch line at the given
// resolution, times 1.181019332162, rounded.
int pageWidthPixels(int dotsPerInch);

// The paragraphs of a document as plain text (line breaks inside a
// paragraph kept as U+2028).
QStringList paragraphsOf(const QTextDocument* document);

// The folder the editor's file dialogs start in: "Data" below the program folder.
QString dataFolder();

// Whether a document name stands for an untitled document.
bool isUntitled(const QString& name);

// The texts of the margin dialog as the whole numbers the margins take, and
// the indents in twips that they give: left L × 1440, right (7 − R) × 1440.
int marginNumber(const QString& text);
// Whether the margin dialog's texts leave room for text on the 10-inch line:
// the left margin is not negative and the right edge lies after it, at most
// at the line's end. Anything else is refused.
bool marginsFit(const QString& leftText, const QString& rightText);
// The message that refuses such margins.
QString marginsRefused();
int leftIndentFor(const QString& leftText);
int rightIndentFor(const QString& rightText);

} // namespace pad

// The editor's own icon (a written sheet with a pencil), drawn in code; every
// editor window and the margin dialog carry it.
class IDI_COCPADICON : public QIcon {
  public:
    IDI_COCPADICON();
};

class PADWIN : public QWidget {
    Q_OBJECT
  public:
    // `shell` is the owner; the last two values are handed on and not used.
    PADWIN(STANDARDSHELLWINDOW* shell, bool managed = true, bool implementation = true,
           const QVariant& name = {}, const QVariant& extra = {});
    ~PADWIN() override;

    int NWIDTH = 14400;
    bool LCHANGED = false;
    QString CFNAME;
    int NLEFTMARGIN = 0;
    int NRIGHTMARGIN = 11520;
    KVRICHEDIT* ODCRICHEDIT = nullptr;

    STANDARDSHELLWINDOW* shell() const { return m_shell; }
    QMdiSubWindow* subWindow() const;

    // Loads the document from its file by the name's last three letters (a
    // .RTF file that does not begin with "{\rtf" as plain text); false when
    // the file cannot be read (nothing is loaded then).
    bool loadFile(const QString& path);
    // Puts the cursor and the view at the document's first line.
    void showFirstLine();

  public slots:
    bool LCHANGE() const { return LCHANGED; }
    void setLCHANGE(bool changed) { LCHANGED = changed; }

    void EDITCHANGE();
    void INITAPPEARANCE();
    void MENUCOMMAND(int id, const QString& handler);
    bool QUERYCLOSE();
    void COPY();
    void PASTE();
    void CUT();
    void FILEPRINT();
    bool RTFSAVE();
    bool RTFSAVEAS();
    void SAVEASASCII();
    void RTFALIGN(int alignment);
    void SETFONT();
    void SETMARGINS();
    void CLOSEALL();
    void CLOSE();
    void SELECTALL();
    void WIN_HESMAK();

  signals:
    // The window's close was accepted: it is going.
    void closeAccepted(PADWIN* window);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool saveTo(const QString& path, bool richText);
    void showStatus(const QString& text);

    QPointer<STANDARDSHELLWINDOW> m_shell;
    bool m_closeAnnounced = false;
};
