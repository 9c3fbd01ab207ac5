#pragma once
// The help display: a window of its own showing the program's help pages
// (HTML in the resources). A topic is a page name.
#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;
class QLabel;

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a topic; an unknown topic shows a short note saying so and the index.
    void showTopic(const QString& topic);
    QString currentTopic() const { return m_topic; }
    // True when the last topic asked for was found.
    bool topicFound() const { return m_found; }
    QTextBrowser* browser() const { return m_browser; }

    // Every topic there is a page for.
    static QStringList topics();
    // The resource path of a topic's page, empty when there is none.
    static QString pagePath(const QString& topic);

  private:
    QTextBrowser* m_browser = nullptr;
    QString m_topic;
    bool m_found = false;
};
