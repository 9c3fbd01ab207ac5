#pragma once
// The one replaceable object through which the program shows message boxes,
// file, font and printer dialogs and its own modal dialogs. The real one shows
// Qt's dialogs; tests install a ScriptedUiServices that records every request
// and answers from a script, so that nothing ever waits on a modal window.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QDialog;
class QPrinter;

namespace ui {

enum class Icon { NoIcon, Information, Warning, Question, Stop };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Reply { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    bool save = false;
    bool folderOnly = false; // choose a folder instead of a file
    QString caption;
    QString folder;
    QString fileName;
    QStringList filters; // Qt filters, e.g. "Talvor Veri Dosyası(*.TVD) (*.[Tt][Vv][Dd])"
    int filterIndex = 0;
};

struct FileDialogResult {
    bool accepted = false;
    QString path;
    int filterIndex = 0;
};

// A file name whose extension is a filter's any-case pattern ("KOPYA.[Rr][Tt][Ff]",
// which a save dialog puts into the name when the filter changes) with that
// pattern written as the plain extension ("KOPYA.RTF"); other names unchanged.
QString plainFileName(const QString& name);

class UiServices {
  public:
    virtual ~UiServices() = default;
    // A modal message box; returns the button pressed.
    virtual Reply message(QWidget* owner, const QString& caption, const QString& text, Icon icon,
                          Buttons buttons) = 0;
    // The open or save-as dialog.
    virtual FileDialogResult fileDialog(QWidget* owner, const FileDialogRequest& request) = 0;
    // The font dialog; font and colour are read and, when accepted (true), replaced.
    virtual bool fontDialog(QWidget* owner, QFont& font, QColor& colour, bool fixedPitchOnly) = 0;
    // The printer set-up dialog; true when accepted.
    virtual bool printerDialog(QWidget* owner, QPrinter* printer) = 0;
    // Runs one of our own modal dialogs and returns its result (1 OK, 0 Cancel).
    virtual int execDialog(QDialog* dialog) = 0;
};

// The Qt implementation, the default.
class QtUiServices : public UiServices {
  public:
    Reply message(QWidget* owner, const QString& caption, const QString& text, Icon icon,
                  Buttons buttons) override;
    FileDialogResult fileDialog(QWidget* owner, const FileDialogRequest& request) override;
    bool fontDialog(QWidget* owner, QFont& font, QColor& colour, bool fixedPitchOnly) override;
    bool printerDialog(QWidget* owner, QPrinter* printer) override;
    int execDialog(QDialog* dialog) override;
};

// The services in force.
UiServices& services();
// Installs other services (not owned); nullptr puts the Qt implementation back.
void setServices(UiServices* services);

// What a scripted run was asked.
struct UiRequest {
    enum class Kind { Message, FileDialog, FontDialog, PrinterDialog, Dialog };
    Kind kind = Kind::Message;
    QPointer<QWidget> owner;
    bool hadOwner = false;
    QString caption; // message caption, file dialog caption, dialog window title
    QString text;    // message text; for a dialog its class name
    Icon icon = Icon::NoIcon;
    Buttons buttons = Buttons::Ok;
    FileDialogRequest file;
    bool fixedPitchOnly = false;
};

// Records every request in `requests` and answers from queues. An empty queue
// gives the safe answer: Cancel (or No, or Ok for a box with only OK), a file
// dialog not accepted, a font or printer dialog cancelled, a dialog result 0.
class ScriptedUiServices : public UiServices {
  public:
    struct FontAnswer {
        bool accepted = false;
        QFont font;
        QColor colour;
    };
    struct PrinterAnswer {
        bool accepted = false;
        std::function<void(QPrinter*)> setup;
    };
    // A dialog script fills fields and presses buttons. When it leaves the
    // dialog open, the dialog is ended with the script's return value.
    using DialogScript = std::function<int(QDialog*)>;

    QList<UiRequest> requests;

    void pushReply(Reply reply) { m_replies.append(reply); }
    void pushFile(const FileDialogResult& result) { m_files.append(result); }
    void pushFile(const QString& path, int filterIndex = 0) { m_files.append({true, path, filterIndex}); }
    void pushFileCancel() { m_files.append(FileDialogResult{}); }
    void pushFont(const QFont& font, const QColor& colour = QColor(Qt::black), bool accepted = true) {
        m_fonts.append({accepted, font, colour});
    }
    void pushPrinter(bool accepted, std::function<void(QPrinter*)> setup = {}) {
        m_printers.append({accepted, std::move(setup)});
    }
    void pushDialog(DialogScript script) { m_dialogs.append(std::move(script)); }

    // Requests of one kind, in order.
    QList<UiRequest> requestsOf(UiRequest::Kind kind) const;
    // The texts of every message box shown, in order.
    QStringList messageTexts() const;
    int messageCount() const { return int(requestsOf(UiRequest::Kind::Message).size()); }
    // Answers still waiting in the queues.
    bool allAnswersUsed() const;

    Reply message(QWidget* owner, const QString& caption, const QString& text, Icon icon,
                  Buttons buttons) override;
    FileDialogResult fileDialog(QWidget* owner, const FileDialogRequest& request) override;
    bool fontDialog(QWidget* owner, QFont& font, QColor& colour, bool fixedPitchOnly) override;
    bool printerDialog(QWidget* owner, QPrinter* printer) override;
    int execDialog(QDialog* dialog) override;

  private:
    QList<Reply> m_replies;
    QList<FileDialogResult> m_files;
    QList<FontAnswer> m_fonts;
    QList<PrinterAnswer> m_printers;
    QList<DialogScript> m_dialogs;
};

// Installs a ScriptedUiServices of its own for the life of the guard and puts
// the previous services back afterwards.
class ScriptedUiGuard {
  public:
    ScriptedUiGuard();
    ~ScriptedUiGuard();
    ScriptedUiGuard(const ScriptedUiGuard&) = delete;
    ScriptedUiGuard& operator=(const ScriptedUiGuard&) = delete;

    ScriptedUiServices* operator->() { return &m_scripted; }
    ScriptedUiServices& operator*() { return m_scripted; }
    ScriptedUiServices& scripted() { return m_scripted; }

  private:
    ScriptedUiServices m_scripted;
    UiServices* m_previous;
};

} // namespace ui
