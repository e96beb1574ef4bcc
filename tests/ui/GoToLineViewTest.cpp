/*
 * Types each case into the go-to-line box with key events, presses Return or Escape, and reads the
 * outcome from the state's visibility flag, the box and the selection left in a test text view.
 * The fixture joins these: the box is built on the state, and the state's find model is given the
 * view, so a jump made in the box shows up as a selection there. Tests open the box through the
 * state and never show it directly.
 */
#include "UiTestSupport.h"
#include "ViewReading.h"

#include "app/AppTestSupport.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "look/Theme.h"
#include "ui/find/GoToLineView.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace AppTestSupport;
using namespace UiTestSupport;
using namespace ViewReading;

namespace {

class GoToLineViewTest : public testing::Test
{
protected:
    GoToLineViewTest()
    {
        for (int line = 1; line <= 100; ++line)
            view.text += QStringLiteral("строка %1\n").arg(line);
        view.text.chop(1);
        state->findModel().setTextView(&view);
        window.resize(400, 120);
        window.show();
    }

    QLineEdit *field() const { return box.findChild<QLineEdit *>(); }

    // Where line `n` (1-based) begins.
    qsizetype lineStart(int n) const
    {
        qsizetype start = 0;
        for (int line = 1; line < n; ++line)
            start = view.text.indexOf(u'\n', start) + 1;
        return start;
    }

    std::unique_ptr<AppState> state = makeState();
    TestTextView view;
    QWidget window; // the box lives inside the main window
    // Declared last because it is built from the state and the window. It is also destroyed first,
    // so the window no longer has it as a child to delete.
    GoToLineView box {*state, &window};
};

TEST_F(GoToLineViewTest, ReturnGoesToTheLineTheDigitsSpellOrOnlyClosesTheBox)
{
    const struct
    {
        const char *name;
        QString typed;
        // None: the box closes and the caret stays. A numeral of another kind
        // beside a digit shows that it is kept (and then fails), not dropped.
        std::optional<int> line;
    } cases[] = {
        {"a number", QStringLiteral("42"), 42},
        {"digits among letters", QStringLiteral("a3b7"), 37},
        {"a hyphen-minus", QStringLiteral("-5"), 5},
        {"a minus sign", QStringLiteral("−5"), 5},
        {"a decimal point", QStringLiteral("1.5"), 15},
        {"spaces", QStringLiteral(" 1 2 "), 12},
        {"Cyrillic around digits", QStringLiteral("строка 9"), 9},
        {"the first line", QStringLiteral("1"), 1},
        {"the last line", QStringLiteral("100"), 100},
        {"past the last line", QStringLiteral("250"), 100},
        {"the largest 64-bit number", QStringLiteral("9223372036854775807"), 100},
        {"zero", QStringLiteral("0"), std::nullopt},
        {"zeros", QStringLiteral("000"), std::nullopt},
        {"nothing", QString(), std::nullopt},
        {"letters only", QStringLiteral("abc"), std::nullopt},
        {"beyond 64 bits", QStringLiteral("9223372036854775808"), std::nullopt},
        {"twenty nines", QString(20, u'9'), std::nullopt},
        {"an Arabic-Indic digit", QStringLiteral("٣"), std::nullopt},
        {"a digit beside an Arabic-Indic one", QStringLiteral("4٣"), std::nullopt},
        {"a digit beside a CJK numeral", QStringLiteral("4三"), std::nullopt},
        {"a vulgar fraction", QStringLiteral("1½"), std::nullopt},
        {"a digit beside a Roman numeral sign", QStringLiteral("2Ⅻ"), std::nullopt},
        {"a digit outside the basic plane", QStringLiteral("1𝟕"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No real selection equals this pair, so finding it again after Return shows that the
        // caret was left alone.
        view.selection = {-1, -1};
        state->setGoToLineVisible(true);
        ASSERT_FALSE(box.isHidden());
        EXPECT_EQ(field()->text(), QString());
        EXPECT_EQ(box.focusWidget(), field());
        typeText(field(), c.typed);
        // The field keeps the letters and signs as typed; picking out the digits happens on
        // Return.
        EXPECT_EQ(field()->text(), c.typed);
        QTest::keyClick(field(), Qt::Key_Return);

        EXPECT_FALSE(state->goToLineVisible());
        EXPECT_TRUE(box.isHidden());
        if (c.line) {
            EXPECT_EQ(view.selection.first, lineStart(*c.line));
            // The selection is a start and a length. Trimming lets it take in the line's newline
            // or leave it out.
            EXPECT_EQ(view.text.mid(view.selection.first, view.selection.second).trimmed(),
                      QStringLiteral("строка %1").arg(*c.line));
        } else {
            EXPECT_EQ(view.selection, std::make_pair(qsizetype(-1), qsizetype(-1)));
        }
    }
}

TEST_F(GoToLineViewTest, EscClosesTheBoxAndItOpensEmptyAgain)
{
    state->setGoToLineVisible(true);
    typeText(field(), QStringLiteral("12"));
    Screenshots::save(box, QStringLiteral("go-to-line"));
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(state->goToLineVisible());
    EXPECT_TRUE(box.isHidden());
    EXPECT_EQ(view.selection, std::make_pair(qsizetype(-1), qsizetype(-1)));

    state->setGoToLineVisible(true);
    EXPECT_FALSE(box.isHidden());
    EXPECT_EQ(field()->text(), QString());
    EXPECT_EQ(visibleTexts(box), QStringList {QStringLiteral("Номер строки")});
    const QImage image = Screenshots::save(box, QStringLiteral("go-to-line-empty"));
    // Only the strip left of the field is searched, so accent colour elsewhere in the box cannot
    // pass for the arrow.
    const QRect leading(0, 0, field()->geometry().left(), box.height());
    EXPECT_TRUE(shows(image, leading, Theme::accent.resolved(), 40)) << "the arrow before the field";
}

} // namespace
