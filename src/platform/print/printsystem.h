#pragma once
// The system's print service (CUPS): finds a printer at the moment of
// printing and hands it a rendered document, reading whether the service
// took the job and, when it did not, why.
#include <QList>
#include <QPair>
#include <QString>

namespace printsys {

// Why a job did not reach a printer's queue.
enum class Failure {
    None,             // the job was taken
    NoService,        // the print service cannot be reached
    NoSuchPrinter,    // no printer of that name
    NoDefaultPrinter, // no printer named, and the system has no default one
    NotAccepting,     // the printer's queue refuses jobs
    Refused,          // the service refused the job for another reason
};

using Options = QList<QPair<QString, QString>>;

// One document for a printer.
struct Job {
    QString printer; // the printer's name ("name" or "name/instance"); empty: the system's default
    QString file;    // the document, a PDF file
    QString title;   // the job's name, as queues and print managers show it
    Options options; // job options by their print-system names ("copies", "sides", ...)
};

struct Outcome {
    bool accepted = false;
    int jobId = 0;
    QString printer; // the printer the job went to (the default one's name when none was given)
    Failure failure = Failure::None;
    QString detail; // the service's own words when it refused
};

// Hands the job to the print service and returns its answer.
Outcome submit(const Job& job);

} // namespace printsys
