#pragma once
// The keystroke engine of the right-aligned numeric edit: a pure function of
// the edit's text, selection and mode flags and one key-down or character
// event. It edits the number like a pocket calculator in the fixed layout of
// the field specification's picture. QtCore only, so it is tested without a
// window.
#include "fieldspec.h"

#include <QString>

namespace edit {

// What the engine works on. `start` and `finish` are zero-based caret
// positions (equal for a bare caret; a finish of -1 means the end).
struct NumState {
    QString text;
    int start = 0;
    int finish = 0;
    bool replaceAll = true;    // LREPLACEALL
    bool pendingMinus = false; // LPENDINGMINUS
};

struct NumOutcome {
    bool beep = false;     // INVALIDACTION: the key was refused
    bool modified = false; // a digit entered the integer part (MODIFIED)
};

// Virtual-key codes the engine knows.
enum NumKeyCode { VkBack = 8, VkTab = 9, VkEnd = 35, VkHome = 36, VkLeft = 37, VkRight = 39, VkDelete = 46 };

// PROCESSNUM: one key-down (keyDown true, `code` a virtual-key code) or one
// character event (`code` the character). Leaves a bare caret.
NumOutcome processNum(NumState& state, int code, bool keyDown, const FieldSpec& spec);

// SETFIELD: the display text of the number a text holds, times the sign.
QString setField(const QString& text, int sign, const FieldSpec& spec);

// A whole keystroke as the numeric edit receives it, after the engine the
// standard edit's own caret move for the navigation keys.
enum class NumKey { Backspace, Delete, Home, End, Left, Right, Character };
NumOutcome numericKeystroke(NumState& state, NumKey key, QChar character, const FieldSpec& spec);

// The caret move of a standard single-line edit for a navigation key.
int standardCaretMove(int caret, int length, NumKey key);

} // namespace edit
