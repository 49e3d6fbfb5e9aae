/*
 * Tests RoleWaveApi and FileWaveApi. RoleWaveApi sends each open either to a role's file or to the
 * scripted cards. FileWaveApi plays or records WAV files at the pace of a VirtualClock. Each step
 * advances the clock and then calls pump(), and only then do buffers whose duration has passed
 * complete, so test timings are whole milliseconds of audio. OutputSeries lets a speaker file go
 * on in a new sibling file when the output format changes. That path runs prepare, writing to
 * writePath, finishOutput and then commit. The last test runs the whole Station over these fakes.
 */
#include "platform/role_wave_api.hpp"

#include <gtest/gtest.h>

#include <sndfile.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/output_file.hpp"
#include "station/station.hpp"
#include "support/fakes.hpp"
#include "support/memory_files.hpp"
#include "ui/clock.hpp"
#include "support/scripted_wave_api.hpp"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// Files standing in for roles, next to scripted cards.
struct RoleFixture : testing::Test {
    // Each test gets its own folder, named from the process id and the test name.
    fs::path dir = fs::temp_directory_path() / ("orvandel-roles-" + std::to_string(::getpid()) + "-" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name());
    VirtualClock clock;
    ScriptedWaveApi cards;

    RoleFixture() { fs::create_directories(dir); }
    ~RoleFixture() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Stereo frames numbered 1, 2, 3 … on the left channel, minus that on the right.
    Recording writeIq(const char* name, int rate, int frames) {
        const std::string path = (dir / name).string();
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 2;
        // 16-bit PCM stereo, so each frame takes 4 bytes, which the buffer sizes below rely on.
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
        std::vector<short> samples;
        for (int i = 1; i <= frames; ++i) {
            samples.push_back(static_cast<short>(i));
            samples.push_back(static_cast<short>(-i));
        }
        sf_writef_short(out, samples.data(), frames);
        sf_close(out);
        Bilingual error;
        // The file is reopened as a Recording, and an empty English error means it opened.
        Recording r = Recording::openReceiver(path, error);
        EXPECT_EQ(error.english, "");
        return r;
    }
};

TEST_F(RoleFixture, EachOpenGoesToItsRolesFileOrToTheCards) {
    // The receive role reads the recording and has no output path; the speaker role below has only
    // an output path.
    FileWaveApi rx(clock, writeIq("rx.wav", 48000, 4800), "");
    FileWaveApi speaker(clock, std::nullopt, (dir / "speaker.wav").string());
    // The null roles fall to the cards: the mono capture open finds no capture card, and the
    // stereo playback open reaches a card.
    RoleWaveApi wave(cards, {&rx, nullptr, &speaker, nullptr});
    // No capture cards and two playback cards, so the capture count of 1 comes from the recording
    // alone.
    cards.devices = {0, 2};
    EXPECT_EQ(wave.deviceCount(WaveDirection::Capture), 1);  // the recording stands in for a card
    EXPECT_EQ(wave.deviceCount(WaveDirection::Playback), 2);

    WaveApi::Handle rxHandle = -1, micHandle = -1, speakerHandle = -1, txHandle = -1;
    EXPECT_EQ(wave.open(WaveDirection::Capture, rxHandle, 5, WaveFormat{2, 48000, 16}), kWaveOk);
    EXPECT_NE(wave.open(WaveDirection::Capture, micHandle, 0, WaveFormat{1, 12000, 16}), kWaveOk);  // no card
    EXPECT_EQ(wave.open(WaveDirection::Playback, speakerHandle, 1, WaveFormat{1, 12000, 16}), kWaveOk);
    EXPECT_EQ(wave.open(WaveDirection::Playback, txHandle, 1, WaveFormat{2, 48000, 16}), kWaveOk);
    EXPECT_FALSE(cards.isOpen(WaveDirection::Capture));
    EXPECT_TRUE(cards.isOpen(WaveDirection::Playback));  // the TX role kept its card
    // The card was opened with device 1, the number the TX open asked for.
    EXPECT_EQ(cards.openedDevice[1], 1);
    EXPECT_EQ(wave.close(WaveDirection::Playback, txHandle), kWaveOk);
    EXPECT_FALSE(cards.isOpen(WaveDirection::Playback));
    // Once a handle is closed, closing it again is refused with a nonzero code.
    EXPECT_EQ(wave.close(WaveDirection::Playback, txHandle), 5);
}

