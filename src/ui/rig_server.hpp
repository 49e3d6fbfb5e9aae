#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orv {

// The rig-control TCP server as the station uses it: several clients at once, each known
// by a number, their events delivered on the station's thread (the implementation calls
// the station's rig-control handlers).
class RigServer {
public:
    virtual ~RigServer() = default;
    // False where there is no server at all (batch runs).
    virtual bool available() const { return true; }
    // Starts listening on `address`:`port`; false when it cannot (listenError() says why).
    virtual bool listen(const std::string& address, int port) = 0;
    virtual std::string listenError() const { return {}; }
    // Stops listening and closes every client.
    virtual void close() = 0;
    // Queues bytes for a client; never blocks. False when they were not queued because the
    // client has not taken `maxBacklog` bytes already queued.
    virtual bool send(int client, std::string_view bytes, std::size_t maxBacklog) = 0;
    // Closes one client once what is queued for it has gone.
    virtual void drop(int client) = 0;
};

// No rig control: nothing listens (batch runs, tests that do not need it).
class NoRigServer final : public RigServer {
public:
    bool available() const override { return false; }
    bool listen(const std::string&, int) override { return false; }
    void close() override {}
    bool send(int, std::string_view, std::size_t) override { return true; }
    void drop(int) override {}
};

}  // namespace orv
