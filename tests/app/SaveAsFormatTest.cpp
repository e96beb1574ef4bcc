/*
 * Checks the formats offered when saving under another name: the list itself, the extension
 * proposed for a language, and the renaming when a format is chosen. An extension without a value
 * stands for a name with none.
 */
#include "app/SaveAsFormat.h"

#include <gtest/gtest.h>

TEST(SaveAsFormat, OffersSixteenFormatsFromTextToNoExtension)
{
    const QList<SaveAsFormat::Option> options = SaveAsFormat::all();
    ASSERT_EQ(options.size(), 16);
    EXPECT_EQ(options.first(), (SaveAsFormat::Option {QStringLiteral("Текст (.txt)"), QStringLiteral("txt")}));
    EXPECT_EQ(options.at(9), (SaveAsFormat::Option {QStringLiteral("Python (.py)"), QStringLiteral("py")}));
    EXPECT_EQ(options.last(), (SaveAsFormat::Option {QStringLiteral("Без расширения"), std::nullopt}));
}

TEST(SaveAsFormat, ProposesTheLanguagesExtensionAndPreselectsItsFormat)
{
    // The last column is a position in the list of formats. "c" and "rs" have no format of their
    // own, so the lookup falls back to 0, plain text, while the proposed extension stays as it is.
    const struct {
        Language language;
        const char *ext;
        qsizetype selected;
    } rows[] = {
        {Language::plain, "txt", 0},  {Language::swift, "swift", 10}, {Language::python, "py", 9},
        {Language::javascript, "js", 8}, {Language::json, "json", 2},  {Language::html, "html", 4},
        {Language::css, "css", 12},   {Language::shell, "sh", 11},    {Language::c, "c", 0},
        {Language::rust, "rs", 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ext);
        const QString ext = SaveAsFormat::suggestedExtension(row.language);
        EXPECT_EQ(ext, QString::fromLatin1(row.ext));
        EXPECT_EQ(SaveAsFormat::indexOf(ext), row.selected);
    }
}

TEST(SaveAsFormat, ChoosingAFormatChangesOnlyTheExtension)
{
    const QList<SaveAsFormat::Option> options = SaveAsFormat::all();
    const SaveAsFormat::Option markdown = options.at(1);
    const SaveAsFormat::Option json = options.at(2);
    const SaveAsFormat::Option none = options.last();
    // Only what follows the last dot of the last path part is replaced, so "archive.tar.gz" keeps
    // ".tar" and the dot in "dir.v2" is left alone. A leading dot belongs to the name, giving
    // ".env.json", and a trailing one is absorbed, giving "draft.md".
    const struct {
        const char *name;
        SaveAsFormat::Option option;
        const char *expected;
    } rows[] = {
        {"main.rs", markdown, "main.md"},
        {"Notes.txt", none, "Notes"},
        {"Notes", json, "Notes.json"},
        {"archive.tar.gz", markdown, "archive.tar.md"},
        {".env", json, ".env.json"},
        {"draft.", markdown, "draft.md"},
        {"", json, ".json"},
        {"dir.v2/name", markdown, "dir.v2/name.md"},
        {"dir.v2/.env", json, "dir.v2/.env.json"},
        {"dir.v2/notes.txt", none, "dir.v2/notes"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SaveAsFormat::renamed(QString::fromUtf8(row.name), row.option.ext), QString::fromUtf8(row.expected));
    }
}
