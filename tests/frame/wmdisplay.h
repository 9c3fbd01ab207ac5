#pragma once
// A private X display (Xvfb) with a real window manager (openbox) on it,
// started for one test in a temporary folder and stopped with it. The
// display's frame buffer is a file that the test reads while programs draw.
#include <QColor>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

class WmDisplay {
  public:
    WmDisplay();
    ~WmDisplay();
    WmDisplay(const WmDisplay&) = delete;
    WmDisplay& operator=(const WmDisplay&) = delete;

    // Starts the display and the window manager and waits until the window
    // manager runs; the error is in error().
    bool start();
    QString error() const { return m_error; }
    // ":N".
    QString name() const { return m_name; }
    // An environment for a program on this display (Qt on X11).
    QProcessEnvironment environment() const;

    // The colour of a pixel as it is on the screen now.
    QColor pixel(int x, int y) const;
    QSize size() const { return {m_width, m_height}; }

  private:
    bool startOnce();
    // Whether the root window has the property (the display answers).
    bool answers(const QString& property) const;
    bool mapFrameBuffer();

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_manager;
    QString m_name;
    QString m_error;
    const uchar* m_pixels = nullptr;
    uchar* m_map = nullptr;
    qint64 m_mapSize = 0;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
};
