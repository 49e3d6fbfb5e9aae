#pragma once

#include <optional>
#include <string>

#include "app/options.hpp"
#include "app/say.hpp"
#include "dsp/mode.hpp"
#include "platform/output_file.hpp"
#include "platform/recording.hpp"

namespace orv {

// The mode button a --mode value names: broadcast FM by the capture rate.
Mode modeFor(const std::string& mode, int fee);

// The run's outputs: never an input, a settings file or each other, and made beside
// their paths before anything runs.
struct Outputs {
    OutputSeries speaker;  // goes on in a new file when the output rate changes
    OutputFile tx;
    OutputFile waterfall;
    OutputFile iq;
};

// What a run reads and writes, opened and checked before anything is built: the
// recordings, the outputs made beside their paths, and the settings folder.
struct Inputs {
    std::optional<Recording> rx;
    std::optional<Recording> mic;
    Outputs outputs;
    std::string dir;

    // Nothing when all is ready; else the exit status, having said why.
    std::optional<int> open(const Options& options, const Say& say);
};

}  // namespace orv
