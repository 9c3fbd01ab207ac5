#pragma once
// The texts of system errors (as the C library and Qt word them, in English)
// in Turkish, for every message a user sees.
#include <QString>

// The C library's text of an error number (errno), as it words it.
QString systemText(int code);

// The text with every known system error phrase in it replaced by its Turkish
// wording; other text is kept as it is.
QString turkishErrorText(const QString& text);
