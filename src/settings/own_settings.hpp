#pragma once

#include <map>
#include <optional>
#include <string>

namespace orv {

// The settings of what the program does beyond the record (whose 35 bytes stay as they
// are, for the files others keep): one "key=value" a line, in their own file beside it.
inline constexpr const char* kOwnSettingsFileName = "orvandel.conf";

// Where the main window was, and how its band display was split.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

struct OwnSettings {
    bool rigControl = false;            // rig control served from the start
    std::optional<int> rigControlPort;  // none: the protocol's usual port
    // The band display's choices (the window's menu); the defaults are the standard form.
    int tuningStepHz = 10;      // 10, 50, 100, 500, 1000, 5000
    bool peakHold = false;      // the spectrum trace's peak hold
    int waterfallSlowdown = 1;  // 1, 2, 4: one row of the window's waterfall in so many
    int colourRangeDb = 0;      // 0, 6, 12, 18: the waterfall's colours brightened so much
    std::optional<WindowPlacement> window;
    std::optional<int> traceHeight;  // pixels of the spectrum trace, in a grown window
    std::optional<double> fullScaleDbm;  // the receive card's full scale, for the S-meter
    // The squelch: on or off, automatic or at a level in dBFS (−130 … 0).
    bool squelch = false;
    bool squelchAutomatic = true;
    int squelchLevelDbfs = -80;
    // Lines this version does not know, kept as they were for the one that wrote them.
    std::map<std::string, std::string> others;

    bool operator==(const OwnSettings&) const = default;
};

// Any text gives settings: a line that is not "key=value", or a value out of its range,
// leaves that setting at its default.
OwnSettings parseOwnSettings(const std::string& text);
std::string formatOwnSettings(const OwnSettings& settings);

}  // namespace orv
