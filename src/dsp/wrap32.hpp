#pragma once

#include <cstdint>

namespace orv {

// A product or sum kept to its low 32 bits, as 32-bit integer arithmetic leaves it.
constexpr std::int32_t wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace orv