TEST_F(RoleFixture, ARecordingOpensOnlyAtItsOwnFormat) {
    FileWaveApi rx(clock, writeIq("rx.wav", 48000, 4800), "");
    WaveApi::Handle h = -1;
    // A recording opens only at its own rate and channel count; any other format is refused with
    // 32.
    EXPECT_EQ(rx.open(WaveDirection::Capture, h, 0, WaveFormat{2, 44100, 16}), 32);
    EXPECT_EQ(rx.open(WaveDirection::Capture, h, 0, WaveFormat{1, 48000, 16}), 32);
    EXPECT_EQ(rx.open(WaveDirection::Capture, h, 0, WaveFormat{2, 48000, 16}), kWaveOk);
}

TEST_F(RoleFixture, CaptureBuffersCompleteAsTheClockPassesTheirDurationAndInOrder) {
    // 4800 frames at 48000 Hz last 100 ms; each buffer of 2400 frames × 4 bytes holds 50 ms.
    FileWaveApi rx(clock, writeIq("rx.wav", 48000, 4800), "");  // 100 ms: two buffers of 50 ms
    WaveApi::Handle h = -1;
    ASSERT_EQ(rx.open(WaveDirection::Capture, h, 0, WaveFormat{2, 48000, 16}), kWaveOk);
    WaveHeader a(2400 * 4), b(2400 * 4);
    rx.addBuffer(h, a);
    rx.addBuffer(h, b);
    rx.start(h);
    // At 49 ms the first buffer is not yet due, and at 50 ms it completes.
    clock.advance(49);
    rx.pump();
    EXPECT_EQ(a.bytesRecorded.load(), 0u);
    clock.advance(1);
    rx.pump();
    EXPECT_EQ(a.bytesRecorded.load(), a.data.size());
    EXPECT_EQ(b.bytesRecorded.load(), 0u);
    EXPECT_EQ(a.data[0], 1);        // left of frame 1, little-endian
    EXPECT_EQ(a.data[2], 0xFF);     // right of frame 1: -1
    clock.advance(50);
    rx.pump();
    EXPECT_EQ(b.bytesRecorded.load(), b.data.size());
    // The second buffer starts at frame 2401; only the low byte of the left sample is checked.
    EXPECT_EQ(b.data[0], static_cast<std::uint8_t>(2401 & 0xFF));
    rx.addBuffer(h, a);
    clock.advance(50);
    rx.pump();
    EXPECT_TRUE(rx.recordingEnded());
    // All 4800 frames are used up, so the re-added buffer receives nothing and the recording
    // reports its end.
    EXPECT_EQ(a.bytesRecorded.load(), 0u);  // no whole buffer left
}

TEST_F(RoleFixture, ALoopingRecordingJoinsItsEndToItsStart) {
    // The final true makes the recording loop. 3000 frames in 100 ms of buffers: a takes frames
    // 1–2400, then b takes 2401–3000 and starts over at frame 1.
    FileWaveApi rx(clock, writeIq("rx.wav", 48000, 3000), "", true);
    WaveApi::Handle h = -1;
    ASSERT_EQ(rx.open(WaveDirection::Capture, h, 0, WaveFormat{2, 48000, 16}), kWaveOk);
    WaveHeader a(2400 * 4), b(2400 * 4);
    rx.addBuffer(h, a);
    rx.addBuffer(h, b);
    rx.start(h);
    clock.advance(100);
    rx.pump();
    ASSERT_EQ(b.bytesRecorded.load(), b.data.size());
    EXPECT_FALSE(rx.recordingEnded());
    // Frame 2401 … 3000, then 1, 2, …
    EXPECT_EQ(b.data[599 * 4], static_cast<std::uint8_t>(3000 & 0xFF));
    EXPECT_EQ(b.data[600 * 4], 1);
}

