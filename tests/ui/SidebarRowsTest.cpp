/*
 * Tests the plain functions behind the sidebar, with no widgets and no files. Notes are made in
 * memory, handed to SidebarRows, and the resulting rows are turned into short text lines that can
 * be compared with a list. The remaining tests cover the decisions around the rows: what counts as
 * a search, what an empty preview says, where a note can be moved and which dropped texts name
 * notes.
 */
#include "ui/sidebar/SidebarRows.h"

#include <gtest/gtest.h>

namespace {

using Kind = SidebarRows::Row::Kind;

// No folder means the note lies at the top of the notes folder. The size defaults to 1 so that a
// note isn't taken for an empty one unless a test asks for 0.
Note note(const QString &title, std::optional<QString> folder = std::nullopt, QString preview = {},
          qint64 byteSize = 1)
{
    Note made;
    made.id = QUuid::createUuid();
    made.title = title;
    made.folder = std::move(folder);
    made.preview = std::move(preview);
    made.byteSize = byteSize;
    return made;
}

// One line per row as the list shows it: headers marked, the active file
// tab starred, drop targets marked with a ↓.
QStringList described(const QList<SidebarRows::Row> &rows)
{
    QStringList lines;
    for (const SidebarRows::Row &row : rows) {
        switch (row.kind) {
        case Kind::note:
            lines.append(u"  " + row.note.title);
            break;
        case Kind::fileTab:
            lines.append(u"  [" + row.text + (row.isActive ? u"]*" : u"]"));
            break;
        // Any other kind is a header. The arrow comes from takesDrops(), so the expected lists
        // also pin which headers accept a note.
        default:
            lines.append(u"# " + row.text + (row.takesDrops() ? u" ↓" : u""));
            break;
        }
    }
    return lines;
}

TEST(SidebarRows, SectionsFollowTheStoresOrder)
{
    // The folders are mixed on purpose. Rows keep the given order within a folder: Проекты holds
    // the first and last note, so Свежая stands above Старый план.
    const QList<Note> notes = {note(QStringLiteral("Свежая"), QStringLiteral("Проекты")),
                               note(QStringLiteral("Корневая")),
                               note(QStringLiteral("План"), QStringLiteral("10 идей")),
                               note(QStringLiteral("Старая корневая")),
                               note(QStringLiteral("Старый план"), QStringLiteral("Проекты"))};
    // Already in the wanted order, with 2 before 10; a plain text sort in build would swap them.
    const QStringList folders = {QStringLiteral("2 пустая"), QStringLiteral("10 идей"), QStringLiteral("Проекты")};
    const QUuid fileTab = QUuid::createUuid();
    const QList<SidebarRows::FileTab> fileTabs = {{QUuid::createUuid(), QStringLiteral("a.txt")},
                                                  {fileTab, QStringLiteral("b.log")}};
    struct Case
    {
        const char *name;
        QList<SidebarRows::FileTab> fileTabs;
        bool searching;
        QList<Note> filtered;
        QStringList expected;
    };
    // The first two cases pass an empty filtered list and still expect the notes, so that list
    // counts only while searching. In the third, Свежая lies in Проекты but appears under the one
    // common header.
    const Case cases[] = {
        {"folders in their order, each newest first, an empty folder with its header",
         {},
         false,
         {},
         {QStringLiteral("# Заметки ↓"), QStringLiteral("  Корневая"), QStringLiteral("  Старая корневая"),
          QStringLiteral("# 2 пустая ↓"), QStringLiteral("# 10 идей ↓"), QStringLiteral("  План"),
          QStringLiteral("# Проекты ↓"), QStringLiteral("  Свежая"), QStringLiteral("  Старый план")}},
        {"open files above the notes, the active one marked",
         fileTabs,
         false,
         {},
         {QStringLiteral("# Открытые файлы"), QStringLiteral("  [a.txt]"), QStringLiteral("  [b.log]*"),
          QStringLiteral("# Заметки ↓"), QStringLiteral("  Корневая"), QStringLiteral("  Старая корневая"),
          QStringLiteral("# 2 пустая ↓"), QStringLiteral("# 10 идей ↓"), QStringLiteral("  План"),
          QStringLiteral("# Проекты ↓"), QStringLiteral("  Свежая"), QStringLiteral("  Старый план")}},
        {"a search lists its results under one header that takes no drops, subfolder notes included",
         {},
         true,
         {notes.at(0), notes.at(3)},
         {QStringLiteral("# Заметки"), QStringLiteral("  Свежая"), QStringLiteral("  Старая корневая")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The active id is passed in every case, also where no file tab carries it; it then marks
        // nothing.
        EXPECT_EQ(described(SidebarRows::build(c.fileTabs, fileTab, notes, folders, c.searching, c.filtered)),
                  c.expected);
    }
}

TEST(SidebarRows, WhiteSpaceAloneIsNoSearch)
{
    EXPECT_FALSE(SidebarRows::isSearching(QString()));
    EXPECT_FALSE(SidebarRows::isSearching(QStringLiteral(" \t  ")));
    EXPECT_TRUE(SidebarRows::isSearching(QStringLiteral("  план ")));
}

TEST(SidebarRows, PreviewTextSaysWhyAnEmptyPreviewIsEmpty)
{
    // A preview is returned as it is. An empty one depends on the size: 12 bytes means there is no
    // text beyond the title, 0 bytes that the note is empty.
    EXPECT_EQ(SidebarRows::previewText(note(QStringLiteral("t"), std::nullopt, QStringLiteral("дальше"))),
              QStringLiteral("дальше"));
    EXPECT_EQ(SidebarRows::previewText(note(QStringLiteral("t"), std::nullopt, {}, 12)),
              QStringLiteral("Нет дополнительного текста"));
    EXPECT_EQ(SidebarRows::previewText(note(QStringLiteral("t"), std::nullopt, {}, 0)), QStringLiteral("Пусто"));
}

TEST(SidebarRows, MoveTargetsLeaveOutTheNotesOwnFolder)
{
    const QStringList folders = {QStringLiteral("Архив"), QStringLiteral("Проекты")};
    using Targets = QList<std::optional<QString>>;
    // A target without a value is the top of the notes folder. It comes first for a note in a
    // subfolder and is left out for a note already there; with no folders such a note has no
    // targets.
    EXPECT_EQ(SidebarRows::moveTargets(note(QStringLiteral("root")), folders),
              (Targets {QStringLiteral("Архив"), QStringLiteral("Проекты")}));
    EXPECT_EQ(SidebarRows::moveTargets(note(QStringLiteral("sub"), QStringLiteral("Проекты")), folders),
              (Targets {std::nullopt, QStringLiteral("Архив")}));
    EXPECT_EQ(SidebarRows::moveTargets(note(QStringLiteral("root")), {}), Targets {});
}

TEST(SidebarRows, OnlyUuidTextsNameDroppedNotes)
{
    const QUuid id = QUuid::createUuid();
    const QString text = id.toString(QUuid::WithoutBraces);
    // Upper case is accepted, while braces are refused although QUuid itself can read them, and so
    // is a text one character short of the 36. The two accepted texts name the same note, and both
    // stay in the result.
    const QStringList strings = {text.toUpper(), QStringLiteral("не заметка"), id.toString(QUuid::WithBraces),
                                 text.left(35), text};
    EXPECT_EQ(SidebarRows::droppedIDs(strings), (QList<QUuid> {id, id}));
}

} // namespace
