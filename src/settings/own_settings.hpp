#pragma once

#include <map>
#include <optional>
#include <string>

namespace orv {

// The settings of what the program does beyond the record (whose 35 bytes stay as they
// are, for the files others keep): one "key=value" a line, in their own file beside it.
inline constexpr const char* kOwnSettingsFileName = "orvandel.conf";

struct OwnSettings {
    bool rigControl = false;            // rig control served from the start
    std::optional<int> rigControlPort;  // none: the protocol's usual port
    // Lines this version does not know, kept as they were for the one that wrote them.
    std::map<std::string, std::string> others;

    bool operator==(const OwnSettings&) const = default;
};

// Any text gives settings: a line that is not "key=value", or a value out of its range,
// leaves that setting at its default.
OwnSettings parseOwnSettings(const std::string& text);
std::string formatOwnSettings(const OwnSettings& settings);

}  // namespace orv
