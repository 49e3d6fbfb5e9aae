#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rigctl/rig.hpp"

namespace orv {

// The TCP port Hamlib's NET rigctl model connects to by default.
inline constexpr int kRigctlPort = 4532;

// One client's conversation in the protocol of Hamlib's rigctld (its plain replies; an
// extended "+" request is not known): lines in, in pieces of any size, and their answers
// out, in order. A line longer than kMaxLine is answered "RPRT -1" once and skipped to
// its end, so nothing a client sends grows without bound.
class RigctlConversation {
public:
    static constexpr std::size_t kMaxLine = 1024;

    explicit RigctlConversation(int client) : client_(client) {}
    // Appends to `out` the answers of the complete lines in `bytes`.
    void feed(std::string_view bytes, Rig& rig, std::string& out);
    // The client said q: its answer is out, and the connection is to be closed.
    bool ended() const { return ended_; }

private:
    void answerLine(Rig& rig, std::string& out);

    int client_;
    std::string line_;
    bool overlong_ = false;
    bool ended_ = false;
};

// The answer to one command line from `client` (without its end of line); `quit` is set
// by q.
std::string answerRigctl(std::string_view line, int client, Rig& rig, bool& quit);

// The protocol-0 capabilities block of \dump_state.
std::string dumpState(const RigCapabilities& caps);

}  // namespace orv
