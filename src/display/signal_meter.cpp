#include "display/signal_meter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orv {

void SignalMeter::add(double dbfs) {
    const double power = std::pow(10.0, dbfs / 10);
    // About a third of a second to settle, at the display's dozen readings a second.
    smoothedPower_ = readings_ == 0 ? power : kKept * smoothedPower_ + (1 - kKept) * power;
    dbfs_ = smoothedPower_ > 0 ? 10 * std::log10(smoothedPower_) : -200;
    lastDbfs_ = dbfs;
    ++readings_;
    powerSum_ += power;
    peakDbfs_ = std::max(peakDbfs_, dbfs);
}

double SignalMeter::meanDbfs() const {
    return readings_ == 0 ? -200 : 10 * std::log10(powerSum_ / static_cast<double>(readings_));
}

std::string SignalMeter::sUnits(double dbm) {
    const double over = dbm - kS9Dbm;
    char text[16];
    if (over >= 0.5) {
        std::snprintf(text, sizeof text, "S9+%ld", std::lround(std::min(over, 999.0)));
    } else {
        // Each unit from its level up: S8 from −79 dBm, S0 below −121.
        std::snprintf(text, sizeof text, "S%d", std::clamp(9 + static_cast<int>(std::floor((over + 0.5) / 6)), 0, 9));
    }
    return text;
}

std::string SignalMeter::text() const {
    char line[64];
    std::snprintf(line, sizeof line, "%s  %.0f dBm  %.0f dBFS", sUnits(dbm()).c_str(), dbm(), dbfs_);
    return line;
}

}  // namespace orv
