/*
 * Converts between tuning offsets and what the window shows. computeOffsetRange stores the half
 * band and the offset limits for the mode, and it must run before apply, because apply clamps to
 * those stored limits. apply then snaps the offset to 10 Hz steps and records it as the applied
 * offset. It writes the tuning controls and HF readout, and placePassband moves the passband
 * markers and returns the mixer shifts. passband recomputes the same edges for readers, while
 * hfReadout and parseFrequencyEntry turn hertz into text and typed text into hertz.
 */
#include "display/tuning.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "display/display.hpp"

namespace orv {

std::string hfReadout(std::int32_t offsetHz, std::int32_t centreHz) {
    char text[32];
    // The sum is taken in double, so a large centre plus offset cannot overflow; offset 0 at
    // centre 7020000 prints "  7020.000".
    std::snprintf(text, sizeof text, "%10.3f", (static_cast<double>(offsetHz) + centreHz) / 1000.0);
    // A space between the megahertz and the kilohertz: 7020000 reads "7 020.000".
    const std::string readout = text;
    // snprintf pads to at least 10 characters, so the split always exists; "  7020.000" splits
    // after three characters, into "  7" and "020.000".
    const std::size_t split = readout.size() - 7;
    return readout.substr(0, split) + " " + readout.substr(split);
}

std::optional<std::int64_t> parseFrequencyEntry(std::string_view text) {
    std::string number;
    // Spaces are dropped and commas become points, so "7 074,5k" becomes "7074.5k".
    for (const char c : text)
        if (c != ' ') number.push_back(c == ',' ? '.' : c);
    double scale = 0;  // from the unit, or from the size
    // Compares case-insensitively against a lowercase unit, needs at least one character before
    // the unit, and strips the unit only on a match.
    const auto endsWith = [&](std::string_view unit) {
        if (number.size() <= unit.size()) return false;
        for (std::size_t i = 0; i < unit.size(); ++i)
            if (std::tolower(number[number.size() - unit.size() + i]) != unit[i]) return false;
        number.resize(number.size() - unit.size());
        return true;
    };
    // "mhz" and "khz" are tried before "hz"; otherwise "7.074MHz" would lose only "Hz" and be read
    // as hertz.
    if (endsWith("mhz") || endsWith("m"))
        scale = 1e6;
    else if (endsWith("khz") || endsWith("k"))
        scale = 1e3;
    else if (endsWith("hz"))
        scale = 1;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Empty text, a parse error, characters left over, zero, negatives and NaN (caught by the
    // negated comparison) all give nothing.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || !(value > 0)) return {};
    // Unit-less: "14.195" → 14195000, "7074" → 7074000, "7074000" → 7074000.
    if (scale == 0) scale = value < 1000 ? 1e6 : (value < 1e6 ? 1e3 : 1);
    const double hz = std::nearbyint(value * scale);
    // Also rejects an infinite value, which from_chars can parse.
    if (!(hz >= 1 && hz <= 999999999)) return {};
    return static_cast<std::int64_t>(hz);
}

// In USB, with H 22000 and a 3300 Hz passband, the range is −22000 to 18700, so the passband's top
// can reach the band edge but not pass it.
void Tuning::computeOffsetRange(const TuningContext& context) {
    halfBandHz_ = orv::halfBandHz(context.fee);
    const auto range = offsetRange(context.mode, halfBandHz_, passbandTopHz(context.fes), context.receiverIsSdR);
    minOffsetHz_ = range.min;
    maxOffsetHz_ = range.max;
}

void Tuning::placeMarker(ControlsModel& controls, ControlName name, std::int32_t hz) const {
    controls.setPosition(name, hzToPixel(hz, halfBandHz_));
    controls.setVisible(name, true);
}

MixFrequencies Tuning::apply(std::int32_t offsetHz, const TuningContext& context, ControlsModel& controls) {
    // The fixed offset is clamped again, since a mode or rate change may have narrowed the range;
    // the requested offset is then ignored.
    if (fixed_) {
        fixedOffsetHz_ = std::clamp(fixedOffsetHz_, minOffsetHz_, maxOffsetHz_);
        offsetHz = fixedOffsetHz_;
    }
    offsetHz = std::clamp(offsetHz, minOffsetHz_, maxOffsetHz_);
    // The control counts in 10 Hz steps: 12346 → 1234.6 → position 1235 → applied 12350 Hz.
    const auto position = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(offsetHz) / kTuneStepHz));
    controls.setPosition(ctl::REGLAGE_FREQUENCE, position);
    const std::int32_t e = position * kTuneStepHz;
    appliedHz_ = e;
    controls.setText(ctl::Label_frequence, std::to_string(e) + " Hz");
    controls.setVisible(ctl::FREQUENCE_LSB, false);
    showReadout(controls);
    // The markers and mixers follow the stepped offset e, not the requested one.
    return placePassband(e, context, controls);
}

