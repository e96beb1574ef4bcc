/*
 * Checks the rules that turn text into file names, titles and previews, the bounded read of a
 * file's beginning, and the counting of UTF-8 bytes. No NoteStore object is built, since the
 * functions used are static or free. A cleaned name goes from sanitizeFilename to availableURL,
 * which only proposes a free path. The tests therefore create a file at the proposed path before
 * they ask for the next one.
 */
#include "store/NoteNaming.h"
#include "store/NoteStore.h"
#include "store/UnicodeText.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, and the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString fileName(const QString &path)
{
    return path.section(u'/', -1);
}

TEST(SanitizeFilename, MakesASafeBaseNameOfAnyText)
{
    // The row ". x" shows the order of the steps: outer whitespace is trimmed before leading dots
    // are dropped, so the space behind the dot survives. A lone slash becomes a dash, which is a
    // usable name, so "Untitled" is not needed there.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("a/b:c"), QStringLiteral("a-b-c")},
        {QStringLiteral("  Hello \t  world \n"), QStringLiteral("Hello world")},
        {QStringLiteral("...hidden"), QStringLiteral("hidden")},
        {QStringLiteral(". x"), QStringLiteral(" x")},
        {QString(), QStringLiteral("Untitled")},
        {QStringLiteral("   "), QStringLiteral("Untitled")},
        {QStringLiteral("..."), QStringLiteral("Untitled")},
        {QStringLiteral("/"), QStringLiteral("-")},
        {QStringLiteral("nul\u0000byte"), QStringLiteral("nul-byte")},
        {QStringLiteral("\u00A0no-break\u2003spaces\u00A0"), QStringLiteral("no-break spaces")},
        {QStringLiteral("line\u2028separator"), QStringLiteral("line separator")},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(NoteStore::sanitizeFilename(text), expected);
    }
}

TEST(SanitizeFilename, KeepsSixtyCharactersCountedAsGraphemes)
{
    EXPECT_EQ(NoteStore::sanitizeFilename(QString(100, u'x')), QString(60, u'x'));
    // "e" + combining acute is one character of two UTF-16 units.
    const QString accented = QStringLiteral("e\u0301");
    // Seventy characters of two units are cut to sixty, which is 120 UTF-16 units. A limit counted
    // in units would keep only thirty.
    EXPECT_EQ(NoteStore::sanitizeFilename(accented.repeated(70)), accented.repeated(60));
}

TEST(SanitizeFilename, AnOverlongNameDropsWholeCharactersUntilItFitsWithASuffix)
{
    // Sixty family emoji of 25 UTF-8 bytes each: far beyond 255 bytes.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    // Sixty emoji just meet the character limit, so only the byte limit can shorten this name.
    const QString name = NoteStore::sanitizeFilename(family.repeated(60));
    EXPECT_FALSE(name.isEmpty());
    // The division rounds down, so a family cut in the middle would make the two sides differ.
    EXPECT_EQ(name, family.repeated(name.size() / family.size()));
    // The suffix takes 10 bytes. With a limit of 255 that leaves 245 bytes for the name, which is
    // nine families of 25 bytes.
    EXPECT_LE((name + QStringLiteral(" 99999.txt")).toUtf8().size(), NoteNaming::maxNameBytes);

    const QString folder = TestEnvironment::scratch();
    const QString first = NoteNaming::availableURL(name, folder);
    writeFile(first, "taken");
    // Had the second call proposed the same path, this write would replace the first file and the
    // count below would be 1.
    writeFile(NoteNaming::availableURL(name, folder), "second");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST(AvailableURL, TriesTheBaseNameThenNumberedNames)
{
    const QString folder = TestEnvironment::scratch();
    EXPECT_EQ(fileName(NoteNaming::availableURL(QStringLiteral("Idea"), folder)), QStringLiteral("Idea.txt"));
    writeFile(folder + QStringLiteral("/Idea.txt"), "");
    EXPECT_EQ(fileName(NoteNaming::availableURL(QStringLiteral("Idea"), folder)), QStringLiteral("Idea 2.txt"));
    writeFile(folder + QStringLiteral("/Idea 2.txt"), "");
    EXPECT_EQ(fileName(NoteNaming::availableURL(QStringLiteral("Idea"), folder)), QStringLiteral("Idea 3.txt"));
    EXPECT_EQ(NoteNaming::availableURL(QStringLiteral("Idea"), folder), folder + QStringLiteral("/Idea 3.txt"));
}

TEST(AvailableURL, FoldersDanglingLinksAndOtherSpellingsTakeANameToo)
{
    const QString folder = TestEnvironment::scratch();
    // A directory occupies its name just as a file does, even when it ends in ".txt".
    QDir(folder).mkdir(QStringLiteral("Plan.txt"));
    EXPECT_EQ(fileName(NoteNaming::availableURL(QStringLiteral("Plan"), folder)), QStringLiteral("Plan 2.txt"));

    // An existence check that follows links reports false for a dangling link, so the link itself
    // has to count as taking the name.
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(folder + QStringLiteral("/Gone.txt")).constData()), 0);
    EXPECT_EQ(fileName(NoteNaming::availableURL(QStringLiteral("Gone"), folder)), QStringLiteral("Gone 2.txt"));

    // On a file system that compares names by bytes, the two spellings are different names.
    // Finding the clash takes a comparison of normalized names.
    writeFile(folder + QStringLiteral("/Cafe\u0301.txt"), "decomposed on disk");
    EXPECT_EQ(fileName(NoteNaming::availableURL(QStringLiteral("Caf\u00E9"), folder)),
              QStringLiteral("Caf\u00E9 2.txt"));
}

