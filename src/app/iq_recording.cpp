/*
 * Writes the receive card's capture bytes to a stereo WAV as they arrive and counts the frames
 * written. start() must come first: it opens the output, and a failed open sets ended_, so
 * captured() then drops every block. A write failure or a change of capture rate also ends the
 * recording for good. finish() closes the file and reports the first failure ahead of any close
 * error. facts() renders the JSON kept beside the file.
 */
#include "app/iq_recording.hpp"

#include <cstring>
#include <vector>

namespace orv {

void IqRecording::start(std::int64_t centreHz, std::string startUtc, int rate) {
    centreHz_ = centreHz;
    startUtc_ = std::move(startUtc);
    rate_ = rate;
    if (!output_.open(writePath_, shownAs_, rate, 2, OutputReach::MayPass4GiB, failure_)) ended_ = true;
}

// A block is dropped when the recording has ended, so a rate change or failure freezes the file at
// its last good frame.
void IqRecording::captured(std::span<const std::uint8_t> frames, int rate) {
    if (ended_) return;
    if (rate != rate_) {
        const std::string from = std::to_string(rate_);
        const std::string to = std::to_string(rate);
        stopped_ = {"The I/Q recording ends where the capture rate changed from " + from + " to " + to + ".",
                    "L'enregistrement I/Q s'arrête là où la fréquence d'échantillonnage est passée de " + from + " à " +
                        to + "."};
        ended_ = true;
        return;
    }
    // The card's little-endian samples as this machine holds them.
    std::vector<short> samples(frames.size() / 2);
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = static_cast<short>(static_cast<std::uint16_t>(frames[2 * n] | frames[2 * n + 1] << 8));
    if (!output_.write(samples, failure_)) {
        ended_ = true;
        return;
    }
    // Two samples per stereo frame: 8 bytes give 4 samples, which is 2 frames.
    frames_ += static_cast<std::int64_t>(samples.size() / 2);
}

bool IqRecording::finish(Bilingual& error) {
    Bilingual closing;
    // The file is still closed after a write failure so what was written stays whole, but the
    // write failure is the one reported.
    const bool closed = !output_.isOpen() || output_.close(closing);
    if (!failure_.english.empty()) {
        error = failure_;
        return false;
    }
    if (!closed) error = closing;
    return closed;
}

std::string IqRecording::facts() const {
    return "{\n  \"centre_frequency_hz\": " + std::to_string(centreHz_) + ",\n  \"start_utc\": \"" + startUtc_ +
           "\",\n  \"sample_rate\": " + std::to_string(rate_) + ",\n  \"frames\": " + std::to_string(frames_) +
           ",\n  \"channels\": \"left I, right Q\"\n}\n";
}

}  // namespace orv
