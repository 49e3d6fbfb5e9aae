#pragma once

#include "dsp/oscillator.hpp"
#include "station/cycle_flags.hpp"
#include "station/station_cycle.hpp"
#include "transmit/ptt.hpp"
#include "transmit/transmit_chain.hpp"
#include "ui/clock.hpp"
#include "ui/controls_model.hpp"

namespace orv {

class CorrectionWindows;
class Transmission;

// The transmit buttons: voice, tune carrier, the +3000 Hz calibration tone, and the TX
// AGC, filter and I/Q swap. One transmission runs at a time; a button that cannot start
// one now is shown up again.
class TransmitControls {
public:
    struct Parts {
        ControlsModel& controls;
        const CycleFlags& flags;
        PttState& ptt;
        Clock& clock;
        MixOscillator& tune;
        TransmitChain& transmit;
        Transmission& transmission;
        CorrectionWindows& correctionWindows;
        StationCycle& cycle;
    };

    explicit TransmitControls(Parts parts) : p_(parts) {}

    void voiceClick(bool down);         // transmission_phonie
    void tuneClick(bool down);          // Transmission_tune
    void calibrationToneClick(bool down);  // TX_3000_Hz
    void agcClick(bool down);           // Bouton_CAG_TX
    void filterClick(bool down);        // FILTRE_TX
    void swapIqClick(bool down);        // INVERSION_I_Q_TX

private:
    // The calibration tone stops and the station receives again.
    void endCalibrationTone();
    // A transmission or the tone runs: no other may start.
    bool busy() const;

    Parts p_;
};

}  // namespace orv
