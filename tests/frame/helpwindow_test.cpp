/*
 * Checks that help topics and menu help contexts lead to pages, and that the help window shows
 * them. Page lookup is tested by name through static calls, while showTopic is followed by a look
 * at the topicFound flag and the browser's plain text.
 */
#include "frame/helpwindow.h"

#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(HelpWindow, EveryTopicHasAPage) {
    for (const QString& topic : HelpWindow::topics())
        EXPECT_FALSE(HelpWindow::pagePath(topic).isEmpty()) << topic.toStdString();
    // The loop above would also pass on an empty list, so some topics are asked for by name.
    for (const char* topic : {"HelpIndex", "HelpContents", "HelpOnHelp", "Talvor Verileri Girişi",
                              "Projeksiyon Verileri Girişi", "Sonuçlar"})
        EXPECT_TRUE(HelpWindow::topics().contains(QString::fromUtf8(topic))) << topic;
}

TEST(HelpWindow, EveryHelpContextOfTheMenusHasAPage) {
    // F1 on a highlighted menu item shows the page of its help context.
    for (const char* context :
         {"File", "File_New", "File_Open", "File_Save", "File_Saveas", "File_Exit", "Help_Index", "Append",
          "Delete", "Cut", "Copy", "Paste", "Edit", "WindowCascade", "WindowTile", "SetFont", "File_Print",
          "File_Printer_Setup", "File_Save_As"})
        EXPECT_FALSE(HelpWindow::pagePath(QString::fromUtf8(context)).isEmpty()) << context;
    HelpWindow help;
    help.showTopic("WindowTile");
    EXPECT_TRUE(help.topicFound());
    EXPECT_TRUE(help.browser()->toPlainText().contains("Pencere komutları"));
}

TEST(HelpWindow, ShowsATopicAndSaysSoWhenOneIsMissing) {
    HelpWindow help;
    help.showTopic("Talvor Verileri Girişi");
    EXPECT_TRUE(help.topicFound());
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(help.browser()->toPlainText().contains("Talvor verileri girişi"));
    // A missing topic still becomes the current one and its name appears in the text; only
    // topicFound tells the two outcomes apart.
    help.showTopic("Olmayan Konu");
    EXPECT_FALSE(help.topicFound());
    EXPECT_EQ(help.currentTopic(), "Olmayan Konu");
    EXPECT_TRUE(help.browser()->toPlainText().contains("Olmayan Konu"));
    // Links between pages work.
    help.showTopic("HelpIndex");
    help.browser()->setSource(QUrl("qrc:/help/contents.html"));
    EXPECT_TRUE(help.browser()->toPlainText().contains("İçindekiler"));
}
