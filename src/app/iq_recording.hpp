#pragma once

#include <cstdint>
#include <string>

#include "platform/wav_output.hpp"
#include "sound/capture_tap.hpp"
#include "ui/lang_text.hpp"

namespace orv {

// The band's I/Q as the receive card delivers it, written as a 16-bit stereo WAV at the
// capture rate (RF64 past 4 GiB): the format --rx-file reads, so a replay gives the run's
// audio again. Beside it, FILE.json holds the centre frequency, the start time and the
// rate. A change of capture rate ends the recording there (the file stays whole).
class IqRecording final : public CaptureTap {
public:
    // `writePath`: where the audio goes (the new file, or a device); `shownAs` in messages.
    IqRecording(std::string writePath, std::string shownAs)
        : writePath_(std::move(writePath)), shownAs_(std::move(shownAs)) {}

    void start(std::int64_t centreHz, std::string startUtc, int rate);
    void captured(std::span<const std::uint8_t> frames, int rate) override;
    // Completes the file; false, with the reason, when the recording failed.
    bool finish(Bilingual& error);
    // The facts beside the recording, as FILE.json holds them.
    std::string facts() const;
    std::int64_t frames() const { return frames_; }
    int rate() const { return rate_; }
    // Said once when the capture rate changed and the recording stopped.
    const Bilingual& stopped() const { return stopped_; }

private:
    std::string writePath_;
    std::string shownAs_;
    WavOutput output_;
    std::int64_t centreHz_ = 0;
    std::string startUtc_;
    int rate_ = 0;
    std::int64_t frames_ = 0;
    bool ended_ = false;
    Bilingual failure_;
    Bilingual stopped_;
};

}  // namespace orv
