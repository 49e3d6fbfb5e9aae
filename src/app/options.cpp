/*
 * Turns the command line into Options in three steps. First, a scan sets the flags and stores each
 * text value as written. Next, checkValues validates each value and fills the parsed numbers:
 * duration, rate, ppm values, rigctl port and offset. Last, checkCombinations rejects options that
 * do not go together. The first error found ends parsing and comes back in English and French.
 * kOptions only feeds the help text: the names the parser accepts are spelt out again in
 * parseOptions and valueOption, so an option must be added in each of these places.
 */
#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include <arpa/inet.h>

#include "display/tuning.hpp"
#include "dsp/rates.hpp"
#include "link/link_protocol.hpp"
#include "settings/config_record.hpp"

namespace orv {

namespace {

// One line of the help text. A null value marks a flag, which usageText shows without a
// placeholder.
struct OptionRow {
    const char* name;
    const char* value;  // nullptr for a flag
    const char* english;
    const char* french;
};

// Rows appear in the help in this order. "[PORT]" for --rigctl marks its port as optional, which
// parseOptions handles apart from the other values.
constexpr OptionRow kOptions[] = {
    {"--headless", nullptr, "run the station without windows, in real time",
     "faire tourner la station sans fenêtre, en temps réel"},
    {"--batch", nullptr, "with --headless: run on a virtual clock, as fast as the processor allows",
     "avec --headless : tourner sur une horloge virtuelle, aussi vite que le processeur le permet"},
    {"--dir", "DIR", "keep the settings in DIR (default: ~/.config/orvandel)",
     "garder les réglages dans DIR (par défaut : ~/.config/orvandel)"},
    {"--rx-file", "IQ.wav", "replay a 16-bit stereo I/Q recording as the receive card; its rate sets the capture rate",
     "rejouer un enregistrement I/Q stéréo 16 bits comme carte de réception ; sa fréquence fixe celle "
     "d'échantillonnage"},
    {"--demo", nullptr, "play the demo band installed with the program (its USB station, 6 kHz above the centre)",
     "jouer la bande de démonstration installée avec le programme (sa station BLU, 6 kHz au-dessus du centre)"},
    {"--rx-loop", nullptr, "with --rx-file in real time: start the recording again at its end instead of stopping",
     "avec --rx-file en temps réel : reprendre l'enregistrement à son début au lieu de s'arrêter"},
    {"--speaker-file", "OUT.wav", "write the speaker audio to a 16-bit mono WAV file instead of the speaker card",
     "écrire le son du haut-parleur dans un fichier WAV mono 16 bits au lieu de la carte son"},
    {"--mic-file", "IN.wav", "replay a 16-bit mono recording (11025 or 12000 samples/s) as the microphone card",
     "rejouer un enregistrement mono 16 bits (11025 ou 12000 échantillons/s) comme carte du microphone"},
    {"--tx-file", "IQ_OUT.wav", "write the transmitted I/Q to a 16-bit stereo WAV file instead of the TX card",
     "écrire l'I/Q émis dans un fichier WAV stéréo 16 bits au lieu de la carte d'émission"},
    {"--transmit", "voice|tune|tone3000",
     "headless: transmit the microphone, the tune carrier or the +3000 Hz tone at start",
     "sans fenêtre : émettre le microphone, la porteuse de réglage ou la tonalité à +3000 Hz au démarrage"},
    {"--duration", "S", "with --transmit: end the transmission after S seconds, then stop",
     "avec --transmit : finir l'émission après S secondes, puis s'arrêter"},
    {"--rate", "HZ", "the capture rate of a run without --rx-file: 11025, 12000, 44100, 48000, 96000 or 192000",
     "la fréquence d'échantillonnage d'une course sans --rx-file : 11025, 12000, 44100, 48000, 96000 ou 192000"},
    {"--mode", "usb|lsb|am|fm|wfm", "demodulate a sideband, AM, FM, or broadcast FM (at 96000 or 192000)",
     "démoduler une bande latérale, l'AM, la FM, ou la FM de radiodiffusion (à 96000 ou 192000)"},
    {"--nr", "off|weak|strong", "noise reducer", "réducteur de bruit"},
    {"--offset", "HZ", "tune to HZ from the centre of the band (negative below it)",
     "s'accorder à HZ du centre de la bande (négatif en dessous)"},
    {"--bandwidth", "BW", "audio passband: 550-850, 400-1100, 1200, 2100, 2700, 3300, 4000 or max",
     "bande passante audio : 550-850, 400-1100, 1200, 2100, 2700, 3300, 4000 ou max"},
    {"--agc", "on|off", "receive automatic gain control", "commande automatique de gain en réception"},
    {"--record-iq", "IQ_OUT.wav",
     "record the band's I/Q as the receive card delivers it (16-bit stereo WAV at the capture rate, as --rx-file "
     "reads; the centre frequency and start time in IQ_OUT.wav.json)",
     "enregistrer l'I/Q de la bande tel que le livre la carte de réception (WAV stéréo 16 bits à la fréquence "
     "d'échantillonnage, comme le lit --rx-file ; la fréquence centrale et l'heure de début dans IQ_OUT.wav.json)"},
    {"--notch", "off|HZ[,HZ...]",
     "take the carriers at these offsets from the band's centre out of the audio (USB, LSB)",
     "retirer du son les porteuses à ces écarts du centre de la bande (USB, LSB)"},
    {"--squelch", "off|auto|DBFS", "the squelch for this run: off, automatic, or open over DBFS (-130 to 0)",
     "le squelch pour cette course : coupé, automatique, ou ouvert au-dessus de DBFS (-130 à 0)"},
    {"--centre", "HZ", "the HF frequency at the centre of the band, for the readout",
     "la fréquence HF au centre de la bande, pour l'affichage"},
    {"--waterfall", "OUT.png", "headless: save the waterfall and its scale as it stands at the end of the run",
     "sans fenêtre : enregistrer la chute d'eau et son échelle telles qu'à la fin de la course"},
    {"--link", nullptr, "open the link to the decoding program (TCP port 3020) at start",
     "ouvrir le lien avec le programme de décodage (port TCP 3020) au démarrage"},
    {"--link-address", "ADDR",
     "with --link: listen on ADDR (default 127.0.0.1: this computer only; 0.0.0.0: every network)",
     "avec --link : écouter sur ADDR (par défaut 127.0.0.1 : cet ordinateur seul ; 0.0.0.0 : tous les réseaux)"},
    {"--rigctl", "[PORT]", "serve rig control to WSJT-X, fldigi and loggers (Hamlib NET rigctl, port 4532)",
     "servir la commande de la radio à WSJT-X, fldigi et aux carnets de trafic (Hamlib NET rigctl, port 4532)"},
    {"--rigctl-address", "ADDR", "with --rigctl: listen on ADDR (default 127.0.0.1: this computer only)",
     "avec --rigctl : écouter sur ADDR (par défaut 127.0.0.1 : cet ordinateur seul)"},
    {"--speaker-ppm", "PPM", "test aid: the speaker file plays PPM parts per million fast (negative: slow)",
     "aide aux essais : le fichier du haut-parleur joue PPM millionièmes trop vite (négatif : trop lentement)"},
    {"--rx-ppm", "PPM", "test aid: the recording is captured PPM parts per million fast (negative: slow)",
     "aide aux essais : l'enregistrement est capturé PPM millionièmes trop vite (négatif : trop lentement)"},
    {"--stats", nullptr,
     "say at the end the S-meter's mean and peak and, in real time, how long the main cycle's ticks took and "
     "how often capture restarted",
     "dire à la fin la moyenne et la crête du S-mètre et, en temps réel, combien de temps ont pris les tours du "
     "cycle principal et combien de fois la capture a redémarré"},
    {"--help", nullptr, "show this help and exit", "afficher cette aide et quitter"},
    {"--version", nullptr, "show the version and exit", "afficher la version et quitter"},
};

// The option's value slot when `name` names an option that takes a text value.
std::string* valueOption(Options& o, const std::string& name) {
    // Flags and --rigctl are not listed here, so only options that need a value reach the generic
    // value handling in parseOptions. An unlisted name gives nullptr, and parseOptions reports it
    // as unknown.
    if (name == "--dir") return &o.dir;
    if (name == "--rx-file") return &o.rxFile;
    if (name == "--speaker-file") return &o.speakerFile;
    if (name == "--mic-file") return &o.micFile;
    if (name == "--tx-file") return &o.txFile;
    if (name == "--mode") return &o.mode;
    if (name == "--bandwidth") return &o.bandwidth;
    if (name == "--agc") return &o.agc;
    if (name == "--squelch") return &o.squelch;
    if (name == "--notch") return &o.notch;
    if (name == "--record-iq") return &o.recordIq;
    if (name == "--nr") return &o.nr;
    if (name == "--waterfall") return &o.waterfall;
    if (name == "--centre") return &o.centre;
    if (name == "--offset") return &o.offset;
    if (name == "--link-address") return &o.linkAddress;
    if (name == "--rigctl-address") return &o.rigctlAddress;
    if (name == "--speaker-ppm") return &o.speakerPpm;
    if (name == "--rx-ppm") return &o.rxPpm;
    if (name == "--transmit") return &o.transmit;
    if (name == "--duration") return &o.duration;
    if (name == "--rate") return &o.rate;
    return nullptr;
}

Bilingual takes(const std::string& option, const std::string& english, const std::string& french,
                const std::string& value) {
    // For example, takes("--agc", "on or off", …, "yes") gives "--agc takes on or off, not 'yes'".
    return {option + " takes " + english + ", not '" + value + "'", option + " prend " + french + ", pas '" + value + "'"};
}

// The tuning offset: an optional sign and digits, nothing around them, within what the
// settings can keep.
Bilingual parseOffset(const std::string& value, std::optional<int>& offsetHz) {
    // The largest offset the settings can store, in hertz, from both step limits.
    constexpr int kLimit = kMaxOffsetSteps * kTuneStepHz;
    const char* first = value.data() + (value.starts_with('+') ? 1 : 0);
    const char* last = value.data() + value.size();
    long long hz = 0;
    const auto [end, error] = std::from_chars(first, last, hz);
    // first == last catches an empty value or a lone "+", and end != last catches trailing text
    // such as "12Hz".
    if (first == last || end != last || value.starts_with("+-") ||
        (error != std::errc() && error != std::errc::result_out_of_range))
        return takes("--offset", "a whole number of hertz", "un nombre entier de hertz", value);
    // A number too large for long long is reported as out of range rather than malformed:
    // "99999999999999999999" gets the range message.
    if (error == std::errc::result_out_of_range || hz < -kLimit || hz > kLimit) {
        const std::string range = std::to_string(-kLimit) + " … " + std::to_string(kLimit);
        return {"--offset " + value + " is out of range (" + range + " Hz)",
                "--offset " + value + " est hors limites (" + range + " Hz)"};
    }
    // The value fits in an int, since it lies within ±kLimit.
    offsetHz = static_cast<int>(hz);
    return {};
}

// The checks a value must pass; an empty result means it is good.
Bilingual checkValues(Options& o) {
    // An empty text means the option was not given, so each check skips it.
    if (!o.mode.empty() && o.mode != "usb" && o.mode != "lsb" && o.mode != "am" && o.mode != "fm" && o.mode != "wfm")
        return takes("--mode", "usb, lsb, am, fm or wfm", "usb, lsb, am, fm ou wfm", o.mode);
    if (!o.nr.empty() && o.nr != "off" && o.nr != "weak" && o.nr != "strong")
        return takes("--nr", "off, weak or strong", "off, weak ou strong", o.nr);
    // The accepted passbands are whatever kBandButtons lists, matched through bandButtonFor.
    if (!o.bandwidth.empty() && !bandButtonFor(o.bandwidth))
        return takes("--bandwidth", "550-850, 400-1100, 1200, 2100, 2700, 3300, 4000 or max",
                     "550-850, 400-1100, 1200, 2100, 2700, 3300, 4000 ou max", o.bandwidth);
    if (!o.agc.empty() && o.agc != "on" && o.agc != "off") return takes("--agc", "on or off", "on ou off", o.agc);
    // Only validity is checked here; the offsets themselves are not kept in Options.
    if (!o.notch.empty() && !notchOffsets(o.notch))
        return takes("--notch", "off or offsets in hertz, comma-separated (at most 8, each within 650240)",
                     "off ou des écarts en hertz séparés par des virgules (8 au plus, chacun dans 650240)", o.notch);
    if (!o.squelch.empty() && o.squelch != "off" && o.squelch != "auto" && !squelchLevel(o.squelch))
        return takes("--squelch", "off, auto or a level from -130 to 0 dBFS", "off, auto ou un niveau de -130 à 0 dBFS",
                     o.squelch);
    // Digits only, so no sign, spaces or decimal point are accepted. Nine digits allow up to
    // 999999999 Hz.
    if (!o.centre.empty() && (o.centre.size() > 9 || o.centre.find_first_not_of("0123456789") != std::string::npos))
        return takes("--centre", "a frequency of 1 to 9 digits in hertz", "une fréquence de 1 à 9 chiffres en hertz",
                     o.centre);
    // The same parse and range check for both ppm options, each writing its number into its own
    // field.
    for (auto [text, value, name] : {std::tuple{&o.speakerPpm, &o.speakerPpmValue, "--speaker-ppm"},
                                     std::tuple{&o.rxPpm, &o.rxPpmValue, "--rx-ppm"}}) {
        if (text->empty()) continue;
        const char* first = text->data();
        // Floating-point from_chars also reads "inf", which isfinite then rejects, just as it
        // rejects NaN.
        const auto [end, error] = std::from_chars(first, first + text->size(), *value);
        // NaN passes every comparison: a value must be a finite number to be in range.
        if (error != std::errc() || end != first + text->size() || !std::isfinite(*value) || *value < -10000 ||
            *value > 10000)
            return takes(name, "parts per million from -10000 to 10000", "des millionièmes de -10000 à 10000", *text);
    }
    if (!o.transmit.empty() && o.transmit != "voice" && o.transmit != "tune" && o.transmit != "tone3000")
        return takes("--transmit", "voice, tune or tone3000", "voice, tune ou tone3000", o.transmit);
    if (!o.duration.empty()) {
        double seconds = 0;
        const char* first = o.duration.data();
        const auto [end, error] = std::from_chars(first, first + o.duration.size(), seconds);
        // !(seconds > 0) rejects zero, negatives and NaN in one test. 86400 itself is accepted.
        if (error != std::errc() || end != first + o.duration.size() || !(seconds > 0) || seconds > 86400)
            return takes("--duration", "seconds from 0 to 86400", "des secondes de 0 à 86400", o.duration);
        // durationSeconds is filled only after the text has passed every check.
        o.durationSeconds = seconds;
    }
    // The rate must be one of kCaptureRates exactly; "48000.0" fails the end check.
    if (!o.rate.empty()) {
        int hz = 0;
        const char* first = o.rate.data();
        const auto [end, error] = std::from_chars(first, first + o.rate.size(), hz);
        // A failed parse leaves hz at 0, which is not in the table, but the error check rejects it
        // anyway.
        const bool known = std::find(std::begin(kCaptureRates), std::end(kCaptureRates), hz) != std::end(kCaptureRates);
        if (error != std::errc() || end != first + o.rate.size() || !known)
            return takes("--rate", "11025, 12000, 44100, 48000, 96000 or 192000",
                         "11025, 12000, 44100, 48000, 96000 ou 192000", o.rate);
        // checkCombinations relies on rateHz being set here, which is why checkValues has to run
        // first.
        o.rateHz = hz;
    }
    // Both address options use the same test: localhost, a dotted IPv4 quad, or an IPv6 address.
    if (!o.linkAddress.empty() && !linkAddressValid(o.linkAddress))
        return takes("--link-address", "an IPv4 or IPv6 address of this computer, or localhost",
                     "une adresse IPv4 ou IPv6 de cet ordinateur, ou localhost", o.linkAddress);
    if (!o.rigctlAddress.empty() && !linkAddressValid(o.rigctlAddress))
        return takes("--rigctl-address", "an IPv4 or IPv6 address of this computer, or localhost",
                     "une adresse IPv4 ou IPv6 de cet ordinateur, ou localhost", o.rigctlAddress);
    // Port 0 and anything above 65535 are refused; an empty port means --rigctl was given without
    // one.
    if (!o.rigctlPort.empty()) {
        const char* first = o.rigctlPort.data();
        const auto [end, error] = std::from_chars(first, first + o.rigctlPort.size(), o.rigctlPortValue);
        if (error != std::errc() || end != first + o.rigctlPort.size() || o.rigctlPortValue < 1 ||
            o.rigctlPortValue > 65535)
            return takes("--rigctl", "a TCP port from 1 to 65535", "un port TCP de 1 à 65535", o.rigctlPort);
    }
    // The offset check comes last and its result is returned as it stands, empty when the offset
    // is good.
    if (!o.offset.empty()) return parseOffset(o.offset, o.offsetHz);
    return {};
}

// What does not go together; an empty result when all does.
Bilingual checkCombinations(const Options& o) {
    // The rules are tried in order and the first match is reported. "--batch --link" without
    // --headless reports the --headless rule, not the link rule.
    if (o.batch && !o.headless) return {"--batch goes with --headless", "--batch va avec --headless"};
    if (o.demo && !o.rxFile.empty())
        return {"--demo plays the demo band: it does not go with --rx-file",
                "--demo joue la bande de démonstration : il ne va pas avec --rx-file"};
    // --demo counts as a recording here, so "--demo --rx-loop" is accepted.
    if (o.rxLoop && o.rxFile.empty() && !o.demo)
        return {"--rx-loop goes with --rx-file", "--rx-loop va avec --rx-file"};
    if (o.rxLoop && o.batch)
        return {"--rx-loop replays without end; batch mode ends with the recording",
                "--rx-loop rejoue sans fin ; le mode batch s'arrête avec l'enregistrement"};
    if (o.link && o.batch)
        return {"--link needs real time: the decoding program cannot follow a batch run",
                "--link demande le temps réel : le programme de décodage ne peut pas suivre une course en batch"};
    if (!o.linkAddress.empty() && !o.link) return {"--link-address goes with --link", "--link-address va avec --link"};
    if (!o.rigctlAddress.empty() && !o.rigctl)
        return {"--rigctl-address goes with --rigctl", "--rigctl-address va avec --rigctl"};
    if (o.rigctl && o.batch)
        return {"--rigctl needs real time: the programs it serves follow the radio as it runs",
                "--rigctl demande le temps réel : les programmes qu'il sert suivent la radio pendant qu'elle tourne"};
    if (!o.transmit.empty() && !o.headless)
        return {"--transmit goes with --headless: in the window the buttons transmit",
                "--transmit va avec --headless : dans la fenêtre, les boutons émettent"};
    // --duration alone is an error, and a batch transmission without it is an error too, so in
    // batch the two always come as a pair.
    if (!o.duration.empty() && o.transmit.empty()) return {"--duration goes with --transmit", "--duration va avec --transmit"};
    if (!o.transmit.empty() && o.batch && o.duration.empty())
        return {"a batch transmission needs its length: give it with --duration",
                "une émission en batch a besoin de sa durée : donnez-la avec --duration"};
    // Only the voice transmission needs a microphone file; tune and tone3000 do not.
    if (o.transmit == "voice" && o.batch && o.micFile.empty())
        return {"a batch voice transmission needs its microphone: give it with --mic-file",
                "une émission de voix en batch a besoin de son microphone : donnez-le avec --mic-file"};
    // --rate is refused beside --rx-file even when it names the recording's own rate.
    if (!o.rate.empty() && !o.rxFile.empty())
        return {"--rate and --rx-file do not go together: the recording's rate is the capture rate",
                "--rate et --rx-file ne vont pas ensemble : la fréquence de l'enregistrement est celle d'échantillonnage"};
    if (o.link && !o.transmit.empty())
        return {"--transmit and --link do not go together: the decoding program transmits through the link",
                "--transmit et --link ne vont pas ensemble : le programme de décodage émet par le lien"};
    // rateHz is set only when --rate was given and valid, so without --rate a link run is not
    // checked here.
    if (o.link && o.rateHz && *o.rateHz != kLinkCaptureRate)
        return {"--link works at 48000 samples/s, and --rate asks for " + o.rate,
                "--link travaille à 48000 échantillons/s, et --rate demande " + o.rate};
    // --help and --version are excused so that they still work with --batch.
    if (o.batch && o.rxFile.empty() && !o.demo && o.transmit.empty() && !o.help && !o.version)
        return {"a batch run replays a recording or transmits: give --rx-file or --transmit",
                "une course en batch rejoue un enregistrement ou émet : donnez --rx-file ou --transmit"};
    return {};
}

}  // namespace

// "off" gives an empty list, meaning no notches; an invalid value gives nullopt. "1000,+250,-40"
// gives {1000, 250, -40}. The loop also runs on the empty piece after a trailing comma, so "1000,"
// is rejected, and so is an empty value.
std::optional<std::vector<std::int32_t>> notchOffsets(const std::string& value) {
    if (value == "off") return std::vector<std::int32_t>{};
    std::vector<std::int32_t> offsets;
    std::size_t start = 0;
    while (start <= value.size()) {
        // With no further comma, find returns npos, and the min turns it into the end of the text,
        // so the last piece is read.
        const std::size_t comma = std::min(value.find(',', start), value.size());
        std::int32_t hz = 0;
        const char* first = value.data() + start;
        const char* last = value.data() + comma;
        if (first != last && *first == '+') ++first;
        const auto [end, error] = std::from_chars(first, last, hz);
        // Each piece must be a whole number with at most a leading '+', within ±650240 Hz.
        if (first == last || error != std::errc() || end != last || hz < -650240 || hz > 650240) return std::nullopt;
        offsets.push_back(hz);
        start = comma + 1;
    }
    // The count is checked only after every piece has parsed, so a ninth valid offset still
    // rejects the whole value.
    if (offsets.size() > 8) return std::nullopt;
    return offsets;
}

// "-130" and "0" are accepted, "5" and "-130.5" are not. The negated range test also rejects NaN.
std::optional<double> squelchLevel(const std::string& value) {
    double dbfs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dbfs);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || !(dbfs >= -130 && dbfs <= 0))
        return std::nullopt;
    return dbfs;
}

