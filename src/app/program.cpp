// The program, shared by both executables: parses the command line, checks the files,
// builds the ports and the station, runs it as the options plan it, and completes the
// outputs.
#include "app/program.hpp"

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/iq_recording.hpp"
#include "app/options.hpp"
#include "app/real_time.hpp"
#include "app/run_inputs.hpp"
#include "app/run_plan.hpp"
#include "app/run_report.hpp"
#include "app/runners.hpp"
#include "app/say.hpp"
#include "app/sound_devices.hpp"
#include "app/tick_times.hpp"
#include "app/transmit_run.hpp"
#include "display/waterfall_image.hpp"
#include "dsp/simd.hpp"
#include "link/link_protocol.hpp"
#include "platform/console_view.hpp"
#include "platform/install_paths.hpp"
#include "platform/posix_files.hpp"
#include "platform/proc_stat_load.hpp"
#include "platform/real_clock.hpp"
#include "station/station.hpp"
#include "transmit/transmit_buffers.hpp"

namespace orv {

namespace {

std::atomic<bool> stopRequested{false};

void requestStop(int) { stopRequested = true; }
void ignoreSignal(int) {}

// Every signal that would end the process by default ends the run as the end of the
// recording does instead (a closed terminal, a timer, a stray kill), so the outputs are
// completed and the settings saved. A reader that goes away gives a write error, never
// a kill: SIGPIPE gets a handler that does nothing (unlike SIG_IGN, a handler is not
// inherited by the programs the window starts).
void handleSignals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = requestStop;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM}) ::sigaction(signal, &action, nullptr);
    action.sa_handler = ignoreSignal;
    ::sigaction(SIGPIPE, &action, nullptr);
}

// The locale the user's messages follow, as the C library looks for it.
std::string userLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

// ORVANDEL_KERNELS forces the kernels' instruction set for the whole run, so each level
// can be timed and compared; a level this processor lacks is refused.
Bilingual forceKernelLevel() {
    const char* wanted = std::getenv("ORVANDEL_KERNELS");
    if (!wanted || !*wanted) return {};
    const std::string name = wanted;
    const auto level = simd::levelNamed(name);
    if (!level)
        return {"ORVANDEL_KERNELS is '" + name + "'; it takes baseline, avx2 or avx512",
                "ORVANDEL_KERNELS vaut '" + name + "' ; il prend baseline, avx2 ou avx512"};
    if (!simd::selectLevel(*level))
        return {"this processor cannot run the " + name + " kernels (ORVANDEL_KERNELS)",
                "ce processeur ne peut pas exécuter les noyaux " + name + " (ORVANDEL_KERNELS)"};
    return {};
}

// The receive options act as their buttons would.
void applyReceiveOptions(Station& station, const Options& options) {
    ReceiverControls& receiver = station.receiver();
    if (!options.mode.empty()) receiver.modeClick(modeFor(options.mode, station.engine().sizes().fee));
    if (options.nr == "weak") receiver.noiseReducerClick(ctl::REDUCTEUR_WIENER_FAIBLE, true);
    if (options.nr == "strong") receiver.noiseReducerClick(ctl::REDUCTEUR_WIENER_FORT, true);
    if (options.nr == "off") {
        receiver.noiseReducerClick(ctl::REDUCTEUR_WIENER_FAIBLE, false);
        receiver.noiseReducerClick(ctl::REDUCTEUR_WIENER_FORT, false);
    }
    if (!options.bandwidth.empty()) receiver.bandClick(*bandButtonFor(options.bandwidth));
    if (!options.agc.empty()) receiver.rxAgcClick(options.agc == "on");
    if (const auto notches = notchOffsets(options.notch)) receiver.setNotches(*notches);
    if (options.squelch == "off") station.squelchControls().setForRun(Squelch::Setting::Off, 0);
    if (options.squelch == "auto") station.squelchControls().setForRun(Squelch::Setting::Automatic, 0);
    if (const std::optional<double> level = squelchLevel(options.squelch))
        station.squelchControls().setForRun(Squelch::Setting::Level, *level);
    if (options.offsetHz) receiver.setTuneOffset(*options.offsetHz);
    if (!options.centre.empty()) station.settings().centreFrequencyChange(options.centre);
}

