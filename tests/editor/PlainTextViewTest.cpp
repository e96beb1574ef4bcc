#include "ViewTestSupport.h"
#include "editor/Theme.h"
#include "support/QStringPrinter.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace ViewTestSupport;

namespace {

TEST(PlainTextView, ALoadIsNoEditAndTheTextReadsBackUnchanged)
{
    const QString text = QStringLiteral("a\u00A0b\u2028c\nd\u200B\n");
    auto view = makeView(QStringLiteral("old"));
    type(view.get(), QStringLiteral("x"));
    QSignalSpy edits(view.get(), &PlainTextView::textDidChange);
    view->setDocumentText(text);
    EXPECT_EQ(edits.count(), 0);
    EXPECT_EQ(view->string(), text);
    EXPECT_EQ(view->length(), text.size());
    EXPECT_EQ(caret(*view), 0);
    EXPECT_FALSE(view->document()->isUndoAvailable());
}

} // namespace
