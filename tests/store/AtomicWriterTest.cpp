/*
 * Checks that writing a text replaces a file as a whole or leaves it untouched. A new name is
 * written without a replacement temporary, while an existing file gets a hidden temporary in the
 * same folder that is renamed over it. The tests watch the folder with inotify, swap the rename
 * function to provoke failures, and compare the folder's listing afterwards, so that a forgotten
 * temporary shows up.
 */
#include "store/AtomicWriter.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The marker text keeps a file that can't be opened apart from an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Hidden is needed because the temporaries start with a dot, and sorting by name makes the result
// comparable with a fixed list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Names created in a folder while `action` runs, seen through inotify, so that
// even a temporary file that was renamed away again is caught.
QStringList namesCreatedDuring(const QString &folder, const std::function<void()> &action)
{
    // Non-blocking, so that read fails once the queue is empty and the loop ends; a blocking
    // descriptor would wait for ever.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // The watch is set before the action, since inotify reports nothing from earlier. IN_CREATE
    // leaves out renames, so the final name of a replaced file isn't listed.
    inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE);
    action();
    QStringList names;
    alignas(inotify_event) char buffer[8192];
    ssize_t length;
    while ((length = ::read(fd, buffer, sizeof buffer)) > 0) {
        // Events vary in length: a header followed by len bytes of name, padding included. The
        // step has to add both to reach the next event.
        for (char *p = buffer; p < buffer + length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len > 0)
                names.append(QFile::decodeName(event->name));
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(fd);
    return names;
}

struct EncodingCase
{
    const char *name;
    QString text;
    bool crlf;
    QByteArray bytes;
};

void PrintTo(const EncodingCase &c, std::ostream *os)
{
    *os << c.name;
}

class AtomicWriterEncodingTest : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(AtomicWriterEncodingTest, WritesUtf8WithTheRequestedLineBreaks)
{
    const EncodingCase &c = GetParam();
    const QString path = TestEnvironment::scratch() + QStringLiteral("/note.txt");
    ASSERT_EQ(AtomicWriter::write(c.text, path, c.crlf), std::nullopt);
    EXPECT_EQ(readAll(path), c.bytes);
}

// The generator turns the case name into part of the test name, which has to be unique. In the
// last case three letters become six bytes, with no byte order mark in front.
INSTANTIATE_TEST_SUITE_P(
    Texts, AtomicWriterEncodingTest,
    testing::Values(EncodingCase {"emptyText", {}, false, {}},
                    EncodingCase {"lfKept", QStringLiteral("a\nb"), false, QByteArray("a\nb")},
                    EncodingCase {"lfBecomesCrlf", QStringLiteral("a\nb\n"), true, QByteArray("a\r\nb\r\n")},
                    EncodingCase {"noLineBreakWithCrlf", QStringLiteral("ab"), true, QByteArray("ab")},
                    EncodingCase {"cyrillicWithoutMark", QStringLiteral("при"), false,
                                  QByteArray("\xD0\xBF\xD1\x80\xD0\xB8")}),
    [](const testing::TestParamInfo<EncodingCase> &info) { return std::string(info.param.name); });

TEST(AtomicWriter, NewFileNeverShowsAReplacementTemporary)
{
    const QString folder = TestEnvironment::scratch();
    const QString path = folder + QStringLiteral("/new.txt");
    const QStringList created = namesCreatedDuring(folder, [&] {
        EXPECT_EQ(AtomicWriter::write(QStringLiteral("hello"), path, false), std::nullopt);
    });
    // The list may hold the new file's own name; what must not be in it is the prefix of the
    // replacement temporaries.
    for (const QString &name : created)
        EXPECT_FALSE(name.startsWith(u".mv-")) << name.toStdString();
    EXPECT_EQ(entries(folder), QStringList {QStringLiteral("new.txt")});
    EXPECT_EQ(readAll(path), QByteArray("hello"));
}

TEST(AtomicWriter, ANewFileMayHaveTheLongestNameTheFileSystemTakes)
{
    const QString folder = TestEnvironment::scratch();
    // 255 bytes in UTF-8, as a conflict copy of a long-named note gets.
    const QString name = QStringLiteral("\u0416").repeated(125) + QStringLiteral("x.txt");
    // 125 letters of two bytes and the five bytes of "x.txt" make 255. A temporary named after
    // this file with anything added would be too long.
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    EXPECT_EQ(AtomicWriter::write(QStringLiteral("mine"), folder + u'/' + name, false), std::nullopt);
    EXPECT_EQ(entries(folder), QStringList {name});
    EXPECT_EQ(readAll(folder + u'/' + name), QByteArray("mine"));
}