// A saved mode that cannot receive the recording's rate (a broadcast-FM setting and a
// 48000 recording) gives way to USB, as the rate menu would not have allowed it.
void fitSavedModeToRecording(Station& station, const Say& say) {
    const Mode mode = station.receiveChain().config().mode;
    const int fee = station.engine().sizes().fee;
    if (modeButton(mode).allows(fee)) return;
    static constexpr const char* kNames[] = {"usb", "lsb", "am", "fm", "wfm", "wfm"};
    const std::string name = kNames[modeNumber(mode) - 1];
    say.line({"The saved mode (" + name + ") cannot receive a recording at " + std::to_string(fee) +
                  " samples/s: receiving in USB (--mode chooses another).",
              "Le mode enregistré (" + name + ") ne peut pas recevoir un enregistrement à " + std::to_string(fee) +
                  " échantillons/s : réception en USB (--mode en choisit un autre)."});
    station.receiver().modeClick(Mode::Usb);
}

// The microphone recording must run at the rate the capture rate gives the microphone.
Bilingual microphoneRateError(const Station& station, const std::optional<Recording>& mic) {
    if (!mic) return {};
    const int fee = station.engine().sizes().fee;
    const int needed = microphoneRate(fee);
    if (mic->rate == needed) return {};
    const std::string m = std::to_string(mic->rate), n = std::to_string(needed), f = std::to_string(fee);
    return {"the microphone recording is at " + m + " samples/s, and at a capture rate of " + f +
                " the microphone runs at " + n,
            "l'enregistrement du microphone est à " + m + " échantillons/s, et à une fréquence d'échantillonnage de " +
                f + " le microphone tourne à " + n};
}

// Start-up, then the recording's rate and the receive options, then receive
// initialisation. False when the station cannot run.
bool startStation(Station& station, const Options& options, const std::optional<Recording>& rx, const Say& say) {
    if (!station.startUp()) return false;
    // What the command line sets is for this run: the saved settings keep the window's.
    station.settings().beginRunOptions();
    if (options.rateHz) station.soundMenus().rateClick(*options.rateHz);
    if (rx) {
        // The recording stands in for the receive card: its rate is chosen in the rate menu.
        station.soundMenus().rateClick(rx->rate);
        if (options.mode.empty()) fitSavedModeToRecording(station, say);
    }
    applyReceiveOptions(station, options);
    station.settings().endRunOptions();
    station.initReceive();
    return true;
}

// After the recording, the processing still holds up to a block, the band filter's block
// and tail and the last part of a speaker buffer: this much silence brings it all out.
std::int64_t drainFrames(const Station& station, int rate) {
    const int latency = station.engine().sizes().latencySetting;
    return static_cast<std::int64_t>(latency * 25 + 250) * rate / 1000;
}

// The command line's answers that need no run: its errors, --help, --version, and a
// kernel level that cannot be had. Nothing when the program goes on to run.
std::optional<int> answerAtOnce(const ParsedOptions& parsed, const Say& say) {
    if (!parsed.error.english.empty()) {
        say.error(parsed.error);
        say.line({"Try 'orvandel --help'.", "Essayez 'orvandel --help'."});
        return 2;
    }
    if (parsed.options.help) {
        std::cout << usageText(say.language());
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "orvandel " << ORVANDEL_VERSION << "\n";
        return 0;
    }
    if (const Bilingual error = forceKernelLevel(); !error.english.empty()) {
        say.error(error);
        return 2;
    }
    return std::nullopt;
}

// --demo: the demo band installed with the program is the recording, tuned to its upper-
// sideband station unless the options say otherwise, and looped in real time.
Bilingual useDemoBand(Options& options) {
    if (!options.demo) return {};
    const std::string data = dataFolder();
    if (data.empty())
        return {"the demo band is not installed with this program",
                "la bande de démonstration n'est pas installée avec ce programme"};
    options.rxFile = data + "/demo_band.wav";
    if (options.mode.empty()) options.mode = "usb";
    if (options.offset.empty()) options.offsetHz = 6000;
    if (!options.batch) options.rxLoop = true;
    return {};
}