bool linkAddressValid(const std::string& address) {
    // The name localhost is accepted as written; any other name is refused.
    if (address == "localhost") return true;
    in6_addr v6{};
    in_addr v4{};
    // inet_pton takes only the dotted quad for IPv4 (no "127.1", no port, no name).
    return ::inet_pton(AF_INET, address.c_str(), &v4) == 1 || ::inet_pton(AF_INET6, address.c_str(), &v6) == 1;
}

// The match is exact and case-sensitive against each button's command-line text, so "MAX" does not
// match "max".
std::optional<ControlName> bandButtonFor(const std::string& value) {
    for (const auto& b : kBandButtons)
        if (value == b.commandLine) return b.name;
    return std::nullopt;
}

// Arguments are read left to right and the first error returns at once, with the options parsed so
// far. A later repeat of a value option overwrites the earlier one.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // For a "--" argument, the part before '='. "--dir=/tmp" gives "--dir", while any other
        // argument stays whole and can only match a flag or be unknown.
        const std::string name = arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg;
        // Flags compare the whole argument, so "--headless=yes" falls through: "--headless" is not
        // a value option, so it is reported as unknown.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--batch") {
            o.batch = true;
        } else if (arg == "--rx-loop") {
            o.rxLoop = true;
        } else if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--link") {
            o.link = true;
        } else if (arg == "--stats") {
            o.stats = true;
        } else if (name == "--rigctl") {
            // Its port is optional: a number after it, or --rigctl=PORT.
            o.rigctl = true;
            // "--rigctl=4533" takes the text after '='. Otherwise the next argument is taken only
            // when it is all digits, so in "--rigctl --link" the port stays empty and --link is
            // read as its own option.
            if (arg.size() > name.size())
                o.rigctlPort = arg.substr(name.size() + 1);
            else if (i + 1 < args.size() && !args[i + 1].empty() &&
                     args[i + 1].find_first_not_of("0123456789") == std::string::npos)
                o.rigctlPort = args[++i];
            // "--rigctl=" with nothing after the '=' is an error, while a bare --rigctl is not.
            if (arg.size() > name.size() && o.rigctlPort.empty()) {
                parsed.error = {"option --rigctl= needs a port", "l'option --rigctl= demande un port"};
                return parsed;
            }
        } else if (std::string* value = valueOption(o, name)) {
            // The value comes either after '=' in the same argument or as the next argument.
            const bool inlineValue = arg.size() > name.size();
            // A value is never the next option: "--dir --rx-file x.wav" lacks the folder.
            const bool nextIsValue = i + 1 < args.size() && !args[i + 1].starts_with("--");
            if (!inlineValue && !nextIsValue) {
                parsed.error = {"option " + name + " needs a value", "l'option " + name + " demande une valeur"};
                return parsed;
            }
            *value = inlineValue ? arg.substr(name.size() + 1) : args[++i];
            // Catches "--mode=" and an empty next argument, which would otherwise look like an
            // option that was never given.
            if (value->empty()) {
                parsed.error = {"option " + name + " needs a value", "l'option " + name + " demande une valeur"};
                return parsed;
            }
        } else {
            // Positional arguments and single-dash options other than -h end up here too.
            parsed.error = {"unknown option '" + arg + "'", "option inconnue '" + arg + "'"};
            return parsed;
        }
    }
    // The value checks run first and stop at their first error, so combinations are judged only on
    // values that parsed.
    if (parsed.error = checkValues(o); !parsed.error.english.empty()) return parsed;
    parsed.error = checkCombinations(o);
    return parsed;
}

