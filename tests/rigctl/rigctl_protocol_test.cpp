// The rig-control protocol against a radio of its own: every command's answer in
// rigctld's words, the errors, and lines in pieces of any size.
#include "rigctl/rigctl_protocol.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test {
namespace {

// The fake radio spans 7000000 to 7048000 Hz. setFrequencyHz checks only the upper edge, and RTTY
// is the one mode it refuses. A passband of zero or less keeps the previous one. Transmit is held
// by at most one client at a time, with keyedBy 0 meaning no one holds it.
class FakeRig final : public Rig {
public:
    // The dump_state test expects 0xc for kUsb | kLsb and 0x4 for kUsb, and the filters print as
    // 0x4 2700 and 0x2 300. Changing these values changes that expected text.
    RigCapabilities capabilities() const override {
        return {7000000,
                7048000,
                rigmode::kUsb | rigmode::kLsb,
                rigmode::kUsb,
                {{rigmode::kUsb, 2700}, {rigmode::kCw, 300}}};
    }
    std::int64_t frequencyHz() const override { return hz; }
    RigError setFrequencyHz(std::int64_t f) override {
        // A negative frequency would pass this check, so the -1 answers to "F -5" and "F nan" must
        // come from answerRigctl before it calls here.
        if (f > 7048000) return RigError::InvalidArgument;
        hz = f;
        return RigError::Ok;
    }
    RigMode mode() const override { return {modeName, passband}; }
    RigError setMode(std::string_view name, int pb) override {
        if (name == "RTTY") return RigError::InvalidArgument;
        modeName = name;
        // With this rule, "M PKTUSB -1" keeps 2700, and "\\set_mode LSB 2400" leaves 2400, which
        // the end of the first test checks.
        if (pb > 0) passband = pb;
        return RigError::Ok;
    }
    bool transmitting() const override { return keyedBy != 0; }
    int strengthDb() const override { return strength; }
    RigError setTransmit(int client, bool on) override {
        // Another client's request is refused while one client holds the key, but the holder may
        // key again. Turning transmit off releases the key whichever client asks.
        if (on && keyedBy != 0 && keyedBy != client) return RigError::NotAvailable;
        keyedBy = on ? client : 0;
        return RigError::Ok;
    }

