// The program, shared by both executables: parses the command line, checks the files,
// builds the ports and the station, runs it as the options plan it, and completes the
// outputs.
#include "app/program.hpp"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.hpp"

#include "app/batch_run.hpp"
#include "app/options.hpp"
#include "app/real_time.hpp"
#include "app/run_plan.hpp"
#include "app/tick_times.hpp"
#include "app/transmit_run.hpp"
#include "display/waterfall_image.hpp"
#include "dsp/simd.hpp"
#include "platform/console_view.hpp"
#include "platform/file_wave_api.hpp"
#include "platform/null_wave_api.hpp"
#include "platform/output_file.hpp"
#include "platform/posix_files.hpp"
#include "platform/proc_stat_load.hpp"
#include "platform/png_file.hpp"
#include "platform/real_clock.hpp"
#include "platform/role_wave_api.hpp"
#include "sound/mixer.hpp"
#include "station/station.hpp"
#include "transmit/transmit_buffers.hpp"
#include "ui/link_socket.hpp"

namespace {

using orv::Bilingual;

std::atomic<bool> stopRequested{false};

void requestStop(int) { stopRequested = true; }

// What the program itself says on standard error, in the user's language: the locale's
// until the station has read its settings, the station's afterwards.
class Say {
public:
    explicit Say(std::uint8_t language) : language_(language) {}
    void follow(const orv::Station& station) { station_ = &station; }
    std::uint8_t language() const { return station_ ? station_->language() : language_; }
    std::string text(const Bilingual& b) const { return orv::langText(language(), b.english, b.french); }
    void line(const Bilingual& b) const { std::cerr << text(b) << "\n"; }
    void error(const Bilingual& b) const { std::cerr << "orvandel: " << text(b) << "\n"; }

private:
    std::uint8_t language_;
    const orv::Station* station_ = nullptr;
};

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
    const auto level = orv::simd::levelNamed(name);
    if (!level)
        return {"ORVANDEL_KERNELS is '" + name + "'; it takes baseline, avx2 or avx512",
                "ORVANDEL_KERNELS vaut '" + name + "' ; il prend baseline, avx2 ou avx512"};
    if (!orv::simd::selectLevel(*level))
        return {"this processor cannot run the " + name + " kernels (ORVANDEL_KERNELS)",
                "ce processeur ne peut pas exécuter les noyaux " + name + " (ORVANDEL_KERNELS)"};
    return {};
}

// The mode button a --mode value names: broadcast FM by the capture rate.
orv::Mode modeFor(const std::string& mode, int fee) {
    if (mode == "lsb") return orv::Mode::Lsb;
    if (mode == "am") return orv::Mode::Am;
    if (mode == "fm") return orv::Mode::Fm;
    if (mode == "wfm") return fee == 192000 ? orv::Mode::BroadcastFm192 : orv::Mode::BroadcastFm96;
    return orv::Mode::Usb;
}

// The modes that need a rate check it against the recording, in the mode buttons' table.
Bilingual modeRateError(const std::string& mode, int rate) {
    if (mode.empty() || orv::modeButton(modeFor(mode, rate)).allows(rate)) return {};
    const std::string r = std::to_string(rate);
    if (mode == "am" || mode == "fm")
        return {mode + " needs a recording at 44100 or 48000 samples/s, and this one is at " + r,
                mode + " demande un enregistrement à 44100 ou 48000 échantillons/s, et celui-ci est à " + r};
    if (mode == "wfm")
        return {"wfm needs a recording at 96000 or 192000 samples/s, and this one is at " + r,
                "wfm demande un enregistrement à 96000 ou 192000 échantillons/s, et celui-ci est à " + r};
    return {};
}

// The receive recording, opened once and checked against the options.
Bilingual openRecording(const orv::Options& options, std::optional<orv::Recording>& rx) {
    if (options.rxFile.empty()) return {};
    Bilingual error;
    rx = orv::Recording::openReceiver(options.rxFile, error);
    if (!error.english.empty()) return error;
    if (options.rxLoop && !rx->seekable)
        return {"--rx-loop goes back to the start of the recording, and '" + options.rxFile + "' cannot go back",
                "--rx-loop revient au début de l'enregistrement, et '" + options.rxFile + "' ne le permet pas"};
    return modeRateError(options.mode, rx->rate);
}

// The run's outputs: never an input, a settings file or each other, and made beside
// their paths before anything runs.
struct Outputs {
    orv::OutputSeries speaker;  // goes on in a new file when the output rate changes
    orv::OutputFile tx;
    orv::OutputFile waterfall;
};

