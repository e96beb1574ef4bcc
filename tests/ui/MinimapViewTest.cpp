#include "ViewReading.h"

#include "app/AppTestSupport.h"
#include "support/Screenshots.h"
#include "support/TestEnvironment.h"

#include "look/Theme.h"
#include "ui/window/MinimapView.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace AppTestSupport;
using namespace ViewReading;

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

QColor over(const QColor &background, QColor color, double opacity)
{
    const double a = color.alphaF() * opacity;
    return QColor::fromRgbF(float(background.redF() * (1 - a) + color.redF() * a),
                            float(background.greenF() * (1 - a) + color.greenF() * a),
                            float(background.blueF() * (1 - a) + color.blueF() * a));
}

class MinimapViewTest : public testing::Test
{
protected:
    MinimapViewTest()
    {
        // The counts of the empty note the state opens arrive after a moment;
        // they must not replace the samples a test sets.
        EXPECT_TRUE(TestEnvironment::waitUntil([&] { return !state->minimapSamples().isEmpty(); }));
        // A document ten times the height of the visible part.
        view.geometry = EditorTextView::ScrollGeometry {1000, 100};
        state->findModel().setTextView(&view);
        minimap.resize(MinimapView::stripWidth, 600);
        minimap.show();
    }
    ~MinimapViewTest() override { setAppearance(AppearanceMode::light); }

    void mouse(QEvent::Type type, double y, Qt::MouseButtons held = Qt::LeftButton)
    {
        const QPointF at(20, y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, minimap.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&minimap, &event);
    }

    std::unique_ptr<AppState> state = makeState();
    TestTextView view;
    MinimapView minimap {*state, 3};
};

// Fifty samples in a 600-point strip fill the top 150 points, one row each.
TEST_F(MinimapViewTest, APressOrADragScrollsTheEditorToThatPartOfTheContent)
{
    state->setMinimapSamples(QList<float>(50, 0.5f));
    const struct
    {
        QEvent::Type type;
        double y;
        double top; // the visible part's top: the fraction centred, within the scrollable range
    } steps[] = {
        {QEvent::MouseButtonPress, 75, 450}, {QEvent::MouseMove, 15, 50},   {QEvent::MouseMove, -30, 0},
        {QEvent::MouseMove, 300, 900},
    };
    for (const auto &step : steps) {
        mouse(step.type, step.y);
        ASSERT_TRUE(view.scrolledTo.has_value());
        EXPECT_DOUBLE_EQ(*view.scrolledTo, step.top) << step.y;
    }
    view.scrolledTo.reset();
    mouse(QEvent::MouseButtonRelease, 75, Qt::NoButton);
    mouse(QEvent::MouseMove, 75, Qt::NoButton);
    EXPECT_FALSE(view.scrolledTo.has_value()) << "moving without a pressed button scrolls nothing";
}

TEST_F(MinimapViewTest, BarsMarksAndTheViewportBoxAreDrawnWhereTheyBelong)
{
    // Row 0 a full line, row 1 a line too short to draw, row 2 half a line.
    state->setMinimapSamples({1.0f, 0.01f, 0.5f, 1.0f});
    view.text = QStringLiteral("012345678901234567needle");
    state->findModel().setQuery(QStringLiteral("needle"));
    state->findModel().show(false);
    ASSERT_EQ(state->findModel().matchFractions(), QList<double> {0.75});
    state->setViewportStart(1);
    state->setViewportFraction(0.01);

    for (const auto mode : {AppearanceMode::light, AppearanceMode::dark}) {
        setAppearance(mode);
        const QImage image =
            Screenshots::save(minimap, QStringLiteral("minimap-%1").arg(AppearanceModes::rawValue(mode)));
        const QColor well = Theme::inputWell.resolved();
        const QColor bar = over(well, Theme::gutterText.resolved(), 0.6);
        EXPECT_TRUE(near(image.pixelColor(8, 0), bar));
        EXPECT_TRUE(near(image.pixelColor(44, 1), bar)) << "a full bar reaches x 45";
        EXPECT_TRUE(near(image.pixelColor(46, 0), well));
        EXPECT_TRUE(near(image.pixelColor(8, 3), well)) << "a bar under half a point is not drawn";
        EXPECT_TRUE(near(image.pixelColor(25, 6), bar));
        EXPECT_TRUE(near(image.pixelColor(27, 6), well));
        EXPECT_TRUE(near(image.pixelColor(5, 0), well));

        // Four rows make 12 points of content: the match at three quarters
        // of the text is marked at 9, the box starts at 12, 18 points tall.
        EXPECT_TRUE(near(image.pixelColor(4, 9), over(well, Theme::accent.resolved(), 0.8)));
        EXPECT_TRUE(near(image.pixelColor(4, 11), well));
        const QColor box = mode == AppearanceMode::dark ? QColor(Qt::white) : QColor(Qt::black);
        EXPECT_TRUE(near(image.pixelColor(25, 20), over(well, box, 0.08)));
        EXPECT_TRUE(near(image.pixelColor(25, 31), well));
    }
}

TEST_F(MinimapViewTest, ItRepaintsOnlyWhenWhatItDrawsChanges)
{
    PaintCounter counter;
    minimap.installEventFilter(&counter);
    QCoreApplication::processEvents();
    counter.paints = 0;

    state->setCursorLine(5);
    state->setShowInvisibles(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    state->setViewportStart(0.25);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    state->setMinimapSamples({0.5f});
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

} // namespace
