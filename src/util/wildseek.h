#pragma once
#include <QString>

// Patterns in which "*" stands for any run of characters (also none) and "?"
// for exactly one; every other character stands for itself, letter case
// counting. There is no escape for a literal "*" or "?".

// The position (from 1) of the first "*" or "?" in the pattern; 0 when it
// holds neither.
int WILDPOS(const QString& pattern);

// Whether the whole text matches the pattern. Iterative: time grows with the
// product of the lengths at worst, never exponentially, and texts and
// patterns of any length are taken.
bool WILDMATCH(const QString& text, const QString& pattern);
