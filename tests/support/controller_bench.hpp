#pragma once

#include <string>
#include <vector>

#include "station/station_cycle.hpp"
#include "station/subsystems.hpp"
#include "support/fakes.hpp"
#include "support/memory_files.hpp"
#include "support/scripted_wave_api.hpp"

namespace orv::test {

// The main cycle as a controller sees it, each request written down in order.
class RecordingCycle final : public StationCycle {
public:
    std::vector<std::string> calls;

    void runCycle() override { calls.emplace_back("runCycle"); }
    void stopAllSound() override { calls.emplace_back("stopAllSound"); }
    void initReceive() override { calls.emplace_back("initReceive"); }
    void resetReceiveState() override { calls.emplace_back("resetReceiveState"); }
    void restartDevices() override { calls.emplace_back("restartDevices"); }
    void restartReceive() override { calls.emplace_back("restartReceive"); }
    void restartWithNewFormat() override { calls.emplace_back("restartWithNewFormat"); }
    void syncRates() override { calls.emplace_back("syncRates"); }
    void endEveryTransmission() override { calls.emplace_back("endEveryTransmission"); }

    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

// What a controller is built from in its own tests: the doubles of the ports, the
// subsystems on them, and a recording main cycle. No station.
struct ControllerBench {
    ScriptedWaveApi wave;
    VirtualClock clock;
    RecordingView view;
    MemoryFiles files;
    FakeMixer mixer;
    FakeLinkSocket link;
    FakeLoad load;
    FakeSerialLine serial;
    Subsystems s{StationPorts{wave, clock, view, files, mixer, link, load, &serial}};
    RecordingCycle cycle;

    void receiving() {
        s.flags.processingRunning = true;
        s.flags.formatChecked = true;
    }
};

}  // namespace orv::test