TEST(AtomicWriter, ReplacingGoesThroughAHiddenTemporaryAndLeavesNothingBehind)
{
    const QString folder = TestEnvironment::scratch();
    const QString path = folder + QStringLiteral("/old.txt");
    // Longer than the new text, so that an overwrite in place without truncation would leave a
    // tail.
    writeBytes(path, "old content that is longer than the new one");
    const QStringList created = namesCreatedDuring(folder, [&] {
        EXPECT_EQ(AtomicWriter::write(QStringLiteral("new"), path, false), std::nullopt);
    });
    ASSERT_EQ(created.size(), 1);
    EXPECT_TRUE(created.first().startsWith(u".mv-") && created.first().endsWith(u".tmp")) << created.first().toStdString();
    EXPECT_EQ(created.first().size(), 4 + 36 + 4);
    EXPECT_EQ(entries(folder), QStringList {QStringLiteral("old.txt")});
    EXPECT_EQ(readAll(path), QByteArray("new"));
}

TEST(AtomicWriter, ReplacedFileKeepsItsPermissionBits)
{
    const QString folder = TestEnvironment::scratch();
    // The first mode grants writing to nobody; the replacement still has to go through and keep
    // it.
    for (const QFile::Permissions mode :
         {QFile::Permissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther),
          QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup)}) {
        const QString path = folder + QStringLiteral("/mode-%1.txt").arg(int(mode));
        writeBytes(path, "before");
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        ASSERT_EQ(AtomicWriter::write(QStringLiteral("after"), path, false), std::nullopt);
        EXPECT_EQ(readAll(path), QByteArray("after"));
        // The mask drops the bits that Qt fills with the rights of the current user, which the
        // requested mode doesn't contain.
        EXPECT_EQ(QFile::permissions(path) & 0xf0ff, mode & 0xf0ff);
    }
}

TEST(AtomicWriter, FailedRenameKeepsTheOldFileWholeAndRemovesTheTemporary)
{
    const QString folder = TestEnvironment::scratch();
    const QString path = folder + QStringLiteral("/keep.txt");
    writeBytes(path, "precious");
    // Stands in for rename(2) and fails the same way, with -1 and errno, when the temporary is
    // about to replace the file.
    const auto previous = AtomicWriter::testing::setRenameFunction([](const char *, const char *) {
        errno = EIO;
        return -1;
    });
    const std::optional<QString> error = AtomicWriter::write(QStringLiteral("replacement"), path, false);
    // Put back before the assertions: a failed ASSERT leaves the test at once, and the hook would
    // stay in force for later tests.
    AtomicWriter::testing::setRenameFunction(previous);

    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(u"keep.txt")) << error->toStdString();
    EXPECT_EQ(readAll(path), QByteArray("precious"));
    EXPECT_EQ(entries(folder), QStringList {QStringLiteral("keep.txt")});
}

// Set by the test below: the folder that another program renames away just
// before the writer's rename.
QString g_folderToMove;

TEST(AtomicWriter, AFolderRenamedAwayBeforeTheRenameKeepsNoTemporary)
{
    const QString parent = TestEnvironment::scratch();
    g_folderToMove = parent + QStringLiteral("/Work");
    QDir().mkpath(g_folderToMove);
    const QString path = g_folderToMove + QStringLiteral("/keep.txt");
    writeBytes(path, "precious");
    // Moves the folder first, so that both paths given to the real rename no longer exist and it
    // fails. The temporary is by then in the moved folder, where the writer still has to remove
    // it.
    const auto previous = AtomicWriter::testing::setRenameFunction([](const char *from, const char *to) {
        const QString moved = g_folderToMove + QStringLiteral(" moved");
        ::rename(QFile::encodeName(g_folderToMove).constData(), QFile::encodeName(moved).constData());
        return ::rename(from, to);
    });
    const std::optional<QString> error = AtomicWriter::write(QStringLiteral("replacement"), path, false);
    AtomicWriter::testing::setRenameFunction(previous);

    EXPECT_TRUE(error.has_value());
    const QString moved = g_folderToMove + QStringLiteral(" moved");
    EXPECT_EQ(entries(moved), QStringList {QStringLiteral("keep.txt")});
    EXPECT_EQ(readAll(moved + QStringLiteral("/keep.txt")), QByteArray("precious"));
}

