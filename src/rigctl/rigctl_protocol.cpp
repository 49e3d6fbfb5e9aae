#include "rigctl/rigctl_protocol.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace orv {

namespace {

std::string report(RigError error) { return "RPRT " + std::to_string(static_cast<int>(error)) + "\n"; }

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        out.push_back(line.substr(start, end - start));
        at = end;
    }
    return out;
}

template <typename Number>
bool parse(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// One command: its arguments (after the command word), the client and the radio.
struct Request {
    const std::vector<std::string_view>& args;
    int client;
    Rig& rig;
    bool& quit;
};

using Handler = std::string (*)(Request&);

std::string setFrequency(Request& r) {
    double hz = 0;
    if (r.args.empty() || !parse(r.args[0], hz) || !std::isfinite(hz) || hz < 0 || hz > 1e12)
        return report(RigError::InvalidArgument);
    return report(r.rig.setFrequencyHz(std::llround(hz)));
}

std::string getMode(Request& r) {
    const RigMode mode = r.rig.mode();
    return mode.name + "\n" + std::to_string(mode.passbandHz) + "\n";
}

std::string setMode(Request& r) {
    int passband = -1;  // a mode alone keeps the passband
    if (r.args.empty() || (r.args.size() > 1 && !parse(r.args[1], passband))) return report(RigError::InvalidArgument);
    return report(r.rig.setMode(r.args[0], passband));
}

std::string setVfo(Request& r) {
    if (r.args.empty()) return report(RigError::InvalidArgument);
    // One receiver: VFO A, which is also the current and the main one.
    for (const char* name : {"VFOA", "currVFO", "Main", "VFO"})
        if (r.args[0] == name) return report(RigError::Ok);
    return report(RigError::NotAvailable);
}

std::string setSplit(Request& r) {
    if (r.args.empty()) return report(RigError::InvalidArgument);
    return report(r.args[0] == "0" ? RigError::Ok : RigError::NotAvailable);
}

std::string setTransmit(Request& r) {
    int ptt = 0;
    // 1 on, 2 on from the microphone, 3 on from the data input: all transmit the microphone card.
    if (r.args.empty() || !parse(r.args[0], ptt) || ptt < 0 || ptt > 3) return report(RigError::InvalidArgument);
    return report(r.rig.setTransmit(r.client, ptt != 0));
}

std::string setPowerState(Request& r) {
    if (r.args.empty()) return report(RigError::InvalidArgument);
    return report(r.args[0] == "1" ? RigError::Ok : RigError::NotAvailable);  // it cannot be switched off
}

// Levels: the S-meter alone ("l ?" lists what may be read).
std::string getLevel(Request& r) {
    if (r.args.empty()) return report(RigError::InvalidArgument);
    if (r.args[0] == "?") return "STRENGTH\n";
    if (r.args[0] != "STRENGTH") return report(RigError::NotAvailable);
    return std::to_string(r.rig.strengthDb()) + "\n";
}

struct Command {
    char letter;           // 0: only the long form
    const char* longName;  // after the backslash
    Handler handle;
};

constexpr Command kCommands[] = {
    {'f', "get_freq", [](Request& r) { return std::to_string(r.rig.frequencyHz()) + "\n"; }},
    {'F', "set_freq", setFrequency},
    {'m', "get_mode", getMode},
    {'M', "set_mode", setMode},
    {'v', "get_vfo", [](Request&) { return std::string("VFOA\n"); }},
    {'V', "set_vfo", setVfo},
    {'s', "get_split_vfo", [](Request&) { return std::string("0\nVFOA\n"); }},
    {'S', "set_split_vfo", setSplit},
    {'l', "get_level", getLevel},
    {'t', "get_ptt", [](Request& r) { return std::string(r.rig.transmitting() ? "1\n" : "0\n"); }},
    {'T', "set_ptt", setTransmit},
    {'q', "quit",
     [](Request& r) {
         r.quit = true;
         return report(RigError::Ok);
     }},
    {'Q', "",
     [](Request& r) {
         r.quit = true;
         return report(RigError::Ok);
     }},
    {0, "dump_state", [](Request& r) { return dumpState(r.rig.capabilities()); }},
    {0, "chk_vfo", [](Request&) { return std::string("0\n"); }},
    {0, "get_powerstat", [](Request&) { return std::string("1\n"); }},
    {0, "set_powerstat", setPowerState},
    // The client reads this before every mode change; a value alone makes newer clients
    // wait for a second line, and no value at all makes older ones skip the change.
    {0, "get_lock_mode", [](Request&) { return std::string("0\n") + report(RigError::Ok); }},
};

const Command* find(std::string_view word) {
    for (const Command& c : kCommands) {
        if (word.size() == 1 && c.letter == word[0]) return &c;
        if (word.size() > 1 && word[0] == '\\' && word.substr(1) == c.longName) return &c;
    }
    return nullptr;
}

std::string rangeLine(std::int64_t low, std::int64_t high, std::uint64_t modes, int lowPower, int highPower) {
    char line[128];
    std::snprintf(line, sizeof line, "%lld %lld 0x%llx %d %d 0x1 0x0\n", static_cast<long long>(low),
                  static_cast<long long>(high), static_cast<unsigned long long>(modes), lowPower, highPower);
    return line;
}

std::string hexLine(std::uint64_t modes, long value) {
    char line[64];
    std::snprintf(line, sizeof line, "0x%llx %ld\n", static_cast<unsigned long long>(modes), value);
    return line;
}

}  // namespace

