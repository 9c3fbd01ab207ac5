// Talvor: creates the application, runs the start-up and registers the
// libraries' command providers on the shell.
#include "analysis/analysiscommands.h"
#include "editor/padshellmetods.h"
#include "entry/entrycommands.h"
#include "entry/serigir_win.h"
#include "frame/standardshellwindow.h"
#include "frame/start.h"

#include <QApplication>

int main(int argc, char** argv) {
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
