/*
 * Turns the receiver's window actions into changes of the tuning, the receive chain, the engine
 * and the controls. Every tuning change ends in applyTuning, which takes the mixer frequencies
 * from Tuning and redesigns the band filter. Mode changes are first checked against the capture
 * rate, then may force a stored rate, re-apply the sample rate and rerun the cycle. Notches, the
 * S-meter reference and the display buttons are handled beside them.
 */
#include "station/receiver_controls.hpp"

#include <algorithm>
#include <cmath>

#include "station/sound_menus.hpp"

namespace orv {

TuningContext ReceiverControls::tuningContext() const {
    const ReceiveConfig& config = p_.receive.config();
    return {config.mode, config.fee, config.fes, config.receiverIsSdR};
}

void ReceiverControls::computeOffsetRange() { p_.tuning.computeOffsetRange(tuningContext()); }

void ReceiverControls::applyTuning(std::int32_t offsetHz) {
    const MixFrequencies mix = p_.tuning.apply(offsetHz, tuningContext(), p_.controls);
    p_.receive.setMixFrequencies(mix.rxHz, mix.ifHz);
    const Tuning& tuning = p_.tuning;
    // The filter spans from bandLowHz to bandLowHz plus the width, designed for kHalfBlock, the
    // half-block length processBlock hands to the receive chain.
    p_.receive.designBandFilter(tuning.bandLowHz(), tuning.bandLowHz() + tuning.bandWidthHz(), kHalfBlock);
}

void ReceiverControls::setTuneOffset(double offsetHz) {
    // The offset is rounded to the nearest hertz, so 1234.6 becomes 1235.
    p_.tuning.setOffsetHz(static_cast<std::int32_t>(std::nearbyint(offsetHz)));
    applyTuning(p_.tuning.offsetHz());
}

void ReceiverControls::tuneToPixel(int x, int width) {
    p_.tuning.retuneToPixel(x, width);
    applyTuning(p_.tuning.offsetHz());
    // The resampler and the refill statistics restart, so timer3's next average holds no fill
    // levels from before the retune.
    p_.receive.resetResampler();
    p_.engine.clearRefillStatistics();
}

void ReceiverControls::spectrumMouseDown(int x, int width) {
    // A click tunes only with sweep off, and a drag only with sweep on. Both need a transform and
    // no fixed frequency.
    if (!p_.tuning.sweep() && p_.display.transformReady() && !p_.tuning.fixed()) tuneToPixel(x, width);
}

void ReceiverControls::spectrumMouseMove(int x, int width) {
    if (p_.tuning.sweep() && p_.display.transformReady() && !p_.tuning.fixed()) tuneToPixel(x, width);
}

void ReceiverControls::tuningControlClick(int position) {
    p_.cycle.runCycle();
    setTuneOffset(static_cast<double>(kTuneStepHz) * position);
    p_.cycle.runCycle();
}

void ReceiverControls::mouseWheel(int notches) {
    // takeWheelNotch, given the clock, may reject a notch. Only the sign of `notches` matters, so
    // each accepted event moves one step.
    if (!p_.tuning.takeWheelNotch(p_.clock.nowMs())) return;
    if (p_.tuning.fixed()) return;
    const Control& control = p_.controls.get(ctl::REGLAGE_FREQUENCE);
    const int steps = notches > 0 ? 1 : -1;
    const int target =
        p_.tuning.stepHz() == kTuneStepHz ? control.position + 10 * steps : positionAfterSteps(control.position, steps);
    const int position = std::clamp(target, control.minimum, control.maximum);
    p_.controls.setPosition(ctl::REGLAGE_FREQUENCE, position);
    setTuneOffset(static_cast<double>(kTuneStepHz) * position);
}

void ReceiverControls::stepTuning(int steps) {
    const Control& control = p_.controls.get(ctl::REGLAGE_FREQUENCE);
    if (!control.enabled || p_.tuning.fixed()) return;
    tuningControlClick(std::clamp(positionAfterSteps(control.position, steps), control.minimum, control.maximum));
}

int ReceiverControls::positionAfterSteps(int position, int steps) const {
    // With n = 5 and position 12, the point below is 10. Up gives 15, and down starts from 15 and
    // gives 10. floor keeps this right below zero: -3 gives -5 below, 0 up and -5 down.
    const int n = p_.tuning.stepHz() / kTuneStepHz;
    // Up from the grid point at or below, down from the one at or above: off the grid, a
    // first step lands on it.
    const int below = static_cast<int>(std::floor(static_cast<double>(position) / n)) * n;
    const int from = steps > 0 || below == position ? below : below + n;
    return from + steps * n;
}

void ReceiverControls::setNotches(std::vector<std::int32_t> offsetsHz) {
    // Offsets beyond kMaxNotches are dropped from the end of the list.
    if (offsetsHz.size() > kMaxNotches) offsetsHz.resize(kMaxNotches);
    p_.receive.setNotches(std::move(offsetsHz));
}

void ReceiverControls::notchAtPixel(int x, int width) {
    const std::int32_t half = p_.tuning.halfBandHz();
    // This is about three columns in hertz. With a half band of 24000 Hz and 1024 columns:
    // 48000/1023 = 46, plus 1 is 47, times 3 is 141 Hz. The max guards against a width of one or
    // less.
    const std::int32_t near = 3 * (2 * half / std::max(width - 1, 1) + 1);
    // On the carrier the user pointed at, not the column's frequency: a notch is narrow.
    const auto hz = static_cast<std::int32_t>(std::lround(p_.display.strongestNear(pixelToHz(x, half, width), near)));
    std::vector<std::int32_t> offsets = p_.receive.notches();
    const auto close =
        std::find_if(offsets.begin(), offsets.end(), [&](std::int32_t n) { return std::abs(n - hz) <= near; });
    // An existing notch within `near` is removed. Otherwise one is added if the list has room, and
    // a full list stays as it is.
    if (close != offsets.end())
        offsets.erase(close);
    else if (offsets.size() < kMaxNotches)
        offsets.push_back(hz);
    setNotches(std::move(offsets));
}

void ReceiverControls::measureSignal() {
    const Passband band = p_.tuning.passband(tuningContext());
    p_.meter.add(p_.display.passbandDbfs(band.lowHz, band.highHz));
    p_.controls.setText(ctl::S_meter, p_.meter.text());
}

void ReceiverControls::meterReferenceChange(double dbm) {
    OwnSettings own = p_.store.own();
    // The value is rounded to 0.1 dB and kept within -60 to 30. For example, 12.34 becomes 12.3
    // and 45 becomes 30.
    own.fullScaleDbm = std::clamp(std::round(dbm * 10) / 10, -60.0, 30.0);
    p_.store.saveOwn(own);
    applySavedMeterReference();
}

void ReceiverControls::applySavedMeterReference() {
    p_.meter.setFullScaleDbm(p_.store.own().fullScaleDbm.value_or(SignalMeter::kStandardFullScaleDbm));
    // The text is refreshed only when there is a reading to show.
    if (p_.meter.hasReading()) p_.controls.setText(ctl::S_meter, p_.meter.text());
}

void ReceiverControls::muteClick(bool down) {
    p_.engine.setSpeakerMuted(down);
    p_.controls.setDown(ctl::Mute, down);
}

ReceiverControls::Entry ReceiverControls::enterFrequency(std::string_view text) {
    const std::optional<std::int64_t> hz = parseFrequencyEntry(text);
    if (!hz) return Entry::NotAFrequency;
    if (p_.tuning.fixed()) return Entry::Fixed;
    // The offset is relative to the centre frequency, with inclusive bounds. For example, a centre
    // of 7100000 and an entry of 7101500 give 1500.
    const std::int64_t offset = *hz - p_.tuning.centreFrequencyHz();
    if (offset < p_.tuning.minOffsetHz() || offset > p_.tuning.maxOffsetHz()) return Entry::OutsideBand;
    setTuneOffset(static_cast<double>(offset));
    return Entry::Tuned;
}

void ReceiverControls::fixedFrequencyClick(bool down) {
    p_.tuning.setFixed(down);
    p_.controls.setDown(ctl::La_Frequence_fixe, down);
    p_.controls.setEnabled(ctl::REGLAGE_FREQUENCE, !down);
}

void ReceiverControls::sweepClick(bool down) {
    p_.tuning.setSweep(down);
    p_.controls.setDown(ctl::Balayage, down);
}

void ReceiverControls::spectrumAgcClick(bool down) {
    p_.receive.setSpectrumAgc(down);
    p_.controls.setDown(ctl::Bouton_CAG_Spectre, down);
}

void ReceiverControls::greyWaterfallClick(bool down) {
    p_.display.setGrey(down);
    p_.controls.setDown(ctl::Bouton_spectre_gris, down);
}

void ReceiverControls::rxAgcClick(bool down) {
    p_.receive.setRxAgc(down);
    p_.controls.setDown(ctl::Bouton_CAG_RX, down);
}

void ReceiverControls::rxSwapIqClick(bool down) {
    p_.receive.setSwapIq(down);
    p_.controls.setDown(ctl::INVERSION_I_Q_RX, down);
}

void ReceiverControls::historyClick(bool down) {
    p_.controls.setDown(ctl::Historique, down);
    p_.controls.setVisible(ctl::Memo_Versions, down);
}

void ReceiverControls::otherFrequenciesClick() { p_.view.openFrequencyMemory(); }

namespace {

// What a mode says when the capture cannot run at a rate it needs.
struct ModeNeeds {
    Mode mode;
    const char* english;
    const char* french;
    const char* rates;
};
constexpr ModeNeeds kModeNeeds[] = {
    {Mode::Am, "AM needs", "L'AM demande", "44100 or 48000"},
    {Mode::Fm, "Narrow FM needs", "La FM à bande étroite demande", "44100 or 48000"},
    {Mode::BroadcastFm96, "Broadcast FM needs", "La FM de radiodiffusion demande", "96000 or 192000"},
    {Mode::BroadcastFm192, "Broadcast FM needs", "La FM de radiodiffusion demande", "96000 or 192000"},
};

}  // namespace

bool ReceiverControls::captureCanRun(Mode mode) {
    const ModeButton& button = modeButton(mode);
    const int stored = captureRateFromCode(p_.store.record()[config::kCaptureRate]);
    // The stored rate is used if the mode allows it, otherwise the mode's forced rate.
    const int wanted = button.allows(stored) ? stored : button.forcedRate;
    const int fee = p_.engine.sizes().fee;
    // The mode can run when the capture already runs at that rate or the receive card accepts it.
    if (wanted == fee || p_.engine.receiveCardTakes(wanted)) return true;
    const auto it = std::find_if(std::begin(kModeNeeds), std::end(kModeNeeds),
                                 [&](const ModeNeeds& n) { return n.mode == mode; });
    // wantedText must outlive `needs`, whose rates pointer refers to it until the messages are
    // built.
    const std::string wantedText = std::to_string(wanted);
    const ModeNeeds needs = it != std::end(kModeNeeds)
                                ? *it
                                : ModeNeeds{mode, "This mode needs", "Ce mode demande", wantedText.c_str()};
    std::string french = needs.rates;
    if (const auto at = french.find(" or "); at != std::string::npos) french.replace(at, 4, " ou ");
    const std::string now = std::to_string(fee);
    p_.messages.showInformation(
        std::string(needs.english) + " a recording or a sound card at " + needs.rates +
            " samples/s, and the capture runs at " + now + ": the mode stays as it was.",
        std::string(needs.french) + " un enregistrement ou une carte son à " + french +
            " échantillons/s, et la capture tourne à " + now + " : le mode reste tel qu'il était.");
    return false;
}

void ReceiverControls::modeClick(Mode mode) {
    const ModeButton& button = modeButton(mode);
    // The refusal comes before any change, so the mode, rate and tuning stay as they were.
    if (!captureCanRun(mode)) {
        // The window may have pressed the button already: it shows the mode in use again.
        for (const auto& b : kModeButtons) p_.controls.setDown(b.name, b.mode == p_.receive.config().mode);
        return;
    }
    p_.receive.setMode(mode);
    for (const auto& b : kModeButtons) p_.controls.setDown(b.name, b.mode == mode);
    for (const auto& item : kRateItems) p_.controls.setEnabled(item.name, button.allows(item.rate));
    // A mode that cannot run at the stored rate forces one it can, stored and applied.
    std::uint8_t& stored = p_.store.record()[config::kCaptureRate];
    // A stored rate the mode does not allow is replaced by the forced rate. The sample rate is
    // re-applied only when it differs from the running capture rate.
    if (!button.allows(captureRateFromCode(stored))) stored = captureRateCode(button.forcedRate);
    if (captureRateFromCode(stored) != p_.engine.sizes().fee) p_.soundMenus.applySampleRate();
    if (button.restricted()) p_.store.write();
    if (!isSideband(mode)) p_.receive.setupIfFilters();
    // Broadcast FM selects the widest band, and the TX functions are disabled for it at the end.
    if (isBroadcastFm(mode)) bandClick(ctl::Bande_max);
    computeOffsetRange();
    applyTuning(p_.tuning.offsetHz());
    p_.cycle.runCycle();
    p_.controls.setEnabled(ctl::Box_Fonctions_TX, !isBroadcastFm(mode));
}

void ReceiverControls::noiseReducerClick(ControlName button, bool down) {
    // The two buttons exclude each other and may both be up.
    ControlsModel& controls = p_.controls;
    const int level = p_.receive.config().noiseReducerLevel;
    // Pressing one button raises it and releases the other. Releasing a button keeps the other
    // only if the level was already its own. The level becomes 3 for strong, 2 for weak and 1 for
    // neither.
    const bool weak = button == ctl::REDUCTEUR_WIENER_FAIBLE ? down : (down ? false : level == 2);
    const bool strong = button == ctl::REDUCTEUR_WIENER_FORT ? down : (down ? false : level == 3);
    controls.setDown(ctl::REDUCTEUR_WIENER_FAIBLE, weak);
    controls.setDown(ctl::REDUCTEUR_WIENER_FORT, strong);
    p_.receive.setNoiseReducerLevel(strong ? 3 : (weak ? 2 : 1));
    if (p_.receive.config().noiseReducerLevel != 1) p_.receive.resetNoiseReducer();
}

void ReceiverControls::bandClick(ControlName button) {
    const auto it = std::find_if(std::begin(kBandButtons), std::end(kBandButtons),
                                 [&](const BandButton& b) { return button == b.name; });
    // A name that is not a band button is ignored.
    if (it == std::end(kBandButtons)) return;
    p_.tuning.setBand(it->lowHz, it->widthHz);
    for (const auto& b : kBandButtons) p_.controls.setDown(b.name, b.name == it->name);
    // The anti-alias filter is set up only when the output rate is below the capture rate.
    if (p_.engine.sizes().fes() < p_.engine.sizes().fee) p_.receive.initAntiAlias();
    computeOffsetRange();
    applyTuning(p_.tuning.offsetHz());
}

}  // namespace orv
