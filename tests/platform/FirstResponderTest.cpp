/*
 * Checks that a slot called by name runs on the closest widget that has it, going from the focused
 * widget, or a given one, up through its parents. Two nested responders count their calls, which
 * shows which of them was reached.
 */
#include "platform/FirstResponder.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Responder : public QWidget
{
    Q_OBJECT
public:
    int sorted = 0;
public Q_SLOTS:
    void sortLines() { ++sorted; }
};

TEST(FirstResponder, TheFocusedWidgetOrItsNearestParentWithTheSlotRunsIt)
{
    Responder window;
    auto *layout = new QVBoxLayout(&window);
    auto *inner = new Responder;
    auto *innerField = new QLineEdit(inner);
    auto *outerField = new QLineEdit;
    // Adding to the layout makes inner a child of window, so the way up from innerField meets
    // inner before window.
    layout->addWidget(inner);
    layout->addWidget(outerField);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    innerField->setFocus();
    EXPECT_TRUE(FirstResponder::send("sortLines"));
    EXPECT_EQ(inner->sorted, 1);
    EXPECT_EQ(window.sorted, 0);

    outerField->setFocus();
    EXPECT_TRUE(FirstResponder::send("sortLines"));
    EXPECT_EQ(window.sorted, 1);

    // Neither responder has this slot, so nothing runs and the sum stays 1 + 1.
    EXPECT_FALSE(FirstResponder::send("collapseBlankLines"));
    EXPECT_EQ(inner->sorted + window.sorted, 2);

    // Handed where to start, the chain starts there, not at the focus.
    EXPECT_TRUE(FirstResponder::send("sortLines", innerField));
    // The focus is still in outerField, which would have reached window instead.
    EXPECT_EQ(inner->sorted, 2);
    EXPECT_EQ(window.sorted, 1);
}

} // namespace

#include "FirstResponderTest.moc"
