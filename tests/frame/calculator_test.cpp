/*
 * Checks how a calculator program is chosen, split into program and arguments, and started.
 * findCalculator gets the setting and the search path as parameters, so its tests use temporary
 * directories, while startCalculator and runCalculator read TALVOR_CALCULATOR and PATH from the
 * environment. Tests that change those variables must put them back, because the process shares
 * them with later tests.
 */
#include "frame/calculator.h"
#include "platform/uiservices.h"

#include "testmain.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes a small script with the owner's execute bit set, so the search can accept it as a
// program. The ASSERT leaves only this helper when it fails; the calling test goes on.
void makeProgram(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Calculator, SettingWinsAndIsSplitWithoutAShell) {
    // Outer blanks are dropped and the quoted words stay one argument. The semicolon has no
    // special meaning, so ";rm" arrives as plain text.
    const talvor::CalculatorCommand c = talvor::findCalculator(
        QStringLiteral("  my-calc --mode \"two words\" ;rm  "), QStringLiteral("/nowhere"));
    EXPECT_EQ(c.program, QStringLiteral("my-calc"));
    EXPECT_EQ(c.arguments, QStringList({"--mode", "two words", ";rm"}));
}

TEST(Calculator, FirstCandidateFoundOnPath) {
    const QString first = talvortest::tempDir();
    const QString second = talvortest::tempDir();
    makeProgram(second + "/xcalc");
    makeProgram(second + "/galculator");
    makeProgram(first + "/kcalc");
    // kcalc comes before galculator and xcalc in the list.
    talvor::CalculatorCommand c = talvor::findCalculator(QString(), first + ":" + second);
    EXPECT_EQ(c.program, first + "/kcalc");
    EXPECT_TRUE(c.arguments.isEmpty());
    // With one directory left, the order of the candidate list alone decides: galculator wins over
    // xcalc although both are there.
    c = talvor::findCalculator(QString(), second);
    EXPECT_EQ(c.program, second + "/galculator");
}

TEST(Calculator, NoneFound) {
    const QString empty = talvortest::tempDir();
    EXPECT_TRUE(talvor::findCalculator(QStringLiteral("   "), empty).program.isEmpty());
}

TEST(Calculator, StartsTheProgramOfTheSettingTwice) {
    const QString marker = talvortest::tempDir() + "/calc.txt";
    // The quotes keep the marker path a single argument even if the temporary directory has a
    // blank in its name.
    const QByteArray setting = QByteArray(TALVOR_YBTASK_HELPER) + " \"" + QFile::encodeName(marker) + "\"";
    qputenv("TALVOR_CALCULATOR", setting);
    EXPECT_TRUE(talvor::startCalculator());
    EXPECT_TRUE(talvor::startCalculator());
    // A calculator that cannot be started: nothing is shown.
    ui::ScriptedUiGuard ui;
    qputenv("TALVOR_CALCULATOR", QByteArray(TALVOR_YBTASK_HELPER) + "-missing");
    EXPECT_FALSE(talvor::startCalculator());
    EXPECT_TRUE(ui->requests.isEmpty());
    qunsetenv("TALVOR_CALCULATOR");
}

TEST(Calculator, TheCommandExplainsAMissingOrBrokenCalculator) {
    const QByteArray path = qgetenv("PATH");
    // An empty directory as PATH makes the search fail whatever calculators the machine has. The
    // old value is put back before the later cases.
    qputenv("PATH", QFile::encodeName(talvortest::tempDir()));
    qunsetenv("TALVOR_CALCULATOR");
    EXPECT_EQ(talvor::runCalculator(),
              "Hesap makinesi bulunamadı (TALVOR_CALCULATOR ile bir program belirtilebilir).");
    qputenv("PATH", path);
    qputenv("TALVOR_CALCULATOR", QByteArray(TALVOR_YBTASK_HELPER) + "-missing");
    EXPECT_EQ(talvor::runCalculator(), "Hesap makinesi başlatılamadı.");
    const QString marker = talvortest::tempDir() + "/calc.txt";
    qputenv("TALVOR_CALCULATOR", QByteArray(TALVOR_YBTASK_HELPER) + " \"" + QFile::encodeName(marker) + "\"");
    // An empty message means the start succeeded; the two failures above each return their own
    // text.
    EXPECT_EQ(talvor::runCalculator(), QString());
    qunsetenv("TALVOR_CALCULATOR");
}

} // namespace
