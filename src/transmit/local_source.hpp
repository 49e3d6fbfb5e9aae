#pragma once

namespace orv {

// What a local transmission sends while it runs: the microphone's voice, the tune
// carrier, or nothing more (voice released: the last buffers are on their way out).
enum class LocalSource { None, Voice, Tune };

}  // namespace orv
