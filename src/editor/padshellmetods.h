#pragma once
// The shell's side of the report editor: the report-editor command, the
// editor windows' list, opening documents (new, from the open dialog, by
// name, dropped on the shell), the swap of the shell's menu bar to the
// editor's and back, the editor's help topic and the printer set-up. A
// command provider of the shell: its slots are reached by name.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class PADWIN;
#include "frame/standardshellwindow.h"

class PADSHELLMETODS : public QObject {
    Q_OBJECT
  public:
    // Registers itself on the shell as a command provider and takes the
    // files dropped on the shell.
    explicit PADSHELLMETODS(STANDARDSHELLWINDOW* shell);
    ~PADSHELLMETODS() override;

    // The open editor windows in the order they were registered.
    QList<PADWIN*> aPadWindows() const;
    int nUntitledNo = 0;

    // The name of the next untitled document for a counter value.
    static QString untitledName(int number);

  public slots:
    void WNOTEPAD();
    PADWIN* RE_NEWEDITWINDOW(const QString& name, const QVariant& extra = {});
    void RE_DOOPENFILE(const QString& file, const QVariant& extra = {});
    void RE_FILEOPEN();
    void RE_FILENEW();
    void RE_ADDCHILD(PADWIN* window);
    void RE_REMOVECHILD(PADWIN* window);
    QObject* RETURNTOMAIN();
    QObject* RE_FILEEXIT();
    void DROP(const QStringList& files);
    QObject* RE_HELPCONTEXT();
    void FILEPRINTERSETUP();

  public:
    // Takes drags of local files onto the shell and hands the drop to DROP.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void pruneList();

    QPointer<STANDARDSHELLWINDOW> m_shell;
    QList<QPointer<PADWIN>> m_windows;
    bool m_listCreated = false;
};