// The microphone recording, opened once.
Bilingual openMicrophone(const orv::Options& options, std::optional<orv::Recording>& mic) {
    if (options.micFile.empty()) return {};
    Bilingual error;
    mic = orv::Recording::openMicrophone(options.micFile, error);
    return error;
}

Bilingual prepareOutputs(const orv::Options& options, const std::string& settingsDir, Outputs& outputs) {
    const std::vector<std::pair<std::string, std::string>> outs = {
        {"--speaker-file", options.speakerFile}, {"--tx-file", options.txFile}, {"--waterfall", options.waterfall}};
    std::vector<std::string> taken = {options.rxFile, options.micFile, settingsDir + "/" + orv::kConfigFileName,
                                      settingsDir + "/" + orv::kFrequencyFileName};
    for (const auto& [option, path] : outs) {
        if (path.empty()) continue;
        for (const std::string& other : taken)
            if (!other.empty() && orv::sameFile(path, other))
                return {option + " '" + path + "' would overwrite '" + other + "', which this run reads or writes",
                        option + " '" + path + "' écraserait '" + other + "', que cette course lit ou écrit"};
        taken.push_back(path);
    }
    Bilingual error;
    if (!options.speakerFile.empty() && !outputs.speaker.prepare(options.speakerFile, error)) return error;
    if (!options.txFile.empty() && !outputs.tx.prepare(options.txFile, error)) return error;
    if (!options.waterfall.empty() && !outputs.waterfall.prepare(options.waterfall, error)) return error;
    return {};
}

// A batch run has no link (the options refuse --link with --batch): nothing listens,
// nothing is sent.
class NoLinkSocket final : public orv::LinkSocket {
public:
    bool listen(const std::string&, int) override { return false; }
    void close() override {}
    bool send(std::span<const std::uint8_t>, std::size_t) override { return true; }
};

// A batch run's sound roles are all files: no mixer is wanted.
class NoMixer final : public orv::Mixer {
public:
    bool wanted() const override { return false; }
    std::string find() override { return {}; }
    std::vector<std::string> programsLookedFor() const override { return {}; }
    bool start(const std::string&, bool, int) override { return false; }
};

// The receive options act as their buttons would.
void applyReceiveOptions(orv::Station& station, const orv::Options& options) {
    orv::ReceiverControls& receiver = station.receiver();
    if (!options.mode.empty()) receiver.modeClick(modeFor(options.mode, station.engine().sizes().fee));
    if (options.nr == "weak") receiver.noiseReducerClick(orv::ctl::REDUCTEUR_WIENER_FAIBLE, true);
    if (options.nr == "strong") receiver.noiseReducerClick(orv::ctl::REDUCTEUR_WIENER_FORT, true);
    if (options.nr == "off") {
        receiver.noiseReducerClick(orv::ctl::REDUCTEUR_WIENER_FAIBLE, false);
        receiver.noiseReducerClick(orv::ctl::REDUCTEUR_WIENER_FORT, false);
    }
    if (!options.bandwidth.empty()) receiver.bandClick(*orv::bandButtonFor(options.bandwidth));
    if (!options.agc.empty()) receiver.rxAgcClick(options.agc == "on");
    if (options.offsetHz) receiver.setTuneOffset(*options.offsetHz);
    if (!options.centre.empty()) station.settings().centreFrequencyChange(options.centre);
}

// A saved mode that cannot receive the recording's rate (a broadcast-FM setting and a
// 48000 recording) gives way to USB, as the rate menu would not have allowed it.
void fitSavedModeToRecording(orv::Station& station, const Say& say) {
    const orv::Mode mode = station.receiveChain().config().mode;
    const int fee = station.engine().sizes().fee;
    if (orv::modeButton(mode).allows(fee)) return;
    static constexpr const char* kNames[] = {"usb", "lsb", "am", "fm", "wfm", "wfm"};
    const std::string name = kNames[orv::modeNumber(mode) - 1];
    say.line({"The saved mode (" + name + ") cannot receive a recording at " + std::to_string(fee) +
                  " samples/s: receiving in USB (--mode chooses another).",
              "Le mode enregistré (" + name + ") ne peut pas recevoir un enregistrement à " + std::to_string(fee) +
                  " échantillons/s : réception en USB (--mode en choisit un autre)."});
    station.receiver().modeClick(orv::Mode::Usb);
}

