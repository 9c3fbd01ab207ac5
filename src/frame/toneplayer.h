#pragma once
// Short tones (frequency, length), played one after another. The real player
// generates the tones for the sound device where there is one and is silent
// otherwise; tests install a RecordingTonePlayer.
#include <QByteArray>
#include <QList>

struct Tone {
    int hz = 0;
    int ms = 0;
    bool operator==(const Tone&) const = default;
};

class TonePlayer {
  public:
    virtual ~TonePlayer() = default;
    // Plays the tones in order, each ending before the next starts.
    virtual void play(const QList<Tone>& tones) = 0;
};

class SilentTonePlayer : public TonePlayer {
  public:
    void play(const QList<Tone>&) override {}
};

// Plays through the ALSA library when it and a sound device are there (the
// library is loaded at run time); silent otherwise, and in offscreen runs or
// with TALVOR_SOUND=0.
class SoundTonePlayer : public TonePlayer {
  public:
    void play(const QList<Tone>& tones) override;
    // Plays on the default device whatever the platform or setting says and
    // returns once the tones have sounded; false when there is no device (the
    // library stays quiet about it). It never waits longer than the tones'
    // length and `deviceGraceMs`: a device that has not opened and taken the
    // samples by then (a sound server that stopped answering) loses the
    // tones, and so do the tones that come while it still hangs.
    static bool playOnDevice(const QList<Tone>& tones);
    // True while a playback is still on the device (after the caller has
    // stopped waiting for it).
    static bool deviceBusy();
    static constexpr int deviceGraceMs = 100;
    // The 16-bit mono samples of the tones at `rate` samples per second.
    static QByteArray samples(const QList<Tone>& tones, int rate);
};

class RecordingTonePlayer : public TonePlayer {
  public:
    QList<QList<Tone>> played;
    void play(const QList<Tone>& tones) override { played.append(tones); }
};

// The player in force.
TonePlayer& tonePlayer();
// Installs another player (not owned); nullptr puts the default back.
void setTonePlayer(TonePlayer* player);

// Installs a recorder for the life of the guard.
class ToneRecorderGuard {
  public:
    ToneRecorderGuard();
    ~ToneRecorderGuard();
    ToneRecorderGuard(const ToneRecorderGuard&) = delete;
    ToneRecorderGuard& operator=(const ToneRecorderGuard&) = delete;
    RecordingTonePlayer recorder;

  private:
    TonePlayer* m_previous;
};
