/*
 * Runs the squelch from three calls: set picks the mode and resets the state on a change, measure
 * moves the noise floor and the open flag with each level reading, and gate fades the audio gain
 * towards that flag sample by sample. gate only reads the flag that set and measure leave, so the
 * audio follows the signal only as often as measurements arrive.
 */
#include "dsp/squelch.hpp"

#include <algorithm>

namespace orv {

void Squelch::set(Setting setting, double levelDbfs) {
    levelDbfs_ = levelDbfs;
    // A new level alone (the slider moving) leaves the squelch as it stands until the
    // next measurement: no chopping while it moves.
    if (setting == setting_) return;
    setting_ = setting;
    open_ = setting == Setting::Off;
    gain_ = open_ ? 1 : 0;
    floorKnown_ = false;
    sinceSignal_ = kHangSeconds;
}

void Squelch::measure(double dbfs, double seconds) {
    if (setting_ == Setting::Off) return;
    // The floor follows any drop at once but rises at most 0.2 dB a second: a reading of −80 one
    // second after a floor of −90 gives min(−80, −89.8) = −89.8.
    floorDbfs_ = floorKnown_ ? std::min(dbfs, floorDbfs_ + kFloorRiseDbPerSecond * seconds) : dbfs;
    floorKnown_ = true;
    const bool automatic = setting_ == Setting::Automatic;
    const double opening = automatic ? floorDbfs_ + kOpenOverFloorDb : levelDbfs_;
    const double closing = automatic ? floorDbfs_ + kCloseOverFloorDb : levelDbfs_;
    sinceSignal_ = dbfs > closing ? 0 : sinceSignal_ + seconds;
    if (dbfs > opening)
        open_ = true;
    else if (sinceSignal_ >= kHangSeconds)
        open_ = false;
}

void Squelch::gate(std::span<std::int16_t> audio, int rate) {
    const double target = open() ? 1 : 0;
    if (gain_ == 1 && target == 1) return;
    // The gain moves a 5 ms share each sample: at 48000 a second the step is 1/240, so a full fade
    // takes 240 samples; the max keeps a rate under 200, or zero, from making the step larger than
    // 1 or infinite.
    const double step = 1 / std::max(kFadeSeconds * rate, 1.0);
    for (std::int16_t& sample : audio) {
        gain_ = target > gain_ ? std::min(gain_ + step, target) : std::max(gain_ - step, target);
        sample = static_cast<std::int16_t>(sample * gain_);
    }
}

}  // namespace orv
