/*
 * Opens the item entry windows: each command makes a new one for the shell, and open() remembers
 * it in last_ before showing it there.
 */
#include "entrycommands.h"

#include "frame/standardshellwindow.h"
#include "islegelwin.h"
#include "islemaswin.h"
#include "yatmaswin.h"

EntryCommands::EntryCommands(STANDARDSHELLWINDOW* shell, QObject* parent) : QObject(parent), shell_(shell) {}

void EntryCommands::open(ItemEntryWindow* window) {
    last_ = window;
    window->showIn(shell_);
}

void EntryCommands::YAMASGIR() {
    open(new YAT_MAS_WIN(shell_));
}
void EntryCommands::ISMASGIR() {
    open(new ISLE_MAS_WIN(shell_));
}
void EntryCommands::ISGELGIR() {
    open(new ISLE_GEL_WIN(shell_));
}
