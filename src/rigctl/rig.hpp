#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Hamlib's error codes, as its rigctld answers them ("RPRT -1").
enum class RigError { Ok = 0, InvalidArgument = -1, NotImplemented = -4, NotAvailable = -11 };

// Hamlib's level bits: the one level read here, the S-meter.
inline constexpr std::uint64_t kRigLevelStrength = 1ull << 30;

// Hamlib's mode bits, for the capabilities the client reads.
namespace rigmode {
inline constexpr std::uint64_t kAm = 1u << 0, kCw = 1u << 1, kUsb = 1u << 2, kLsb = 1u << 3, kFm = 1u << 5,
                               kWfm = 1u << 6, kCwr = 1u << 7, kPktLsb = 1u << 10, kPktUsb = 1u << 11,
                               kPktFm = 1u << 12;
}  // namespace rigmode

// A mode as the client names it (USB, PKTUSB, CW, …) and its passband in hertz.
struct RigMode {
    std::string name;
    int passbandHz = 0;
};

// A passband the radio offers for a set of modes.
struct RigFilter {
    std::uint64_t modes = 0;
    int widthHz = 0;
};

// What the client learns of the radio when it opens it: the band it receives and
// transmits in, its modes and their passbands (each mode's usual one first).
struct RigCapabilities {
    std::int64_t lowHz = 0;
    std::int64_t highHz = 0;
    std::uint64_t receiveModes = 0;
    std::uint64_t transmitModes = 0;
    std::vector<RigFilter> filters;
};

// The radio as a rig-control client drives it. `client` tells the clients apart, so a
// transmission is held, and ended, by the client that started it.
class Rig {
public:
    virtual ~Rig() = default;
    virtual RigCapabilities capabilities() const = 0;
    virtual std::int64_t frequencyHz() const = 0;
    virtual RigError setFrequencyHz(std::int64_t hz) = 0;
    virtual RigMode mode() const = 0;
    // passbandHz: −1 keeps the passband, 0 takes the mode's usual one, any other the nearest.
    virtual RigError setMode(std::string_view name, int passbandHz) = 0;
    virtual bool transmitting() const = 0;
    // The S-meter: the signal in the passband in dB over S9 (negative below).
    virtual int strengthDb() const = 0;
    virtual RigError setTransmit(int client, bool on) = 0;
};

}  // namespace orv