// The sound system of a run: the cards (none in batch, whose virtual clock no card
// follows) with files standing in for the roles given one. In batch the speaker output
// goes nowhere when no file is named.
class SoundDevices {
public:
    SoundDevices(const orv::Options& options, std::unique_ptr<orv::WaveApi> cards,
                 const std::optional<orv::Recording>& rx, const std::optional<orv::Recording>& mic,
                 const Outputs& outputs, orv::Clock& clock)
        : cards_(cards ? std::move(cards) : std::make_unique<orv::NullWaveApi>(!options.transmit.empty())),
          rx_(clock, rx, "", options.rxLoop),
          mic_(clock, mic, ""),
          speaker_(clock, std::nullopt, outputs.speaker.writePath(), false, options.speakerFile),
          tx_(clock, std::nullopt, outputs.tx.writePath(), false, options.txFile),
          wave_(*cards_, {rx ? &rx_ : nullptr, mic ? &mic_ : nullptr,
                          options.batch || !options.speakerFile.empty() ? &speaker_ : nullptr,
                          options.txFile.empty() ? nullptr : &tx_}) {}

    orv::RoleWaveApi& wave() { return wave_; }
    orv::FileWaveApi& rx() { return rx_; }
    orv::FileWaveApi& mic() { return mic_; }
    orv::FileWaveApi& speaker() { return speaker_; }
    orv::FileWaveApi& tx() { return tx_; }

private:
    std::unique_ptr<orv::WaveApi> cards_;
    orv::FileWaveApi rx_;
    orv::FileWaveApi mic_;
    orv::FileWaveApi speaker_;
    orv::FileWaveApi tx_;
    orv::RoleWaveApi wave_;
};

// The microphone recording must run at the rate the capture rate gives the microphone.
Bilingual microphoneRateError(const orv::Station& station, const std::optional<orv::Recording>& mic) {
    if (!mic) return {};
    const int fee = station.engine().sizes().fee;
    const int needed = orv::microphoneRate(fee);
    if (mic->rate == needed) return {};
    const std::string m = std::to_string(mic->rate), n = std::to_string(needed), f = std::to_string(fee);
    return {"the microphone recording is at " + m + " samples/s, and at a capture rate of " + f +
                " the microphone runs at " + n,
            "l'enregistrement du microphone est à " + m + " échantillons/s, et à une fréquence d'échantillonnage de " +
                f + " le microphone tourne à " + n};
}

// Start-up, then the recording's rate and the receive options, then receive
// initialisation. False when the station cannot run.
bool startStation(orv::Station& station, const orv::Options& options, const std::optional<orv::Recording>& rx,
                  const Say& say) {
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
std::int64_t drainFrames(const orv::Station& station, int rate) {
    const int latency = station.engine().sizes().latencySetting;
    return static_cast<std::int64_t>(latency * 25 + 250) * rate / 1000;
}

// With the clock-error test aids: what the regulation did.
void sayRegulation(const orv::Station& station, const Say& say) {
    const orv::MonitorController& monitors = station.monitors();
    const auto ppm = monitors.driftPpm();
    char drift[32] = "-";
    if (ppm) std::snprintf(drift, sizeof drift, "%+.1f ppm", *ppm);
    const std::string n = std::to_string(monitors.corrections());
    const std::string late = std::to_string(monitors.correctionsSince(30001));
    const std::string restarts = std::to_string(monitors.captureRestarts());
    const std::string fill = std::to_string(monitors.fillPercent());
    const int nominal = station.engine().sizes().fes();
    const std::string rates =
        std::to_string(monitors.adaptedRate() ? monitors.adaptedRate() : nominal) + " / " + std::to_string(nominal);
    say.line({"Rate regulation: " + n + " speaker-queue corrections (" + late + " after the first 30 s), " + restarts +
                  " capture restarts, drift " + drift + ", speaker queue at " + fill +
                  " % of a buffer, output rate adapted / nominal " + rates,
              "Régulation : " + n + " corrections de la file du haut-parleur (" + late +
                  " après les 30 premières s), " + restarts + " redémarrages de la capture, dérive " + drift +
                  ", file du haut-parleur à " + fill + " % d'un tampon, fréquence de sortie adaptée / nominale " +
                  rates});
}

// With --stats: how the run went, for soak tests and for users who wonder.
void sayStatistics(const orv::Station& station, const orv::TickTimes& ticks, const Say& say) {
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  "%lld ticks, 50 %% within %.1f ms, 99 %% within %.1f ms, 99.9 %% within %.1f ms, longest %.1f ms",
                  static_cast<long long>(ticks.count()), ticks.percentile(0.5), ticks.percentile(0.99),
                  ticks.percentile(0.999), ticks.longest());
    const int bufferMs = station.engine().sizes().latencySetting * 25;
    const std::string restarts = std::to_string(station.monitors().captureRestarts());
    say.line({std::string("Main cycle: ") + figures + "; a buffer lasts " + std::to_string(bufferMs) +
                  " ms; capture restarts: " + restarts,
              std::string("Cycle principal : ") + figures + " ; un tampon dure " + std::to_string(bufferMs) +
                  " ms ; redémarrages de la capture : " + restarts});
}

