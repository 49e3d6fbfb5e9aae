#pragma once

#include <cstdint>

#include "dsp/mode.hpp"

namespace orv {

// The receive chain's settings; each changes only when its control does.
struct ReceiveConfig {
    Mode mode = Mode::Usb;
    int fee = 44100;
    int fes = 11025;
    bool fesEqualsFee = false;
    bool receiverIsSdR = true;
    bool rxAgcOn = true;
    bool spectrumAgcOn = true;
    bool rxSwapIq = false;
    bool linkAudio = false;                // a link client is connected and we are receiving
    bool correctionWindowOpen = false;     // the receive I/Q correction window is on screen
    int noiseReducerLevel = 1;             // 1 off, 2 weak, 3 strong
    std::int32_t amplitudeCorrection = 0;  // thousandths
    std::int32_t phaseCorrection = 0;      // steps of 0.001565 rad
    std::int64_t rxMixFrequencyHz = 0;
    std::int64_t ifMixFrequencyHz = 0;
};

}  // namespace orv
