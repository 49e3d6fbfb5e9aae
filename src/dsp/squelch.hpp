#pragma once

#include <cstdint>
#include <span>

namespace orv {

// The squelch: the speaker hears the passband only while a signal stands in it. Each
// measurement of the passband's level (dBFS, as the S-meter reads it) opens or closes it:
// over a set level, or, automatically, 6 dB over the noise floor (the lowest level lately,
// followed up by 0.2 dB a second) and closed 3 dB lower, in both cases after half a
// second without the signal. The audio fades in and out over 5 ms, never clicks.
class Squelch {
public:
    enum class Setting { Off, Automatic, Level };

    void set(Setting setting, double levelDbfs);
    Setting setting() const { return setting_; }
    double levelDbfs() const { return levelDbfs_; }
    // A new measurement, `seconds` after the one before.
    void measure(double dbfs, double seconds);
    bool open() const { return setting_ == Setting::Off || open_; }
    double floorDbfs() const { return floorDbfs_; }
    // The newest audio, as the squelch lets it through, at `rate` samples a second.
    void gate(std::span<std::int16_t> audio, int rate);

private:
    static constexpr double kOpenOverFloorDb = 6;
    static constexpr double kCloseOverFloorDb = 3;
    static constexpr double kFloorRiseDbPerSecond = 0.2;
    static constexpr double kHangSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.005;

    Setting setting_ = Setting::Off;
    double levelDbfs_ = -100;
    bool open_ = false;
    double floorDbfs_ = 0;
    bool floorKnown_ = false;
    double sinceSignal_ = 0;  // seconds since the level last stood over the closing mark
    double gain_ = 1;         // of the audio now, fading towards 1 (open) or 0 (closed)
};

}  // namespace orv
