/*
 * Serves rig-control clients on Qt's event loop. Each accepted socket gets a fresh number and an
 * entry in clients_, and its bytes and its disconnection reach the attached RigControl under that
 * number. Entries leave the map only through forget or close. Each of those erases the entry
 * first, cuts the socket's signals to this object, deletes the socket later, and then reports
 * clientGone.
 */
#include "platform/qt_rig_server.hpp"

#include <QHostAddress>

namespace orv {

bool QtRigServer::listen(const std::string& address, int port) {
    QObject::connect(&server_, &QTcpServer::newConnection, this, &QtRigServer::acceptClients, Qt::UniqueConnection);
    QHostAddress host;
    // An address Qt cannot parse, such as a host name, falls back to the loopback address instead
    // of failing the listen.
    if (!host.setAddress(QString::fromStdString(address))) host = QHostAddress::LocalHost;
    listenError_.clear();
    if (server_.listen(host, static_cast<quint16>(port))) return true;
    listenError_ = server_.errorString().toStdString();
    return false;
}

void QtRigServer::close() {
    server_.close();
    while (!clients_.empty()) {
        QTcpSocket* socket = clients_.begin()->second;
        const int client = clients_.begin()->first;
        clients_.erase(clients_.begin());
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        if (events_) events_->clientGone(client);
    }
}

bool QtRigServer::send(int client, std::string_view bytes, std::size_t maxBacklog) {
    const auto it = clients_.find(client);
    if (it == clients_.end()) return true;
    // When more than maxBacklog bytes still wait in Qt's buffer, the answer is refused rather than
    // queued. For example, with maxBacklog 4096 and 5000 bytes waiting, false comes back and
    // nothing is written. A client already gone counts as success.
    if (static_cast<std::size_t>(it->second->bytesToWrite()) > maxBacklog) return false;
    it->second->write(bytes.data(), static_cast<qint64>(bytes.size()));
    return true;
}

void QtRigServer::drop(int client) {
    const auto it = clients_.find(client);
    if (it == clients_.end()) return;
    // What is queued goes first; the end is seen through the socket's disconnection.
    it->second->disconnectFromHost();
}

void QtRigServer::acceptClients() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // With kMaxClients (4) connected, each extra connection is aborted at once, and the loop
        // keeps draining the pending queue.
        if (static_cast<int>(clients_.size()) >= kMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Numbers start at 1 and only grow, so a later client never takes a number that was used
        // before.
        const int client = next_++;
        clients_[client] = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, client, socket] {
            const QByteArray bytes = socket->readAll();
            if (events_ && !bytes.isEmpty())
                events_->received(client, std::string_view(bytes.constData(), bytes.size()));
        });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, client] { forget(client); });
        if (events_) events_->clientConnected(client);
    }
}

void QtRigServer::forget(int client) {
    const auto it = clients_.find(client);
    if (it == clients_.end()) return;
    QTcpSocket* socket = it->second;
    clients_.erase(it);
    socket->disconnect(this);
    socket->deleteLater();
    if (events_) events_->clientGone(client);
}

}  // namespace orv
