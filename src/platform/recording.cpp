/*
 * Opens 16-bit WAV recordings through libsndfile for the receiver and microphone roles, and words
 * any refusal in English and French. open does the checks both roles share: readable, 16-bit PCM,
 * not empty. openReceiver then requires stereo at a rate listed in kCaptureRates, and
 * openMicrophone requires mono at 11025 or 12000. When libsndfile cannot open the file at all,
 * unreadable examines the path and the header itself to name the cause. Once the file opens, a
 * Recording is returned even when an error is set.
 */
#include "platform/recording.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <sndfile.h>
#include <sys/stat.h>

#include "dsp/rates.hpp"

namespace orv {

namespace {

// A RIFF WAVE header's problem, read chunk by chunk: cut short before the sound begins,
// or a format chunk that gives no usable rate. Empty when the header looks whole.
Bilingual headerProblem(std::istream& in, const std::string& name) {
    const Bilingual cut = {"the recording " + name + " is cut short: its header ends before the sound begins",
                           "l'enregistrement " + name + " est tronqué : son en-tête s'arrête avant le début du son"};
    // Reads four bytes as a little-endian 32-bit number; for example, 44 AC 00 00 gives 44100. The
    // top byte is widened before its shift so the shift does not overflow int.
    const auto u32 = [](const unsigned char* b) {
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    };
    unsigned char riff[12] = {};
    in.read(reinterpret_cast<char*>(riff), 12);
    const auto got = static_cast<std::size_t>(in.gcount());
    // With fewer than four bytes or no RIFF tag, the file is not a RIFF file, so no header problem
    // is claimed and libsndfile's own reason is used.
    if (got < 4 || std::memcmp(riff, "RIFF", 4) != 0) return {};
    if (got < 12) return cut;
    if (std::memcmp(riff + 8, "WAVE", 4) != 0) return {};
    unsigned char chunk[8] = {};
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::uint32_t size = u32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) return {};
        if (std::memcmp(chunk, "fmt ", 4) != 0) {
            // Other chunks are skipped together with their pad byte, because RIFF bodies are
            // padded to an even length: a 7-byte chunk takes 8.
            in.seekg(size + (size & 1), std::ios::cur);
            continue;
        }
        unsigned char fmt[16] = {};
        if (!in.read(reinterpret_cast<char*>(fmt), 16)) return cut;
        const std::uint32_t rate = u32(fmt + 4);
        // A zero rate, or one with the top bit set, cannot be a positive signed 32-bit rate.
        if (rate == 0 || rate >= 0x80000000u)
            return {"the recording " + name + " is damaged: its header gives a rate of " + std::to_string(rate) +
                        " samples/s",
                    "l'enregistrement " + name + " est abîmé : son en-tête donne une fréquence de " +
                        std::to_string(rate) + " échantillons/s"};
        // Skips the rest of the format chunk plus its pad. For example, an 18-byte fmt chunk skips
        // 2 more bytes, and a size under 16 skips nothing.
        in.seekg(size >= 16 ? size - 16 + (size & 1) : 0, std::ios::cur);
    }
    // The stream ended, or a seek went past its end, before any data chunk appeared.
    return cut;
}

// Why libsndfile would not open a file, in the user's words: a folder, a missing file, a
// WAV header cut short or giving an impossible rate, or not a WAV it reads.
Bilingual unreadable(const std::string& path) {
    const std::string name = "'" + path + "'";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {"cannot read the recording " + name + ": " + std::strerror(errno),
                "impossible de lire l'enregistrement " + name + " : " + std::strerror(errno)};
    if (S_ISDIR(info.st_mode))
        return {name + " is a folder, not a recording", name + " est un dossier, pas un enregistrement"};
    // Only a regular file's header is examined; a device or a pipe falls through to libsndfile's
    // reason.
    if (S_ISREG(info.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        if (Bilingual problem = headerProblem(in, name); !problem.english.empty()) return problem;
    }
    // Passing nullptr to sf_strerror gives the error of the last failed sf_open.
    const std::string reason = sf_strerror(nullptr);
    return {"cannot read the recording " + name + ": it is not a WAV file that can be read (" + reason + ")",
            "impossible de lire l'enregistrement " + name + " : ce n'est pas un fichier WAV lisible (" + reason + ")"};
}

Recording open(const std::string& path, Bilingual& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        error = unreadable(path);
        return {};
    }
    // The SNDFILE is held in a shared pointer whose deleter calls sf_close, so copies of the
    // Recording share one open file.
    Recording r{path, info.samplerate, info.channels, info.frames, info.seekable != 0,
                std::shared_ptr<sf_private_tag>(file, [](SNDFILE* f) { sf_close(f); })};
    const std::string name = "'" + path + "'";
    // Only the subtype bits are compared, so the container is not checked here: the test is only
    // that the samples are 16-bit PCM.
    if ((info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16)
        error = {"the recording " + name + " is not 16-bit", "l'enregistrement " + name + " n'est pas en 16 bits"};
    else if (info.frames == 0)
        error = {"the recording " + name + " holds no sound", "l'enregistrement " + name + " ne contient aucun son"};
    return r;
}

}  // namespace

Recording Recording::openReceiver(const std::string& path, Bilingual& error) {
    Recording r = open(path, error);
    if (!error.english.empty()) return r;
    const std::string name = "'" + path + "'";
    if (r.channels != 2) {
        error = {"the recording " + name + " is not 16-bit stereo I/Q (left I, right Q)",
                 "l'enregistrement " + name + " n'est pas de l'I/Q stéréo 16 bits (I à gauche, Q à droite)"};
    } else if (std::find(std::begin(kCaptureRates), std::end(kCaptureRates), r.rate) == std::end(kCaptureRates)) {
        // The message lists the rates itself, so any change to kCaptureRates needs the same change
        // in both languages here.
        const std::string rate = std::to_string(r.rate);
        error = {"the recording " + name + " is at " + rate +
                     " samples/s; the receiver runs at 11025, 12000, 44100, 48000, 96000 or 192000",
                 "l'enregistrement " + name + " est à " + rate +
                     " échantillons/s ; le récepteur travaille à 11025, 12000, 44100, 48000, 96000 ou 192000"};
    }
    return r;
}

Recording Recording::openMicrophone(const std::string& path, Bilingual& error) {
    Recording r = open(path, error);
    if (!error.english.empty()) return r;
    // Both the channel count and the rate must match; for example, a mono file at 48000 is
    // refused.
    if (r.channels != 1 || (r.rate != 11025 && r.rate != 12000)) {
        const std::string name = "'" + path + "'";
        error = {"the microphone recording " + name + " must be mono at 11025 or 12000 samples/s",
                 "l'enregistrement du microphone " + name + " doit être mono à 11025 ou 12000 échantillons/s"};
    }
    return r;
}

}  // namespace orv
