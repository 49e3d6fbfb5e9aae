// Rig-control conversations: two clients send commands and garbage in pieces of any size,
// with the main cycle running between them, keying and releasing; then they leave. The
// station must not crash, and no transmission a client keyed may outlive the client.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "support/station_fixture.hpp"

using namespace orv;
using namespace orv::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StationFixture f;
    f.usePttOutput("ttyS0");
    f.startReceiving();
    RigControl& rig = f.station->rigControl();
    std::string error;
    if (!rig.start("127.0.0.1", kRigctlPort, error)) std::abort();
    rig.clientConnected(1);
    rig.clientConnected(2);
    // Each piece: one byte (its low bit the client, the rest its length; 0 or 1: a few
    // ticks of the cycle instead), then the bytes.
    std::size_t at = 0;
    while (at < size) {
        const std::size_t head = data[at++];
        if (head < 2) {
            for (int k = 0; k < 20; ++k) f.tick();
            continue;
        }
        const int client = 1 + static_cast<int>(head & 1);
        const std::size_t take = std::min(head >> 1, size - at);
        rig.received(client, std::string_view(reinterpret_cast<const char*>(data + at), take));
        at += take;
        f.tick();
    }
    rig.clientGone(1);
    rig.clientGone(2);
    f.tick();
    // Nothing a client keyed outlives it: the transmitter is released at once.
    if (f.serial.keyed("ttyS0") || f.flags().txInProgress()) std::abort();
    f.station->formClose();
    return 0;
}