TEST(TitleAndPreview, TakesTheFirstNonBlankLineAndTheRest)
{
    const QString thumbsUp = QStringLiteral("\U0001F44D");
    // In the last case 33 letters and 47 thumbs make 80 characters, and the modifier belongs to
    // the last thumb. The title is therefore 33 + 94 + 2 = 129 UTF-16 units long, and only "tail"
    // is dropped.
    const QString skinTone = QStringLiteral("\U0001F3FB");
    struct Case
    {
        const char *name;
        QString text;
        QString title;
        QString preview;
    };
    // Each line break in a preview becomes one space, so "a", a blank line and "b" give "a  b"
    // with two spaces. Text cut from an overlong title does not move into the preview, which stays
    // empty.
    const QList<Case> cases = {
        {"empty", QString(), QStringLiteral("Untitled"), QString()},
        {"blankLinesOnly", QStringLiteral("\n \t\n\n"), QStringLiteral("Untitled"), QString()},
        {"blankLinesBeforeTitle", QStringLiteral("\n\n  Title  \na\n\nb"), QStringLiteral("Title"),
         QStringLiteral("a  b")},
        {"titleOnly", QStringLiteral("Shopping list"), QStringLiteral("Shopping list"), QString()},
        {"previewTrimmedOfLineBreaksToo", QStringLiteral("T\n\u2028 body \u00A0"), QStringLiteral("T"),
         QStringLiteral("body")},
        {"titleOf80Characters", QString(200, u'x'), QString(80, u'x'), QString()},
        {"previewOf80Characters", QStringLiteral("T\n") + QString(100, u'y'), QStringLiteral("T"),
         QString(80, u'y')},
        {"graphemesCountAsOne", QStringLiteral("e\u0301").repeated(90), QStringLiteral("e\u0301").repeated(80),
         QString()},
        // The 80th character, a thumbs-up with a skin-tone modifier, ends
        // where a shortcut through the text's first units would cut it.
        {"aModifierStaysWithTheLastCharacter",
         QString(33, u'a') + thumbsUp.repeated(47) + skinTone + QStringLiteral("tail"),
         QString(33, u'a') + thumbsUp.repeated(47) + skinTone, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NoteNaming::TitleAndPreview result = NoteStore::titleAndPreview(c.text);
        EXPECT_EQ(result.title, c.title);
        EXPECT_EQ(result.preview, c.preview);
    }
}

TEST(ReadHead, GivesNothingForMissingEmptyAndNonRegularFiles)
{
    const QString folder = TestEnvironment::scratch();
    writeFile(folder + QStringLiteral("/empty.txt"), "");
    const QString fifo = folder + QStringLiteral("/fifo.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The link makes sure that the file type is judged by the target. Taken as a mere link, it
    // would lead to opening the FIFO.
    ASSERT_EQ(::symlink(QFile::encodeName(fifo).constData(),
                        QFile::encodeName(folder + QStringLiteral("/link.txt")).constData()),
              0);
    // Opening the FIFO for reading would block with no writer.
    for (const char *name : {"missing.txt", "empty.txt", "fifo.txt", "link.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NoteNaming::readHead(folder + u'/' + QString::fromLatin1(name), 512), QString());
    }
    // A device that can be opened and read without end must give an empty string, not 512 NUL
    // characters.
    EXPECT_EQ(NoteNaming::readHead(QStringLiteral("/dev/zero"), 512), QString());
}

TEST(ReadHead, DropsALetterCutInTwoByTheLimit)
{
    const QString path = TestEnvironment::scratch() + QStringLiteral("/cyrillic.txt");
    // One ASCII byte first, so that byte 512 falls inside a two-byte letter.
    const QByteArray text = "x" + QStringLiteral("\u0416").repeated(400).toUtf8();
    writeFile(path, text);
    // One ASCII byte and 255 letters of two bytes fill 511 bytes. Byte 512 is the first half of
    // the next letter and has to go.
    EXPECT_EQ(NoteNaming::readHead(path, 512), QString::fromUtf8(text.first(511)));
    EXPECT_EQ(NoteNaming::readHead(path, 512).size(), 1 + 255);
}

// The size a note records after a save must be the size of the file.
TEST(Utf8Size, CountsTheBytesOfTheWrittenForm)
{
    // The last three texts hold surrogates without a partner, the final one a pair in reversed
    // order. The count must agree with whatever toUtf8() writes for them.
    const QString texts[] = {
        QString(),
        QStringLiteral("plain ASCII"),
        QStringLiteral("Привет, мир"),
        QStringLiteral("日本語 and € signs"),
        QStringLiteral("emoji \U0001F600\U0001F44D\U0001F3FB"),
        QString(QChar(0xD83D)) + QStringLiteral("lone high"),
        QStringLiteral("lone low") + QChar(0xDE00),
        QString(QChar(0xDE00)) + QChar(0xD83D),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(UnicodeText::utf8Size(text), text.toUtf8().size());
    }
    // The full text takes 20 bytes: nine letters of two bytes, a comma and a space. Given a limit
    // of 5, counting may run slightly past it but must stop before the end.
    EXPECT_GE(UnicodeText::utf8Size(QStringLiteral("Привет, мир"), 5), 5);
    EXPECT_LT(UnicodeText::utf8Size(QStringLiteral("Привет, мир"), 5), 20);
}

} // namespace
