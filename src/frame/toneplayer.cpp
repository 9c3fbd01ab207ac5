#include "toneplayer.h"

#include <QGuiApplication>
#include <QtEndian>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <thread>

namespace {

TonePlayer* gPlayer = nullptr;

TonePlayer& defaultPlayer() {
    static SoundTonePlayer player;
    return player;
}

// The few ALSA calls the player needs, looked up in libasound at run time.
struct Alsa {
    using Open = int (*)(void**, const char*, int, int);
    using SetParams = int (*)(void*, int, int, unsigned, unsigned, int, unsigned);
    using WriteI = long (*)(void*, const void*, unsigned long);
    using Drain = int (*)(void*);
    using Close = int (*)(void*);
    using Nonblock = int (*)(void*, int);
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    Open open = nullptr;
    SetParams setParams = nullptr;
    WriteI writei = nullptr;
    Drain drain = nullptr;
    Close close = nullptr;
    Nonblock nonblock = nullptr;
    bool ok = false;

    Alsa() {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        open = reinterpret_cast<Open>(dlsym(lib, "snd_pcm_open"));
        setParams = reinterpret_cast<SetParams>(dlsym(lib, "snd_pcm_set_params"));
        writei = reinterpret_cast<WriteI>(dlsym(lib, "snd_pcm_writei"));
        drain = reinterpret_cast<Drain>(dlsym(lib, "snd_pcm_drain"));
        close = reinterpret_cast<Close>(dlsym(lib, "snd_pcm_close"));
        nonblock = reinterpret_cast<Nonblock>(dlsym(lib, "snd_pcm_nonblock"));
        ok = open && setParams && writei && drain && close && nonblock;
        // The library writes its complaints (no card, no configuration) to
        // standard error; without a device that is several lines per tone.
        // A missing device only means no tones, so they are not wanted.
        if (auto quiet = reinterpret_cast<SetErrorHandler>(dlsym(lib, "snd_lib_error_set_handler")))
            quiet(&silence);
    }

    static void silence(const char*, int, const char*, int, const char*, ...) {}
};

constexpr int playbackStream = 0;    // SND_PCM_STREAM_PLAYBACK
constexpr int openNonblocking = 1;   // SND_PCM_NONBLOCK
constexpr int formatS16LE = 2;       // SND_PCM_FORMAT_S16_LE
constexpr int accessInterleaved = 3; // SND_PCM_ACCESS_RW_INTERLEAVED
constexpr int sampleRate = 22050;

bool soundWanted() {
    if (qEnvironmentVariable("TALVOR_SOUND") == QLatin1String("0")) return false;
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    return true;
}

} // namespace

QByteArray SoundTonePlayer::samples(const QList<Tone>& tones, int rate) {
    QByteArray out;
    for (const Tone& t : tones) {
        const int count = std::max(0, int(qint64(rate) * t.ms / 1000));
        const int fade = std::min(count / 2, rate / 500); // 2 ms ramps against clicks
        for (int i = 0; i < count; ++i) {
            // A square wave, like the PC speaker's.
            const double phase = std::fmod(double(i) * t.hz / rate, 1.0);
            double amp = t.hz > 0 ? (phase < 0.5 ? 0.3 : -0.3) : 0.0;
            if (i < fade) amp *= double(i) / fade;
            if (count - 1 - i < fade) amp *= double(count - 1 - i) / fade;
            const qint16 v = qint16(std::lround(amp * 32767));
            char bytes[2];
            qToLittleEndian(v, bytes);
            out.append(bytes, 2);
        }
    }
    return out;
}

void SoundTonePlayer::play(const QList<Tone>& tones) {
    if (tones.isEmpty() || !soundWanted()) return;
    playOnDevice(tones);
}

namespace {

using Clock = std::chrono::steady_clock;

// Opens the default device, hands it the samples and waits until they have
// sounded. A device that opens only after `deadline` gets nothing: a tone
// that comes late is worse than none.
bool playSamples(const Alsa& alsa, const QByteArray& data, Clock::time_point deadline) {
    void* pcm = nullptr;
    // A device that another program holds would make a blocking open wait
    // for it: then the tones are left out. Once open, the writes block so
    // that the tones play one after the other.
    if (alsa.open(&pcm, "default", playbackStream, openNonblocking) < 0 || !pcm) return false;
    bool played = false;
    if (alsa.nonblock(pcm, 0) >= 0 &&
        alsa.setParams(pcm, formatS16LE, accessInterleaved, 1, sampleRate, 1, 200000) >= 0 &&
        Clock::now() < deadline) {
        played = alsa.writei(pcm, data.constData(), static_cast<unsigned long>(data.size() / 2)) > 0;
        alsa.drain(pcm);
    }
    alsa.close(pcm);
    return played;
}

// The device is served on a thread of its own, so that a sound server that
// stops answering (it can hold an open or a write for half a minute) holds
// that thread and not the window. One playback at a time: while one still
// hangs on the device, further tones are left out at once.
struct DeviceState {
    std::mutex mutex;
    std::condition_variable finished;
    bool busy = false;
    quint64 started = 0; // playbacks begun
    quint64 ended = 0;   // playbacks ended, in the same order
    bool lastPlayed = false;
};

DeviceState& deviceState() {
    // Never destroyed: a playback thread that still hangs on the device when
    // the program ends must not find it gone.
    static DeviceState* state = new DeviceState;
    return *state;
}

} // namespace

bool SoundTonePlayer::playOnDevice(const QList<Tone>& tones) {
    static const Alsa alsa;
    if (!alsa.ok) return false;
    int totalMs = 0;
    for (const Tone& t : tones)
        totalMs += std::max(0, t.ms);
    // The caller waits for the tones and a little more, never for the device.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(totalMs + deviceGraceMs);
    const QByteArray data = samples(tones, sampleRate);

    DeviceState& state = deviceState();
    std::unique_lock<std::mutex> lock(state.mutex);
    if (state.busy) return false;
    state.busy = true;
    const quint64 ticket = ++state.started;
    std::thread([data, deadline] {
        const bool played = playSamples(alsa, data, deadline);
        DeviceState& s = deviceState();
        {
            const std::lock_guard<std::mutex> guard(s.mutex);
            s.busy = false;
            ++s.ended;
            s.lastPlayed = played;
        }
        s.finished.notify_all();
    }).detach();
    if (!state.finished.wait_until(lock, deadline, [&] { return state.ended >= ticket; })) return false;
    return state.lastPlayed;
}

bool SoundTonePlayer::deviceBusy() {
    DeviceState& state = deviceState();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.busy;
}

TonePlayer& tonePlayer() {
    return gPlayer ? *gPlayer : defaultPlayer();
}

void setTonePlayer(TonePlayer* player) {
    gPlayer = player;
}

ToneRecorderGuard::ToneRecorderGuard() : m_previous(gPlayer) {
    setTonePlayer(&recorder);
}

ToneRecorderGuard::~ToneRecorderGuard() {
    setTonePlayer(m_previous);
}