    // The tests read these fields back directly to see what the protocol changed.
    std::int64_t hz = 7020000;
    std::string modeName = "USB";
    int passband = 2700;
    int keyedBy = 0;
    int strength = -17;
};

// Each call gets a fresh quit flag and ignores it, so single lines are checked apart from how a
// conversation ends.
std::string ask(FakeRig& rig, const std::string& line, int client = 1) {
    bool quit = false;
    return answerRigctl(line, client, rig, quit);
}

// Every case runs in order against one rig, so state carries over between them. The failing sets
// after "\\set_freq 7026051" leave hz at 7026051. "T 1", "T 3" and "T 0" all come from client 1,
// so none of them is refused.
TEST(Rigctl, EveryCommandAnswersAsRigctldDoes) {
    struct Case {
        const char* line;
        const char* answer;
    };
    const Case cases[] = {
        {"f", "7020000\n"},
        {"\\get_freq", "7020000\n"},
        {"F 7026055.000000", "RPRT 0\n"},
        {"\\set_freq 7026051", "RPRT 0\n"},
        {"F 14074000", "RPRT -1\n"},  // outside the band
        {"F", "RPRT -1\n"},
        {"F nan", "RPRT -1\n"},
        {"F -5", "RPRT -1\n"},
        {"F 7e6x", "RPRT -1\n"},
        {"m", "USB\n2700\n"},
        {"M PKTUSB -1", "RPRT 0\n"},
        {"\\set_mode LSB 2400", "RPRT 0\n"},
        {"M RTTY 0", "RPRT -1\n"},
        {"M USB wide", "RPRT -1\n"},
        {"M", "RPRT -1\n"},
        {"v", "VFOA\n"},
        {"V VFOA", "RPRT 0\n"},
        {"V currVFO", "RPRT 0\n"},
        {"V VFOB", "RPRT -11\n"},
        {"s", "0\nVFOA\n"},
        {"S 0 VFOA", "RPRT 0\n"},
        {"S 1 VFOB", "RPRT -11\n"},
        {"t", "0\n"},
        {"T 1", "RPRT 0\n"},
        {"T 3", "RPRT 0\n"},
        {"T 0", "RPRT 0\n"},
        {"T 4", "RPRT -1\n"},
        {"T on", "RPRT -1\n"},
        {"\\chk_vfo", "0\n"},
        {"\\get_powerstat", "1\n"},
        {"\\set_powerstat 1", "RPRT 0\n"},
        {"\\set_powerstat 0", "RPRT -11\n"},
        {"\\get_lock_mode", "0\nRPRT 0\n"},
        {"l STRENGTH", "-17\n"},
        {"\\get_level STRENGTH", "-17\n"},
        {"l ?", "STRENGTH\n"},
        {"l AF", "RPRT -11\n"},
        {"l", "RPRT -1\n"},
        {"+\\stream_caps", "RPRT -11\n"},
        {"\\nonsense", "RPRT -11\n"},
        {"ff", "RPRT -11\n"},
        {"   ", ""},
        {"", ""},
    };
    FakeRig rig;
    for (const Case& c : cases) EXPECT_EQ(ask(rig, c.line), c.answer) << c.line;
    EXPECT_EQ(rig.hz, 7026051);
    EXPECT_EQ(rig.modeName, "LSB");
    EXPECT_EQ(rig.passband, 2400);
}

// The 7000000 and 7048000 ranges, the masks and the filter lines come from FakeRig::capabilities.
// The test pins the whole block byte for byte.
TEST(Rigctl, DumpStateIsTheProtocolZeroBlock) {
    FakeRig rig;
    const std::string expected =
        "0\n2\n2\n"
        "7000000 7048000 0xc -1 -1 0x1 0x0\n0 0 0 0 0 0 0\n"
        "7000000 7048000 0x4 1 1 0x1 0x0\n0 0 0 0 0 0 0\n"
        "0xc 1\n0 0\n"
        "0x4 2700\n0x2 300\n0 0\n"
        "0\n0\n0\n0\n\n\n"
        "0x0\n0x0\n0x40000000\n0x0\n0x0\n0x0\n";  // the S-meter is read
    EXPECT_EQ(ask(rig, "\\dump_state"), expected);
}

// A transmission is held by the client that keyed; q answers and ends the conversation.
TEST(Rigctl, ConversationsAnswerLineByLineInAnySplit) {
    // The input mixes \n and \r\n endings. The q answers RPRT 0, and the f after it gets no answer
    // at all.
    const std::string input = "\\chk_vfo\nf\r\nF 7026055.000000\nm\nT 1\nt\nq\nf\n";
    const std::string expected = "0\n7020000\nRPRT 0\nUSB\n2700\nRPRT 0\n1\nRPRT 0\n";
    // Piece sizes run from 1 up to the whole input, so every split point is tried. That includes
    // the split between \r and \n and splits in the middle of a number.
    for (std::size_t piece = 1; piece <= input.size(); ++piece) {
        FakeRig rig;
        RigctlConversation conversation(7);
        std::string out;
        for (std::size_t at = 0; at < input.size(); at += piece)
            conversation.feed(std::string_view(input).substr(at, piece), rig, out);
        EXPECT_EQ(out, expected) << "pieces of " << piece;
        EXPECT_TRUE(conversation.ended());
        // Ending the conversation with q does not release the key: client 7 still holds it.
        EXPECT_EQ(rig.keyedBy, 7);
    }
}

TEST(Rigctl, AnOverlongLineIsRefusedOnceAndTheNextOneAnswered) {
    FakeRig rig;
    RigctlConversation conversation(1);
    std::string out;
    conversation.feed(std::string(100000, 'x'), rig, out);
    EXPECT_EQ(out, "");  // nothing kept beyond the limit, nothing answered before the end
    // "yyy\n" ends the overlong line, which gets the single RPRT -1. Then f is answered normally.
    conversation.feed("yyy\nf\n", rig, out);
    EXPECT_EQ(out, "RPRT -1\n7020000\n");
}

}  // namespace
}  // namespace orv::test
