// The data-file commands of the shell.
#include "standardshellwindow.h"

void STANDARDSHELLWINDOW::FILEOPEN() {}

bool STANDARDSHELLWINDOW::DOOPENFILE(const QString& path) {
    Q_UNUSED(path);
    return false;
}

void STANDARDSHELLWINDOW::FILEEXIT() {
    close();
}

void STANDARDSHELLWINDOW::FILENEW() {}

void STANDARDSHELLWINDOW::FILECLOSE() {}

void STANDARDSHELLWINDOW::FILESAVE() {}

void STANDARDSHELLWINDOW::FILESAVEAS() {}

bool STANDARDSHELLWINDOW::QUERYCLOSE() {
    return true;
}

void STANDARDSHELLWINDOW::PHAKKINDA() {}
