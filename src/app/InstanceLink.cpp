#include "app/InstanceLink.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace app {
namespace {

constexpr char kTaken[] = "taken\n";
constexpr qint64 kMaxRequest = 4096;

} // namespace

InstanceLink::InstanceLink(QString name, QObject* parent) : QObject(parent), name_(std::move(name)) {}

InstanceLink::~InstanceLink() = default;

QString InstanceLink::defaultName()
{
    return QStringLiteral("lexara-%1").arg(::getuid());
}

bool InstanceLink::handOver(const LookUpRequest& request) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(request.encode());
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    // The running program says it took it; one that hangs or dies leaves
    // this start to go on by itself.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kWaitMs))
            return false;
    }
    return socket.readLine() == kTaken;
}

bool InstanceLink::listen(std::function<void(const LookUpRequest&)> received)
{
    received_ = std::move(received);
    // A program that answers holds the name. (Asked first: a server made
    // with access options takes the name over by renaming its socket into
    // place, even from a program that is running.)
    {
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(500))
            return false;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        if (server_->serverError() != QAbstractSocket::AddressInUseError)
            return false;
        // Left by a program that died.
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kMaxRequest)
                        socket->abort();
                    return;
                }
                const LookUpRequest request = LookUpRequest::decode(socket->readLine(kMaxRequest));
                socket->write(kTaken);
                socket->flush();
                socket->disconnectFromServer();
                if (received_)
                    received_(request);
            });
        }
    });
    return true;
}

} // namespace app
