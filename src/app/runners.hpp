/*
 * Three Runner implementations let each kind of run be started through the same run(station, stop)
 * call. Each one keeps references or pointers to what its loop needs, taken at construction, and
 * passes them on unchanged when run is called. ReceiveBatchRunner takes the wave, rx and speaker
 * from a SoundDevices and hands runBatch the recording. TransmitBatchRunner drives
 * runTransmitBatch, and RealTimeRunner hands everything to RealTime::run. Nothing is copied, so
 * the devices, clock, script, recording and tick times must outlive the runner.
 */
#pragma once

#include <atomic>

#include "app/batch_run.hpp"
#include "app/real_time.hpp"
#include "app/run_plan.hpp"
#include "app/sound_devices.hpp"
#include "app/tick_times.hpp"
#include "app/transmit_run.hpp"
#include "platform/recording.hpp"
#include "ui/clock.hpp"

namespace orv {

// The batch runs, on the virtual clock.
class ReceiveBatchRunner final : public Runner {
public:
    ReceiveBatchRunner(SoundDevices& devices, VirtualClock& clock, const Recording& recording)
        : devices_(devices), clock_(clock), recording_(recording) {}
    Bilingual run(Station& station, const std::atomic<bool>& stop) override {
        // runBatch gives back a result, of which only its failure is passed up to the caller.
        return runBatch(station, devices_.wave(), clock_, devices_.rx(), devices_.speaker(), recording_, stop).failure;
    }

private:
    SoundDevices& devices_;
    VirtualClock& clock_;
    const Recording& recording_;
};

class TransmitBatchRunner final : public Runner {
public:
    // seconds is the transmission's length; runTransmitBatch stops its loop at that plus a minute
    // of virtual time, even if the script has not finished.
    TransmitBatchRunner(RoleWaveApi& wave, VirtualClock& clock, TransmitScript& script, double seconds)
        : wave_(wave), clock_(clock), script_(script), seconds_(seconds) {}
    Bilingual run(Station& station, const std::atomic<bool>& stop) override {
        return runTransmitBatch(station, wave_, clock_, script_, seconds_, stop);
    }

private:
    RoleWaveApi& wave_;
    VirtualClock& clock_;
    TransmitScript& script_;
    double seconds_;
};

// A real-time run, on the real clock: until the window closes, a signal stops it, or a
// replayed recording (`rx`, when the run ends with it) or a transmission is over.
class RealTimeRunner final : public Runner {
public:
    // The clock here is the real one, unlike the batch runners' VirtualClock, and ticks collects
    // the loop's timings for the statistics.
    RealTimeRunner(RealTime& realTime, RoleWaveApi& wave, const FileWaveApi* rx, FileWaveApi* speaker,
                   TransmitScript* transmit, Clock& clock, TickTimes& ticks)
        : realTime_(realTime),
          wave_(wave),
          rx_(rx),
          speaker_(speaker),
          transmit_(transmit),
          clock_(clock),
          ticks_(ticks) {}
    Bilingual run(Station& station, const std::atomic<bool>& stop) override {
        return realTime_.run(station, wave_, rx_, speaker_, transmit_, clock_, ticks_, stop);
    }

private:
    RealTime& realTime_;
    RoleWaveApi& wave_;
    const FileWaveApi* rx_;
    FileWaveApi* speaker_;
    TransmitScript* transmit_;
    Clock& clock_;
    TickTimes& ticks_;
};

}  // namespace orv
