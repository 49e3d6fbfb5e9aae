// Rig control over real TCP on 127.0.0.1, against orvandel in real time: Hamlib's own
// client (rigctl -m 2, the NET rigctl model WSJT-X and fldigi use), then clients that
// misbehave beside good ones. Every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "support/link_server.hpp"
#include "support/program_run.hpp"

namespace orv::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPort = 45332;

class RigctlRun : public ProgramRun {
protected:
    std::optional<HeadlessStation> station_;

    // The station serving rig control and writing what it transmits to tx.wav.
    void start() {
        const std::string port = std::to_string(kPort);
        station_.emplace(dir, "--rigctl " + port + " --tx-file " + path("tx.wav"), "listening on 127.0.0.1:" + port);
        ASSERT_NE(said().find("listening on 127.0.0.1:" + port), std::string::npos) << said();
    }
    int stop() { return station_ ? station_->stop() : -1; }
    std::string said() const { return station_ ? station_->said() : std::string(); }
    // Hamlib's rigctl with `args` (commands on its command line, or "-" and `input`);
    // what it printed, and how long it took.
    std::string rigctl(const std::string& args, double& seconds, const std::string& input = "") {
        const std::string command = (input.empty() ? "" : "(" + input + ") | ") +
                                    "timeout 30 rigctl -m 2 -r 127.0.0.1:" + std::to_string(kPort) + " " + args + " >" +
                                    path("rigctl.txt") + " 2>&1";
        const auto began = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::ifstream in(path("rigctl.txt"));
        std::string out{std::istreambuf_iterator<char>(in), {}};
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "[exit " + std::to_string(status) + "]";
        return out;
    }
};

TEST_F(RigctlRun, HamlibsOwnClientTunesSetsTheModeAndKeys) {
    if (std::system("command -v rigctl >/dev/null") != 0) GTEST_SKIP() << "no rigctl (libhamlib-utils) here";
    start();
    double seconds = 0;
    const std::string f = rigctl("f", seconds);
    const long hz = std::stol(f);
    EXPECT_GT(hz, 0) << f;
    // To the hertz, as WSJT-X's resolution probe wants it.
    const long wanted = hz - hz % 100 + 1055;
    EXPECT_EQ(rigctl("F " + std::to_string(wanted), seconds), "");
    EXPECT_EQ(rigctl("f", seconds), std::to_string(wanted) + "\n");
    // The data mode, passband unchanged, without the client waiting for a second line.
    EXPECT_EQ(rigctl("M PKTUSB -1", seconds), "");
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(rigctl("m", seconds).substr(0, 7), "PKTUSB\n");
    EXPECT_EQ(rigctl("\\\\dump_state", seconds).find("[exit"), std::string::npos);
    // The S-meter, in dB over S9, once the display has measured (the first second): the
    // demo band's voice in the passband, a few dB over S9.
    std::string strength = rigctl("l STRENGTH", seconds);
    for (int tries = 0; tries < 20 && std::stoi(strength) < -100; ++tries) {
        std::this_thread::sleep_for(250ms);
        strength = rigctl("l STRENGTH", seconds);
    }
    EXPECT_GT(std::stoi(strength), -40) << strength;
    EXPECT_LT(std::stoi(strength), 30) << strength;
    // Keyed, read back, released: one connection, as WSJT-X holds it.
    const std::string keying =
        rigctl("-", seconds, "printf 'T 1\\nt\\n'; sleep 1.5; printf 'T 0\\n'; sleep 1.5; printf 't\\n'");
    EXPECT_NE(keying.find("t 1"), std::string::npos) << keying;
    EXPECT_NE(keying.rfind("t 0"), std::string::npos) << keying;
    EXPECT_EQ(stop(), 0);
    // What was keyed went out on the TX card: about 1.5 s and the release delay.
    const Audio tx = read(path("tx.wav"));
    EXPECT_GT(tx.seconds(), 1.4) << said();
    EXPECT_LT(tx.seconds(), 3.0) << said();
}

// A raw client on the rig-control port.
class Raw {
public:
    Raw() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(kPort);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Raw() { ::close(fd_); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    bool connected() const { return connected_; }
    void send(const std::string& bytes) const { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The first line that comes within `wait`, and how long it took; empty when none.
    std::string line(std::chrono::milliseconds wait, double& ms) const {
        std::string got;
        const auto began = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - began < wait && got.find('\n') == std::string::npos) {
            char buffer[4096];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                got.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0)
                break;
            else
                std::this_thread::sleep_for(1ms);
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        return got.substr(0, got.find('\n'));
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

TEST_F(RigctlRun, GarbageAndAClientThatNeverReadsDoNotDelayTheOthers) {
    start();
    Raw good;
    Raw garbage;
    Raw deaf;
    Raw other;
    ASSERT_TRUE(good.connected() && garbage.connected() && deaf.connected() && other.connected());
    // A fifth is closed at once: four at a time.
    Raw fifth;
    double ms = 0;
    EXPECT_EQ(fifth.line(500ms, ms), "");
    std::string noise(1 << 20, '\0');
    for (std::size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<char>("f\nQx\\ \r\377"[k % 8]);
    double worst = 0;
    for (int round = 0; round < 20; ++round) {
        garbage.send(noise.substr(static_cast<std::size_t>(round) * 50000, 50000));
        deaf.send(std::string(2000, 'f').insert(0, "\\dump_state\n") + "\n");  // never read
        for (const Raw* client : {&good, &other}) {
            client->send("f\n");
            const std::string answer = client->line(2000ms, ms);
            EXPECT_FALSE(answer.empty()) << "round " << round;
            worst = std::max(worst, ms);
        }
    }
    EXPECT_LT(worst, 100.0);
    std::printf("rig control: slowest answer beside garbage and a deaf client %.1f ms\n", worst);
    EXPECT_EQ(stop(), 0);
}

}  // namespace
}  // namespace orv::test
