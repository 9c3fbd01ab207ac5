#pragma once
// What the tests' private services (the sound server, the X display with its
// window manager) share: their temporary folder made ready as their home, and
// the way their processes are ended.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

namespace servicetest {

// Makes the subfolders below the temporary folder; its "runtime" subfolder is
// for its owner alone. False, with *error set, when there is no temporary
// folder.
bool prepareFolder(const QTemporaryDir& dir, std::initializer_list<const char*> subfolders, QString* error);

// Asks a running process to end, and kills it when it has not ended within
// ten seconds.
void stopProcess(QProcess& process);

} // namespace servicetest
