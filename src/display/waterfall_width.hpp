#pragma once

namespace orv {

// The waterfall's width in pixels: one column a frequency step of the band.
inline constexpr int kWaterfallWidth = 780;

}  // namespace orv
