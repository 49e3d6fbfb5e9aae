// The speaker files of fixed recordings, pinned byte for byte: any change to the receive
// path, its buffering or its order of operations that alters one output bit fails here.
// Each recording lasts more than ten seconds, so the 1.1 s and 3 s timers run several
// times inside it, and every capture rate is run in every mode it allows, on every
// instruction set the processor has. The samples a case pins as its beginning are those
// the receiver wrote before the status monitors came (a batch run has no second clock, so
// nothing may have changed them since); the whole file, with the silence that drains the
// filters at the end, is pinned as it is now.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "dsp/simd.hpp"
#include "support/program_run.hpp"

namespace orv::test {
namespace {

constexpr double kTwoPi = 2 * M_PI;

// FNV-1a over the whole file: header and samples.
std::uint64_t fileChecksum(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        h ^= static_cast<std::uint8_t>(*it);
        h *= 0x100000001b3ULL;
    }
    return h;
}

// FNV-1a over the first `count` samples of a WAV file's audio.
std::uint64_t samplesChecksum(const Audio& audio, std::size_t count) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t i = 0; i < std::min(count, audio.samples.size()); ++i) {
        const auto bits = static_cast<std::uint16_t>(audio.samples[i]);
        for (const std::uint8_t byte : {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)}) {
            h ^= byte;
            h *= 0x100000001b3ULL;
        }
    }
    return h;
}

using Signal = std::complex<double> (*)(long t, int rate);

// A little noise on every signal, from a fixed seed, so the filters see a full band.
std::complex<double> noise(long t) {
    std::uint64_t z = static_cast<std::uint64_t>(t) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return {static_cast<double>(z % 401) - 200, static_cast<double>((z >> 32) % 401) - 200};
}

std::complex<double> amCarrier(long t, int rate) {
    const double s = static_cast<double>(t) / rate;
    return std::polar(8000 * (1 + 0.5 * std::cos(kTwoPi * 1000 * s)), kTwoPi * 5000 * s) + noise(t);
}
std::complex<double> narrowFm(long t, int rate) {
    const double s = static_cast<double>(t) / rate;
    return std::polar(8000.0, kTwoPi * -6000 * s + 2.5 * std::sin(kTwoPi * 1000 * s)) + noise(t);
}
std::complex<double> broadcastFm(long t, int rate) {
    const double s = static_cast<double>(t) / rate;
    const double deviation = rate == 192000 ? 75.0 : 40.0;
    return std::polar(8000.0, deviation * std::sin(kTwoPi * 1000 * s)) + noise(t);
}
// A station on each side of the centre, within reach of the narrowest capture: a warbling
// tone at +2600 Hz and a tone at -1700 Hz that fades in and out every two seconds, so the
// gain controls keep moving.
std::complex<double> sidebands(long t, int rate) {
    const double s = static_cast<double>(t) / rate;
    const double upper = kTwoPi * 2600 * s + 4 * std::sin(kTwoPi * 3 * s);
    const double lower = kTwoPi * -1700 * s;
    return std::polar(6000.0, upper) + std::polar(3000 * (1.2 + std::sin(kTwoPi * 0.5 * s)), lower) + noise(t);
}

constexpr double kSeconds = 10.5;

struct GoldenCase {
    const char* name;
    Signal signal;  // nullptr: the demo band
    int rate;
    const char* options;
    std::uint64_t checksum;       // the whole file
    std::size_t earlierSamples;   // what the receiver wrote before the status monitors,
    std::uint64_t earlierChecksum;  // which every file still begins with
};

