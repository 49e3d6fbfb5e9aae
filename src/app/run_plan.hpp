#pragma once

#include <atomic>

#include "app/options.hpp"
#include "ui/lang_text.hpp"

namespace orv {

class Station;

// How a run goes, as its options plan it: a batch run replays a recording or transmits
// on the virtual clock; any other run is real time, with the window or without.
enum class RunKind { BatchReceive, BatchTransmit, RealTime };

inline RunKind runKindFor(const Options& options) {
    if (!options.batch) return RunKind::RealTime;
    return options.transmit.empty() ? RunKind::BatchReceive : RunKind::BatchTransmit;
}

// Runs the started station to the run's end, or until `stop` is set; what went wrong, or
// nothing.
class Runner {
public:
    virtual ~Runner() = default;
    virtual Bilingual run(Station& station, const std::atomic<bool>& stop) = 0;
};

}  // namespace orv