void Tuning::showReadout(ControlsModel& controls) const {
    controls.setText(ctl::FREQUENCE_USB, hfReadout(appliedHz_, centreFrequencyHz_));
}

Passband Tuning::passband(const TuningContext& context) const {
    const std::int32_t h = halfBandHz_;
    const std::int32_t e = appliedHz_;
    const std::int32_t b = passbandTopHz(context.fes);
    switch (context.mode) {
        // Edges past ±h are cut, so near the band edge the band narrows.
        case Mode::Usb: return {std::min(e + bandLowHz_, h), std::min(e + b, h)};
        case Mode::Lsb: {
            // The audio's passband turned over below the carrier, as the mixer takes it.
            const std::int32_t lowerEdge = std::max(e - b, -h);
            // The width is kept at the band's edge: with e −20000, h 22000 and b 3300, the lower
            // edge stops at −22000 and the band is −22000 to −18700.
            return {lowerEdge, lowerEdge + b - bandLowHz_};
        }
        case Mode::Am: return {std::max(e - b, -h), std::min(e + b, h)};
        case Mode::Fm: return {std::max(e - 5000, -h), std::min(e + 5000, h)};
        // Broadcast modes hear the whole band.
        default: return {-h, h};
    }
}

MixFrequencies Tuning::placePassband(std::int32_t e, const TuningContext& context, ControlsModel& controls) const {
    const std::int32_t h = halfBandHz_;
    const std::int32_t b = passbandTopHz(context.fes);
    // The centre marker is hidden first; only the modes below that use it show it again.
    controls.setVisible(ctl::Image_limite_gauche_gauche, false);
    MixFrequencies mix;
    std::int32_t lowerEdge = e;  // LSB: the clamped lower edge
    switch (context.mode) {
        case Mode::Usb:
            placeMarker(controls, ctl::Image_limite_gauche, e);
            placeMarker(controls, ctl::Image_limite_droite, std::min(e + b, h));
            // Shifts the offset e down to 0 Hz, so the sideband above it lands in the audio band.
            mix.rxHz = -e;
            break;
        case Mode::Lsb:
            lowerEdge = std::max(e - b, -h);
            placeMarker(controls, ctl::Image_limite_droite, e);
            placeMarker(controls, ctl::Image_limite_gauche, lowerEdge);
            // The shift follows the clamped lower edge: with e 5000 and b 3300 it is −5000, but
            // with e −20000 it is 18700.
            mix.rxHz = -lowerEdge - b;
            break;
        case Mode::Am:
        case Mode::Fm: {
            const std::int32_t side = context.mode == Mode::Am ? b : 5000;
            placeMarker(controls, ctl::Image_limite_gauche_gauche, e);
            placeMarker(controls, ctl::Image_limite_gauche, std::max(e - side, -h));
            placeMarker(controls, ctl::Image_limite_droite, std::min(e + side, h));
            mix.rxHz = -e;
            // Moves a carrier at e to the intermediate frequency, for the IF demodulators.
            mix.ifHz = kIfFrequencyHz - e;
            break;
        }
        default:
            // No mixing: the markers show the centre and both band ends, and mix stays zero.
            placeMarker(controls, ctl::Image_limite_gauche_gauche, 0);
            placeMarker(controls, ctl::Image_limite_gauche, -h);
            placeMarker(controls, ctl::Image_limite_droite, h);
    }
    // The low-cut marker of the narrow CW bands.
    if (!isSideband(context.mode)) return mix;
    // bandLow is above zero only for the 550-850 and 400-1100 buttons; in LSB with e 5000 and
    // 550/300, the lower edge is 4150 and the marker sits at 4450, which is e − 550.
    if (bandLowHz_ > 0)
        placeMarker(controls, ctl::Image_limite_gauche_gauche,
                    std::min(context.mode == Mode::Usb ? e + bandLowHz_ : lowerEdge + bandWidthHz_, h));
    else
        controls.setVisible(ctl::Image_limite_gauche_gauche, false);
    return mix;
}

}  // namespace orv
