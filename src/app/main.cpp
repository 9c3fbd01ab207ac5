#include "entry/serigir_win.h"
#include "frame/standardshellwindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    STANDARDSHELLWINDOW shell;
    new SeriGirCommands(&shell); // SERIGIR
    shell.show();
    return app.exec();
}
