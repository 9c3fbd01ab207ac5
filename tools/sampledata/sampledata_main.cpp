// Writes the sample data file: talvor_sampledata PATH
#include "frame/sampledata.h"
#include "platform/core/dbftable.h"
#include "platform/uiservices.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvor_sampledata PATH\n");
        return 2;
    }
    // No window here: a failure is told on stderr, never in a message box.
    ui::ScriptedUiServices quiet;
    ui::setServices(&quiet);
    // The same bytes on every build.
    DbfTable::setClock([] { return QDate(2026, 1, 1); });
    QString error;
    const bool ok = talvor::writeSampleDataFile(QString::fromLocal8Bit(argv[1]), &error);
    ui::setServices(nullptr);
    if (!ok) {
        std::fprintf(stderr, "talvor_sampledata: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
