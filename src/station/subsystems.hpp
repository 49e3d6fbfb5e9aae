#pragma once

#include "display/display.hpp"
#include "display/signal_meter.hpp"
#include "display/tuning.hpp"
#include "dsp/oscillator.hpp"
#include "dsp/receive_chain.hpp"
#include "dsp/squelch.hpp"
#include "link/link_session.hpp"
#include "settings/settings_store.hpp"
#include "sound/cards.hpp"
#include "sound/mixer.hpp"
#include "sound/wave_api.hpp"
#include "sound/wave_engine.hpp"
#include "station/cycle_flags.hpp"
#include "transmit/calibration_tone.hpp"
#include "transmit/ptt.hpp"
#include "transmit/serial_ptt.hpp"
#include "transmit/transmit_chain.hpp"
#include "ui/clock.hpp"
#include "ui/controls_model.hpp"
#include "ui/files.hpp"
#include "ui/lang_text.hpp"
#include "ui/link_socket.hpp"
#include "ui/message_window.hpp"
#include "ui/processor_load.hpp"
#include "ui/rig_server.hpp"
#include "ui/serial_api.hpp"
#include "ui/view.hpp"

namespace orv {

// The ports a station reaches the outside world through.
struct StationPorts {
    WaveApi& wave;
    Clock& clock;
    View& view;
    Files& files;
    Mixer& mixer;
    LinkSocket& link;
    ProcessorLoad& load;
    SerialApi* serial = nullptr;  // none: no serial port is ever touched
    RigServer* rig = nullptr;     // none: no rig control
};

// The station's subsystems, one object each, built on its ports. The station's
// controllers are each given the few of them they use; tests build these and one
// controller, without a station.
struct Subsystems {
    explicit Subsystems(StationPorts p)
        : ports(p),
          store(p.files, p.view),
          messages(p.view, store.languageByte()),
          engine(p.wave, p.clock, messages, controls),
          serialPtt(p.serial ? *p.serial : noSerialPorts),
          rigServer(p.rig ? *p.rig : noRigServer) {}
    Subsystems(const Subsystems&) = delete;
    Subsystems& operator=(const Subsystems&) = delete;

    StationPorts ports;
    SettingsStore store;
    Language language{store.languageByte()};
    ControlsModel controls;
    MessageWindow messages;
    WaveEngine engine;
    CardList cards;
    MixOscillator mix;   // one phase, shared by the receive mixer and the transmit modulators
    MixOscillator tune;  // the tune carrier's 8-bit tone
    CalibrationTone tone{mix};
    ReceiveChain receive{mix};
    Display display;
    SignalMeter meter;
    Squelch squelch;
    Tuning tuning;
    TransmitChain transmit;
    LinkSession link;
    NoSerialPorts noSerialPorts;
    SerialPtt serialPtt;
    PttState ptt;
    NoRigServer noRigServer;
    RigServer& rigServer;
    CycleFlags flags;
    SpeakerPacing speakerPacing = SpeakerPacing::FollowCard;
};

}  // namespace orv
