#pragma once

#include <atomic>
#include <memory>

#include "app/options.hpp"
#include "app/real_time.hpp"
#include "ui/lang_text.hpp"

namespace orv {

// How an executable reaches real time. The real-time program runs it itself; the batch
// program (built without the cards, the window, the link and the serial ports) replaces
// itself by the real-time program with the same arguments.
class RealTimeAccess {
public:
    virtual ~RealTimeAccess() = default;
    // True when this process goes on with the real-time run; false, with the reason,
    // when the real-time program cannot be started (a hand-over does not return).
    virtual bool enter(char** argv, Bilingual& error) const = 0;
    // The real-time parts for a run of these options, the Qt application first. `stop` is
    // set by a signal: whatever the window shows then (a message box too) gives way.
    virtual std::unique_ptr<RealTime> make(const Options& options, int& argc, char** argv,
                                           const std::atomic<bool>& stop) const = 0;
};

// The program: parses the command line, checks the files, builds the ports and the
// station, runs it as the options plan it and completes the outputs. The exit status.
int runProgram(int argc, char** argv, const RealTimeAccess& access);

}  // namespace orv
