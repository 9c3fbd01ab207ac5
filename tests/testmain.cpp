#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> gRoot;
}

namespace talvortest {
QString tempDir() {
    if (!gRoot) gRoot = std::make_unique<QTemporaryDir>();
    const QString path = gRoot->path() + "/" + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(path);
    return path;
}
} // namespace talvortest

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reaches the machine's own print service: printing tests run a
    // scheduler of their own, every other print finds no service.
    qputenv("CUPS_SERVER",
            (QDir::tempPath() + QStringLiteral("/talvor-no-print-service.sock")).toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int rc = RUN_ALL_TESTS();
    gRoot.reset();
    return rc;
}
