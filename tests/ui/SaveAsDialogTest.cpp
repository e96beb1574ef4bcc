/*
 * Checks how the format row of the save dialog and the file name in it affect each other: the
 * proposed extension picks the format, and a chosen format rewrites the extension.
 */
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "ui/SaveAsDialog.h"
#include "ui/SaveFormatAccessory.h"

#include <QComboBox>

#include <gtest/gtest.h>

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
    // Each step starts from the name the last one left, so the final one adds an extension to the
    // bare "main".
    for (const auto &step : steps) {
        SCOPED_TRACE(step.format);
        const int index = popup->findText(QString::fromUtf8(step.format));
        ASSERT_GE(index, 0);
        popup->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the test emits it.
        Q_EMIT popup->activated(index);
        EXPECT_EQ(dialog.fileName(), QString::fromUtf8(step.name));
    }
}

TEST(SaveAsDialog, TheProposedFormatIsPreselected)
{
    SaveAsDialog dialog({TestEnvironment::scratch(), QStringLiteral("tool.py"), QStringLiteral("py")});
    EXPECT_EQ(dialog.accessory()->popup()->currentText(), QStringLiteral("Python (.py)"));
    EXPECT_EQ(dialog.accessory()->popup()->count(), 16);
}
