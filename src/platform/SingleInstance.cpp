/*
 * Passes the files of a later launch to the program already running, over a local socket in a
 * folder private to the user. The constructor checks that folder once, and both handOver and
 * listen give up if it was refused. A launch calls handOver first and listen only when that
 * returns false, since listen may delete the socket file. The message is two serialized lists,
 * answered by one byte, and each side checks the other's user id before exchanging anything.
 */
#include "SingleInstance.h"

#include "SystemLog.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int connectTimeoutMs = 1000;
constexpr int answerTimeoutMs = 10000;
constexpr char accepted = '1';

// Whether the process at the other end of `socket` runs as this user.
bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

QString SingleInstance::defaultSocketPath()
{
    // With no runtime folder set, user 1000 and a temp path of /tmp get
    // "/tmp/mossvane-1000/mossvane.socket"; the user id keeps users' folders apart.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/mossvane-") + QString::number(::getuid());
    return folder + QStringLiteral("/mossvane.socket");
}

std::optional<QString> SingleInstance::folderRefusal(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // A folder that already exists makes mkdir fail too, which is fine: the checks below judge
    // whatever is there. Only a missing parent calls for a second try.
    if (::mkdir(path.constData(), 0700) != 0 && errno == ENOENT) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(path.constData(), 0700);
    }
    // Not followed: a link is no folder of this user's, whoever made it.
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0)
        return u"«" + folder + u"» cannot be made: " + QString::fromLocal8Bit(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return u"«" + folder + u"» is not a folder";
    if (status.st_uid != ::geteuid())
        return u"«" + folder + u"» belongs to user " + QString::number(status.st_uid);
    // Any group or other bit refuses the folder: 0755 & 077 leaves 055, while 0700 leaves 0.
    if ((status.st_mode & 077) != 0)
        return u"«" + folder + u"» is open to other users (mode " +
               QString::number(status.st_mode & 07777, 8).rightJustified(4, u'0') + u')';
    return std::nullopt;
}

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent)
    , m_socketPath(std::move(socketPath))
    , m_folderRefusal(folderRefusal(QFileInfo(m_socketPath).absolutePath()))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOver(const CommandLine::Files &files)
{
    if (m_folderRefusal)
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs) || !peerIsThisUser(socket))
        return false;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    // receive reads the lists back in this same order, so the two must change together.
    out << files.paths << files.refused;
    socket.write(message);
    if (!socket.waitForBytesWritten(answerTimeoutMs))
        return false;
    // A running program that is busy answers late; it has the files all the
    // same once they were written, and a second program on the same notes
    // would be worse than a late tab.
    socket.waitForReadyRead(answerTimeoutMs);
    return true;
}

bool SingleInstance::listen()
{
    if (m_folderRefusal) {
        SystemLog::write(u"Mossvane: files of later launches are not handed over to this one: " + *m_folderRefusal);
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        // Nobody answered on it (handOver came first), so the file is stale.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            if (!peerIsThisUser(*socket)) {
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}

void SingleInstance::receive(QLocalSocket *socket)
{
    QDataStream stream(socket);
    stream.startTransaction();
    CommandLine::Files files;
    stream >> files.paths >> files.refused;
    // A message may arrive in pieces. A failed commit puts the bytes read back into the socket,
    // and the next readyRead starts over from the first one.
    if (!stream.commitTransaction())
        return;
    if (onFilesHandedOver)
        onFilesHandedOver(files);
    socket->write(&accepted, 1);
    // Closing waits until the answer byte is written; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromServer();
}
