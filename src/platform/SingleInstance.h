#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

// One running program per user: a later launch hands its files to the
// running one over a local socket and ends. Only a peer of the same user is
// listened to or talked to.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket in the user's runtime folder.
    static QString defaultSocketPath();

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands `paths` (absolute) to a running program of this user. True when
    // one took them: this process has nothing more to do.
    bool handOver(const QStringList &paths);
    // Takes over the socket for later launches; a socket file left by a
    // program that is gone is replaced. False when that is impossible.
    bool listen();

    // Runs with the paths of each later launch, in the order given.
    std::function<void(const QStringList &paths)> onFilesHandedOver;

private:
    void receive(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};
