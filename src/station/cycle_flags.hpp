#pragma once

namespace orv {

// What belongs to the whole cycle rather than to one subsystem.
struct CycleFlags {
    bool startRequested = false;
    bool formatChecked = false;
    bool openingDevices = false;
    bool devicesOpened = false;
    bool processingRunning = false;
    bool blockBusy = false;
    bool txInProgress = false;
    bool txChainReady = false;
    bool testToneActive = false;  // the TX test tone is generated straight into the buffers
    bool receiveActive = true;
    bool linkClientConnected = false;
    bool linkTxEndRequested = false;
    bool txEndPadded = false;
    bool localTransmission = false;  // voice or tune: the serial PTT is keyed
    bool retuneOnOpen = true;
};

}  // namespace orv
