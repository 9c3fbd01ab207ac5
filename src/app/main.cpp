// Talvor: creates the application, runs the start-up and registers the
// libraries' command providers on the shell.
#include "analysis/analysiscommands.h"
#include "editor/padshellmetods.h"
#include "entry/entrycommands.h"
#include "entry/serigir_win.h"
#include "frame/standardshellwindow.h"
#include "frame/start.h"
#include "platform/core/savefile.h"

#include <QApplication>

int main(int argc, char** argv) {
    // A write past the file-size limit fails with an error instead of ending the
    // program with unsaved work in other windows.
    ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvor"));
    APP talvor;
    talvor.setShellSetup([](STANDARDSHELLWINDOW* shell) {
        // Command providers of the other libraries, one line each.
        new SeriGirCommands(shell); // SERIGIR
        shell->addCommandProvider(new EntryCommands(shell, shell)); // YAMASGIR, ISMASGIR, ISGELGIR
        shell->addCommandProvider(new AnalysisCommands(shell, shell)); // EHESAPLAR, THESAP
        new PADSHELLMETODS(shell); // WNOTEPAD and the editor's commands; takes files dropped on the shell
    });
    return talvor.START(app.arguments());
}
