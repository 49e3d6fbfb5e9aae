#pragma once

#include <cstdint>

#include "display/tuning.hpp"
#include "dsp/oscillator.hpp"
#include "dsp/receive_chain.hpp"
#include "sound/wave_engine.hpp"
#include "station/cycle_flags.hpp"
#include "station/station_cycle.hpp"
#include "transmit/calibration_tone.hpp"
#include "transmit/transmit_state.hpp"
#include "transmit/ptt.hpp"
#include "transmit/transmit_chain.hpp"
#include "ui/controls_model.hpp"
#include "ui/message_window.hpp"

namespace orv {

class MonitorController;
class ReceiverControls;
class SerialPttController;

// Starting and ending a transmission: the controls locked meanwhile, the TX card opened
// in stereo at the capture rate (with the microphone for voice), the calibration tone,
// the serial PTT keyed for local transmissions only, and the return to receive.
class Transmission {
public:
    struct Parts {
        WaveEngine& engine;
        TransmitChain& transmit;
        ReceiveChain& receive;
        MixOscillator& mix;
        CalibrationTone& tone;
        const Tuning& tuning;
        ControlsModel& controls;
        MessageWindow& messages;
        CycleFlags& flags;
        PttState& ptt;
        StationCycle& cycle;
        MonitorController& monitors;
        ReceiverControls& receiver;
        SerialPttController& serialPtt;
    };

    explicit Transmission(Parts parts) : p_(parts) {}

    // What a transmission disables, the TX chain not yet ready and no PTT release waiting.
    void lockControls();
    // False when the TX card cannot be opened (it has said so): the station receives again.
    bool start(bool withoutMicrophone);
    // Back to receive through the restart pattern, the controls given back.
    void end();
    // Voice (with the microphone) or tune, keyed on the serial PTT.
    bool startLocal(bool withoutMicrophone);
    void endLocal();
    // A voice transmission ends and its button comes up.
    void stopVoice();
    // The calibration tone on the TX card at 11025, keyed on the serial PTT.
    bool startCalibrationTone(int hz, std::int32_t amplitudeCorrection, std::int32_t phaseCorrection);
    void endCalibrationTone();
    void keyOff();
    // Receive audio goes to a connected client while not transmitting.
    void updateLinkAudio();

    // The buttons of a local transmission, as the station decides on them (the window
    // mirrors them): which one is down, and whether tune and the calibration tone may
    // start now (the link, a transmission, the tone and the balance windows take them
    // away and give them back).
    LocalSource source() const { return source_; }
    void press(LocalSource source);
    // The button comes up; what another button sends goes on.
    void release(LocalSource source);
    bool tuneAvailable() const { return tuneAvailable_; }
    bool toneAvailable() const { return toneAvailable_; }
    void setTuneAvailable(bool available);
    void setToneAvailable(bool available);

private:
    void unlockControls();
    void sayNoTxCard();
    bool startMicrophone();  // false when the microphone card did not open
    void sayNoMicrophone();
    void returnToReceive();
    void keyOn();
    bool receiverIsSdr() const { return p_.receive.config().receiverIsSdR; }
    void showSource();

    Parts p_;
    LocalSource source_ = LocalSource::None;
    bool tuneAvailable_ = true;
    bool toneAvailable_ = true;
};

}  // namespace orv
