#include "frame/helpwindow.h"

#include <QTextBrowser>
#include <gtest/gtest.h>

TEST(HelpWindow, EveryTopicHasAPage) {
    for (const QString& topic : HelpWindow::topics())
        EXPECT_FALSE(HelpWindow::pagePath(topic).isEmpty()) << topic.toStdString();
    for (const char* topic : {"HelpIndex", "HelpContents", "HelpOnHelp", "Talvor Verileri Girişi",
                              "Projeksiyon Verileri Girişi", "Sonuçlar"})
        EXPECT_TRUE(HelpWindow::topics().contains(QString::fromUtf8(topic))) << topic;
}

TEST(HelpWindow, ShowsATopicAndSaysSoWhenOneIsMissing) {
    HelpWindow help;
    help.showTopic("Talvor Verileri Girişi");
    EXPECT_TRUE(help.topicFound());
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(help.browser()->toPlainText().contains("Talvor verileri girişi"));
    help.showTopic("Olmayan Konu");
    EXPECT_FALSE(help.topicFound());
    EXPECT_EQ(help.currentTopic(), "Olmayan Konu");
    EXPECT_TRUE(help.browser()->toPlainText().contains("Olmayan Konu"));
    // Links between pages work.
    help.showTopic("HelpIndex");
    help.browser()->setSource(QUrl("qrc:/help/contents.html"));
    EXPECT_TRUE(help.browser()->toPlainText().contains("İçindekiler"));
}
