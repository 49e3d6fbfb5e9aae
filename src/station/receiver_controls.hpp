#pragma once

#include <cstdint>
#include <string_view>

#include "display/display.hpp"
#include "display/signal_meter.hpp"
#include "display/tuning.hpp"
#include "dsp/mode.hpp"
#include "dsp/receive_chain.hpp"
#include "settings/settings_store.hpp"
#include "sound/wave_engine.hpp"
#include "station/station_cycle.hpp"
#include "ui/clock.hpp"
#include "ui/controls_model.hpp"
#include "ui/message_window.hpp"
#include "ui/view.hpp"

namespace orv {

class SoundMenus;

// The receiver's controls: the mode, bandwidth, gain-control and noise-reducer buttons,
// and tuning by the waterfall's mouse, the up-down control and the wheel, with the
// display buttons beside them.
class ReceiverControls {
public:
    struct Parts {
        Tuning& tuning;
        ReceiveChain& receive;
        WaveEngine& engine;
        Display& display;
        SignalMeter& meter;
        ControlsModel& controls;
        SettingsStore& store;
        MessageWindow& messages;
        Clock& clock;
        View& view;
        SoundMenus& soundMenus;
        StationCycle& cycle;
    };

    explicit ReceiverControls(Parts parts) : p_(parts) {}

    // A mode whose rate the receive card (or recording) cannot capture is refused with a
    // message, and everything stays as it was.
    void modeClick(Mode mode);
    void bandClick(ControlName button);
    void noiseReducerClick(ControlName button, bool down);
    void rxAgcClick(bool down);  // Bouton_CAG_RX
    // I from the right channel and Q from the left, for a receiver wired the other way.
    void rxSwapIqClick(bool down);  // INVERSION_I_Q_RX

    // The offset range for the mode and passband; the offset applied with its readouts,
    // markers, mixer frequencies and band filter.
    void computeOffsetRange();
    void applyTuning(std::int32_t offsetHz);
    // REGLAGE_FREQUENCE's value: stored, then applied.
    void setTuneOffset(double offsetHz);
    // The waterfall column x (or the stored offset at the first open) tuned to, the rate
    // regulator and its statistics restarted.
    void tuneToPixel(int x, int width = Display::kWidth);
    // Column x of a waterfall `width` columns wide (the window's may be wider than the
    // display's).
    void spectrumMouseDown(int x, int width = Display::kWidth);
    void spectrumMouseMove(int x, int width = Display::kWidth);
    void tuningControlClick(int position);
    // +1 tunes up, −1 down: one tuning step (at 10 Hz, ten positions of the up-down control,
    // as the wheel always did).
    void mouseWheel(int notches);
    // The keys: `steps` tuning steps up (down when negative).
    void stepTuning(int steps);
    // A frequency typed in (parseFrequencyEntry's forms): inside the band the receiver
    // takes, tuned to (in the up-down control's steps); otherwise nothing changes.
    enum class Entry { Tuned, OutsideBand, Fixed, NotAFrequency };
    Entry enterFrequency(std::string_view text);
    void fixedFrequencyClick(bool down);
    void sweepClick(bool down);
    void spectrumAgcClick(bool down);
    void greyWaterfallClick(bool down);
    void historyClick(bool down);
    void otherFrequenciesClick();  // Autres_frequences_SDR
    // Carriers taken out of the sidebands' audio, as offsets from the band's centre: at
    // most kMaxNotches; a column of the waterfall adds one there, or takes away the one
    // within three columns of it.
    static constexpr std::size_t kMaxNotches = 8;
    void setNotches(std::vector<std::int32_t> offsetsHz);
    void notchAtPixel(int x, int width = Display::kWidth);
    // The S-meter's reading from the display's new row, shown.
    void measureSignal();
    // The receive card's full scale in dBm, for the S-meter (kept beside the settings);
    // the one saved, at start-up.
    void meterReferenceChange(double dbm);
    void applySavedMeterReference();
    // The speaker silenced or heard again; the link's audio goes on.
    void muteClick(bool down);

private:
    // False, having said why, when the capture cannot run at the rate `mode` needs.
    bool captureCanRun(Mode mode);
    TuningContext tuningContext() const;
    // The up-down control's position `steps` tuning steps from `position`, on the steps'
    // grid when the step is coarser than the control's.
    int positionAfterSteps(int position, int steps) const;

    Parts p_;
};

}  // namespace orv