// Each option line has its name and placeholder in a left column padded to at least 20 characters,
// with at least two spaces after it. "  --dir DIR" is 11 characters and is padded to 20; "
// --speaker-file OUT.wav" is 24 and becomes 26.
std::string usageText(std::uint8_t language) {
    std::string text = langText(language, "Usage: orvandel [options]\n\nA software-defined-radio transceiver on the PC's sound cards.\n\n",
                                "Usage : orvandel [options]\n\nUn émetteur-récepteur radio logiciel sur les cartes son du PC.\n\n");
    for (const auto& row : kOptions) {
        std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
        left.resize(std::max<std::size_t>(left.size() + 2, 20), ' ');
        text += left + langText(language, row.english, row.french) + "\n";
    }
    text += langText(language,
                     "\nThe options set this run only: the settings file keeps what was chosen in the window.\n"
                     "A batch run writes every sample the receiver makes, at the nominal output rate.\n"
                     "ORVANDEL_KERNELS=baseline|avx2|avx512 forces the instruction set of the signal processing.\n",
                     "\nLes options valent pour cette course seulement : le fichier des réglages garde ce qui a été "
                     "choisi dans la fenêtre.\n"
                     "Une course en lot écrit chaque échantillon que fait le récepteur, à la fréquence de sortie "
                     "nominale.\n"
                     "ORVANDEL_KERNELS=baseline|avx2|avx512 impose le jeu d'instructions du traitement du signal.\n");
    return text;
}

}  // namespace orv
