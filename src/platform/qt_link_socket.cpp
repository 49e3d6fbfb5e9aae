/*
 * Serves one TCP client at a time over Qt and reports to the optional events_ receiver. listen()
 * binds the socket and routes new connections to acceptClients(), which keeps the first client and
 * refuses the rest unless the held one has already closed its side. The client's bytes go to
 * events_->received, and send() drops data while the backlog is too large. Both clientGone() and
 * close() detach the socket's signals before deleting it later, so its late signals reach nothing.
 */
#include "platform/qt_link_socket.hpp"

#include <cerrno>

#include <sys/socket.h>

#include <QHostAddress>

namespace orv {

namespace {

// An IPv4-mapped IPv6 peer is shown as plain dotted IPv4; any other address keeps Qt's own text.
std::string dotted(const QHostAddress& address) {
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString().toStdString() : address.toString().toStdString();
}

}  // namespace

// Maps Qt's error kinds to the fixed numbers the event receiver takes; a kind not listed becomes
// 10000 plus its enum value.
int QtLinkSocket::socketErrorNumber(QAbstractSocket::SocketError error) {
    switch (error) {
        case QAbstractSocket::ConnectionRefusedError: return 10061;
        case QAbstractSocket::RemoteHostClosedError: return 10054;
        case QAbstractSocket::HostNotFoundError: return 11001;
        case QAbstractSocket::SocketAccessError: return 10013;
        case QAbstractSocket::SocketResourceError: return 10024;
        case QAbstractSocket::SocketTimeoutError: return 10060;
        case QAbstractSocket::DatagramTooLargeError: return 10040;
        case QAbstractSocket::NetworkError: return 10050;
        case QAbstractSocket::AddressInUseError: return 10048;
        case QAbstractSocket::SocketAddressNotAvailableError: return 10049;
        case QAbstractSocket::UnsupportedSocketOperationError: return 10045;
        default: return 10000 + static_cast<int>(error);  // not in the table: "Unknown socket error."
    }
}

bool QtLinkSocket::listen(const std::string& address, int port) {
    // UniqueConnection stops a repeated listen() from connecting the slot twice, which would run
    // acceptClients twice for each connection.
    QObject::connect(&server_, &QTcpServer::newConnection, this, &QtLinkSocket::acceptClients,
                     Qt::UniqueConnection);
    QHostAddress host;
    // An address that does not parse falls back to the loopback address.
    if (!host.setAddress(QString::fromStdString(address))) host = QHostAddress::LocalHost;
    listenError_.clear();
    if (!server_.listen(host, static_cast<quint16>(port))) {
        listenError_ = server_.errorString().toStdString();
        if (events_) events_->socketError(SocketErrorKind::Other, socketErrorNumber(server_.serverError()));
        return false;
    }
    if (events_) events_->listened();
    return true;
}

void QtLinkSocket::close() {
    server_.close();
    if (!client_) return;
    QTcpSocket* client = client_;
    client_ = nullptr;
    // Disconnected before abort(), so the abort's signals cannot reach clientGone() and report a
    // client that close() has already dropped.
    client->disconnect(this);
    client->abort();
    client->deleteLater();
}

bool QtLinkSocket::send(std::span<const std::uint8_t> bytes, std::size_t maxBacklog) {
    if (!client_) return true;
    // Refuses without writing when more than maxBacklog bytes are still queued, so a slow client
    // loses data rather than growing the buffer; with no client, the send counts as done.
    if (static_cast<std::size_t>(client_->bytesToWrite()) > maxBacklog) return false;
    client_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return true;
}

// Whether the connected client has closed its side (a client that reconnects at once
// comes before Qt has seen the old connection's end): its last bytes are taken first.
bool QtLinkSocket::clientClosedItsSide() {
    // Tries at most eight times. A peek of 0 bytes is the peer's end, EAGAIN means the socket is
    // open with nothing waiting, and any other error counts as closed. Waiting bytes are read out,
    // and a slot may clear client_ meanwhile. If bytes are still waiting after eight tries, the
    // client counts as open.
    for (int k = 0; k < 8 && client_; ++k) {
        char byte = 0;
        const ssize_t n = ::recv(static_cast<int>(client_->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0) return true;
        if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
        client_->waitForReadyRead(0);  // bytes waiting: read them (the end may follow them)
    }
    return !client_;
}

void QtLinkSocket::acceptClients() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // An old client that has quietly closed is dropped first so the newcomer can take its
        // place; one still open means the newcomer is refused.
        if (client_ && clientClosedItsSide()) clientGone();
        if (client_) {
            if (events_) events_->refused(dotted(socket->peerAddress()));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        client_ = socket;
        // LowDelayOption turns off Nagle's algorithm, so small sends go out at once.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(socket, &QTcpSocket::readyRead, this, &QtLinkSocket::readClient);
        QObject::connect(socket, &QTcpSocket::disconnected, this, &QtLinkSocket::clientGone);
        QObject::connect(socket, &QAbstractSocket::errorOccurred, this, &QtLinkSocket::clientError);
        if (events_) {
            events_->accepted(dotted(socket->peerAddress()));
            events_->clientConnected();
        }
    }
}

void QtLinkSocket::readClient() {
    if (!client_) return;
    const QByteArray bytes = client_->readAll();
    if (events_ && !bytes.isEmpty())
        events_->received(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                    static_cast<std::size_t>(bytes.size())));
}

void QtLinkSocket::clientGone() {
    if (!client_) return;
    QTcpSocket* client = client_;
    client_ = nullptr;
    // Its later signals (its end, when it was found closed before Qt saw it) must not
    // reach the client that follows it.
    client->disconnect(this);
    client->deleteLater();
    if (events_) events_->clientDisconnected();
}

void QtLinkSocket::clientError(QAbstractSocket::SocketError error) {
    // A client closing its side is a disconnection, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    if (events_) events_->socketError(SocketErrorKind::Receive, socketErrorNumber(error));
}

}  // namespace orv
