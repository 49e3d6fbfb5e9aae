#pragma once

namespace orv {

// What the station transmits: nothing (it receives), a local transmission (voice or tune,
// once its TX card is open and the serial PTT keyed; until then it runs as the link's
// does), the link client's audio, or the calibration tone (straight into the playback
// buffers at 11025). One at a time.
enum class TxState { Receiving, Local, Link, Tone };

// What a local transmission sends while it runs: the microphone's voice, the tune
// carrier, or nothing more (voice released: the last buffers are on their way out).
enum class LocalSource { None, Voice, Tune };

}  // namespace orv