TEST_F(RoleFixture, PlaybackWritesEachBufferWhenItHasPlayedAndMarksItDone) {
    const std::string path = (dir / "out.wav").string();
    {
        FileWaveApi speaker(clock, std::nullopt, path);
        WaveApi::Handle h = -1;
        ASSERT_EQ(speaker.open(WaveDirection::Playback, h, 0, WaveFormat{1, 12000, 16}), kWaveOk);
        // 1200 bytes are 600 mono 16-bit frames, 50 ms at 12000 Hz.
        WaveHeader a(1200), b(1200);  // 50 ms each
        a.data[0] = 0x34;
        // Bytes 0x34 then 0x12 form the little-endian sample 0x1234 read back below.
        a.data[1] = 0x12;
        speaker.prepareHeader(WaveDirection::Playback, h, a);
        speaker.prepareHeader(WaveDirection::Playback, h, b);
        speaker.write(h, a);
        speaker.write(h, b);
        clock.advance(50);
        speaker.pump();
        EXPECT_TRUE(a.flags.load() & kWaveHeaderDone);
        EXPECT_FALSE(b.flags.load() & kWaveHeaderDone);
        // Only the buffer that has played (600 frames) counts as written.
        EXPECT_EQ(speaker.framesWritten(), 600);
        clock.advance(50);
        speaker.pump();
        EXPECT_TRUE(speaker.playbackIdle());
    }
    // The file is read only after speaker has gone out of scope, and the test expects both buffers
    // in it then.
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(in, nullptr);
    short first = 0;
    sf_readf_short(in, &first, 1);
    sf_close(in);
    EXPECT_EQ(info.frames, 1200);
    EXPECT_EQ(first, 0x1234);
}

// Rate and frames of a WAV file; {0, 0} when it cannot be read.
std::pair<int, sf_count_t> wavShape(const std::string& path) {
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    if (!in) return {0, 0};
    sf_close(in);
    return {info.samplerate, info.frames};
}

// One buffer of `frames` mono frames played through to the file.
void playOneBuffer(FileWaveApi& speaker, VirtualClock& clock, int rate, int frames) {
    WaveApi::Handle h = -1;
    ASSERT_EQ(speaker.open(WaveDirection::Playback, h, 0, WaveFormat{1, rate, 16}), kWaveOk);
    // Two bytes per mono frame. Both callers play 50 ms, so advancing 1000 ms always completes the
    // buffer.
    WaveHeader buffer(static_cast<std::size_t>(frames) * 2);
    speaker.prepareHeader(WaveDirection::Playback, h, buffer);
    ASSERT_EQ(speaker.write(h, buffer), kWaveOk);
    clock.advance(1000);
    speaker.pump();
    speaker.close(WaveDirection::Playback, h);
}

