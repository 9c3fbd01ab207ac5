#pragma once
// The time-series entry window: one numbered row per year with a year label
// and the production of that year, edited on a copy of the series and written
// back when the window closes.
#include "platform/arrayserver.h"
#include "platform/grid.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class DbfTable;
class SERIGIR_WIN;
class STANDARDSHELLWINDOW;
class SGIR_MENU;
class SG_CONT_MENU;

// The grid of the time-series window: every change it hears of from its
// server marks the window changed.
class PSG_BBROWSER : public Grid {
    Q_OBJECT
  public:
    explicit PSG_BBROWSER(SERIGIR_WIN* owner);
    QVariant notify(int kind, const QVariant& description) override;

  private:
    SERIGIR_WIN* m_owner;
};

class SERIGIR_WIN : public QWidget {
    Q_OBJECT
  public:
    // The most rows the series holds: the row number has two characters.
    static constexpr int maxRows = 99;

    explicit SERIGIR_WIN(QWidget* owner = nullptr);
    ~SERIGIR_WIN() override;

    // The row number of row n: right-justified in two characters.
    static QString rowNumberText(int n);
    // The field structure of the series: number, year label, production.
    static QList<FieldSpec> structure();

    PSG_BBROWSER* browser() const { return m_browser; }
    ArrayServer* server() const { return m_server.get(); }
    SGIR_MENU* menu() const { return m_menu; }
    SG_CONT_MENU* contextMenu() const { return m_contextMenu; }
    bool changed() const { return m_girDeg; }

  public slots:
    bool APPEND();
    void SGDELETE();
    bool DODELETE();
    void YENIDENSIRALA();
    int KAYITBOSMU(int skip, int count);
    QVariant NOTIFY(int kind, const QVariant& description = {});
    void GIRDEG(const QVariant& value = true);
    void CUT();
    void COPY();
    void PASTE();
    void FDELETE();
    void WIN_HESMAK();
    void HELPCOMMANDS();
    void HELPABOUT();
    // Closes the window (and so writes its copy back).
    void CLOSE();
    bool SONKONT();
    void TRICKSERVER();
    void USE(ArrayServer* server);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void POSTINIT();
    void suspend();
    void resume();
    // Runs before every command: a value still being typed goes into its own
    // row first.
    void settleEditor();
    // A text for the production column that is no number: status line and error tone.
    void refuseNumber(const QString& text);
    // A refused value: the message on the status line and the error tone.
    void refuse(const QString& message);
    // The current column when it may be cut, copied, pasted into or cleared
    // (an open cell editor is committed first).
    int editableColumn();

    PSG_BBROWSER* m_browser = nullptr;
    std::unique_ptr<ArrayServer> m_server;
    SGIR_MENU* m_menu = nullptr;
    SG_CONT_MENU* m_contextMenu = nullptr;
    // The data file the copy was taken from: the copy goes back only into the
    // series of that same file.
    std::weak_ptr<DbfTable> m_file;
    bool m_girDeg = false;
    bool m_closed = false;
};

// The shell's command that opens a new time-series window.
// Made with the shell as parent, it registers itself as a command provider.
class SeriGirCommands : public QObject {
    Q_OBJECT
  public:
    explicit SeriGirCommands(STANDARDSHELLWINDOW* shell = nullptr);

  public slots:
    // A new window every time, sized to the shell's client area.
    void SERIGIR();
};