// One run: its ports, sound devices and station, built on the checked inputs, then
// started, run as planned and completed.
class Run {
public:
    Run(const Options& options, Inputs& inputs, RealTime* realTime, Say& say)
        : options_(options),
          inputs_(inputs),
          realTime_(realTime),
          say_(say),
          files_(inputs.dir),
          clock_(options.batch ? static_cast<Clock&>(virtualClock_) : realClock_),
          devices_(options, realTime ? realTime->cards() : nullptr, inputs.rx, inputs.mic, inputs.outputs, clock_),
          station_({devices_.wave(), clock_, view(), files_, realTime ? realTime->mixer() : noMixer_,
                    realTime ? realTime->linkSocket() : noLink_, load_,
                    // A batch run never touches a serial port: nothing on a virtual clock
                    // keys a transmitter.
                    realTime ? &realTime->serial() : nullptr, realTime ? &realTime->rigServer() : nullptr}) {}

    // The exit status.
    int execute() {
        if (const std::optional<int> failed = start()) return *failed;
        Bilingual failure = planRunner()->run(station_, stopRequested);
        if (failure.english.empty() && transmit_ && transmit_->notStarted())
            failure = {"the transmission asked for (" + options_.transmit + ") could not start",
                       "l'émission demandée (" + options_.transmit + ") n'a pas pu démarrer"};
        if (!failure.english.empty()) {
            say_.error(failure);
            return 1;
        }
        return finish();
    }

private:
    View& view() {
        View* const gui = realTime_ ? realTime_->window() : nullptr;
        return gui ? *gui : console_;
    }
    std::optional<int> start();
    void prepareDevices();
    std::optional<double> boundSeconds() const;
    std::optional<int> openLink();
    std::optional<int> openRigControl();
    // The band's I/Q recorded from here on, and the recording completed at the end.
    void startIqRecording();
    bool finishIqRecording();
    std::unique_ptr<Runner> planRunner();
    int finish();

    const Options& options_;
    Inputs& inputs_;
    RealTime* realTime_;
    Say& say_;
    PosixFiles files_;
    ConsoleView console_{std::cerr};
    NoMixer noMixer_;
    RealClock realClock_;
    VirtualClock virtualClock_;
    Clock& clock_;
    SoundDevices devices_;
    WaterfallImage waterfall_;
    NoLinkSocket noLink_;
    ProcStatLoad load_;
    std::unique_ptr<IqRecording> iq_;  // goes after the station that feeds it
    Station station_;
    std::unique_ptr<RealTime::Attached> window_;  // closed before the station goes
    std::unique_ptr<TransmitScript> transmit_;
    TickTimes ticks_;
};

// The station started with the run's options, and everything around it set for the
// run. Nothing when it may run; else the exit status, having said why.
std::optional<int> Run::start() {
    if (!options_.speakerFile.empty()) devices_.speaker().continueInto(&inputs_.outputs.speaker);
    console_.followLanguage(station_.store().languageByte());
    station_.settings().setSystemLanguage(say_.language());
    say_.follow(station_.store().languageByte());
    window_ = realTime_ ? realTime_->attach(station_, waterfall_) : nullptr;
    if ((realTime_ && realTime_->window()) || !options_.waterfall.empty()) station_.setWaterfallCanvas(&waterfall_);
    // A batch run follows no card, unless the clock-error test aids make one up.
    if (options_.batch && options_.speakerPpm.empty() && options_.rxPpm.empty())
        station_.setSpeakerPacing(SpeakerPacing::EverySample);
    if (!startStation(station_, options_, inputs_.rx, say_)) return 1;
    if (const Bilingual error = microphoneRateError(station_, inputs_.mic); !error.english.empty()) {
        say_.error(error);
        station_.formClose();
        return 2;
    }
    prepareDevices();
    if (!options_.recordIq.empty()) startIqRecording();
    if (!options_.transmit.empty())
        transmit_ = std::make_unique<TransmitScript>(station_, options_.transmit, options_.durationSeconds);
    if (transmit_ && !options_.txFile.empty()) transmit_->endWithFile(devices_.tx());
    if (realTime_) realTime_->show();
    if (options_.link)
        if (const std::optional<int> failed = openLink()) return failed;
    if (options_.rigctl) return openRigControl();
    return std::nullopt;
}

