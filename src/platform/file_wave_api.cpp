/*
 * Plays the wave device API over files: capture reads a recording through libsndfile, and playback
 * keeps written buffers until their play time, then appends their samples to an output file.
 * Nothing moves by itself; each pump() call compares Clock's time with when each queued buffer is
 * due. Captured buffers are filled and their byte counts published in queue order, and played
 * buffers are marked done in the order they were written. Played samples collect in pending_,
 * which goes to the file every half second and on close. The first failure is kept for later
 * reading, and a format change with a series open starts the next part and queues a notice for
 * takeNotice().
 */
#include "platform/file_wave_api.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <sndfile.h>

#include "dsp/rates.hpp"

namespace orv {

namespace {

// This truncates to whole milliseconds: 11025 frames at 11025 give 1000, and 100 frames at 48000
// give 2 (2.08 rounded down).
std::int64_t durationMs(std::int64_t frames, int rate) { return frames * 1000 / rate; }

// The same for a device whose clock is off by `ppm` parts per million (faster when
// positive): it takes the frames in a little less time.
std::int64_t durationMs(std::int64_t frames, int rate, double ppm) {
    if (ppm == 0) return durationMs(frames, rate);
    // At +100 ppm, 48000 frames at 48000 take 48000 × 1000 / (48000 × 1.0001) ≈ 999.9 ms, which
    // truncates to 999.
    return static_cast<std::int64_t>(static_cast<double>(frames) * 1000.0 / (rate * (1.0 + ppm * 1e-6)));
}
}  // namespace

FileWaveApi::FileWaveApi(Clock& clock, std::optional<Recording> recording, std::string outputPath, bool loop,
                         std::string shownAs)
    : clock_(clock),
      recording_(std::move(recording)),
      outputPath_(std::move(outputPath)),
      loop_(loop),
      shownPath_(shownAs.empty() ? outputPath_ : std::move(shownAs)) {}

FileWaveApi::~FileWaveApi() {
    if (!output_.isOpen()) return;
    flushPending();
    Bilingual ignored;
    output_.close(ignored);
}

void FileWaveApi::fail(const std::string& english, const std::string& french) {
    // Only the first failure is kept; an empty English text means no failure so far.
    if (failure_.english.empty()) failure_ = {english, french};
}

int FileWaveApi::deviceCount(WaveDirection dir) {
    // Playback always exists: without a file the audio is played nowhere.
    return dir == WaveDirection::Playback || recording_ ? 1 : 0;
}

int FileWaveApi::deviceName(WaveDirection dir, int index, std::string& name) {
    // Only device 0 exists. A capture request without a recording sees a count of 0 and gets
    // kWaveBadDevice.
    if (index != 0 || index >= deviceCount(dir)) return kWaveBadDevice;
    if (dir == WaveDirection::Capture)
        name = recording_->path;
    else
        name = outputPath_.empty() ? "Discard" : outputPath_;
    return kWaveOk;
}

bool FileWaveApi::capturesFormat(int device, const WaveFormat& format) {
    // A recording plays at its own format only, like a card that refuses the others.
    return device == 0 && recording_ && format.bitsPerSample == 16 && format.channels == recording_->channels &&
           format.samplesPerSecond == recording_->rate;
}

int FileWaveApi::open(WaveDirection dir, Handle& handle, int device, const WaveFormat& format) {
    if (device != 0 || device >= deviceCount(dir)) return kWaveBadDevice;
    if (dir == WaveDirection::Capture) {
        // Only one capture may be open at a time; a second open fails until close().
        if (captureOpen_) return kWaveError;
        if (!capturesFormat(device, format)) return kWaveBadFormat;
        // The handle stays where the last capture left it: a reopen goes on from there.
        input_ = recording_->file.get();
        captureOpen_ = true;
        handle = kCaptureHandle;
        return kWaveOk;
    }
    // 8-bit opens carry no data: the format trial before each receive open uses one.
    if (playbackOpen_) return kWaveError;
    if (format.bitsPerSample != 16 && format.bitsPerSample != 8) return kWaveBadFormat;
    playbackOpen_ = true;
    playbackEverOpened_ = true;
    playbackFormat_ = format;
    // Setting the free time to now makes the first write() begin a new run.
    playbackFreeAtMs_ = clock_.nowMs();
    handle = kPlaybackHandle;
    return kWaveOk;
}

bool FileWaveApi::openOutput() {
    if (output_.isOpen()) {
        if (outputFormat_.channels == playbackFormat_.channels &&
            outputFormat_.samplesPerSecond == playbackFormat_.samplesPerSecond)
            return true;
        // Without a series, a mid-stream format change cannot be written and is recorded as a
        // failure.
        if (!series_) {
            fail("the output audio changed format in the middle of '" + shownPath_ + "'",
                 "le son de sortie a changé de format au milieu de '" + shownPath_ + "'");
            return false;
        }
        if (!startNextPart()) return false;
    }
    Bilingual error;
    output_.giveUpWhen(stop_);
    if (!output_.open(outputPath_, shownPath_, playbackFormat_.samplesPerSecond, playbackFormat_.channels, reach_,
                      error)) {
        fail(error.english, error.french);
        return false;
    }
    // The format of the open file, against which every later write() is compared.
    outputFormat_ = playbackFormat_;
    return true;
}

int FileWaveApi::prepareHeader(WaveDirection dir, Handle handle, WaveHeader& header) {
    const bool valid = dir == WaveDirection::Capture ? captureOpen_ && handle == kCaptureHandle
                                                     : playbackOpen_ && handle == kPlaybackHandle;
    if (!valid) return kWaveInvalidHandle;
    header.flags |= kWaveHeaderPrepared;
    return kWaveOk;
}

int FileWaveApi::unprepareHeader(WaveDirection, Handle, WaveHeader& header) {
    header.flags &= ~kWaveHeaderPrepared;
    return kWaveOk;
}

int FileWaveApi::addBuffer(Handle handle, WaveHeader& header) {
    if (!captureOpen_ || handle != kCaptureHandle) return kWaveInvalidHandle;
    // The count stays 0 until pumpCapture fills the buffer, so the reader can see when a buffer is
    // complete.
    header.bytesRecorded = 0;
    captureQueue_.push_back(&header);
    return kWaveOk;
}

int FileWaveApi::start(Handle handle) {
    if (!captureOpen_ || handle != kCaptureHandle) return kWaveInvalidHandle;
    captureStarted_ = true;
    // The start is backdated by the time already captured, so a restart goes on from the same
    // place. For example, 22050 frames at 11025 put the start 2000 ms before now.
    captureStartMs_ = clock_.nowMs() - durationMs(framesCaptured_, recording_->rate, ppm_);
    return kWaveOk;
}

int FileWaveApi::write(Handle handle, WaveHeader& header) {
    if (!playbackOpen_ || handle != kPlaybackHandle) return kWaveInvalidHandle;
    // An 8-bit open succeeds, but writing to it is refused.
    if (playbackFormat_.bitsPerSample != 16) return kWaveBadFormat;
    if (!outputPath_.empty() && !openOutput()) return kWaveError;
    header.flags &= ~kWaveHeaderDone;
    const auto frames = static_cast<std::int64_t>(header.data.size()) / playbackFormat_.blockAlign();
    // Played frames are counted from the moment the device last ran dry, so a clock error
    // adds up rather than being lost to whole milliseconds.
    const std::int64_t now = clock_.nowMs();
    // If the device ran dry before this write, a new run starts now; otherwise the frames join the
    // current run. Three 441-frame writes at 44100 then finish at 1323 frames, or 30 ms, instead
    // of 3 × 10 ms rounded separately.
    if (now >= playbackFreeAtMs_) {
        playbackRunStartMs_ = now;
        playbackRunFrames_ = 0;
    }
    playbackRunFrames_ += frames;
    playbackFreeAtMs_ = playbackRunStartMs_ + durationMs(playbackRunFrames_, playbackFormat_.samplesPerSecond, ppm_);
    // The header is released by pumpPlayback once the clock reaches that time.
    playing_.emplace_back(&header, playbackFreeAtMs_);
    return kWaveOk;
}

int FileWaveApi::reset(WaveDirection dir, Handle handle) {
    if (dir == WaveDirection::Capture) {
        if (!captureOpen_ || handle != kCaptureHandle) return kWaveInvalidHandle;
        captureQueue_.clear();
        captureStarted_ = false;
        return kWaveOk;
    }
    if (!playbackOpen_ || handle != kPlaybackHandle) return kWaveInvalidHandle;
    // Queued buffers are handed back as done at once, and none of their samples reach the file.
    for (auto& [header, doneAt] : playing_) header->flags |= kWaveHeaderDone;
    playing_.clear();
    return kWaveOk;
}

int FileWaveApi::close(WaveDirection dir, Handle handle) {
    if (dir == WaveDirection::Capture) {
        if (!captureOpen_ || handle != kCaptureHandle) return kWaveInvalidHandle;
        input_ = nullptr;
        captureOpen_ = false;
        return kWaveOk;
    }
    if (!playbackOpen_ || handle != kPlaybackHandle) return kWaveInvalidHandle;
    playbackOpen_ = false;  // the output file stays open: a reopen appends to it
    return kWaveOk;
}

bool FileWaveApi::flushPending() {
    if (!output_.isOpen() || pending_.empty()) return true;
    Bilingual error;
    const bool written = output_.write(pending_, error);
    // The buffer is emptied even when the write failed, so the same samples are not retried.
    pending_.clear();
    if (!written) fail(error.english, error.french);
    return written;
}

bool FileWaveApi::finishOutput() {
    // Without an output file there is nothing to close, so only the failure state decides the
    // result.
    if (outputPath_.empty()) return failure_.english.empty();
    // If playback was never opened, silentFormat_ chooses the file's format.
    if (!playbackEverOpened_) playbackFormat_ = silentFormat_;
    // Opening here means a run that played no audio still leaves a complete, empty file.
    if (!output_.isOpen() && playbackFormat_.bitsPerSample == 16 && failure_.english.empty()) openOutput();
    closeOutput();
    return failure_.english.empty();
}

bool FileWaveApi::closeOutput() {
    if (!output_.isOpen()) return true;
    const bool flushed = flushPending();
    Bilingual error;
    if (output_.close(error)) return flushed;
    fail(error.english, error.french);
    return false;
}

bool FileWaveApi::startNextPart() {
    const std::string previous = shownPath_;
    // The previous part is flushed and closed before the series moves on.
    if (!closeOutput()) return false;
    Bilingual error;
    if (!series_->next(error)) {
        fail(error.english, error.french);
        return false;
    }
    outputPath_ = series_->writePath();
    shownPath_ = series_->path();
    // The frame count restarts, so frameLimit_ applies to each part separately.
    framesWritten_ = 0;
    notices_.push_back({"The output audio changed format: '" + previous + "' is complete, and the audio goes on in '" +
                            shownPath_ + "'.",
                        "Le son de sortie a changé de format : '" + previous + "' est complet, et le son continue dans '" +
                            shownPath_ + "'."});
    return true;
}

std::optional<Bilingual> FileWaveApi::takeNotice() {
    if (notices_.empty()) return std::nullopt;
    Bilingual notice = std::move(notices_.front());
    notices_.pop_front();
    return notice;
}

void FileWaveApi::pump() {
    pumpCapture();
    pumpPlayback();
}

void FileWaveApi::pumpCapture() {
    // Once ended_ is set it is never cleared, and queued buffers are no longer filled.
    if (!captureStarted_ || ended_) return;
    while (!captureQueue_.empty()) {
        WaveHeader& header = *captureQueue_.front();
        const auto frames = static_cast<std::int64_t>(header.data.size()) / (2 * recording_->channels);
        // A buffer waits until the clock reaches the end of its frames: 1024 mono frames at 11025,
        // from the start, are due 92 ms after captureStartMs_.
        if (clock_.nowMs() < captureStartMs_ + durationMs(framesCaptured_ + frames, recording_->rate, ppm_)) return;
        if (!fillFromRecording(header)) {
            ended_ = true;
            return;
        }
        captureQueue_.pop_front();
    }
}

bool FileWaveApi::fillFromRecording(WaveHeader& header) {
    const auto frames = static_cast<sf_count_t>(header.data.size()) / (2 * recording_->channels);
    // Samples are read as host shorts and stored little-endian, as a card delivers them.
    scratch_.resize(static_cast<std::size_t>(frames * recording_->channels));
    // While draining, the file is not read again.
    const sf_count_t got = draining_ ? 0 : readFrames(scratch_.data(), frames);
    if (got < frames) {
        // The end: the last part-buffer and then silence, while there is silence to give.
        if (!draining_) {
            draining_ = true;
            // drainFrames_ of silence follow the recording's end.
            drainLeft_ = drainFrames_;
        }
        // Filling stops only when nothing was read and the silence is used up. drainLeft_ may go
        // below 0: with 1000 frames to drain and 1024-frame buffers, a read of 300 leaves 276, the
        // next buffer is all silence, and the call after that returns false.
        if (got == 0 && drainLeft_ <= 0) return false;
        std::fill(scratch_.begin() + got * recording_->channels, scratch_.end(), short{0});
        drainLeft_ -= frames - got;
    }
    // On a little-endian host the shorts already have the card's byte order and are copied as they
    // are.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(header.data.data(), scratch_.data(), scratch_.size() * sizeof(short));
    } else {
        for (std::size_t i = 0; i < scratch_.size(); ++i) {
            const auto bits = static_cast<std::uint16_t>(scratch_[i]);
            header.data[2 * i] = static_cast<std::uint8_t>(bits & 0xFF);
            header.data[2 * i + 1] = static_cast<std::uint8_t>(bits >> 8);
        }
    }
    framesCaptured_ += frames;
    // The release store makes the sample bytes visible before their count.
    header.bytesRecorded.store(static_cast<std::uint32_t>(header.data.size()), std::memory_order_release);
    return true;
}