constexpr GoldenCase kCases[] = {
    {"demo USB", nullptr, 48000, "--mode usb --offset 6000", 0x759f8606388e0d0aULL, 149400, 0xa033a26f60818bb3ULL},
    {"demo LSB", nullptr, 48000, "--mode lsb --offset -9000", 0x4989782df42f122cULL, 149400, 0x2873354ddf182bc5ULL},
    {"demo CW filter", nullptr, 48000, "--mode usb --offset 14300 --bandwidth 550-850", 0x64d931fb8a88785eULL, 149400, 0x2ca11c98a6943206ULL},
    {"demo USB strong NR, AGC off", nullptr, 48000, "--mode usb --offset 6000 --nr strong --agc off", 0x2285d13d118285dULL, 149400, 0x58352c278ec35e98ULL},
    {"USB 11025", sidebands, 11025, "--mode usb --offset 1500", 0x3fea5080d60a17b7ULL, 120669, 0xa7e14733d567c9b6ULL},
    {"LSB 11025 2100", sidebands, 11025, "--mode lsb --offset -1000 --bandwidth 2100", 0xda8b0b6f5e9d9ddfULL, 120669, 0x95fe9f266cb93c2aULL},
    {"USB 12000 weak NR", sidebands, 12000, "--mode usb --offset 1500 --nr weak", 0x2297512231850091ULL, 133200, 0x1526e4ed342f9842ULL},
    {"LSB 12000 AGC off", sidebands, 12000, "--mode lsb --offset -1000 --agc off", 0xb0397981e7c9d60bULL, 133200, 0x5621455a632f770ULL},
    {"USB 44100 4000", sidebands, 44100, "--mode usb --offset 1500 --bandwidth 4000", 0x131f32800f0fcab9ULL, 120669, 0xfafd88516809c946ULL},
    {"LSB 44100 400-1100", sidebands, 44100, "--mode lsb --offset -1000 --bandwidth 400-1100", 0x9a39d1460253dc23ULL, 120669, 0xe75865ff637c83f8ULL},
    {"AM 44100 weak NR", amCarrier, 44100, "--mode am --offset 5000 --nr weak", 0xa879f276919a4aabULL, 120669, 0x606ed815338f96cULL},
    {"FM 44100", narrowFm, 44100, "--mode fm --offset -6000", 0x4c2039f1e033046cULL, 120669, 0xda92bccce96bedeULL},
    {"USB 48000", sidebands, 48000, "--mode usb --offset 1500 --bandwidth 3300", 0x60761124d0afc298ULL, 131400, 0xd0767b98acb7025ULL},
    {"LSB 48000 strong NR", sidebands, 48000, "--mode lsb --offset -1000 --nr strong", 0xbdfbba57a9bb53a5ULL, 131400, 0xffea75b018189f8fULL},
    {"AM 48000", amCarrier, 48000, "--mode am --offset 5000", 0x697f912e4bc10ed0ULL, 131400, 0x87e00bd2ddc6ceaaULL},
    {"FM 48000 AGC off", narrowFm, 48000, "--mode fm --offset -6000 --agc off", 0xf64818c61d34a27cULL, 131400, 0x94e7b68ad8bba7b6ULL},
    {"USB 96000 max band", sidebands, 96000, "--mode usb --offset 1500 --bandwidth max", 0x418429c21ee734faULL, 262800, 0x6b1e572d03093779ULL},
    {"LSB 96000 AGC off", sidebands, 96000, "--mode lsb --offset -1000 --agc off", 0xf52e990b344d7aa5ULL, 262800, 0x9cff42914fdef88ULL},
    {"broadcast FM 96000", broadcastFm, 96000, "--mode wfm", 0x13e8045c16f79cffULL, 262800, 0x225f9e936e11000bULL},
    {"USB 192000 max band", broadcastFm, 192000, "--mode usb --offset 2000 --bandwidth max", 0x229e245516999994ULL, 262800, 0xf9adeca62cc99d8fULL},
    {"LSB 192000 weak NR", sidebands, 192000, "--mode lsb --offset -1000 --nr weak", 0x2dfb2c3acfee8075ULL, 262800, 0xbc56636e4280d4fcULL},
    {"broadcast FM 192000", broadcastFm, 192000, "--mode wfm", 0x80efcc40544c8ae7ULL, 262800, 0xb0b90d1add50560bULL},
};

class GoldenOutput : public ProgramRun {};

// The kernel levels this processor runs, forced in turn through ORVANDEL_KERNELS.
std::vector<std::string> kernelLevels() {
    std::vector<std::string> levels;
    for (const simd::Level level : {simd::Level::Baseline, simd::Level::Avx2, simd::Level::Avx512})
        if (simd::supported(level)) levels.emplace_back(simd::levelName(level));
    return levels;
}

TEST_F(GoldenOutput, SpeakerFilesAreByteIdenticalToThePinnedOnesOnEveryInstructionSet) {
    const std::vector<std::string> levels = kernelLevels();
    for (const auto& c : kCases) {
        std::string input = std::string(ORVANDEL_DATA) + "/demo_band.wav";
        if (c.signal) {
            input = path("in.wav");
            writeIqSignal(input, c.rate, kSeconds, [&](long t) { return c.signal(t, c.rate); });
        }
        for (const std::string& level : levels) {
            const std::string name = std::string(c.name) + " (" + level + ")";
            fs::remove_all(path("settings"));
            ASSERT_EQ(run("--headless --batch --rx-file " + input + " --speaker-file " + path("out.wav") + " " +
                              c.options,
                          "ORVANDEL_KERNELS=" + level + " "),
                      0)
                << name << ": " << err;
            const Audio out = read(path("out.wav"));
            EXPECT_EQ(fileChecksum(path("out.wav")), c.checksum)
                << name << ": 0x" << std::hex << fileChecksum(path("out.wav")) << std::dec << ", "
                << out.samples.size() << " samples, 0x" << std::hex << samplesChecksum(out, out.samples.size());
            EXPECT_GE(out.samples.size(), c.earlierSamples) << name;
            EXPECT_EQ(samplesChecksum(out, c.earlierSamples), c.earlierChecksum) << name;
        }
    }
}

// FNV-1a over an image's pixels, row by row as 0xAARRGGBB; zero when it cannot be read.
std::uint64_t pixelsChecksum(const std::string& file) {
    const QImage image = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return 0;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                h ^= (image.pixel(x, y) >> shift) & 0xFF;
                h *= 0x100000001b3ULL;
            }
    return h;
}

// The picture is pinned, not the PNG's bytes, which follow the compression chosen.
TEST_F(GoldenOutput, TheDemoBandsWaterfallIsPixelIdenticalToThePinnedOne) {
    ASSERT_EQ(run("--headless --batch --rx-file " + std::string(ORVANDEL_DATA) + "/demo_band.wav --waterfall " +
                  path("band.png") + " --mode usb --offset 6000 --bandwidth 3300 --centre 7050000"),
              0)
        << err;
    const std::uint64_t pixels = pixelsChecksum(path("band.png"));
    EXPECT_EQ(pixels, 0x153aa88b546752b3ULL) << "0x" << std::hex << pixels;
}

}  // namespace
}  // namespace orv::test
