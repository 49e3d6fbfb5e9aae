/*
 * Writes 16-bit PCM WAV either through libsndfile or straight to a pipe, with open choosing once
 * according to what the path is. A file or device goes to sndfile_, written as RF64 when the
 * caller says it may pass 4 GiB. A FIFO or socket goes to fd_, after a header of unknown length.
 * write and close act on whichever of the two is set, and with neither set, write succeeds and
 * does nothing. Pipe writes are non-blocking and wait in 200 ms polls.
 */
#include "platform/wav_output.hpp"

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

bool isPipe(const std::string& path) {
    struct stat info {};
    // stat follows links, so /dev/stdout redirected into a pipe counts as a pipe. A socket is
    // treated the same way, since neither can seek.
    return ::stat(path.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

// A 16-bit PCM WAV header whose RIFF and data sizes are unknown: at their largest, which
// readers take as "until the end".
std::vector<std::uint8_t> streamHeader(int rate, int channels) {
    constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    std::vector<std::uint8_t> h;
    const auto text = [&](const char* four) { h.insert(h.end(), four, four + 4); };
    text("RIFF");
    putLittleEndian(h, kUnknown, 4);
    text("WAVE");
    text("fmt ");
    putLittleEndian(h, 16, 4);
    putLittleEndian(h, 1, 2);  // PCM
    putLittleEndian(h, static_cast<std::uint32_t>(channels), 2);
    putLittleEndian(h, static_cast<std::uint32_t>(rate), 4);
    // The byte rate is rate × channels × 2; for example, 48000 stereo gives 192000. The block
    // align is one frame, which is 4 bytes for stereo.
    putLittleEndian(h, static_cast<std::uint32_t>(rate * channels * 2), 4);
    putLittleEndian(h, static_cast<std::uint32_t>(channels * 2), 2);
    putLittleEndian(h, 16, 2);
    text("data");
    putLittleEndian(h, kUnknown, 4);
    return h;
}

}  // namespace

WavOutput::~WavOutput() {
    // A failure to close has nowhere to go from the destructor and is dropped.
    Bilingual ignored;
    close(ignored);
}

Bilingual WavOutput::failed(const std::string& reason) const {
    return {"cannot write the output file '" + shownAs_ + "': " + reason,
            "impossible d'écrire le fichier de sortie '" + shownAs_ + "' : " + reason};
}

bool WavOutput::open(const std::string& path, const std::string& shownAs, int rate, int channels, OutputReach reach,
                     Bilingual& error) {
    shownAs_ = shownAs;
    // A pipe never reaches libsndfile, whose header rewrites need to seek.
    if (isPipe(path)) return openPipe(path, rate, channels, error);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = (reach == OutputReach::MayPass4GiB ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    sndfile_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!sndfile_) {
        error = failed(sf_strerror(nullptr));
        return false;
    }
    // With auto-downgrade on, libsndfile ends a file that stayed under 4 GiB as a plain WAV.
    if (reach == OutputReach::MayPass4GiB) sf_command(sndfile_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    // The header is rewritten with every write, so an interrupted run leaves a readable file.
    sf_command(sndfile_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return true;
}

bool WavOutput::openPipe(const std::string& path, int rate, int channels, Bilingual& error) {
    // Non-blocking: with no reader the open fails at once instead of waiting for one.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        // ENXIO is what a non-blocking write-only open of a FIFO gives when no process has it open
        // for reading.
        error = failed(errno == ENXIO ? "no program reads the pipe" : std::strerror(errno));
        return false;
    }
    const std::vector<std::uint8_t> header = streamHeader(rate, channels);
    return writePipe(header, error);
}

bool WavOutput::write(std::span<const short> samples, Bilingual& error) {
    if (sndfile_) {
        // The count is in samples, not frames: sf_write_short takes interleaved items, so any
        // shortfall means a partial write.
        const auto count = static_cast<sf_count_t>(samples.size());
        if (sf_write_short(sndfile_, samples.data(), count) == count) return true;
        error = failed(sf_strerror(sndfile_));
        return false;
    }
    if (fd_ < 0) return true;
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    // WAV is little-endian. A little-endian host copies the bytes as they are; any other host
    // splits each sample, low byte first.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes.data(), samples.data(), bytes.size());
    } else {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto bits = static_cast<std::uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<std::uint8_t>(bits & 0xFF);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(bits >> 8);
        }
    }
    return writePipe(bytes, error);
}

bool WavOutput::writePipe(std::span<const std::uint8_t> bytes, Bilingual& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // Only EAGAIN means the pipe is full and worth waiting for; a zero-byte write also falls
        // through to the wait.
        if (n < 0 && errno != EAGAIN) {
            error = failed(std::strerror(errno));  // EPIPE: the reader has gone
            return false;
        }
        // The reader is behind: wait for room, but not past a request to stop.
        pollfd room{fd_, POLLOUT, 0};
        // The stop flag is checked only after a 200 ms poll that found no room. A poll that
        // reports room, or an error, loops back to the write.
        if (::poll(&room, 1, 200) == 0 && stop_ && *stop_) {
            error = failed("the program reading the pipe took no more audio before the run was stopped");
            return false;
        }
    }
    return true;
}

bool WavOutput::close(Bilingual& error) {
    if (sndfile_) {
        // sf_close writes the final sizes. sndfile_ is cleared whatever the result, so a second
        // close, such as the destructor's, does not close it again.
        const int code = sf_close(sndfile_);
        sndfile_ = nullptr;
        if (code != 0) {
            const std::string reason = sf_error_number(code);
            error = {"cannot complete the output file '" + shownAs_ + "': " + reason,
                     "impossible de terminer le fichier de sortie '" + shownAs_ + "' : " + reason};
            return false;
        }
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    return true;
}

}  // namespace orv
