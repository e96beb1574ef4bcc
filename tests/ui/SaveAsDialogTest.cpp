/*
 * Drives a SaveAsDialog through its widgets and checks the name, the format and finally the path
 * it answers with. Two tests touch just the accessory's format popup and save nothing; the third
 * puts files into a scratch folder, opens the dialog there, picks a format and presses Save. In
 * that test showListed has to come before chooseFormat, because keys need an active window and the
 * dialog's preselection needs a listed folder.
 */
#include "support/FileFixtures.h"
#include "support/QStringPrinter.h"
#include "support/Questions.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "ui/files/SaveAsDialog.h"
#include "ui/files/SaveFormatAccessory.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog as a person finds it: on screen, active, its folder listed.
void showListed(SaveAsDialog &dialog)
{
    // The ASSERT macros return from the function they stand in, so this helper and chooseFormat
    // have to return void.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
    ASSERT_TRUE(list);
    // The folder is listed in the background. The count is taken under the list's root index, so
    // the folder needs at least one entry, or the wait runs out.
    ASSERT_TRUE(TestEnvironment::waitUntil([list] { return list->model()->rowCount(list->rootIndex()) > 0; }));
}

// Picks the format from the keyboard, the focus in the popup.
void chooseFormat(SaveAsDialog &dialog, const QString &label)
{
    QComboBox *popup = dialog.accessory()->popup();
    popup->setFocus();
    ASSERT_TRUE(popup->hasFocus());
    // The bound ends the loop when no entry has the label: Down stops at the last entry, and the
    // check below reports the mismatch.
    for (int i = 0; i < popup->count() && popup->currentText() != label; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    ASSERT_EQ(popup->currentText(), label);
}

QPushButton *saveButton(SaveAsDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save);
}

} // namespace

TEST(SaveAsDialog, TheFormatRowRewritesOnlyTheExtensionOfTheTypedName)
{
    SaveAsDialog dialog({TestEnvironment::scratch(), QStringLiteral("main.rs"), QStringLiteral("rs")});
    dialog.show();
    QComboBox *popup = dialog.accessory()->popup();
    // No format has "rs": the first stays selected while the name keeps it.
    EXPECT_EQ(popup->currentText(), QStringLiteral("Текст (.txt)"));
    EXPECT_EQ(dialog.fileName(), QStringLiteral("main.rs"));
    Screenshots::save(dialog, QStringLiteral("save-as-dialog"));

    const struct {
        const char *format;
        const char *name;
    } steps[] = {
        {"Markdown (.md)", "main.md"},
        {"Без расширения", "main"},
        {"JSON (.json)", "main.json"},
    };
    // The steps share one dialog, so each starts from the name the last one left: main.rs,
    // main.md, main, main.json.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.format);
        const int index = popup->findText(QString::fromUtf8(step.format));
        ASSERT_GE(index, 0);
        popup->setCurrentIndex(index);
        // Qt sends activated for a person's choice and not for setCurrentIndex, so the test sends
        // it itself.
        Q_EMIT popup->activated(index);
        EXPECT_EQ(dialog.fileName(), QString::fromUtf8(step.name));
    }
}

TEST(SaveAsDialog, TheProposedFormatIsPreselected)
{
    SaveAsDialog dialog({TestEnvironment::scratch(), QStringLiteral("tool.py"), QStringLiteral("py")});
    EXPECT_EQ(dialog.accessory()->popup()->currentText(), QStringLiteral("Python (.py)"));
    // The count includes the entry without an extension and has to change with the format list.
    EXPECT_EQ(dialog.accessory()->popup()->count(), 16);
}

// The dialog preselects an existing file of the proposed name in its list,
// and it answers with the list's selection before the name typed.
TEST(SaveAsDialog, SaveAnswersTheFileTheNameFieldNamesAfterAFormatIsPicked)
{
    // A null typed leaves the proposed name in the field; a null question means that no replace
    // question may appear. The file in dir.v2 is there so that the folder exists, and the dot in
    // the folder's name must not pass for an extension: dir.v2/name becomes dir.v2/name.md.
    const struct {
        const char *name;
        QStringList existing;
        const char *proposed;
        const char *typed; // into the name field before the format is picked
        const char *format;
        const char *question; // when the dialog asks about replacing
        const char *saved;
    } rows[] = {
        {"a file of another format", {"c.rs"}, "c.rs", nullptr, "Markdown (.md)", nullptr, "c.md"},
        {"the new name is taken too", {"c.rs", "c.md"}, "c.rs", nullptr, "Markdown (.md)", "c.md", "c.md"},
        {"a note's proposed name is taken", {"my note.txt"}, "my note.txt", nullptr, "Markdown (.md)", nullptr,
         "my note.md"},
        {"typed with a folder part", {"c.rs", "dir.v2/other.txt"}, "c.rs", "dir.v2/name", "Markdown (.md)", nullptr,
         "dir.v2/name.md"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = TestEnvironment::scratch();
        for (const QString &file : row.existing)
            FileFixtures::writeFile(folder + u'/' + file, "kept\n");
        SaveAsDialog dialog({folder, QString::fromUtf8(row.proposed), QStringLiteral("rs")});
        showListed(dialog);
        if (row.typed) {
            auto *nameField = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            nameField->setFocus();
            nameField->selectAll();
            QTest::keyClicks(nameField, QString::fromUtf8(row.typed));
        }
        chooseFormat(dialog, QString::fromUtf8(row.format));

        // Has to exist before the click, since the replace question comes up while the click is
        // still running.
        Questions questions(QMessageBox::Yes);
        saveButton(dialog)->click();

        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.selectedFiles().join(u'\n'), folder + u'/' + QString::fromUtf8(row.saved));
        const QString asked = questions.asked.join(u'\n');
        // Just the start of the question is compared, the file name and a space, so its further
        // wording may change.
        if (row.question)
            EXPECT_TRUE(asked.startsWith(QString::fromUtf8(row.question) + u' ')) << asked.toStdString();
        else
            EXPECT_EQ(asked, QString());
    }
}
