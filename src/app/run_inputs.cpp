/*
 * Opens and checks everything a run reads and writes before anything is built. That covers the
 * receive recording against the loop, link and mode options, the microphone recording, and each
 * output path against the inputs, the settings files and the other outputs. Inputs::open chains
 * these in that order and stops at the first failure. Only then does it prepare the settings
 * folder, and its result is the exit status to return, or nothing.
 */
#include "app/run_inputs.hpp"

#include <utility>
#include <vector>

#include "link/link_protocol.hpp"
#include "platform/posix_files.hpp"
#include "settings/settings_store.hpp"
#include "station/receiver_controls.hpp"

namespace orv {

// The mode button a --mode value names: broadcast FM by the capture rate.
Mode modeFor(const std::string& mode, int fee) {
    // Any value not matched below, empty included, gives Usb. For wfm, only a rate of exactly
    // 192000 gives BroadcastFm192; 96000, or any other rate, gives BroadcastFm96.
    if (mode == "lsb") return Mode::Lsb;
    if (mode == "am") return Mode::Am;
    if (mode == "fm") return Mode::Fm;
    if (mode == "wfm") return fee == 192000 ? Mode::BroadcastFm192 : Mode::BroadcastFm96;
    return Mode::Usb;
}

namespace {

// The modes that need a rate check it against the recording, in the mode buttons' table.
Bilingual modeRateError(const std::string& mode, int rate) {
    // No mode, or a rate the mode's button allows, is no error. Because the rate also picks the
    // wfm button, 192000 is checked against BroadcastFm192. Only am, fm and wfm have a message of
    // their own.
    if (mode.empty() || modeButton(modeFor(mode, rate)).allows(rate)) return {};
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
Bilingual openRecording(const Options& options, std::optional<Recording>& rx) {
    if (options.rxFile.empty()) return {};
    Bilingual error;
    rx = Recording::openReceiver(options.rxFile, error);
    if (!error.english.empty()) return error;
    // The checks run in this order, and the first failure is the one reported: seekability for
    // --rx-loop, then the link's capture rate, then the mode's rate.
    if (options.rxLoop && !rx->seekable)
        return {"--rx-loop goes back to the start of the recording, and '" + options.rxFile + "' cannot go back",
                "--rx-loop revient au début de l'enregistrement, et '" + options.rxFile + "' ne le permet pas"};
    if (options.link && rx->rate != kLinkCaptureRate) {
        const std::string r = std::to_string(rx->rate);
        return {"--link works at 48000 samples/s, and the recording '" + options.rxFile + "' is at " + r,
                "--link travaille à 48000 échantillons/s, et l'enregistrement '" + options.rxFile + "' est à " + r};
    }
    return modeRateError(options.mode, rx->rate);
}

// The microphone recording, opened once.
Bilingual openMicrophone(const Options& options, std::optional<Recording>& mic) {
    if (options.micFile.empty()) return {};
    Bilingual error;
    mic = Recording::openMicrophone(options.micFile, error);
    return error;
}

Bilingual prepareOutputs(const Options& options, const std::string& settingsDir, Outputs& outputs) {
    const std::vector<std::pair<std::string, std::string>> outs = {{"--speaker-file", options.speakerFile},
                                                                   {"--tx-file", options.txFile},
                                                                   {"--waterfall", options.waterfall},
                                                                   {"--record-iq", options.recordIq}};
    std::vector<std::string> taken = {options.rxFile, options.micFile, settingsDir + "/" + kConfigFileName,
                                      settingsDir + "/" + kFrequencyFileName};
    // Every path is checked before any output is prepared, so a clash leaves nothing made. Each
    // accepted output joins the taken list, so a later output naming an earlier one's file is
    // refused: a --tx-file equal to --speaker-file reports that it would overwrite the speaker
    // file.
    for (const auto& [option, path] : outs) {
        if (path.empty()) continue;
        for (const std::string& other : taken)
            if (!other.empty() && sameFile(path, other))
                return {option + " '" + path + "' would overwrite '" + other + "', which this run reads or writes",
                        option + " '" + path + "' écraserait '" + other + "', que cette course lit ou écrit"};
        taken.push_back(path);
    }
    Bilingual error;
    // Outputs are prepared in the order they were checked, and the first that fails ends it,
    // leaving the later ones unprepared.
    if (!options.speakerFile.empty() && !outputs.speaker.prepare(options.speakerFile, error)) return error;
    if (!options.txFile.empty() && !outputs.tx.prepare(options.txFile, error)) return error;
    if (!options.waterfall.empty() && !outputs.waterfall.prepare(options.waterfall, error)) return error;
    if (!options.recordIq.empty() && !outputs.iq.prepare(options.recordIq, error)) return error;
    return {};
}

}  // namespace

std::optional<int> Inputs::open(const Options& options, const Say& say) {
    Bilingual error = openRecording(options, rx);
    if (error.english.empty()) error = openMicrophone(options, mic);
    // The settings files are compared at the folder path given by directoryFor, before
    // prepareDirectory below has run.
    if (error.english.empty()) error = prepareOutputs(options, PosixFiles::directoryFor(options.dir), outputs);
    if (!error.english.empty()) {
        say.error(error);
        // Status 2 means a recording or output cannot be used; the settings folder failing below
        // gives 1.
        return 2;
    }
    std::string reason;
    dir = PosixFiles::prepareDirectory(options.dir, reason);
    // A non-empty dir means the folder is ready; an empty one means it failed, with reason filled
    // in.
    if (!dir.empty()) return std::nullopt;
    say.error({"cannot use the settings folder '" + options.dir + "': " + reason,
               "impossible d'utiliser le dossier des réglages '" + options.dir + "' : " + reason});
    return 1;
}

}  // namespace orv