sf_count_t FileWaveApi::readFrames(short* into, sf_count_t frames) {
    sf_count_t got = sf_readf_short(input_, into, frames);
    // Looping, the end of the recording joins its start without a gap.
    while (loop_ && got < frames && recording_->frames > 0) {
        sf_seek(input_, 0, SEEK_SET);
        const sf_count_t more = sf_readf_short(input_, into + got * recording_->channels, frames - got);
        // A failed or empty read after the seek ends the loop with what was gathered.
        if (more <= 0) break;
        got += more;
    }
    return got;
}

void FileWaveApi::pumpPlayback() {
    // Every buffer whose time has passed is released in one call, in write order.
    while (!playing_.empty() && clock_.nowMs() >= playing_.front().second) {
        WaveHeader& header = *playing_.front().first;
        playing_.pop_front();
        const std::int64_t frames = static_cast<std::int64_t>(header.data.size()) / playbackFormat_.blockAlign();
        // Past the limit, the device plays on and the file takes no more.
        const std::int64_t kept = std::clamp<std::int64_t>(frameLimit_ - framesWritten_, 0, frames);
        if (output_.isOpen())
            keepPlayed(
                std::span(header.data)
                    .first(static_cast<std::size_t>(kept) * static_cast<std::size_t>(playbackFormat_.blockAlign())));
        // The count grows even with no file open, so the limit follows the audio played.
        framesWritten_ += kept;
        header.flags.fetch_or(kWaveHeaderDone, std::memory_order_release);
    }
}

void FileWaveApi::keepPlayed(std::span<const std::uint8_t> bytes) {
    const std::size_t at = pending_.size();
    // Each pair of bytes becomes one short.
    pending_.resize(at + bytes.size() / 2);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pending_.data() + at, bytes.data(), bytes.size() / 2 * sizeof(short));
    } else {
        for (std::size_t i = 0; i < bytes.size() / 2; ++i)
            pending_[at + i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    // Half a second of samples; at 48000 Hz stereo that is 48000 shorts.
    const auto halfSecond = static_cast<std::size_t>(outputFormat_.samplesPerSecond / 2 * outputFormat_.channels);
    if (pending_.size() >= halfSecond) flushPending();
}

}  // namespace orv
