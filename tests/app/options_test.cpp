/*
 * Checks the command-line parser, parseOptions, which takes the arguments as strings and returns
 * the options it read together with an error that carries an English and a French text; an empty
 * English text means the arguments were accepted. Helpers beside it turn option values into what
 * the receiver uses: bandButtonFor, squelchLevel, notchOffsets and linkAddressValid. usageText
 * builds the help in either language, and its layout is checked line by line. Every test calls
 * these as plain functions and checks the returned values and the exact message texts.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Options, ReadsModesAndFolder) {
    // The value of --dir is taken from the next argument here and from after '=' below; both
    // spellings must land in the same field.
    const auto p = parseOptions({"--headless", "--batch", "--rx-file", "in.wav", "--dir", "/tmp/x"});
    EXPECT_EQ(p.error.english, "");
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.batch);
    EXPECT_EQ(p.options.dir, "/tmp/x");
    EXPECT_EQ(parseOptions({"--dir=/y"}).options.dir, "/y");
    // --speaker-file in its '=' form next to a separate --rx-file value, so both spellings are
    // checked for the file options too.
    const auto files = parseOptions({"--headless", "--batch", "--rx-file", "in.wav", "--speaker-file=out.wav"});
    EXPECT_EQ(files.error.english, "");
    EXPECT_EQ(files.options.rxFile, "in.wav");
    EXPECT_EQ(files.options.speakerFile, "out.wav");
    // No --headless here: the receive values are checked on their own, and -1500 is read as the
    // offset's value although it begins with a dash.
    const auto receive = parseOptions(
        {"--mode", "lsb", "--offset", "-1500", "--bandwidth=550-850", "--agc", "off", "--squelch", "-72.5"});
    EXPECT_EQ(receive.error.english, "");
    EXPECT_EQ(receive.options.offsetHz, -1500);
    // bandButtonFor maps the stored bandwidth 550-850 to the name of the window control that
    // selects it.
    EXPECT_EQ(bandButtonFor(receive.options.bandwidth), ControlName("Bande_550_850"));
    EXPECT_EQ(receive.options.agc, "off");
    // squelchLevel reads the stored squelch back as dBFS, keeping the fraction of -72.5.
    EXPECT_EQ(squelchLevel(receive.options.squelch), -72.5);
    // notchOffsets takes signed whole numbers in a comma list, a leading '+' included, and 'off'
    // gives no notches at all.
    EXPECT_EQ(notchOffsets("2730,-1200,+5"), (std::vector<std::int32_t>{2730, -1200, 5}));
    EXPECT_EQ(notchOffsets("off"), std::vector<std::int32_t>{});
    // The offset bound is inclusive, and a leading '+' on it is accepted.
    EXPECT_EQ(parseOptions({"--offset=+650240"}).options.offsetHz, 650240);
}

TEST(Options, SaysWhatIsWrong) {
    // Each case pairs the arguments with the exact English message they must produce.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The cases cover unknown options, missing values, options that need or exclude another, and
    // values out of range or not numbers at all.
    const Case cases[] = {
        {{"--nope"}, "unknown option '--nope'"},
        {{"--dir"}, "option --dir needs a value"},
        {{"--dir="}, "option --dir needs a value"},
        // A value is never the next option.
        {{"--dir", "--rx-file", "x.wav"}, "option --dir needs a value"},
        {{"--headless", "--batch", "--rx-file"}, "option --rx-file needs a value"},
        {{"--headless", "--rx-loop"}, "--rx-loop goes with --rx-file"},
        {{"--headless", "--batch", "--rx-file", "a.wav", "--rx-loop"},
         "--rx-loop replays without end; batch mode ends with the recording"},
        {{"--batch"}, "--batch goes with --headless"},
        {{"--headless", "--batch"}, "a batch run replays a recording or transmits: give --rx-file or --transmit"},
        {{"--headless", "--batch", "--speaker-file", "x.wav"},
         "a batch run replays a recording or transmits: give --rx-file or --transmit"},
        {{"--transmit", "tune"}, "--transmit goes with --headless: in the window the buttons transmit"},
        {{"--headless", "--transmit", "cw"}, "--transmit takes voice, tune or tone3000, not 'cw'"},
        {{"--headless", "--duration", "3"}, "--duration goes with --transmit"},
        {{"--headless", "--transmit", "tune", "--duration", "0"}, "--duration takes seconds from 0 to 86400, not '0'"},
        {{"--headless", "--transmit", "tune", "--duration", "2s"},
         "--duration takes seconds from 0 to 86400, not '2s'"},
        {{"--headless", "--batch", "--transmit", "tune"},
         "a batch transmission needs its length: give it with --duration"},
        {{"--headless", "--batch", "--transmit", "voice", "--duration", "2"},
         "a batch voice transmission needs its microphone: give it with --mic-file"},
        {{"--headless", "--rate", "22050"}, "--rate takes 11025, 12000, 44100, 48000, 96000 or 192000, not '22050'"},
        {{"--headless", "--rate", "48000", "--rx-file", "a.wav"},
         "--rate and --rx-file do not go together: the recording's rate is the capture rate"},
        {{"--headless", "--link", "--transmit", "tune"},
         "--transmit and --link do not go together: the decoding program transmits through the link"},
        {{"--mode", "cw"}, "--mode takes usb, lsb, am, fm or wfm, not 'cw'"},
        {{"--nr", "max"}, "--nr takes off, weak or strong, not 'max'"},
        {{"--bandwidth", "3000"},
         "--bandwidth takes 550-850, 400-1100, 1200, 2100, 2700, 3300, 4000 or max, not '3000'"},
        {{"--agc", "yes"}, "--agc takes on or off, not 'yes'"},
        {{"--notch", "1000,x"},
         "--notch takes off or offsets in hertz, comma-separated (at most 8, each within 650240), not '1000,x'"},
        {{"--notch", "700000"},
         "--notch takes off or offsets in hertz, comma-separated (at most 8, each within 650240), not '700000'"},
        {{"--notch", "1,2,3,4,5,6,7,8,9"},
         "--notch takes off or offsets in hertz, comma-separated (at most 8, each within 650240), not "
         "'1,2,3,4,5,6,7,8,9'"},
        {{"--notch", ""}, "option --notch needs a value"},
        {{"--squelch", "-131"}, "--squelch takes off, auto or a level from -130 to 0 dBFS, not '-131'"},
        {{"--squelch", "1"}, "--squelch takes off, auto or a level from -130 to 0 dBFS, not '1'"},
        {{"--squelch", "-80dB"}, "--squelch takes off, auto or a level from -130 to 0 dBFS, not '-80dB'"},
        {{"--squelch", "nan"}, "--squelch takes off, auto or a level from -130 to 0 dBFS, not 'nan'"},
        {{"--centre", " 7020000"}, "--centre takes a frequency of 1 to 9 digits in hertz, not ' 7020000'"},
        {{"stray"}, "unknown option 'stray'"},
        // Not a number passes every comparison; it is refused as out of range.
        {{"--rx-ppm", "nan"}, "--rx-ppm takes parts per million from -10000 to 10000, not 'nan'"},
        {{"--speaker-ppm=-nan"}, "--speaker-ppm takes parts per million from -10000 to 10000, not '-nan'"},
        {{"--speaker-ppm", "inf"}, "--speaker-ppm takes parts per million from -10000 to 10000, not 'inf'"},
        {{"--duration", "nan", "--transmit", "tune"}, "--duration takes seconds from 0 to 86400, not 'nan'"},
        // The link listens on an address of this computer, written as one.
        {{"--link", "--link-address", "foo"},
         "--link-address takes an IPv4 or IPv6 address of this computer, or localhost, not 'foo'"},
        {{"--link", "--link-address", "999.1.1.1"},
         "--link-address takes an IPv4 or IPv6 address of this computer, or localhost, not '999.1.1.1'"},
        {{"--link", "--link-address", "127.0.0.1:8000"},
         "--link-address takes an IPv4 or IPv6 address of this computer, or localhost, not '127.0.0.1:8000'"},
        {{"--link", "--link-address", "127.1"},
         "--link-address takes an IPv4 or IPv6 address of this computer, or localhost, not '127.1'"},
        {{"--headless", "--link", "--rate", "96000"}, "--link works at 48000 samples/s, and --rate asks for 96000"},
        {{"--demo", "--rx-file", "a.wav"}, "--demo plays the demo band: it does not go with --rx-file"},
    };
    // A failing case is labelled by its first argument, so every case must have at least one.
    for (const auto& c : cases) EXPECT_EQ(parseOptions(c.args).error.english, c.error) << c.args[0];
}

TEST(Options, TheLinkListensOnAddressLiterals) {
    // Each literal is stored exactly as written, localhost included, so the listener receives the
    // text rather than an address resolved here.
    for (const char* address : {"127.0.0.1", "0.0.0.0", "192.168.1.20", "::1", "::", "fe80::1", "localhost"}) {
        const auto p = parseOptions({"--headless", "--link", "--link-address", address});
        EXPECT_EQ(p.error.english, "") << address;
        EXPECT_EQ(p.options.linkAddress, address);
    }
    // linkAddressValid is called directly on forms it must refuse: an empty text, a space, IPv6 in
    // or with brackets, five IPv4 parts and a host name.
    for (const char* address : {"", "local host", "::1]", "[::1]", "1.2.3.4.5", "example.org"})
        EXPECT_FALSE(linkAddressValid(address)) << address;
}

TEST(Options, OffsetsAreWholeNumbersWithinWhatTheSettingsKeep) {
    struct Case {
        const char* value;
        // An empty error text means the value is accepted.
        const char* error;  // empty: accepted
    };
    // The 650240 Hz bound holds on both sides; 2147483648, one past the signed 32-bit range, and a
    // twenty-digit value are both reported as out of range rather than as not a number.
    const Case cases[] = {
        {"-650240", ""},
        {"12k", "--offset takes a whole number of hertz, not '12k'"},
        // Spaces are refused on either side alike.
        {" 5", "--offset takes a whole number of hertz, not ' 5'"},
        {"5 ", "--offset takes a whole number of hertz, not '5 '"},
        {"+-5", "--offset takes a whole number of hertz, not '+-5'"},
        {"650250", "--offset 650250 is out of range (-650240 … 650240 Hz)"},
        {"2147483648", "--offset 2147483648 is out of range (-650240 … 650240 Hz)"},
        {"-99999999999999999999", "--offset -99999999999999999999 is out of range (-650240 … 650240 Hz)"},
    };
    for (const auto& c : cases) EXPECT_EQ(parseOptions({"--offset", c.value}).error.english, c.error) << c.value;
    // With nothing after --offset, the missing-value error is given instead of any number check.
    EXPECT_EQ(parseOptions({"--offset"}).error.english, "option --offset needs a value");
}

TEST(Options, ClockErrorTestAidsTakePartsPerMillion) {
    // Both parts-per-million options accept fractions and both spellings; the values land in
    // speakerPpmValue and rxPpmValue.
    const auto p = parseOptions({"--speaker-ppm", "200", "--rx-ppm=-12.5"});
    EXPECT_EQ(p.error.english, "");
    EXPECT_EQ(p.options.speakerPpmValue, 200);
    EXPECT_EQ(p.options.rxPpmValue, -12.5);
    // 20000 is twice the 10000 limit and gets the same message as a word such as 'fast' does.
    EXPECT_EQ(parseOptions({"--speaker-ppm", "20000"}).error.english,
              "--speaker-ppm takes parts per million from -10000 to 10000, not '20000'");
    EXPECT_EQ(parseOptions({"--rx-ppm", "fast"}).error.english,
              "--rx-ppm takes parts per million from -10000 to 10000, not 'fast'");
}

TEST(Options, MessagesAndHelpInFrench) {
    // The French text is produced for the same failure beside the English one, with the offending
    // value quoted unchanged.
    EXPECT_EQ(parseOptions({"--agc", "oui"}).error.french, "--agc prend on ou off, pas 'oui'");
    EXPECT_EQ(parseOptions({"--nope"}).error.french, "option inconnue '--nope'");
    // usageText takes the language; the French help keeps the same two-space indent before each
    // option.
    const std::string help = usageText(kFrench);
    EXPECT_NE(help.find("réducteur de bruit"), std::string::npos);
    EXPECT_NE(help.find("\n  --offset HZ"), std::string::npos);
}

TEST(Options, HelpListsEveryOptionOnALineOfItsOwn) {
    const std::string help = usageText(kEnglish);
    // Searching for a newline and two spaces before each option makes it count only where a line
    // begins with it, not where another option's description mentions it.
    for (const char* option : {"--headless", "--batch", "--dir DIR", "--rx-file IQ.wav", "--rx-loop", "--speaker-file OUT.wav",
                               "--mic-file IN.wav", "--tx-file IQ_OUT.wav", "--mode usb|lsb|am|fm|wfm", "--nr off|weak|strong", "--offset HZ",
                               "--bandwidth BW", "--agc on|off", "--help",
                               "--version"})
        EXPECT_NE(help.find(std::string("\n  ") + option), std::string::npos) << option;
}

}  // namespace
}  // namespace orv
