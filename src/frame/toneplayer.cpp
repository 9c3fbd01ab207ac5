#include "toneplayer.h"

namespace {

TonePlayer* gPlayer = nullptr;

TonePlayer& defaultPlayer() {
    static SilentTonePlayer player;
    return player;
}

} // namespace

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
