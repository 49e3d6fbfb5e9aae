// The real-time program: PortAudio's cards, the window, the link's TCP server, the serial
// ports and Qt's event loop with the station's four timers, and its entry.
#include "app/real_time.hpp"

#include <chrono>
#include <iostream>
#include <memory>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "app/batch_run.hpp"
#include "app/program.hpp"
#include "app/tick_times.hpp"
#include "app/transmit_run.hpp"
#include "display/waterfall_image.hpp"
#include "gui/gui_view.hpp"
#include "gui/main_window.hpp"
#include "platform/file_wave_api.hpp"
#include "platform/install_paths.hpp"
#include "platform/portaudio_wave_api.hpp"
#include "platform/qt_link_socket.hpp"
#include "platform/qt_rig_server.hpp"
#include "platform/qt_serial_api.hpp"
#include "platform/role_wave_api.hpp"
#include "platform/system_mixer.hpp"
#include "station/station.hpp"

namespace orv {

namespace {

struct AttachedWindow final : RealTime::Attached {
    std::unique_ptr<MainWindow> window;
};

// A signal sets the stop flag, which the main cycle reads; a modal box has an event loop
// of its own (one may open before the main cycle even runs, while the station starts),
// so this closes whatever box is open once a signal came, and the run goes on to end.
class ModalBoxCloser {
public:
    explicit ModalBoxCloser(const std::atomic<bool>& stop) : stop_(stop) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!stop_) return;
            if (QWidget* box = QApplication::activeModalWidget()) box->close();
        });
        timer_.start(100);
    }

private:
    const std::atomic<bool>& stop_;
    QTimer timer_;
};

class QtRealTime final : public RealTime {
public:
    QtRealTime(const Options& options, int& argc, char** argv, const std::atomic<bool>& stop) {
        if (options.headless) {
            application_ = std::make_unique<QCoreApplication>(argc, argv);
            return;
        }
        application_ = std::make_unique<QApplication>(argc, argv);
        const std::string data = dataFolder();
        gui_ = std::make_unique<GuiView>(data.empty() ? std::string() : data + "/help");
        boxCloser_ = std::make_unique<ModalBoxCloser>(stop);
    }

    std::unique_ptr<WaveApi> cards() override { return std::make_unique<PortAudioWaveApi>(); }
    View* window() override { return gui_.get(); }
    LinkSocket& linkSocket() override { return linkSocket_; }
    RigServer& rigServer() override { return rigServer_; }
    SerialApi& serial() override { return serial_; }
    Mixer& mixer() override { return mixer_; }

    std::unique_ptr<Attached> attach(Station& station, WaterfallImage& waterfall) override {
        station_ = &station;
        linkSocket_.attach(station.link());
        rigServer_.attach(station.rigControl());
        if (!gui_) return nullptr;
        waterfall.keepHistory(BandDisplayWidget::kHistoryRows);
        auto attached = std::make_unique<AttachedWindow>();
        attached->window = std::make_unique<MainWindow>(station, waterfall);
        gui_->attach(station, *attached->window);
        window_ = attached->window.get();
        return attached;
    }

    // Headless, what start-up has to say is said at once; with the window, once it is up.
    void show() override {
        if (!window_) {
            if (station_) station_->soundMenus().sayMissingMixer();
            return;
        }
        window_->restorePlacement();
        window_->show();
        QTimer::singleShot(0, window_, [station = station_] { station->soundMenus().sayMissingMixer(); });
    }

    // Timer1 every 10 ms on the event loop until SIGINT or SIGTERM, or until a replayed
    // recording (not looping) has been played out; with a window, until it closes (the
    // window saves the settings as it closes).
    Bilingual run(Station& station, RoleWaveApi& wave, const FileWaveApi* rx, FileWaveApi* speaker,
                  TransmitScript* transmit, Clock& clock, TickTimes& ticks, const std::atomic<bool>& stop) override {
        Bilingual failure;
        MainWindow* window = window_;
        QTimer timer1;
        timer1.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer1, &QTimer::timeout, [&] {
            const auto began = std::chrono::steady_clock::now();
            wave.pump();
            if (!window && rx && rx->draining()) station.setWaterfallCanvas(nullptr);
            if (transmit) transmit->tick(clock.nowMs());
            station.timer1();
            tellNotices(station, speaker);
            ticks.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
            failure = wave.failure();
            // A run that transmits ends with its transmission; one that replays, when played out.
            const bool ended = !window && (transmit ? transmit->finished() && (!rx || rx->recordingEnded())
                                                    : rx && recordingPlayedOut(station, *rx, speaker));
            if (!failure.english.empty() || stop || ended) {
                if (window) window->close();
                QCoreApplication::quit();
            }
        });
        timer1.start(kMainCycleMs);
        // The slower timers, each on its own period.
        std::vector<std::unique_ptr<QTimer>> slow;
        for (const StationTimer& t : kStationTimers) {
            if (t.periodMs == kMainCycleMs) continue;
            slow.push_back(std::make_unique<QTimer>());
            QObject::connect(slow.back().get(), &QTimer::timeout, [&station, fire = t.fire] { (station.*fire)(); });
            slow.back()->start(t.periodMs);
        }
        QCoreApplication::exec();
        if (!window) station.formClose();
        return failure;
    }

private:
    // What the speaker file has to tell (a new part begun) goes to the message window,
    // which is standard error headless, and to standard error beside the window.
    void tellNotices(Station& station, FileWaveApi* speaker) const {
        if (!speaker) return;
        while (const auto notice = speaker->takeNotice()) {
            if (window_) std::cerr << "orvandel: " << station.text(notice->english, notice->french) << "\n";
            station.tell(*notice);
        }
    }

    std::unique_ptr<QCoreApplication> application_;
    std::unique_ptr<GuiView> gui_;
    std::unique_ptr<ModalBoxCloser> boxCloser_;
    MainWindow* window_ = nullptr;  // owned by the caller of attach
    Station* station_ = nullptr;
    QtLinkSocket linkSocket_;
    QtRigServer rigServer_;
    QtSerialApi serial_;
    SystemMixer mixer_;
};

// The real-time program runs real time itself.
class InProcess final : public RealTimeAccess {
public:
    bool enter(char**, Bilingual&) const override { return true; }
    std::unique_ptr<RealTime> make(const Options& options, int& argc, char** argv,
                                   const std::atomic<bool>& stop) const override {
        return std::make_unique<QtRealTime>(options, argc, argv, stop);
    }
};

}  // namespace
}  // namespace orv

int main(int argc, char** argv) { return orv::runProgram(argc, argv, orv::InProcess{}); }
