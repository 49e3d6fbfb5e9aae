#pragma once

#include <cstdint>
#include <optional>

#include "dsp/receive_chain.hpp"
#include "monitors/monitors.hpp"
#include "station/cycle_flags.hpp"
#include "station/station_cycle.hpp"
#include "sound/wave_engine.hpp"
#include "ui/clock.hpp"
#include "ui/controls_model.hpp"
#include "ui/lang_text.hpp"
#include "ui/message_window.hpp"
#include "ui/processor_load.hpp"
#include "ui/view.hpp"

namespace orv {


// The slow timers that keep the audio path in order: Timer2 (1.1 s: the capture watchdog
// and the processor-load meter), Timer3 (3 s: the output-rate regulation and the drift of
// the cards), the latency track bar and the CPU button. Built with the parts it uses.
class MonitorController {
public:
    struct Parts {
        WaveEngine& engine;
        ReceiveChain& receive;
        ControlsModel& controls;
        MessageWindow& messages;
        CycleFlags& flags;
        const SpeakerPacing& pacing;
        StationCycle& cycle;
        Clock& clock;
        View& view;
        ProcessorLoad& load;
        Language language;
    };

    explicit MonitorController(Parts parts) : p_(parts), runStartMs_(parts.clock.nowMs()) {}

    void timer2();
    void timer3();
    void latencyChange(int position);  // TEMPS_DE_LATENCE
    void cpuMeterClick(bool down);     // CPUmetre
    // The regulation starts again: a new rate, receiver type, latency or transmission.
    void clearRegulation() { regulator_.clearHistory(); }
    // Fe_regulee: the regulation may move the output rate eleven times as far.
    bool feRegulated() const { return feRegulated_; }
    void setFeRegulated(bool on) { feRegulated_ = on; }

    std::optional<double> driftPpm() const;
    // Speaker-queue corrections made, and those made after `sinceMs`.
    int corrections() const { return corrections_; }
    int correctionsSince(std::int64_t sinceMs) const { return sinceMs <= firstCorrectionWindowMs_ ? corrections_ : late_; }
    int captureRestarts() const { return restarts_; }
    // The speaker queue's average fill over the last regulation period, in percent of a
    // buffer (0 before the first).
    int fillPercent() const { return fillPercent_; }
    // The output rate the last regulation chose (0 before the first).
    int adaptedRate() const { return adaptedRate_; }

private:
    void showDrift();
    void correctQueue(std::int32_t samples);

    Parts p_;
    std::int64_t runStartMs_;
    OutputRateRegulator regulator_;
    CaptureWatchdog watchdog_;
    LoadMeter load_;
    bool feRegulated_ = false;
    bool cpuOn_ = false;
    bool cpuReady_ = false;
    int corrections_ = 0;
    int late_ = 0;  // after the first 30 s
    static constexpr std::int64_t firstCorrectionWindowMs_ = 30000;
    int restarts_ = 0;
    int fillPercent_ = 0;
    int adaptedRate_ = 0;
    std::optional<double> driftSaid_;
    std::int64_t driftSaidMs_ = 0;
};

}  // namespace orv