// Rig control served as asked. One that cannot listen fails a headless start, with the
// reason; the window says it and goes on.
std::optional<int> Run::openRigControl() {
    const std::string address = options_.rigctlAddress.empty() ? "127.0.0.1" : options_.rigctlAddress;
    std::string reason;
    if (station_.rigControl().start(address, options_.rigctlPortValue, reason)) return std::nullopt;
    const std::string where = address + ":" + std::to_string(options_.rigctlPortValue);
    const Bilingual error = {"rig control cannot listen on " + where + ": " + reason,
                             "la commande de la radio ne peut pas écouter sur " + where + " : " + reason};
    if (!options_.headless) {
        station_.tell(error);
        return std::nullopt;
    }
    say_.error(error);
    station_.formClose();
    return 1;
}

// The link opened as the Connection button does. Headless, a link that cannot listen (the
// port taken, an address not this computer's) fails the start, with the reason; the
// window shows it in the link's log and goes on.
std::optional<int> Run::openLink() {
    LinkController& link = station_.link();
    if (!options_.linkAddress.empty()) link.setAddress(options_.linkAddress);
    link.connectionClick();
    if (link.listening() || !options_.headless) return std::nullopt;
    const std::string where =
        (options_.linkAddress.empty() ? "127.0.0.1" : options_.linkAddress) + ":" + std::to_string(kLinkPort);
    const std::string reason = realTime_ ? realTime_->linkSocket().listenError() : "";
    say_.error({"the link cannot listen on " + where + ": " + reason,
                "le lien ne peut pas écouter sur " + where + " : " + reason});
    station_.formClose();
    return 1;
}

// Whether an output of `bytesPerSecond` may pass a WAV's 4 GiB in a run of `seconds`
// (none: no known end).
OutputReach reachOf(std::optional<double> seconds, double bytesPerSecond) {
    constexpr double kWavLimit = 4294967295.0 - 1e6;  // a margin for the header and the end
    return seconds && *seconds * bytesPerSecond < kWavLimit ? OutputReach::WithinWav : OutputReach::MayPass4GiB;
}

// How long the run may go on: a batch run ends with its recording (and the silence that
// drains it) or its transmission; a real-time one when it is stopped.
std::optional<double> Run::boundSeconds() const {
    if (!options_.batch) return std::nullopt;
    constexpr double kMargin = 5;  // the drain, the release delay, the last buffers
    if (options_.durationSeconds) return *options_.durationSeconds + kMargin;
    const Recording& rx = *inputs_.rx;
    // A pipe's recording says no length it can be held to.
    if (!rx.seekable) return std::nullopt;
    return static_cast<double>(rx.frames) / rx.rate + kMargin;
}

// The outputs' formats and reach, the recordings' ends and the test aids' clock errors.
void Run::prepareDevices() {
    const BufferSizes& sizes = station_.engine().sizes();
    // An output that nothing reaches is an empty WAV at the rate it would have had.
    devices_.tx().setSilentFormat({2, sizes.fee, 16});
    devices_.speaker().setSilentFormat({1, sizes.fes(), 16});
    devices_.tx().setReach(reachOf(boundSeconds(), sizes.fee * 4.0));
    devices_.speaker().setReach(reachOf(boundSeconds(), sizes.fes() * 2.0));
    devices_.tx().giveUpWhen(stopRequested);
    devices_.speaker().giveUpWhen(stopRequested);
    // After the recording, the microphone gives silence, as a card would.
    if (inputs_.mic) devices_.mic().setDrain(std::numeric_limits<std::int64_t>::max() / 4);
    if (inputs_.rx && !options_.rxLoop) devices_.rx().setDrain(drainFrames(station_, inputs_.rx->rate));
    devices_.rx().setClockErrorPpm(options_.rxPpmValue);
    devices_.speaker().setClockErrorPpm(options_.speakerPpmValue);
}

