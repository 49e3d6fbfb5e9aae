#pragma once

#include <map>

#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include "station/rig_control.hpp"
#include "ui/rig_server.hpp"

namespace orv {

// The rig-control TCP server on Qt's event loop: up to kMaxClients at once (one more is
// closed at once), each client's bytes delivered to the station's rig control on the UI
// thread, answers queued without blocking.
class QtRigServer final : public QObject, public RigServer {
public:
    static constexpr int kMaxClients = 4;

    ~QtRigServer() override {
        events_ = nullptr;
        close();
    }
    // Where the events go; set once the station exists.
    void attach(RigControl& events) { events_ = &events; }

    bool listen(const std::string& address, int port) override;
    std::string listenError() const override { return listenError_; }
    void close() override;
    bool send(int client, std::string_view bytes, std::size_t maxBacklog) override;
    void drop(int client) override;

private:
    void acceptClients();
    void forget(int client);

    QTcpServer server_;
    std::map<int, QTcpSocket*> clients_;
    int next_ = 1;
    RigControl* events_ = nullptr;
    std::string listenError_;
};

}  // namespace orv
