#pragma once
#include <QString>

namespace talvortest {
// A fresh empty folder for one test, removed when the test program ends.
QString tempDir();
}
