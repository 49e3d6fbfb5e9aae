#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "station/station.hpp"
#include "support/fakes.hpp"
#include "support/memory_files.hpp"
#include "support/scripted_wave_api.hpp"

namespace orv::test {

// Settings as most station tests want them: 44100 samples/s at latency 2 (buffers of
// 1102 and 8816 bytes), 3300 Hz, otherwise the standard record.
inline MemoryFiles filesWithTestSettings(std::uint8_t latency = 2) {
    MemoryFiles files;
    ConfigRecord record = kStandardConfig;
    record[config::kCaptureRate] = 44;
    record[config::kLatency] = latency;
    record[config::kBandwidth] = 33;
    files.contents[files.pathOf(kConfigFileName)] = std::string(record.begin(), record.end());
    return files;
}

// A station on the scripted sound system, a virtual clock and recording doubles.
struct StationFixture {
    ScriptedWaveApi wave;
    VirtualClock clock;
    RecordingView view;
    MemoryFiles files = filesWithTestSettings();
    FakeMixer mixer;
    FakeLinkSocket link;
    FakeLoad load;
    FakeSerialLine serial;
    FakeRigServer rigServer;
    std::unique_ptr<Station> station =
        std::make_unique<Station>(StationPorts{wave, clock, view, files, mixer, link, load, &serial, &rigServer});

    const WaveEngine& engine() const { return station->engine(); }
    const BufferSizes& sizes() const { return station->engine().sizes(); }
    const ReceiveConfig& rx() const { return station->receiveChain().config(); }
    const Tuning& tuning() const { return station->tuning(); }
    const CycleFlags& flags() const { return station->flags(); }
    ControlsModel& controls() { return station->controls(); }

    // Stores a settings byte for the next start-up to read.
    void storeSetting(std::size_t byte, std::uint8_t value) {
        files.contents[files.pathOf(kConfigFileName)][byte] = static_cast<char>(value);
    }

    // The PTT output on COM1, the system's only serial port `device`, for the next start-up.
    void usePttOutput(const std::string& device) {
        storeSetting(config::kPttOutputPort, 1);
        serial.names = {device};
    }

    // Stores `language` in the settings the next start-up reads.
    void useLanguage(std::uint8_t language) {
        auto& stored = files.contents[files.pathOf(kConfigFileName)];
        stored[config::kLanguage] = static_cast<char>(language);
    }

    // Start-up, receive initialisation and the first tick, which opens the devices.
    void startReceiving() {
        station->startUp();
        station->initReceive();
        tick();
    }
    void tick() {
        clock.advance(10);
        station->timer1();
    }
    // `buffers` capture buffers of a complex carrier of `amplitude` (of 32768) at `toneHz`
    // from the band's centre, each taken in by a tick.
    void receiveTone(int buffers, double toneHz, double amplitude) {
        const auto bytes = static_cast<std::size_t>(sizes().captureBufferBytes);
        std::vector<std::uint8_t> buffer(bytes);
        const auto put = [&](std::size_t at, double v) {
            const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v)));
            buffer[at] = static_cast<std::uint8_t>(s & 0xFF);
            buffer[at + 1] = static_cast<std::uint8_t>(s >> 8);
        };
        for (int b = 0; b < buffers; ++b) {
            for (std::size_t n = 0; n + 3 < bytes; n += 4, ++toneFrame) {
                const double phase = 2 * std::numbers::pi * toneHz * static_cast<double>(toneFrame) / sizes().fee;
                put(n, amplitude * std::cos(phase));
                put(n + 2, amplitude * std::sin(phase));
            }
            wave.completeCapture(buffer);
            tick();
        }
    }
    std::int64_t toneFrame = 0;
};

}  // namespace orv::test
