#pragma once

#include <cstdint>
#include <span>

namespace orv {

// Where the receive card's I/Q goes besides the receiver, buffer by buffer as the card
// delivers it (a recording of the band).
class CaptureTap {
public:
    virtual ~CaptureTap() = default;
    // 16-bit little-endian frames, I then Q, at `rate` frames a second.
    virtual void captured(std::span<const std::uint8_t> frames, int rate) = 0;
};

}  // namespace orv
