#pragma once

#include <string>
#include <string_view>

#include "station/band_display_menu.hpp"
#include "station/correction_windows.hpp"
#include "station/frequency_window.hpp"
#include "station/language_controller.hpp"
#include "station/link_controller.hpp"
#include "station/monitor_controller.hpp"
#include "station/receiver_controls.hpp"
#include "station/rig_control.hpp"
#include "station/serial_ptt_controller.hpp"
#include "station/settings_controller.hpp"
#include "station/sound_menus.hpp"
#include "station/squelch_controls.hpp"
#include "station/station_cycle.hpp"
#include "station/subsystems.hpp"
#include "station/transmission.hpp"
#include "station/transmit_controls.hpp"

namespace orv {

// The radio, composed: one object per subsystem, the ports, the main cycle and its flags,
// and the controllers that hold the window's handlers. Run from one thread by the timers
// and the window. No globals: tests build as many stations as they like.
class Station final : private StationCycle {
public:
    explicit Station(StationPorts ports);
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // Start-up (false: the program cannot run, and it has said why), receive
    // initialisation, and the window closing or Abandon.
    bool startUp();
    void initReceive() override;
    void formClose();

    // Timer1: the 10 ms main cycle; Timer2 (1.1 s) and Timer3 (3 s): the monitors;
    // Timer4: the link's 200 ms backlog report.
    void timer1() {
        mainCycle();
        rigControl_.tick();
    }
    void timer2() { monitorController_.timer2(); }
    void timer3() { monitorController_.timer3(); }
    void timer4() { linkController_.timer4(); }

    // The window's handlers, by concern.
    SoundMenus& soundMenus() { return soundMenus_; }
    ReceiverControls& receiver() { return receiver_; }
    SettingsController& settings() { return settingsController_; }
    FrequencyWindow& frequencyWindow() { return frequencyWindow_; }
    LinkController& link() { return linkController_; }
    LanguageController& languages() { return languageController_; }
    MonitorController& monitors() { return monitorController_; }
    TransmitControls& transmitControls() { return transmitControls_; }
    SerialPttController& serialPtt() { return serialPttController_; }
    CorrectionWindows& correctionWindows() { return correctionWindows_; }
    RigControl& rigControl() { return rigControl_; }
    BandDisplayMenu& bandDisplay() { return bandDisplay_; }
    SquelchControls& squelchControls() { return squelchControls_; }
    const Squelch& squelch() const { return s_.squelch; }
    // Ends whatever transmits (tone, voice, tune, link) and releases the PTT: the program
    // is ending.
    void endEveryTransmission() override;
    const MonitorController& monitors() const { return monitorController_; }

    // The subsystems, for the window and for tests to read.
    ControlsModel& controls() { return s_.controls; }
    const WaveEngine& engine() const { return s_.engine; }
    const ReceiveChain& receiveChain() const { return s_.receive; }
    const Display& display() const { return s_.display; }
    const SignalMeter& meter() const { return s_.meter; }
    const Tuning& tuning() const { return s_.tuning; }
    const SettingsStore& store() const { return s_.store; }
    const CardList& cards() const { return s_.cards; }
    const TransmitChain& transmit() const { return s_.transmit; }
    const PttState& ptt() const { return s_.ptt; }
    const LinkSession& linkSession() const { return s_.link; }
    const CycleFlags& flags() const { return s_.flags; }
    void setSpeakerPacing(SpeakerPacing pacing) { s_.speakerPacing = pacing; }
    SpeakerPacing speakerPacing() const { return s_.speakerPacing; }
    // Where the receive card's I/Q also goes (a recording); none: nowhere.
    void setCaptureTap(CaptureTap* tap) { s_.engine.setCaptureTap(tap); }
    // Where the waterfall is drawn; none in tests and in runs that draw nothing.
    void setWaterfallCanvas(WaterfallCanvas* canvas) { canvas_ = canvas; }

    // The program's message window tells the user something the station did not do
    // itself (an output file continued in a new one).
    void tell(const Bilingual& text) { s_.messages.showInformation(text.english, text.french); }

    std::uint8_t language() const { return s_.store.language(); }
    std::string text(std::string_view english, std::string_view french) const {
        return langText(language(), english, french);
    }

private:
    // The main cycle and its steps.
    void runCycle() override { mainCycle(); }
    void mainCycle();
    bool pttReleaseStep();
    bool deviceOpenStep();
    void pttInputStep();
    void processCapturedBuffer(int k);
    void cutBlocks();
    void processBlock();
    void transmitStep();
    void voiceStep();
    void tuneStep();
    void microphoneStep();
    void linkEndStep();
    void showLocalLevel();
    void showInputLevel();
    void modulate(std::span<const std::uint8_t> chunk);