std::unique_ptr<Runner> Run::planRunner() {
    switch (runKindFor(options_)) {
        case RunKind::BatchTransmit:
            return std::make_unique<TransmitBatchRunner>(devices_.wave(), virtualClock_, *transmit_,
                                                         *options_.durationSeconds);
        case RunKind::BatchReceive: return std::make_unique<ReceiveBatchRunner>(devices_, virtualClock_, *inputs_.rx);
        case RunKind::RealTime: break;
    }
    const bool endsWithRecording = inputs_.rx && !options_.rxLoop;
    return std::make_unique<RealTimeRunner>(*realTime_, devices_.wave(), endsWithRecording ? &devices_.rx() : nullptr,
                                            options_.speakerFile.empty() ? nullptr : &devices_.speaker(),
                                            transmit_.get(), clock_, ticks_);
}

void Run::startIqRecording() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%dT%H:%M:%SZ", &utc);
    iq_ = std::make_unique<IqRecording>(inputs_.outputs.iq.writePath(), options_.recordIq);
    iq_->start(station_.tuning().centreFrequencyHz(), started, station_.engine().sizes().fee);
    station_.setCaptureTap(iq_.get());
}

bool Run::finishIqRecording() {
    station_.setCaptureTap(nullptr);
    if (!iq_->stopped().english.empty()) say_.line(iq_->stopped());
    Bilingual error;
    if (!iq_->finish(error) || !inputs_.outputs.iq.commit(error)) {
        say_.error(error);
        return false;
    }
    const std::string& file = options_.recordIq;
    // The facts go beside a file; a device or a pipe has no beside.
    if (!inputs_.outputs.iq.direct()) std::ofstream(file + ".json") << iq_->facts();
    const std::string frames = std::to_string(iq_->frames());
    const std::string rate = std::to_string(iq_->rate());
    say_.line({"I/Q recording: " + frames + " frames at " + rate + " samples/s written to " + file,
               "Enregistrement I/Q : " + frames + " trames à " + rate + " échantillons/s écrites dans " + file});
    return true;
}

// The outputs completed and what the run did said. The exit status.
int Run::finish() {
    if (iq_ && !finishIqRecording()) return 1;
    if (!completeOutputs(options_, station_, devices_, inputs_.outputs, waterfall_, say_)) return 1;
    if (!options_.speakerPpm.empty() || !options_.rxPpm.empty()) sayRegulation(station_, say_);
    if (options_.stats) sayStatistics(station_, ticks_, say_);
    if (!station_.store().saveFailed()) return 0;
    say_.error({"the settings could not be saved in '" + inputs_.dir + "'",
                "les réglages n'ont pas pu être enregistrés dans '" + inputs_.dir + "'"});
    return 1;
}

}  // namespace

int runProgram(int argc, char** argv, const RealTimeAccess& access) {
    Say say(languageForLocale(userLocale()));
    auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const std::optional<int> answered = answerAtOnce(parsed, say)) return *answered;
    if (Bilingual error = useDemoBand(parsed.options); !error.english.empty()) {
        say.error(error);
        return 2;
    }
    const Options& options = parsed.options;
    handleSignals();
    // Real time needs the cards, the window, the link and the serial ports, which the batch
    // program does not load: it hands the run over before anything is opened or written.
    if (Bilingual error; !options.batch && !access.enter(argv, error)) {
        say.error(error);
        return 1;
    }
    Inputs inputs;
    if (const std::optional<int> failed = inputs.open(options, say)) return *failed;
    const std::unique_ptr<RealTime> realTime =
        options.batch ? nullptr : access.make(options, argc, argv, stopRequested);
    Run run(options, inputs, realTime.get(), say);
    return run.execute();
}

}  // namespace orv