// The speaker file and the waterfall put in place, with what was written. False when
// one of them cannot be.
bool completeOutputs(const orv::Options& options, orv::Station& station, SoundDevices& devices, Outputs& outputs,
                     const orv::WaterfallImage& waterfall, const Say& say) {
    Bilingual error;
    if (!options.txFile.empty()) {
        if (!devices.tx().finishOutput()) {
            say.error(devices.tx().failure());
            return false;
        }
        if (!outputs.tx.commit(error)) {
            say.error(error);
            return false;
        }
        const std::string frames = std::to_string(devices.tx().framesWritten());
        const std::string rate = std::to_string(devices.tx().outputRate());
        say.line({"Transmitted I/Q: " + frames + " frames at " + rate + " samples/s written to " + options.txFile,
                  "I/Q émis : " + frames + " trames à " + rate + " échantillons/s écrites dans " + options.txFile});
    }
    if (!options.speakerFile.empty()) {
        if (!devices.speaker().finishOutput()) {
            say.error(devices.speaker().failure());
            return false;
        }
        if (!outputs.speaker.commit(error)) {
            say.error(error);
            return false;
        }
        const std::string samples = std::to_string(devices.speaker().framesWritten());
        const std::string rate = std::to_string(station.engine().sizes().fes());
        const std::string& file = outputs.speaker.path();
        say.line(
            {"Speaker audio: " + samples + " samples at " + rate + " samples/s written to " + file,
             "Son du haut-parleur : " + samples + " échantillons à " + rate + " échantillons/s écrits dans " + file});
    }
    if (!options.waterfall.empty()) {
        std::string reason;
        if (!orv::writePng(outputs.waterfall.writePath(), waterfall.width(), waterfall.height(), waterfall.composed(),
                           reason)) {
            say.error({"cannot write the waterfall '" + options.waterfall + "': " + reason,
                       "impossible d'écrire la chute d'eau '" + options.waterfall + "' : " + reason});
            return false;
        }
        if (!outputs.waterfall.commit(error)) {
            say.error(error);
            return false;
        }
        const std::string rows = std::to_string(waterfall.rows());
        say.line({"Waterfall: " + rows + " rows written to " + options.waterfall,
                  "Chute d'eau : " + rows + " lignes écrites dans " + options.waterfall});
    }
    return true;
}

// What a run reads and writes, opened and checked before anything is built: the
// recordings, the outputs made beside their paths, and the settings folder.
struct Inputs {
    std::optional<orv::Recording> rx;
    std::optional<orv::Recording> mic;
    Outputs outputs;
    std::string dir;

    // Nothing when all is ready; else the exit status, having said why.
    std::optional<int> open(const orv::Options& options, const Say& say) {
        Bilingual error = openRecording(options, rx);
        if (error.english.empty()) error = openMicrophone(options, mic);
        if (error.english.empty()) error = prepareOutputs(options, orv::PosixFiles::directoryFor(options.dir), outputs);
        if (!error.english.empty()) {
            say.error(error);
            return 2;
        }
        std::string reason;
        dir = orv::PosixFiles::prepareDirectory(options.dir, reason);
        if (!dir.empty()) return std::nullopt;
        say.error({"cannot use the settings folder '" + options.dir + "': " + reason,
                   "impossible d'utiliser le dossier des réglages '" + options.dir + "' : " + reason});
        return 1;
    }
};