std::string answerRigctl(std::string_view line, int client, Rig& rig, bool& quit) {
    const std::vector<std::string_view> all = words(line);
    if (all.empty()) return {};
    const Command* command = find(all[0]);
    if (!command) return report(RigError::NotAvailable);
    const std::vector<std::string_view> args(all.begin() + 1, all.end());
    Request request{args, client, rig, quit};
    return command->handle(request);
}

std::string dumpState(const RigCapabilities& caps) {
    std::string out = "0\n2\n2\n";  // protocol 0, the network rig's model number, ITU region 2
    out += rangeLine(caps.lowHz, caps.highHz, caps.receiveModes, -1, -1);
    out += "0 0 0 0 0 0 0\n";
    out += rangeLine(caps.lowHz, caps.highHz, caps.transmitModes, 1, 1);
    out += "0 0 0 0 0 0 0\n";
    out += hexLine(caps.receiveModes, 1);  // tuned to the hertz
    out += "0 0\n";
    for (const RigFilter& f : caps.filters) out += hexLine(f.modes, f.widthHz);
    out += "0 0\n";
    out += "0\n0\n0\n0\n";                    // no RIT, XIT or IF shift, no announcements
    out += "\n\n";                            // no preamplifier, no attenuator
    // The functions read and set, the levels read (the S-meter) and set, the parameters.
    char levels[32];
    std::snprintf(levels, sizeof levels, "0x%llx\n", static_cast<unsigned long long>(kRigLevelStrength));
    out += std::string("0x0\n0x0\n") + levels + "0x0\n0x0\n0x0\n";
    return out;
}

void RigctlConversation::feed(std::string_view bytes, Rig& rig, std::string& out) {
    for (const char c : bytes) {
        if (ended_) return;
        if (c == '\n') {
            if (overlong_)
                out += report(RigError::InvalidArgument);
            else
                answerLine(rig, out);
            line_.clear();
            overlong_ = false;
        } else if (!overlong_) {
            line_.push_back(c);
            if (line_.size() > kMaxLine) {
                overlong_ = true;
                line_.clear();
            }
        }
    }
}

void RigctlConversation::answerLine(Rig& rig, std::string& out) {
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    out += answerRigctl(line_, client_, rig, ended_);
}

}  // namespace orv
