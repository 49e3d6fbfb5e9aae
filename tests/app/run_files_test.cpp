// What a run does with the files it is given: recordings read once and refused clearly
// when they cannot serve, outputs that never overwrite what the run reads and are put in
// place only when complete, settings that cannot be saved, a stop by Ctrl+C, and the
// messages in the user's language.
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <random>
#include <iterator>
#include <regex>
#include <vector>

#include "dsp/simd.hpp"
#include "settings/config_record.hpp"
#include "support/program_run.hpp"

namespace orv::test {
namespace {

class RunFiles : public ProgramRun {
protected:
    // 16-bit stereo at `rate`: a 1000 Hz upper-sideband tone above the centre + 1000 Hz.
    void writeTone(const std::string& file, int rate, double seconds) {
        writeIq(file, rate, seconds, {{2000, 8000}});
    }
    std::string slurp(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int batch(const std::string& args, const std::string& prefix = "") {
        return run("--headless --batch " + args, prefix);
    }
    // A 44-byte WAV header for 16-bit stereo at `rate` with the given rate field and
    // data size.
    static std::string wavHeader(std::uint32_t rate, std::uint32_t dataBytes) {
        std::string h;
        const auto u32 = [&](std::uint32_t v) {
            for (int b = 0; b < 4; ++b) h.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
        };
        const auto u16 = [&](std::uint16_t v) {
            h.push_back(static_cast<char>(v & 0xFF));
            h.push_back(static_cast<char>(v >> 8));
        };
        h += "RIFF";
        u32(dataBytes + 36);
        h += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(2);
        u32(rate);
        u32(rate * 4);
        u16(4);
        u16(16);
        h += "data";
        u32(dataBytes);
        return h;
    }
};

TEST_F(RunFiles, OutputsNeverOverwriteWhatTheRunReadsNorEachOther) {
    writeTone(path("in.wav"), 48000, 0.3);
    fs::create_symlink(path("in.wav"), path("link.wav"));
    const std::string before = slurp(path("in.wav"));
    const std::string in = " --rx-file " + path("in.wav");
    const std::string cases[] = {
        in + " --speaker-file " + path("in.wav"),
        in + " --waterfall " + path("in.wav"),
        in + " --speaker-file " + path("link.wav"),
        in + " --speaker-file " + path("../" + dir.filename().string() + "/in.wav"),
        in + " --speaker-file " + path("out.x") + " --waterfall " + path("out.x"),
        in + " --speaker-file " + path("settings/CONFORVL.SER"),
    };
    for (const auto& args : cases) {
        EXPECT_EQ(batch(args), 2) << args << ": " << err;
        EXPECT_NE(err.find("would overwrite"), std::string::npos) << err;
        EXPECT_EQ(slurp(path("in.wav")), before) << args;
        EXPECT_FALSE(fs::exists(path("out.x")));
    }
}

TEST_F(RunFiles, ARecordingFromAPipeIsReadOnceAndGivesWhatTheFileGives) {
    writeTone(path("in.wav"), 48000, 0.5);
    ASSERT_EQ(batch("--rx-file " + path("in.wav") + " --speaker-file " + path("file.wav")), 0) << err;
    ASSERT_EQ(batch("--rx-file /dev/stdin --speaker-file " + path("pipe.wav"), "cat " + path("in.wav") + " | "), 0)
        << err;
    const Audio fromFile = read(path("file.wav"));
    EXPECT_GT(fromFile.samples.size(), 0u);
    EXPECT_EQ(read(path("pipe.wav")).samples, fromFile.samples);
    // Looping goes back to the start, which a pipe cannot.
    EXPECT_EQ(run("--headless --rx-loop --rx-file /dev/stdin", "cat " + path("in.wav") + " | "), 2);
    EXPECT_NE(err.find("cannot go back"), std::string::npos) << err;
}

// --stats in a batch run: the S-meter's mean and peak over the run, a carrier of −20 dBFS
// in the passband read within a decibel.
TEST_F(RunFiles, StatsInABatchRunGiveTheSMetersMeanAndPeak) {
    writeIqSignal(path("carrier.wav"), 48000, 3.0,
                  [](long t) { return std::polar(3276.8, 2 * M_PI * 1700 * static_cast<double>(t) / 48000); });
    ASSERT_EQ(batch("--mode usb --offset 1000 --stats --rx-file " + path("carrier.wav") + " --speaker-file " +
                    path("carrier_out.wav")),
              0)
        << err;
    const std::size_t at = err.find("S-meter: mean ");
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_NEAR(std::stod(err.substr(at + 14)), -20, 1) << err;
    const std::size_t peak = err.find("peak ", at);
    ASSERT_NE(peak, std::string::npos) << err;
    EXPECT_NEAR(std::stod(err.substr(peak + 5)), -20, 1) << err;
    EXPECT_NE(err.find("dBFS (S9+43)", at), std::string::npos) << err;  // −30 dBm at a −10 dBm full scale
    EXPECT_EQ(err.find("Main cycle"), std::string::npos) << err;        // no ticks in a batch run
}

// The squelch: silent on noise alone; a signal 10 dB over the noise in the passband is
// heard from its first moment (the squelch decides on the band as it comes in, ahead of
// the audio's way through the filters), the audio then as it is without the squelch.
TEST_F(RunFiles, TheSquelchStaysShutOnNoiseAndOpensOnASignal) {
    constexpr double kSigma = 300;  // the noise, each of I and Q
    // 10 dB over the noise in a 2700 Hz passband of 48000.
    const double tone = std::sqrt(10 * 2 * kSigma * kSigma * 2700 / 48000);
    const auto carrier = [&](long t) {
        const double s = static_cast<double>(t) / 48000;
        return s < 3 ? std::complex<double>(0, 0) : std::polar(tone, 2 * M_PI * 2000 * s);
    };
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0, kSigma);
    writeIqSignal(path("alone.wav"), 48000, 4.0, carrier);
    writeIqSignal(path("noisy.wav"), 48000, 4.0,
                  [&](long t) { return carrier(t) + std::complex<double>(noise(random), noise(random)); });
    const std::string common = "--mode usb --bandwidth 2700 --offset 1000 --agc off --speaker-file ";
    ASSERT_EQ(batch(common + path("alone_out.wav") + " --rx-file " + path("alone.wav")), 0) << err;
    ASSERT_EQ(batch(common + path("open_out.wav") + " --rx-file " + path("noisy.wav")), 0) << err;
    ASSERT_EQ(batch(common + path("shut_out.wav") + " --squelch auto --rx-file " + path("noisy.wav")), 0) << err;
    const Audio alone = read(path("alone_out.wav"));
    const Audio open = read(path("open_out.wav"));
    const Audio squelched = read(path("shut_out.wav"));
    ASSERT_EQ(squelched.samples.size(), open.samples.size());
    // Where the signal reaches the speaker: the first sample at a third of its level.
    const short loudest = *std::max_element(alone.samples.begin(), alone.samples.end());
    const auto arrives =
        std::find_if(alone.samples.begin(), alone.samples.end(), [&](short s) { return std::abs(s) > loudest / 3; }) -
        alone.samples.begin();
    const auto at = [&](double seconds) { return static_cast<long>(seconds * squelched.rate); };
    const auto heard =
        std::find_if(squelched.samples.begin(), squelched.samples.end(), [](short s) { return s != 0; }) -
        squelched.samples.begin();
    EXPECT_GT(heard, arrives - at(0.25)) << "noise alone got through";
    EXPECT_LE(heard, arrives);
    for (long n = arrives; n < arrives + at(0.8); ++n)
        ASSERT_EQ(squelched.samples[static_cast<std::size_t>(n)], open.samples[static_cast<std::size_t>(n)]) << n;
}

// A notch at a carrier's offset takes it out of the audio (60 dB or more, USB and LSB)
// and leaves a tone beside it as it was (within 1 dB).
TEST_F(RunFiles, ANotchTakesACarrierOutAndLeavesTheRest) {
    struct Case {
        const char* mode;
        int carrierHz;  // from the band's centre
        int voiceHz;
    };
    for (const Case& c : {Case{"usb", 2730, 1900}, Case{"lsb", -2730, -1900}}) {
        writeIqSignal(path("two.wav"), 48000, 3.0, [&](long t) {
            const double s = static_cast<double>(t) / 48000;
            return std::polar(8000.0, 2 * M_PI * c.carrierHz * s) + std::polar(800.0, 2 * M_PI * c.voiceHz * s);
        });
        const std::string common = std::string("--mode ") + c.mode + " --offset " +
                                   (c.carrierHz > 0 ? "1000" : "-1000") + " --agc off --bandwidth 3300 --rx-file " +
                                   path("two.wav") + " --speaker-file ";
        ASSERT_EQ(batch(common + path("plain.wav")), 0) << err;
        ASSERT_EQ(batch(common + path("notched.wav") + " --notch " + std::to_string(c.carrierHz)), 0) << err;
        const Audio plain = read(path("plain.wav"));
        const Audio notched = read(path("notched.wav"));
        const auto [carrierAudio, carrierLevel] = plain.peak(std::abs(c.carrierHz) - 1000, 5, 1.0);
        const auto [voiceAudio, voiceLevel] = plain.peak(std::abs(c.voiceHz) - 1000, 5, 1.0);
        ASSERT_GT(carrierLevel, 1000) << c.mode;
        EXPECT_LT(notched.windowedToneRms(carrierAudio, 1.0), carrierLevel / 1000) << c.mode;  // 60 dB
        EXPECT_NEAR(20 * std::log10(notched.toneRms(voiceAudio, 1.0) / voiceLevel), 0, 1) << c.mode;
    }
}

// The band's I/Q recorded is the card's, sample for sample: replayed, it gives the run's
// speaker audio again; the centre frequency and the start time are beside it.
TEST_F(RunFiles, AnIqRecordingReplayedGivesTheSameAudio) {
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 2000);
    writeIqSignal(path("band.wav"), 48000, 2.0, [&](long t) {
        return std::polar(6000.0, 2 * M_PI * 7000 * static_cast<double>(t) / 48000) +
               std::complex<double>(noise(random), noise(random));
    });
    const std::string common = "--mode usb --offset 6000 --centre 7100000 --speaker-file ";
    ASSERT_EQ(batch(common + path("live.wav") + " --rx-file " + path("band.wav") + " --record-iq " + path("rec.wav")),
              0)
        << err;
    EXPECT_NE(err.find("I/Q recording: "), std::string::npos) << err;
    // The recording's frames, then the silence the file device gave while the run drained.
    const Audio band = read(path("band.wav"));
    const Audio recorded = read(path("rec.wav"));
    ASSERT_GE(recorded.samples.size(), band.samples.size());
    EXPECT_TRUE(std::equal(band.samples.begin(), band.samples.end(), recorded.samples.begin()));
    EXPECT_TRUE(std::all_of(recorded.samples.begin() + static_cast<long>(band.samples.size()), recorded.samples.end(),
                            [](short s) { return s == 0; }));
    ASSERT_EQ(batch(common + path("again.wav") + " --rx-file " + path("rec.wav")), 0) << err;
    const Audio live = read(path("live.wav"));
    const Audio again = read(path("again.wav"));
    ASSERT_GE(again.samples.size(), live.samples.size());
    EXPECT_TRUE(std::equal(live.samples.begin(), live.samples.end(), again.samples.begin()));
    std::ifstream facts(path("rec.wav") + ".json");
    const std::string json{std::istreambuf_iterator<char>(facts), {}};
    EXPECT_NE(json.find("\"centre_frequency_hz\": 7100000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"sample_rate\": 48000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"start_utc\": \"20"), std::string::npos) << json;
    // Not over what the run reads.
    EXPECT_EQ(batch(common + path("x.wav") + " --rx-file " + path("band.wav") + " --record-iq " + path("band.wav")), 2);
    EXPECT_NE(err.find("--record-iq '" + path("band.wav") + "' would overwrite"), std::string::npos) << err;
}

// In real time too, with the recording standing for the card: what was recorded is what
// the card delivered, frame for frame.
TEST_F(RunFiles, InRealTimeTheIqRecordingIsTheCards) {
    std::mt19937 random(9);
    std::uniform_int_distribution<int> sample(-20000, 20000);
    writeIqSignal(path("band.wav"), 48000, 1.5,
                  [&](long) { return std::complex<double>(sample(random), sample(random)); });
    ASSERT_EQ(run("--headless --rx-file " + path("band.wav") + " --record-iq " + path("rec.wav") + " --speaker-file " +
                  path("rt.wav")),
              0)
        << err;
    const Audio band = read(path("band.wav"));
    const Audio recorded = read(path("rec.wav"));
    ASSERT_GE(recorded.samples.size(), band.samples.size()) << err;
    EXPECT_TRUE(std::equal(band.samples.begin(), band.samples.end(), recorded.samples.begin()));
}

TEST_F(RunFiles, TheLastMomentsOfARecordingReachTheSpeakerFile) {
    for (const int rate : {48000, 96000}) {
        // 0.8 s of silence, then 0.2 s of the tone to the very end.
        writeIqSignal(path("end.wav"), rate, 1.0, [&](long t) {
            const double s = static_cast<double>(t) / rate;
            return s < 0.8 ? std::complex<double>(0, 0) : std::polar(8000.0, 2 * M_PI * 2000 * s);
        });
        ASSERT_EQ(batch("--agc off --mode usb --offset 1000 --rx-file " + path("end.wav") + " --speaker-file " +
                        path("end_out.wav")),
                  0)
            << err;
        Audio out = read(path("end_out.wav"));
        // How long the tone sounds: 10 ms windows where it is over half its level.
        const auto window = static_cast<std::size_t>(out.rate / 100);
        double loudest = 0;
        std::vector<double> levels;
        for (std::size_t from = 0; from + window <= out.samples.size(); from += window) {
            Audio part = out;
            part.samples.assign(out.samples.begin() + static_cast<long>(from),
                                out.samples.begin() + static_cast<long>(from + window));
            levels.push_back(part.toneRms(1000, 0));
            loudest = std::max(loudest, levels.back());
        }
        const auto sounding = std::count_if(levels.begin(), levels.end(), [&](double v) { return v > loudest / 2; });
        EXPECT_GT(loudest, 3000) << rate;
        EXPECT_GE(sounding, 18) << rate << ": the tone sounds for " << sounding << "0 ms of its 200";
    }
}

TEST_F(RunFiles, RecordingsThatCannotServeAreRefusedWithTheReasonBeforeAnythingIsWritten) {
    std::ofstream(path("empty.wav"), std::ios::binary) << wavHeader(48000, 0);
    std::ofstream(path("rate0.wav"), std::ios::binary) << wavHeader(0, 400) << std::string(400, '\0');
    std::ofstream(path("rate2g.wav"), std::ios::binary) << wavHeader(0x80000000u, 400) << std::string(400, '\0');
    std::ofstream(path("text.wav")) << "not a recording\n";
    const std::string header = wavHeader(48000, 400);
    std::ofstream(path("cut30.wav"), std::ios::binary) << header.substr(0, 30);
    std::ofstream(path("cut8.wav"), std::ios::binary) << header.substr(0, 8);
    std::ofstream(path("nodata.wav"), std::ios::binary) << header.substr(0, 36);
    writeTone(path("at96k.wav"), 96000, 0.2);
    fs::create_directories(path("folder.wav"));
    struct Case {
        std::string args;
        std::string said;
    };
    const Case cases[] = {
        {"--headless --batch --rx-file " + path("empty.wav"), "holds no sound"},
        {"--headless --rx-loop --rx-file " + path("empty.wav"), "holds no sound"},
        {"--headless --batch --rx-file " + path("rate0.wav"), "its header gives a rate of 0 samples/s"},
        {"--headless --batch --rx-file " + path("rate2g.wav"), "its header gives a rate of 2147483648 samples/s"},
        {"--headless --batch --rx-file " + path("text.wav"), "is not a WAV file that can be read"},
        {"--headless --batch --rx-file " + path("cut30.wav"), "is cut short: its header ends before the sound begins"},
        {"--headless --batch --rx-file " + path("cut8.wav"), "is cut short: its header ends before the sound begins"},
        {"--headless --batch --rx-file " + path("nodata.wav"), "is cut short: its header ends before the sound begins"},
        // The link forces 48000: a recording at another rate cannot serve it.
        {"--headless --link --rx-file " + path("at96k.wav"), "--link works at 48000 samples/s, and the recording"},
        {"--headless --batch --rx-file " + path("folder.wav"), "is a folder, not a recording"},
        {"--headless --batch --rx-file " + path("missing.wav"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), 2) << c.args;
        EXPECT_NE(err.find(c.said), std::string::npos) << c.args << ": " << err;
        EXPECT_FALSE(fs::exists(path("settings"))) << c.args;
    }
}

TEST_F(RunFiles, AnOutputThatFailsWhileWrittenLeavesTheOldFileWhole) {
    writeTone(path("in.wav"), 48000, 0.5);
    // The waterfall on a full device: found when it is written.
    EXPECT_EQ(batch("--rx-file " + path("in.wav") + " --waterfall /dev/full"), 1);
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;

    // A speaker file on a disk that fills: the earlier file stays as it was.
    const fs::path small = dir / "small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << "): the full-disk case is not run";
    const std::string old = "an earlier speaker file";
    std::ofstream((small / "out.wav").string(), std::ios::binary) << old;
    writeTone(path("long.wav"), 48000, 3.0);  // 3 s at 12000: 72 kB of speaker audio
    const int status = batch("--rx-file " + path("long.wav") + " --speaker-file " + (small / "out.wav").string());
    const std::string kept = slurp((small / "out.wav").string());
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(small)) ++entries;
    ::umount(small.c_str());
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("out.wav"), std::string::npos) << err;
    EXPECT_EQ(kept, old);
    EXPECT_EQ(entries, 1);  // the part-written file is gone
}

