/*
 * Gives each test a shell window of its own in a temporary folder, with the editor's commands
 * attached and helpers for files, window counts and typing. SetUp points the program's global
 * state at that folder before it builds the shell. Dialogs and message boxes are answered through
 * ui, so a test queues its answers before the command that asks.
 */
#pragma once
// A shell with the editor's commands registered, for the editor tests.
#include "editor/kvrichedit.h"
#include "editor/padshellmetods.h"
#include "editor/padwin.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class EditorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = talvortest::tempDir();
        talvor::state().cProgKlasoru = folder;
        talvor::state().cRaporDosya.clear();
        shell = std::make_unique<STANDARDSHELLWINDOW>();
        shell->resize(900, 700);
        commands = new PADSHELLMETODS(shell.get());
        shell->show();
    }
    void TearDown() override {
        // Nothing may ask any more: the windows go without their question.
        for (PADWIN* w : commands->aPadWindows())
            w->setLCHANGE(false);
        // The loop above reaches the windows through commands, which was built on this shell, so
        // it has to run while the shell is alive.
        shell.reset();
        talvor::state().cRaporDosya.clear();
    }

    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }
    static void writeBytes(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readBytes(const QString& file) {
        QFile f(file);
        // A missing file reads as empty, the same as a file of no bytes.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    // The editor windows the shell shows.
    int shownEditors() const {
        int n = 0;
        for (QMdiSubWindow* sw : shell->mdiArea()->subWindowList())
            if (qobject_cast<PADWIN*>(sw->widget()) && sw->isVisible()) ++n;
        return n;
    }
    bool editorMenuShown() const {
        return shell->shellMenu() && shell->shellMenu()->objectName() == QStringLiteral("STANDARDPADMENU");
    }
    // Types text into a window's control as keys.
    static void type(PADWIN* w, const QString& text) {
        // One key event per character (a surrogate pair is one character).
        for (qsizetype i = 0; i < text.size(); ++i) {
            QString ch(text.at(i));
            if (text.at(i).isHighSurrogate() && i + 1 < text.size()) ch += text.at(++i);
            // Qt's key codes for letters are the capitals' ASCII values: 'a' (0x61) is sent as
            // 0x41, Qt::Key_A. A character such as ş sends key 0 and arrives by the event's text
            // alone.
            const int key = ch.size() == 1 && ch.at(0).unicode() < 0x80 ? ch.at(0).toUpper().unicode() : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
            QApplication::sendEvent(w->ODCRICHEDIT, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
            QApplication::sendEvent(w->ODCRICHEDIT, &release);
        }
    }

    ui::ScriptedUiGuard ui;
    QString folder;
    std::unique_ptr<STANDARDSHELLWINDOW> shell;
    PADSHELLMETODS* commands = nullptr;
};