TEST(AtomicWriter, AChainOfMoreThanFortyLinksIsRefusedAndNoLinkIsReplaced)
{
    const QString folder = TestEnvironment::scratch();
    const QString real = folder + QStringLiteral("/real.txt");
    writeBytes(real, "old");
    const auto linkName = [&](int i) -> QString { return folder + QStringLiteral("/link-%1.txt").arg(i); };
    // link-1 -> link-2 -> ... -> link-41 -> real.txt
    const int links = 41;
    // Built from the end: link-41 points at the file, then each lower link at the one numbered
    // above it.
    ASSERT_TRUE(QFile::link(real, linkName(links)));
    for (int i = links - 1; i >= 1; --i)
        ASSERT_TRUE(QFile::link(linkName(i + 1), linkName(i)));

    // From link-1 the path runs over 41 links, one more than allowed, and the error carries the
    // system's text for ELOOP. From link-2 it is 40, which passes.
    const std::optional<QString> error = AtomicWriter::write(QStringLiteral("new"), linkName(1), false);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(QString::fromLocal8Bit(std::strerror(ELOOP)))) << error->toStdString();
    for (int i = 1; i <= links; ++i)
        EXPECT_TRUE(QFileInfo(linkName(i)).isSymLink()) << i;
    EXPECT_EQ(readAll(real), QByteArray("old"));
    EXPECT_EQ(entries(folder).size(), links + 1);

    // Forty links are still written through.
    ASSERT_EQ(AtomicWriter::write(QStringLiteral("new"), linkName(2), false), std::nullopt);
    EXPECT_TRUE(QFileInfo(linkName(links)).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("new"));
}

TEST(AtomicWriter, RefusesTargetsThatCannotBeFiles)
{
    const QString folder = TestEnvironment::scratch();
    const QString existingFolder = folder + QStringLiteral("/a-folder.txt");
    QDir().mkpath(existingFolder + QStringLiteral("/inner"));
    const QString blocker = folder + QStringLiteral("/file");
    writeBytes(blocker, "x");

    // A folder with something in it, a file in a folder that isn't there, and a file below
    // something that is itself a file. The listings afterwards show that nothing was created or
    // removed.
    const QString targets[] = {
        existingFolder,
        folder + QStringLiteral("/missing/note.txt"),
        blocker + QStringLiteral("/note.txt"),
    };
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        const std::optional<QString> error = AtomicWriter::write(QStringLiteral("text"), target, false);
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(error->isEmpty());
    }
    EXPECT_EQ(entries(folder), (QStringList {QStringLiteral("a-folder.txt"), QStringLiteral("file")}));
    EXPECT_EQ(entries(existingFolder), QStringList {QStringLiteral("inner")});
    EXPECT_EQ(readAll(blocker), QByteArray("x"));
}

TEST(AtomicWriter, SymbolicLinkIsWrittenThrough)
{
    const QString folder = TestEnvironment::scratch();
    const QString real = folder + QStringLiteral("/real.txt");
    const QString link = folder + QStringLiteral("/link.txt");
    writeBytes(real, "old");
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_EQ(AtomicWriter::write(QStringLiteral("new"), link, false), std::nullopt);
    // The link itself must survive: a rename onto the link's path would replace it and leave the
    // old text in real.txt.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(real), QByteArray("new"));
}

TEST(AtomicWriter, ConcurrentWritesToOneFileEachLeaveAWholeText)
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/shared.txt");
    writeBytes(path, "start");
    QList<QString> texts;
    // Sixteen texts, each 20000 times one letter from a to p, so a mixture of two writes would
    // match none of them.
    for (int i = 0; i < 16; ++i)
        texts.append(QString(20000, QChar(u'a' + i)));
    // Runs the writes on several threads of the pool. Each has to succeed, and whichever
    // replacement comes last decides the content.
    const QList<bool> results = QtConcurrent::blockingMapped(texts, [&](const QString &text) {
        return !AtomicWriter::write(text, path, false).has_value();
    });
    EXPECT_FALSE(results.contains(false));
    const QString content = QString::fromUtf8(readAll(path));
    EXPECT_TRUE(texts.contains(content));
    EXPECT_EQ(entries(QFileInfo(path).absolutePath()), QStringList {QStringLiteral("shared.txt")});
}

} // namespace
