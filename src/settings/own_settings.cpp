/*
 * Reads and writes the program's own "key=value" settings text. parseOwnSettings walks the text
 * line by line, trims each key and value, and hands each known key to a small validator. A
 * validator yields either a value within range or nothing, so the field keeps its default or an
 * earlier value. Unknown keys are kept verbatim in others. formatOwnSettings always writes
 * rig_control, writes the other known keys only when they differ from a default-constructed
 * OwnSettings, and adds the kept unknown lines last.
 */
#include "settings/own_settings.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>

namespace orv {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so lines from a file with CRLF endings
// still match their keys; a value that is all blanks becomes empty.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole text must be a decimal integer within least … most inclusive: "12a" stops early, and
// an empty value or one with a leading "+" or space fails the conversion, each giving nothing.
std::optional<int> number(const std::string& value, int least, int most) {
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < least || n > most) return std::nullopt;
    return n;
}

std::optional<int> port(const std::string& value) { return number(value, 1, 65535); }

// One of `allowed`, or `fallback`.
int oneOf(const std::string& value, std::initializer_list<int> allowed, int fallback) {
    // Text that is not a number gives an empty optional, which equals none of the allowed values
    // and so falls through to the fallback, as does a number not in the list, such as "25" for the
    // tuning step.
    const std::optional<int> n = number(value, 0, 1 << 30);
    for (const int a : allowed)
        if (n == a) return a;
    return fallback;
}

// A card's full scale in dBm, −60 … +30, to the tenth.
std::optional<double> level(const std::string& value) {
    double dbm = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dbm);
    // The negated range test also rejects NaN. For the rounding, -12.34 becomes -123.4, rounds to
    // -123 and gives -12.3.
    if (error != std::errc() || end != value.data() + value.size() || !(dbm >= -60 && dbm <= 30)) return std::nullopt;
    return std::round(dbm * 10) / 10;
}

// "x,y,width,height", the size at least 100 × 100 and the place within ±100000.
std::optional<WindowPlacement> placement(const std::string& value) {
    WindowPlacement p;
    int* fields[] = {&p.x, &p.y, &p.width, &p.height};
    std::size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        // The first three fields end at a comma and the last takes the rest, so "10,-20,800,600,5"
        // fails because "600,5" is not a number.
        const std::size_t comma = k < 3 ? value.find(',', start) : value.size();
        if (comma == std::string::npos) return std::nullopt;
        // x and y lie in −100000 … 100000, and width and height in 100 … 100000.
        const std::optional<int> n = number(value.substr(start, comma - start), k < 2 ? -100000 : 100, 100000);
        if (!n) return std::nullopt;
        *fields[k] = *n;
        start = comma + 1;
    }
    return p;
}

}  // namespace

OwnSettings parseOwnSettings(const std::string& text) {
    OwnSettings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first '=' splits the line, so a value may itself contain '='; a line without
        // one is skipped.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        // A later line for the same key overrides an earlier one, and for an optional setting a
        // later invalid value empties it again. rig_control, peak_hold and squelch are on only for
        // exactly "on", while squelch_auto stays automatic unless it is exactly "off". A bad
        // squelch_level keeps the value it had.
        if (key == "rig_control")
            settings.rigControl = value == "on";
        else if (key == "rig_control_port")
            settings.rigControlPort = port(value);
        else if (key == "tuning_step")
            settings.tuningStepHz = oneOf(value, {10, 50, 100, 500, 1000, 5000}, 10);
        else if (key == "peak_hold")
            settings.peakHold = value == "on";
        else if (key == "waterfall_slowdown")
            settings.waterfallSlowdown = oneOf(value, {1, 2, 4}, 1);
        else if (key == "colour_range")
            settings.colourRangeDb = oneOf(value, {0, 6, 12, 18}, 0);
        else if (key == "window")
            settings.window = placement(value);
        else if (key == "trace_height")
            settings.traceHeight = number(value, 0, 100000);
        else if (key == "full_scale_dbm")
            settings.fullScaleDbm = level(value);
        else if (key == "squelch")
            settings.squelch = value == "on";
        else if (key == "squelch_auto")
            settings.squelchAutomatic = value != "off";
        else if (key == "squelch_level")
            settings.squelchLevelDbfs = number(value, -130, 0).value_or(settings.squelchLevelDbfs);
        else if (!key.empty())
            settings.others[key] = value;
    }
    return settings;
}

std::string formatOwnSettings(const OwnSettings& settings) {
    // rig_control is the only key that is always written.
    std::string text = std::string("rig_control=") + (settings.rigControl ? "on" : "off") + "\n";
    if (settings.rigControlPort) text += "rig_control_port=" + std::to_string(*settings.rigControlPort) + "\n";
    // The band display's choices are written once they leave the standard form.
    const OwnSettings standard;
    const auto line = [&](const char* key, const std::string& value) { text += key + ("=" + value) + "\n"; };
    // Each choice is compared with its default, so a file written from default settings holds only
    // rig_control and the unknown lines.
    if (settings.tuningStepHz != standard.tuningStepHz) line("tuning_step", std::to_string(settings.tuningStepHz));
    if (settings.peakHold) line("peak_hold", "on");
    if (settings.waterfallSlowdown != 1) line("waterfall_slowdown", std::to_string(settings.waterfallSlowdown));
    if (settings.colourRangeDb != 0) line("colour_range", std::to_string(settings.colourRangeDb));
    if (const auto& w = settings.window)
        line("window", std::to_string(w->x) + "," + std::to_string(w->y) + "," + std::to_string(w->width) + "," +
                           std::to_string(w->height));
    if (settings.traceHeight) line("trace_height", std::to_string(*settings.traceHeight));
    if (settings.squelch) line("squelch", "on");
    if (!settings.squelchAutomatic) line("squelch_auto", "off");
    if (settings.squelchLevelDbfs != standard.squelchLevelDbfs)
        line("squelch_level", std::to_string(settings.squelchLevelDbfs));
    if (settings.fullScaleDbm) {
        char dbm[16];
        // The value is written with one decimal, the tenth that parsing rounds to.
        std::snprintf(dbm, sizeof dbm, "%.1f", *settings.fullScaleDbm);
        line("full_scale_dbm", dbm);
    }
    // Unknown keys come last, in the map's sorted key order rather than the order they had in the
    // file that was read.
    for (const auto& [key, value] : settings.others) text += key + "=" + value + "\n";
    return text;
}

}  // namespace orv
