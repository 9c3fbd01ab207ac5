#include "frame/standardshellwindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    STANDARDSHELLWINDOW shell;
    shell.show();
    return app.exec();
}
