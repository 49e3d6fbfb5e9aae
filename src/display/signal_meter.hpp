#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The S-meter: the power in the passband, in dBFS (a full-scale complex carrier at the
// card reads 0), in dBm with the card's full scale at a level the user sets once (−10 dBm
// unless told: a common sound card's), and in S-units (S9 = −73 dBm, 6 dB a unit),
// smoothed as a meter's needle is. It keeps the run's mean (of the power) and peak.
class SignalMeter {
public:
    static constexpr double kS9Dbm = -73;
    static constexpr double kStandardFullScaleDbm = -10;

    void setFullScaleDbm(double dbm) { fullScaleDbm_ = dbm; }
    double fullScaleDbm() const { return fullScaleDbm_; }
    void add(double dbfs);

    bool hasReading() const { return readings_ > 0; }
    // The reading, smoothed over the last few.
    double dbfs() const { return dbfs_; }
    // The last measurement as it came.
    double lastDbfs() const { return lastDbfs_; }
    double dbm() const { return dbfs_ + fullScaleDbm_; }
    // dB over S9 (negative below), as rig control reports the strength.
    double overS9() const { return dbm() - kS9Dbm; }
    std::int64_t readings() const { return readings_; }
    double meanDbfs() const;
    double peakDbfs() const { return peakDbfs_; }

    // "S0" … "S9", "S9+12": whole S-units below S9, dB above.
    static std::string sUnits(double dbm);
    // The meter as the window shows it: "S7  −85 dBm  −75 dBFS".
    std::string text() const;

private:
    static constexpr double kKept = 0.7;  // of the reading before, for each new one

    double fullScaleDbm_ = kStandardFullScaleDbm;
    double smoothedPower_ = 0;
    double dbfs_ = -200;
    double lastDbfs_ = -200;
    std::int64_t readings_ = 0;
    double powerSum_ = 0;
    double peakDbfs_ = -200;
};

}  // namespace orv
