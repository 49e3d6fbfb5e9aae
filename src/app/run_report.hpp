#pragma once

#include "app/options.hpp"
#include "app/run_inputs.hpp"
#include "app/say.hpp"
#include "app/sound_devices.hpp"
#include "app/tick_times.hpp"
#include "display/waterfall_image.hpp"

namespace orv {

class Station;

// The speaker file and the waterfall put in place, with what was written. False when
// one of them cannot be.
bool completeOutputs(const Options& options, Station& station, SoundDevices& devices, Outputs& outputs,
                     const WaterfallImage& waterfall, const Say& say);
// With the clock-error test aids: what the regulation did.
void sayRegulation(const Station& station, const Say& say);
// With --stats: how the run went, for soak tests and for users who wonder.
void sayStatistics(const Station& station, const TickTimes& ticks, const Say& say);

}  // namespace orv
