#pragma once
// One program a user: the first program listens on a local socket named for
// the user (only the user may connect); a later start with something to look
// up hands its request over and ends, and the first shows it, brought to the
// front. A socket left by a program that died is taken over.

#include "app/LookUpRequest.h"

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace app {

class InstanceLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 3000;

    // name: the socket's name (defaultName() in the program).
    explicit InstanceLink(QString name, QObject* parent = nullptr);
    ~InstanceLink() override;

    // "lexara-" and the user's number.
    static QString defaultName();

    // A start's hand-over: true when a running program took the request
    // (it answered), so this start ends.
    bool handOver(const LookUpRequest& request) const;

    // Listens for later starts; each request goes to received. False when
    // another program listens already (or the socket cannot be made).
    bool listen(std::function<void(const LookUpRequest&)> received);

private:
    QString name_;
    QLocalServer* server_ = nullptr;
    std::function<void(const LookUpRequest&)> received_;
};

} // namespace app
