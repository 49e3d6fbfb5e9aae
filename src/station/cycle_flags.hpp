#pragma once

#include "transmit/transmit_state.hpp"

namespace orv {

// How the speaker queue meets the speaker's clock. A card's clock is followed: the queue
// is held between 170 % and 250 % of a buffer and the output rate is regulated every 3 s.
// A run on the virtual clock has no second clock to follow: every sample the receive
// chain makes is played, at the nominal output rate, nothing dropped or inserted.
enum class SpeakerPacing { FollowCard, EverySample };

// What belongs to the whole cycle rather than to one subsystem.
struct CycleFlags {
    TxState tx = TxState::Receiving;
    // A transmission (local or the link's) runs; a local one keys the serial PTT; the
    // calibration tone is sent.
    bool txInProgress() const { return tx == TxState::Local || tx == TxState::Link; }
    bool localTransmission() const { return tx == TxState::Local; }
    bool testToneActive() const { return tx == TxState::Tone; }

    bool startRequested = false;
    bool formatChecked = false;
    bool openingDevices = false;
    bool devicesOpened = false;
    bool processingRunning = false;
    bool blockBusy = false;
    bool txChainReady = false;
    bool receiveActive = true;
    bool linkOpen = false;  // the user opened the link (Connection) and has not closed it
    bool linkClientConnected = false;
    bool linkTxEndRequested = false;
    bool txEndPadded = false;
    bool retuneOnOpen = true;
};

}  // namespace orv
