#pragma once
// A private PulseAudio server on a null sink, started for one test: its own
// runtime and state folders and socket in a temporary folder, no autospawn,
// never leaving the test. The test process's sound library (ALSA's default
// device, through the PulseAudio plugin) is pointed at it, and a recorder on
// the sink's monitor shows what reached the server.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class SoundServer {
  public:
    static constexpr int rate = 22050; // the recorder's samples per second, mono

    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Starts the server and waits until it answers; the error is in error().
    bool start();
    QString error() const { return m_error; }
    QString socketPath() const;

    // Stops the server's process (SIGSTOP) or lets it go on (SIGCONT).
    void suspend();
    void resume();

    // Records the monitor of the sink from now on.
    bool startRecording();
    // Drops what was recorded so far.
    void forgetRecording();
    // The 16-bit samples recorded so far.
    QByteArray recorded();
    // Waits, within `ms`, until the recording holds a sound followed by
    // `quietMs` of silence; the sound's samples, empty when none came.
    QByteArray waitForSound(int ms, int quietMs = 150);

  private:
    bool run(const QString& program, const QStringList& arguments, int ms);
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_recorder;
    QByteArray m_recording;
    QString m_error;
};

// Waits, within `ms`, until no playback of the tone player is on the sound
// device any more.
bool waitForIdleDevice(int ms);

// Sign changes per second of 16-bit samples, half of a square wave's pitch.
double pitchOf(const QByteArray& samples, int rate);
