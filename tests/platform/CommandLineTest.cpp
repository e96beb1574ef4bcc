/*
 * Checks how raw argv bytes become file paths: the program name and empty arguments are skipped
 * and relative paths are made absolute and cleaned.
 */
#include "platform/CommandLine.h"

#include "support/QStringPrinter.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(CommandLine, EmptyArgumentsNameNothingAndNamesThatAreNotUtf8AreRefused)
{
    const QString here = QDir::currentPath();
    const char *argv[] = {"mossvane", "", "notes/../plan.txt", "caf\xe9.txt", "/tmp/Заметка.txt", "", "\xff\xfe"};
    const CommandLine::Files files = CommandLine::files(int(std::size(argv)), argv);

    EXPECT_EQ(files.paths, (QStringList {here + u"/plan.txt", QStringLiteral("/tmp/Заметка.txt")}));
    // Undecodable bytes show as U+FFFD, one for \xe9 and two for \xff\xfe.
    EXPECT_EQ(files.refused, (QStringList {QStringLiteral("caf\uFFFD.txt"), QStringLiteral("\uFFFD\uFFFD")}));
}
