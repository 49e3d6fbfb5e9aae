#pragma once

namespace orv {

// What the controllers ask of the main cycle the station runs: the restart pattern (stop
// the devices and reset the receive state; the next tick reopens them with the sizes then
// in force), one cycle at once, and the end of whatever transmits.
class StationCycle {
public:
    virtual void runCycle() = 0;
    virtual void stopAllSound() = 0;
    virtual void initReceive() = 0;
    virtual void resetReceiveState() = 0;
    virtual void restartDevices() = 0;  // both, whatever runs
    virtual void restartReceive() = 0;  // both, when processing runs
    // A new capture rate or receiver type while running: reopen with the new sizes,
    // filters and tuning.
    virtual void restartWithNewFormat() = 0;
    // The receive chain's rates follow the engine's.
    virtual void syncRates() = 0;
    // Ends whatever transmits (tone, voice, tune, link) and releases the PTT.
    virtual void endEveryTransmission() = 0;

protected:
    ~StationCycle() = default;
};

}  // namespace orv
