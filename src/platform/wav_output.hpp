#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "ui/lang_text.hpp"

struct sf_private_tag;

namespace orv {

// How far an output may grow. A WAV file's sizes are 32-bit: past 4 GiB a reader sees
// them wrapped. An output that may pass that is written as RF64 (the WAV of 64-bit
// sizes), which becomes a plain WAV at the end if it stayed small (with a JUNK chunk
// that held the room for the 64-bit sizes).
enum class OutputReach { WithinWav, MayPass4GiB };

// 16-bit PCM audio, interleaved, written as a WAV file. A file or a device is written
// through libsndfile, its header kept up to date as the audio goes in, so an interrupted
// run leaves a readable file. A pipe (a FIFO, /dev/stdout into a pipe) cannot go back to
// its header: it gets a header of unknown length (sizes at their largest, as sox and
// arecord write) and then the audio.
class WavOutput {
public:
    WavOutput() = default;
    WavOutput(const WavOutput&) = delete;
    WavOutput& operator=(const WavOutput&) = delete;
    ~WavOutput();

    // Opens `path` for `channels` at `rate`. False, with the reason, when it cannot be.
    // `shownAs` names the file in messages.
    bool open(const std::string& path, const std::string& shownAs, int rate, int channels, OutputReach reach,
              Bilingual& error);
    bool isOpen() const { return sndfile_ || fd_ >= 0; }
    // Writes interleaved samples (host order). False, with the reason, when they are not
    // all written.
    bool write(std::span<const short> samples, Bilingual& error);
    // Completes the file. False, with the reason, when that fails.
    bool close(Bilingual& error);
    // A pipe whose reader stops reading would hold a write for ever: the write gives up
    // once `stop` is set (a signal asked the run to end).
    void giveUpWhen(const std::atomic<bool>* stop) { stop_ = stop; }

private:
    bool openPipe(const std::string& path, int rate, int channels, Bilingual& error);
    bool writePipe(std::span<const std::uint8_t> bytes, Bilingual& error);
    Bilingual failed(const std::string& reason) const;

    std::string shownAs_;
    sf_private_tag* sndfile_ = nullptr;
    int fd_ = -1;  // a pipe's
    const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace orv