// The command line's answers that need no run: its errors, --help, --version, and a
// kernel level that cannot be had. Nothing when the program goes on to run.
std::optional<int> answerAtOnce(const orv::ParsedOptions& parsed, const Say& say) {
    if (!parsed.error.english.empty()) {
        say.error(parsed.error);
        say.line({"Try 'orvandel --help'.", "Essayez 'orvandel --help'."});
        return 2;
    }
    if (parsed.options.help) {
        std::cout << orv::usageText(say.language());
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

// The batch runs, on the virtual clock.
class ReceiveBatchRunner final : public orv::Runner {
public:
    ReceiveBatchRunner(SoundDevices& devices, orv::VirtualClock& clock, const orv::Recording& recording)
        : devices_(devices), clock_(clock), recording_(recording) {}
    Bilingual run(orv::Station& station, const std::atomic<bool>& stop) override {
        return orv::runBatch(station, devices_.wave(), clock_, devices_.rx(), devices_.speaker(), recording_, stop)
            .failure;
    }

private:
    SoundDevices& devices_;
    orv::VirtualClock& clock_;
    const orv::Recording& recording_;
};

class TransmitBatchRunner final : public orv::Runner {
public:
    TransmitBatchRunner(orv::RoleWaveApi& wave, orv::VirtualClock& clock, orv::TransmitScript& script, double seconds)
        : wave_(wave), clock_(clock), script_(script), seconds_(seconds) {}
    Bilingual run(orv::Station& station, const std::atomic<bool>& stop) override {
        return orv::runTransmitBatch(station, wave_, clock_, script_, seconds_, stop);
    }

private:
    orv::RoleWaveApi& wave_;
    orv::VirtualClock& clock_;
    orv::TransmitScript& script_;
    double seconds_;
};

// A real-time run, on the real clock: until the window closes, a signal stops it, or a
// replayed recording (`rx`, when the run ends with it) or a transmission is over.
class RealTimeRunner final : public orv::Runner {
public:
    RealTimeRunner(orv::RealTime& realTime, orv::RoleWaveApi& wave, const orv::FileWaveApi* rx,
                   orv::FileWaveApi* speaker, orv::TransmitScript* transmit, orv::Clock& clock, orv::TickTimes& ticks)
        : realTime_(realTime),
          wave_(wave),
          rx_(rx),
          speaker_(speaker),
          transmit_(transmit),
          clock_(clock),
          ticks_(ticks) {}
    Bilingual run(orv::Station& station, const std::atomic<bool>& stop) override {
        return realTime_.run(station, wave_, rx_, speaker_, transmit_, clock_, ticks_, stop);
    }

private:
    orv::RealTime& realTime_;
    orv::RoleWaveApi& wave_;
    const orv::FileWaveApi* rx_;
    orv::FileWaveApi* speaker_;
    orv::TransmitScript* transmit_;
    orv::Clock& clock_;
    orv::TickTimes& ticks_;
};

// One run: its ports, sound devices and station, built on the checked inputs, then
// started, run as planned and completed.
class Run {
public:
    Run(const orv::Options& options, Inputs& inputs, orv::RealTime* realTime, Say& say)
        : options_(options),
          inputs_(inputs),
          realTime_(realTime),
          say_(say),
          files_(inputs.dir),
          clock_(options.batch ? static_cast<orv::Clock&>(virtualClock_) : realClock_),
          devices_(options, realTime ? realTime->cards() : nullptr, inputs.rx, inputs.mic, inputs.outputs, clock_),
          station_({devices_.wave(), clock_, view(), files_, realTime ? realTime->mixer() : noMixer_,
                    realTime ? realTime->linkSocket() : noLink_, load_,
                    // A batch run never touches a serial port: nothing on a virtual clock
                    // keys a transmitter.
                    realTime ? &realTime->serial() : nullptr}) {}

    // The exit status.
    int execute() {
        if (const std::optional<int> failed = start()) return *failed;
        const Bilingual failure = planRunner()->run(station_, stopRequested);
        if (!failure.english.empty()) {
            say_.error(failure);
            return 1;
        }
        return finish();
    }

private:
    orv::View& view() {
        orv::View* const gui = realTime_ ? realTime_->window() : nullptr;
        return gui ? *gui : console_;
    }
    std::optional<int> start();
    void prepareDevices();
    std::unique_ptr<orv::Runner> planRunner();
    int finish();

    const orv::Options& options_;
    Inputs& inputs_;
    orv::RealTime* realTime_;
    Say& say_;
    orv::PosixFiles files_;
    orv::ConsoleView console_{std::cerr};
    NoMixer noMixer_;
    orv::RealClock realClock_;
    orv::VirtualClock virtualClock_;
    orv::Clock& clock_;
    SoundDevices devices_;
    orv::WaterfallImage waterfall_;
    NoLinkSocket noLink_;
    orv::ProcStatLoad load_;
    orv::Station station_;
    std::unique_ptr<orv::RealTime::Attached> window_;  // closed before the station goes
    std::unique_ptr<orv::TransmitScript> transmit_;
    orv::TickTimes ticks_;
};

// The station started with the run's options, and everything around it set for the
// run. Nothing when it may run; else the exit status, having said why.
std::optional<int> Run::start() {
    if (!options_.speakerFile.empty()) devices_.speaker().continueInto(&inputs_.outputs.speaker);
    console_.followLanguage(station_.store().languageByte());
    station_.settings().setSystemLanguage(say_.language());
    say_.follow(station_);
    window_ = realTime_ ? realTime_->attach(station_, waterfall_) : nullptr;
    if ((realTime_ && realTime_->window()) || !options_.waterfall.empty()) station_.setWaterfallCanvas(&waterfall_);
    // A batch run follows no card, unless the clock-error test aids make one up.
    if (options_.batch && options_.speakerPpm.empty() && options_.rxPpm.empty())
        station_.setSpeakerPacing(orv::SpeakerPacing::EverySample);
    if (!startStation(station_, options_, inputs_.rx, say_)) return 1;
    if (const Bilingual error = microphoneRateError(station_, inputs_.mic); !error.english.empty()) {
        say_.error(error);
        station_.formClose();
        return 2;
    }
    prepareDevices();
    if (!options_.transmit.empty())
        transmit_ = std::make_unique<orv::TransmitScript>(station_, options_.transmit, options_.durationSeconds);
    if (realTime_) realTime_->show();
    if (options_.link) {
        if (!options_.linkAddress.empty()) station_.link().setAddress(options_.linkAddress);
        station_.link().connectionClick();
    }
    return std::nullopt;
}

// The recordings' ends and the test aids' clock errors.
void Run::prepareDevices() {
    // After the recording, the microphone gives silence, as a card would.
    if (inputs_.mic) devices_.mic().setDrain(std::numeric_limits<std::int64_t>::max() / 4);
    if (inputs_.rx && !options_.rxLoop) devices_.rx().setDrain(drainFrames(station_, inputs_.rx->rate));
    devices_.rx().setClockErrorPpm(options_.rxPpmValue);
    devices_.speaker().setClockErrorPpm(options_.speakerPpmValue);
}

std::unique_ptr<orv::Runner> Run::planRunner() {
    switch (orv::runKindFor(options_)) {
        case orv::RunKind::BatchTransmit:
            return std::make_unique<TransmitBatchRunner>(devices_.wave(), virtualClock_, *transmit_,
                                                         *options_.durationSeconds);
        case orv::RunKind::BatchReceive:
            return std::make_unique<ReceiveBatchRunner>(devices_, virtualClock_, *inputs_.rx);
        case orv::RunKind::RealTime: break;
    }
    const bool endsWithRecording = inputs_.rx && !options_.rxLoop;
    return std::make_unique<RealTimeRunner>(*realTime_, devices_.wave(), endsWithRecording ? &devices_.rx() : nullptr,
                                            options_.speakerFile.empty() ? nullptr : &devices_.speaker(),
                                            transmit_.get(), clock_, ticks_);
}

// The outputs completed and what the run did said. The exit status.
int Run::finish() {
    if (!completeOutputs(options_, station_, devices_, inputs_.outputs, waterfall_, say_)) return 1;
    if (!options_.speakerPpm.empty() || !options_.rxPpm.empty()) sayRegulation(station_, say_);
    if (options_.stats) sayStatistics(station_, ticks_, say_);
    if (!station_.store().saveFailed()) return 0;
    say_.error({"the settings could not be saved in '" + inputs_.dir + "'",
                "les réglages n'ont pas pu être enregistrés dans '" + inputs_.dir + "'"});
    return 1;
}

}  // namespace

namespace orv {

int runProgram(int argc, char** argv, const RealTimeAccess& access) {
    Say say(languageForLocale(userLocale()));
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const std::optional<int> answered = answerAtOnce(parsed, say)) return *answered;
    const Options& options = parsed.options;
    // Real time needs the cards, the window, the link and the serial ports, which the batch
    // program does not load: it hands the run over before anything is opened or written.
    if (Bilingual error; !options.batch && !access.enter(argv, error)) {
        say.error(error);
        return 1;
    }
    Inputs inputs;
    if (const std::optional<int> failed = inputs.open(options, say)) return *failed;
    const std::unique_ptr<RealTime> realTime = options.batch ? nullptr : access.make(options, argc, argv);
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    Run run(options, inputs, realTime.get(), say);
    return run.execute();
}

}  // namespace orv