TEST_F(RunFiles, ASavedModeThatCannotReceiveTheRecordingGivesWayToUsbForTheRun) {
    writeTone(path("slow.wav"), 48000, 0.3);
    std::string broadcast(kStandardConfig.begin(), kStandardConfig.end());
    broadcast[config::kMode] = 5;  // broadcast FM at 96000, as the window leaves it
    broadcast[config::kCaptureRate] = 96;
    fs::create_directories(path("settings"));
    std::ofstream(path("settings/CONFORVL.SER"), std::ios::binary) << broadcast;
    ASSERT_EQ(batch("--rx-file " + path("slow.wav") + " --speaker-file " + path("out.wav")), 0) << err;
    EXPECT_NE(err.find("The saved mode (wfm) cannot receive a recording at 48000 samples/s: receiving in USB"),
              std::string::npos)
        << err;
    EXPECT_EQ(read(path("out.wav")).rate, 12000);
    // The recording chose for this run only.
    const std::string saved = slurp(path("settings/CONFORVL.SER"));
    ASSERT_EQ(saved.size(), kConfigLength);
    EXPECT_EQ(saved[config::kMode], 5);
    EXPECT_EQ(saved[config::kCaptureRate], 96);
}

TEST_F(RunFiles, SettingsThatCannotBeSavedSaySoOnceAndTheRunFails) {
    writeTone(path("in.wav"), 48000, 0.3);
    fs::create_directories(path("settings/CONFORVL.SER"));  // a folder where the file goes
    EXPECT_EQ(batch("--mode lsb --rx-file " + path("in.wav") + " --speaker-file " + path("out.wav")), 1);
    std::size_t said = 0;
    for (std::size_t at = 0; (at = err.find("CONFORVL.SER", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << err;
    EXPECT_NE(err.find("(Is a directory)"), std::string::npos) << err;
    EXPECT_NE(err.find("the settings could not be saved"), std::string::npos) << err;
    EXPECT_GT(read(path("out.wav")).samples.size(), 0u);  // the audio is still delivered
}

// A FIFO or a pipe as output gets a WAV header of unknown length and then the audio, the
// same samples a file gets; a FIFO that nobody reads is refused before the run, at once.
TEST_F(RunFiles, APipeOutputGetsTheAudioAndOneWithoutAReaderIsRefused) {
    writeTone(path("in.wav"), 48000, 1.0);
    const std::string in = "--rx-file " + path("in.wav") + " --speaker-file ";
    ASSERT_EQ(batch(in + path("file.wav")), 0) << err;
    const Audio expected = read(path("file.wav"));
    ASSERT_GT(expected.samples.size(), 12000u);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    EXPECT_EQ(batch(in + path("fifo"), "timeout -k 5 30 "), 2);
    EXPECT_NE(err.find("no program reads the pipe '" + path("fifo") + "': start its reader first"), std::string::npos)
        << err;
    // A reader that stays until the end, as `cat` does.
    ASSERT_EQ(
        std::system(("cat " + path("fifo") + " >" + path("from_fifo.wav") + " & echo $! >" + path("cat.pid")).c_str()),
        0);
    EXPECT_EQ(batch(in + path("fifo"), "timeout -k 5 30 "), 0) << err;
    ASSERT_EQ(std::system(("while kill -0 $(cat " + path("cat.pid") + ") 2>/dev/null; do sleep 0.05; done").c_str()),
              0);
    const std::string header = slurp(path("from_fifo.wav")).substr(0, 44);
    EXPECT_EQ(header.substr(4, 4), std::string(4, '\xFF'));  // a length no one knew
    EXPECT_EQ(read(path("from_fifo.wav")).samples, expected.samples);
    // Standard output into a pipe.
    EXPECT_EQ(batch(in + "/dev/stdout 2>/dev/null | cat >" + path("from_stdout.wav")), 0);
    EXPECT_EQ(read(path("from_stdout.wav")).samples, expected.samples);
}

// An output that may pass a WAV's 4 GiB (a long batch transmission at 192000: 66 GB a
// day) is written as RF64; stopped while still small, it becomes a WAV that says so in
// a JUNK chunk, and reads back whole.
TEST_F(RunFiles, AnOutputThatMayPass4GiBIsWrittenAsRf64) {
    EXPECT_EQ(batch("--rate 192000 --transmit tune --duration 86400 --tx-file " + path("long.wav"),
                    "timeout --preserve-status -s TERM 1 "),
              0)
        << err;
    const std::string file = slurp(path("long.wav"));
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    EXPECT_EQ(file.substr(12, 4), "JUNK");
    const Audio tx = read(path("long.wav"));
    EXPECT_GT(tx.samples.size(), 192000u);
    EXPECT_NE(err.find("Transmitted I/Q: " + std::to_string(tx.samples.size() / 2) + " frames"), std::string::npos)
        << err;
    // A short one stays a plain WAV of 44 bytes of header, as before.
    EXPECT_EQ(batch("--rate 48000 --transmit tune --duration 1 --tx-file " + path("short.wav")), 0) << err;
    EXPECT_EQ(slurp(path("short.wav")).size(), 44u + 48000u * 4);
}

// The temporaries a run writes beside its files (".out.wav.XXXXXX", "CONFORVL.SER.XXXXXX")
// left in the folder: none once a run has ended.
std::vector<std::string> temporariesIn(const fs::path& folder) {
    static const std::regex kTemporary(R"(.*\.(wav|png|SER|TXT)\.[A-Za-z0-9]{6})");
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (std::regex_match(entry.path().filename().string(), kTemporary)) found.push_back(entry.path().string());
    return found;
}

// Ctrl+C, SIGTERM, a closed terminal (SIGHUP) and the other signals that kill by default
// end a batch run as the end of the recording would: outputs complete, settings saved.
TEST_F(RunFiles, EverySignalThatWouldKillEndsABatchRunAsTheRecordingsEndWould) {
    // A recording that never ends: a header promising 4 GB, then zeros from a pipe.
    std::ofstream(path("endless.hdr"), std::ios::binary) << wavHeader(48000, 0xFFFFFFF0u);
    for (const char* signal : {"INT", "TERM", "HUP", "USR1", "USR2", "ALRM"}) {
        SCOPED_TRACE(signal);
        fs::remove_all(path("settings"));
        const std::string feed =
            "(cat " + path("endless.hdr") + "; cat /dev/zero) | timeout --preserve-status -s " + signal + " 1 ";
        EXPECT_EQ(batch("--mode lsb --rx-file /dev/stdin --speaker-file " + path("out.wav") + " --waterfall " +
                            path("band.png"),
                        feed),
                  0)
            << err;
        EXPECT_GT(read(path("out.wav")).samples.size(), 12000u);  // at least a second, in a valid file
        EXPECT_TRUE(fs::exists(path("band.png")));
        // The settings are saved as the run ends; --mode was for the run.
        const std::string saved = slurp(path("settings/CONFORVL.SER"));
        ASSERT_EQ(saved.size(), kConfigLength);
        EXPECT_EQ(saved[config::kMode], 1);
        EXPECT_EQ(temporariesIn(dir), std::vector<std::string>{});
    }
}

// A reader of standard error that goes away (a pipe into head) costs the run nothing:
// the write fails, the run goes on and completes its outputs.
TEST_F(RunFiles, AStandardErrorReaderThatLeavesDoesNotEndTheRun) {
    writeTone(path("in.wav"), 48000, 2.0);
    const std::string command = "bash -c '" + std::string(ORVANDEL_EXE) + " --dir " + path("settings") +
                                " --headless --batch --rx-file " + path("in.wav") + " --speaker-file " +
                                path("out.wav") + " --waterfall " + path("band.png") +
                                " 2>&1 >/dev/null | true; exit ${PIPESTATUS[0]}'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GT(read(path("out.wav")).seconds(), 1.9);
    EXPECT_TRUE(fs::exists(path("band.png")));
    EXPECT_EQ(temporariesIn(dir), std::vector<std::string>{});
}

// A FIFO (or anything but a regular file) in a settings file's place is not waited on: it
// is said, the run goes on with the standard settings and saves them in its place.
TEST_F(RunFiles, ASettingsFileThatIsAFifoIsSaidAndNotWaitedOn) {
    writeTone(path("in.wav"), 48000, 0.3);
    for (const char* name : {"CONFORVL.SER", "SDR_QRG.TXT"}) {
        SCOPED_TRACE(name);
        fs::remove_all(path("settings"));
        fs::create_directories(path("settings"));
        ASSERT_EQ(::mkfifo(path(std::string("settings/") + name).c_str(), 0644), 0);
        EXPECT_EQ(batch("--rx-file " + path("in.wav"), "timeout -k 5 30 "), 0) << err;
        EXPECT_NE(err.find("settings/" + std::string(name) + " in reading mode. (not a regular file)"),
                  std::string::npos)
            << err;
    }
}

// The window program at start on a machine without a mixer program opens a message box
// before its main cycle runs; a signal still ends it, the box closed, the settings saved.
TEST_F(RunFiles, ASignalEndsTheWindowProgramWhateverBoxIsOpen) {
    fs::create_directories(path("home"));
    std::ofstream(path("home/.asoundrc")) << "pcm.!default { type null }\n";
    writeTone(path("in.wav"), 48000, 1.0);
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(signal);
        fs::remove_all(path("settings"));
        // No mixer program on an empty PATH: the message window says so and waits for OK.
        const std::string prefix = "timeout -k 20 --preserve-status -s " + std::string(signal) +
                                   " 3 env HOME=" + path("home") + " PATH=/nonexistent QT_QPA_PLATFORM=offscreen ";
        EXPECT_EQ(run("--rx-file " + path("in.wav") + " --speaker-file " + path("out.wav"), prefix), 0) << err;
        EXPECT_TRUE(fs::exists(path("settings/CONFORVL.SER"))) << err;
        EXPECT_EQ(temporariesIn(dir), std::vector<std::string>{});
    }
}

// ORVANDEL_KERNELS forces the instruction set for the run; a name it does not know, or a
// level the processor lacks, is refused before anything is written.
TEST_F(RunFiles, TheKernelLevelCanBeForcedAndAnUnknownOneIsRefused) {
    writeTone(path("in.wav"), 48000, 0.3);
    for (const char* level : {"baseline", "avx2", "avx512"}) {
        const bool has = simd::supported(*simd::levelNamed(level));
        EXPECT_EQ(batch("--rx-file " + path("in.wav"), std::string("ORVANDEL_KERNELS=") + level + " "), has ? 0 : 2)
            << level << ": " << err;
        if (!has) {
            EXPECT_NE(err.find("this processor cannot run the " + std::string(level) + " kernels"), std::string::npos);
        }
    }
    EXPECT_EQ(batch("--rx-file " + path("in.wav") + " --speaker-file " + path("out.wav"), "ORVANDEL_KERNELS=sse9 "), 2);
    EXPECT_NE(err.find("ORVANDEL_KERNELS is 'sse9'; it takes baseline, avx2 or avx512"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(path("out.wav")));
}

TEST_F(RunFiles, MessagesFollowTheUsersLanguage) {
    const std::string french = "LANG=fr_FR.UTF-8 ";
    EXPECT_EQ(run("--agc oui", french), 2);
    EXPECT_NE(err.find("orvandel: --agc prend on ou off, pas 'oui'"), std::string::npos) << err;
    EXPECT_NE(err.find("Essayez 'orvandel --help'."), std::string::npos) << err;
    writeTone(path("in.wav"), 48000, 0.3);
    EXPECT_EQ(batch("--rx-file " + path("in.wav") + " --speaker-file " + path("out.wav"), french), 0) << err;
    EXPECT_NE(err.find("Son du haut-parleur : "), std::string::npos) << err;
    EXPECT_EQ(run("--help", french + "sh -c 'exec \"$0\" \"$@\" >" + path("help.txt") + "' "), 0);
    EXPECT_NE(slurp(path("help.txt")).find("réducteur de bruit"), std::string::npos);
}

// --demo takes the demo band from where the program's data are (the source tree's data/
// for a program in its build tree), tuned to its upper-sideband station.
TEST_F(RunFiles, TheDemoBandPlaysFromWhereTheProgramsDataAre) {
    ASSERT_EQ(batch("--demo --speaker-file " + path("demo.wav")), 0) << err;
    ASSERT_EQ(batch("--rx-file " + std::string(ORVANDEL_DATA) +
                    "/demo_band.wav --mode usb --offset 6000 --speaker-file " + path("same.wav")),
              0)
        << err;
    EXPECT_EQ(read(path("demo.wav")).samples, read(path("same.wav")).samples);
    EXPECT_GT(read(path("demo.wav")).seconds(), 12.0);
    // The picture holds the last rows it has room for, and says so.
    ASSERT_EQ(batch("--demo --waterfall " + path("band.png")), 0) << err;
    EXPECT_NE(err.find("Waterfall: the last 80 of 140 rows, under its scale, written to"), std::string::npos) << err;
}

TEST_F(RunFiles, ABatchRunUsesNoCardAndSaysNothingOfAMixer) {
    writeTone(path("in.wav"), 48000, 0.3);
    ASSERT_EQ(batch("--rx-file " + path("in.wav")), 0) << err;
    EXPECT_EQ(err.find("mixer"), std::string::npos) << err;
}

}  // namespace
}  // namespace orv::test
