#include <gtest/gtest.h>

#include <cmath>

#include "display/signal_meter.hpp"

namespace orv::test {
namespace {

// S-units: 6 dB each below S9 (−73 dBm), dB above it.
TEST(SignalMeter, SUnitsAsHamsReadThem) {
    const struct {
        double dbm;
        const char* units;
    } cases[] = {{-73, "S9"},   {-72.6, "S9"}, {-72.4, "S9+1"}, {-63, "S9+10"}, {-33, "S9+40"}, {-79, "S8"},
                 {-78.6, "S8"}, {-84, "S7"},   {-121, "S1"},    {-127, "S0"},   {-200, "S0"},   {-73.4, "S9"}};
    for (const auto& c : cases) EXPECT_EQ(SignalMeter::sUnits(c.dbm), c.units) << c.dbm;
}

// The reading in dBm follows the full scale the user sets; the run's mean is the power's.
TEST(SignalMeter, ReadingMeanAndPeak) {
    SignalMeter meter;
    EXPECT_FALSE(meter.hasReading());
    meter.add(-20);
    EXPECT_NEAR(meter.dbfs(), -20, 1e-12);  // the first reading as it is
    meter.add(-10);
    const double smoothed = 10 * std::log10(0.7 * 0.01 + 0.3 * 0.1);
    EXPECT_NEAR(meter.dbfs(), smoothed, 1e-12);
    EXPECT_NEAR(meter.dbm(), smoothed - 10, 1e-12);
    EXPECT_NEAR(meter.overS9(), smoothed + 63, 1e-12);
    EXPECT_NEAR(meter.meanDbfs(), 10 * std::log10((0.01 + 0.1) / 2), 1e-12);
    EXPECT_DOUBLE_EQ(meter.peakDbfs(), -10);
    EXPECT_EQ(meter.text(), "S9+49  -24 dBm  -14 dBFS");
    meter.setFullScaleDbm(-40);
    EXPECT_EQ(meter.text(), "S9+19  -54 dBm  -14 dBFS");
    for (int n = 0; n < 60; ++n) meter.add(-60);  // settled again
    EXPECT_NEAR(meter.dbfs(), -60, 0.01);
}

}  // namespace
}  // namespace orv::test