    // The restart pattern.
    void stopAllSound() override;
    void resetReceiveState() override;
    void restartReceive() override;
    void restartDevices() override;
    void restartWithNewFormat() override;
    void syncRates() override;

    Subsystems s_;
    std::vector<std::uint8_t> tuneChunk_;
    WaterfallCanvas* canvas_ = nullptr;
    double globalLevel_ = 0;  // the whole band's level, from the spectrum display
    double levelRatio_ = 0;

    BandDisplayMenu bandDisplay_{{s_.tuning, s_.display, s_.controls, s_.store}};
    SquelchControls squelchControls_{{s_.squelch, s_.display, s_.controls, s_.store}};
    SoundMenus soundMenus_{{s_.cards, s_.ports.wave, s_.ports.view, s_.ports.mixer, s_.controls, s_.store,
                            s_.engine, s_.receive, s_.messages, s_.flags, s_.mix, monitorController_, *this, s_.language}};
    ReceiverControls receiver_{{s_.tuning, s_.receive, s_.engine, s_.display, s_.meter, s_.controls, s_.store,
                                s_.messages, s_.ports.clock, s_.ports.view, soundMenus_, *this}};
    SettingsController settingsController_{{s_.store, s_.controls, s_.ports.view, s_.messages, s_.engine, s_.receive,
                                            s_.tuning, s_.transmit, s_.display, soundMenus_, receiver_,
                                            monitorController_, languageController_, s_.language}};
    FrequencyWindow frequencyWindow_{{s_.controls, s_.store, s_.ports.view, settingsController_, s_.language}};
    MonitorController monitorController_{{s_.engine, s_.receive, s_.controls, s_.messages, s_.flags, s_.speakerPacing,
                                          *this, s_.ports.clock, s_.ports.view, s_.ports.load, s_.language}};
    Transmission transmission_{{s_.engine, s_.transmit, s_.receive, s_.mix, s_.tone, s_.tuning, s_.controls,
                                s_.messages, s_.flags, s_.ptt, *this, monitorController_, receiver_,
                                serialPttController_}};
    LinkController linkController_{{s_.link, s_.ports.link, s_.ports.clock, s_.ports.view, s_.controls, s_.store,
                                    s_.engine, s_.transmit, s_.tuning, s_.flags, soundMenus_, receiver_,
                                    transmission_, *this, s_.language}};
    SerialPttController serialPttController_{{s_.serialPtt, s_.ptt, s_.store, s_.controls, s_.flags, transmission_,
                                              correctionWindows_, s_.language}};
    CorrectionWindows correctionWindows_{{s_.controls, s_.receive, s_.transmit, s_.tone, s_.flags, transmission_,
                                          s_.language}};
    TransmitControls transmitControls_{{s_.controls, s_.flags, s_.ptt, s_.ports.clock, s_.tune, s_.transmit,
                                        transmission_, correctionWindows_, *this}};
    RigControl rigControl_{{s_.rigServer, receiver_, transmission_, s_.tuning, s_.receive, s_.meter, s_.engine,
                            s_.flags, s_.ptt, s_.ports.clock, s_.messages, s_.ports.view, s_.controls, s_.store,
                            s_.language}};
    LanguageController languageController_{s_.controls, s_.store, s_.ports.view,
                                           {&soundMenus_, &serialPttController_, &correctionWindows_}};
};

// The station's timers, in the order a virtual clock fires those due at the same tick:
// Timer1 the 10 ms main cycle, Timer4 the link's backlog report, Timer2 the capture
// watchdog and load meter, Timer3 the output-rate regulation.
struct StationTimer {
    int periodMs;
    void (Station::*fire)();
};
inline constexpr StationTimer kStationTimers[] = {
    {10, &Station::timer1}, {200, &Station::timer4}, {1100, &Station::timer2}, {3000, &Station::timer3}};
inline constexpr int kMainCycleMs = kStationTimers[0].periodMs;

// On a virtual clock, after main cycle number `cycle` (from 1): the slower timers due then.
inline void fireSlowTimers(Station& station, std::int64_t cycle) {
    for (const StationTimer& t : kStationTimers)
        if (t.periodMs > kMainCycleMs && cycle % (t.periodMs / kMainCycleMs) == 0) (station.*t.fire)();
}

}  // namespace orv