// The output rate changes in the middle of a run: what was written is completed as a
// valid WAV under the name asked for, and the audio goes on in a new file beside it,
// never one already there.
TEST_F(RoleFixture, AnOutputWhoseRateChangesGoesOnInANewFileBesideIt) {
    const std::string named = (dir / "x.wav").string();
    // An unrelated x-2.wav is already there, so the continuation has to skip to x-3.wav and leave
    // it alone.
    std::ofstream((dir / "x-2.wav").string()) << "kept";
    OutputSeries series;
    Bilingual error;
    ASSERT_TRUE(series.prepare(named, error)) << error.english;
    {
        // The speaker writes to the series' write path, while notices name the path that was asked
        // for.
        FileWaveApi speaker(clock, std::nullopt, series.writePath(), false, named);
        speaker.continueInto(&series);
        playOneBuffer(speaker, clock, 12000, 600);
        // The first format sets the file up; only a later change gives a notice.
        EXPECT_FALSE(speaker.takeNotice());
        playOneBuffer(speaker, clock, 24000, 1200);
        const auto notice = speaker.takeNotice();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->english, "The output audio changed format: '" + named +
                                       "' is complete, and the audio goes on in '" + (dir / "x-3.wav").string() + "'.");
        // The count starts again in the new file: 1200 frames of the second buffer, not 600 +
        // 1200.
        EXPECT_EQ(speaker.framesWritten(), 1200);
        ASSERT_TRUE(speaker.finishOutput()) << speaker.failure().english;
        // finishOutput runs before commit, which is what leaves x.wav as a complete WAV under its
        // own name.
        ASSERT_TRUE(series.commit(error)) << error.english;
    }
    EXPECT_EQ(wavShape(named), (std::pair<int, sf_count_t>{12000, 600}));
    EXPECT_EQ(wavShape((dir / "x-3.wav").string()), (std::pair<int, sf_count_t>{24000, 1200}));
    std::ifstream kept((dir / "x-2.wav").string());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 3);  // no part-written file left
}

// Through the station: Fes_egale_Fee pressed while a recording plays into a speaker file
// changes the output rate; nothing fails, both parts are whole.
TEST_F(RoleFixture, TheOutputRateChangedFromTheWindowContinuesTheSpeakerFile) {
    const std::string named = (dir / "heard.wav").string();
    OutputSeries series;
    Bilingual error;
    ASSERT_TRUE(series.prepare(named, error));
    // Four seconds of I/Q at 48000 Hz, enough for the 2 s run below.
    FileWaveApi rx(clock, writeIq("band.wav", 48000, 48000 * 4), "");
    FileWaveApi speaker(clock, std::nullopt, series.writePath(), false, named);
    speaker.continueInto(&series);
    RoleWaveApi wave(cards, {&rx, nullptr, &speaker, nullptr});
    // No cards at all, so the station's audio comes only from the two role files.
    cards.devices = {0, 0};
    RecordingView view;
    MemoryFiles files;
    FakeMixer mixer;
    FakeLinkSocket link;
    FakeLoad load;
    Station station({wave, clock, view, files, mixer, link, load, nullptr});
    ASSERT_TRUE(station.startUp());
    station.initReceive();
    // Each tick is 10 ms, and pump runs before timer1, so the station's timer sees the buffers
    // that have just completed.
    const auto run = [&](int ticks) {
        for (int k = 0; k < ticks; ++k) {
            clock.advance(10);
            wave.pump();
            station.timer1();
        }
    };
    run(100);
    // The click changes the output rate from 12000 to 48000 Hz, as the shapes checked at the end
    // show.
    station.soundMenus().fesEqualsFeeClick(true);
    run(100);
    const auto notice = speaker.takeNotice();
    ASSERT_TRUE(notice);
    // The station shows the notice as a message, and that message must name the continuation file.
    station.tell(*notice);
    ASSERT_FALSE(view.messages.empty());
    EXPECT_NE(view.messages.back().text.find("heard-2.wav"), std::string::npos) << view.messages.back().text;
    // The window is closed before the output is finished and committed.
    station.formClose();
    ASSERT_TRUE(speaker.finishOutput()) << speaker.failure().english;
    ASSERT_TRUE(series.commit(error)) << error.english;
    EXPECT_EQ(wavShape(named).first, 12000);
    EXPECT_GT(wavShape(named).second, 0);
    // With no sibling already there, the continuation takes the -2 name and holds the new 48000 Hz
    // audio.
    EXPECT_EQ(wavShape((dir / "heard-2.wav").string()).first, 48000);
    EXPECT_GT(wavShape((dir / "heard-2.wav").string()).second, 0);
}

}  // namespace
}  // namespace orv::test
