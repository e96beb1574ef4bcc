#pragma once

#include "CommandLine.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

// One running program per user: a later launch hands its files to the
// running one over a local socket and ends. Only a peer of the same user is
// listened to or talked to, and only through a socket in a folder of this
// user's that nobody else may enter (mode 0700, made so when missing):
// another user could otherwise take the socket's name first. In any other
// folder every launch runs on its own, and the log says why.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // The socket in the user's runtime folder, else in a folder of the
    // user's own in the system's temporary folder.
    static QString defaultSocketPath();
    // Why `folder` cannot hold the socket; none when it can. A missing
    // folder is made, for this user alone.
    static std::optional<QString> folderRefusal(const QString &folder);

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands the files of this launch to a running program of this user,
    // the names it refused too, so that its window says so. True when one
    // took them: this process has nothing more to do. False at once when the
    // socket's folder was refused.
    bool handOver(const CommandLine::Files &files);
    // Takes over the socket for later launches; a socket file left by a
    // program that is gone is replaced. False when that is impossible, or
    // the socket's folder was refused (which the log then says).
    bool listen();

    // Runs with the files of each later launch, in the order given.
    std::function<void(const CommandLine::Files &files)> onFilesHandedOver;

private:
    void receive(QLocalSocket *socket);

    QString m_socketPath;
    std::optional<QString> m_folderRefusal;
    QLocalServer *m_server = nullptr;
};
