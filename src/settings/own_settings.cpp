#include "settings/own_settings.hpp"

#include <charconv>
#include <sstream>

namespace orv {

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<int> port(const std::string& value) {
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc() || end != value.data() + value.size() || n < 1 || n > 65535) return std::nullopt;
    return n;
}

}  // namespace

OwnSettings parseOwnSettings(const std::string& text) {
    OwnSettings settings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (key == "rig_control")
            settings.rigControl = value == "on";
        else if (key == "rig_control_port")
            settings.rigControlPort = port(value);
        else if (!key.empty())
            settings.others[key] = value;
    }
    return settings;
}

std::string formatOwnSettings(const OwnSettings& settings) {
    std::string text = std::string("rig_control=") + (settings.rigControl ? "on" : "off") + "\n";
    if (settings.rigControlPort) text += "rig_control_port=" + std::to_string(*settings.rigControlPort) + "\n";
    for (const auto& [key, value] : settings.others) text += key + "=" + value + "\n";
    return text;
}

}  // namespace orv
