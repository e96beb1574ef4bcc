/*
 * Checks that Qt's own texts come out in Russian in three places: the save dialog, the question it
 * asks before replacing a file, and the context menu of its name field. The translations are
 * loaded first, then one dialog is opened on a folder that already holds the offered name, so that
 * pressing Save leads to the question.
 */
#include "support/FileFixtures.h"
#include "support/QStringPrinter.h"
#include "support/Questions.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "shell/ToolkitTranslations.h"
#include "ui/files/SaveAsDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Whatever the machine's locale, as at every start of the program.
TEST(ToolkitTranslations, TheSaveDialogItsQuestionAndTheTextFieldMenusAreRussian)
{
    // Comes before the dialog and stays until the end of the test, because the menu and the
    // question are made, and their texts looked up, later on.
    const ToolkitTranslations translations;
    ASSERT_TRUE(translations.isLoaded());
    const QString folder = TestEnvironment::scratch();
    FileFixtures::writeFile(folder + QStringLiteral("/c.md"), "kept\n");
    SaveAsDialog dialog({folder, QStringLiteral("c.md"), QStringLiteral("md")});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto *list = dialog.findChild<QListView *>(QStringLiteral("listView"));
    // The dialog's file model reads the folder in the background; without the wait the screenshot
    // could show an empty list.
    ASSERT_TRUE(TestEnvironment::waitUntil([list] { return list->model()->rowCount(list->rootIndex()) > 0; }));
    Screenshots::save(dialog, QStringLiteral("save-as-dialog-russian"));

    auto *buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Сохранить"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("&Имя файла:"));

    auto *nameField = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    // The caller owns this menu, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(nameField->createStandardContextMenu());
    QStringList items;
    // Qt puts the shortcut after a tab in the action's text, and only the part before it is
    // compared. Separators have an empty text and show up as "||" once joined.
    for (const QAction *item : menu->actions())
        items.append(item->text().section(u'\t', 0, 0));
    EXPECT_EQ(items.join(u'|'),
              QStringLiteral("&Отменить действие|&Повторить действие||&Вырезать|&Копировать|В&ставить|Удалить||"
                             "Выделить всё"));

    // Has to exist before the click: the question is modal, and click() does not return until it
    // is answered, here with No.
    Questions questions(QMessageBox::No);
    buttons->button(QDialogButtonBox::Save)->click();
    EXPECT_EQ(questions.asked.join(u'\n'), QStringLiteral("c.md уже существует.\nЗаменить его?"));
    EXPECT_EQ(questions.buttons.join(u'|'), QStringLiteral("&Да|&Нет"));
    EXPECT_TRUE(dialog.isVisible()) << "not replaced: the dialog stays";
}
