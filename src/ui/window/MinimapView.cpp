/*
 * Turns the published samples, match fractions and viewport into bars, marks and a box, and a
 * press back into a document fraction. Signals of the state, the find model and the theme only ask
 * for a repaint; paintEvent then reads the values afresh. Painting and pressing build the same
 * MinimapGeometry from the current sample count and height, so both use one scale.
 */
#include "MinimapView.h"

#include "MinimapGeometry.h"

#include "app/AppState.h"
#include "look/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr double barHeight = 2;
constexpr double barOpacity = 0.6;
constexpr double markInset = 3;
constexpr double markHeight = 2;
constexpr double markOpacity = 0.8;
constexpr double boxInset = 1;
constexpr double boxRadius = 3;
constexpr double boxOpacity = 0.08;

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

MinimapView::MinimapView(AppState &app, double rowHeight, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_rowHeight(rowHeight)
{
    setFixedWidth(stripWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Qt erases nothing behind an opaque widget, so paintEvent has to fill the whole rectangle
    // before it draws the rest.
    setAttribute(Qt::WA_OpaquePaintEvent);

    const auto repaint = [this] { update(); };
    for (const auto changed :
         {&AppState::minimapSamplesChanged, &AppState::viewportStartChanged, &AppState::viewportFractionChanged})
        connect(&app, changed, this, repaint);
    connect(&app.findModel(), &FindModel::matchFractionsChanged, this, repaint);
    connect(Theme::instance(), &Theme::appearanceChanged, this, repaint);
}

void MinimapView::paintEvent(QPaintEvent *)
{
    const QList<float> samples = m_app.minimapSamples();
    const MinimapGeometry geometry(samples.size(), height(), m_rowHeight);
    const double w = width();
    const double content = geometry.contentHeight();

    QPainter painter(this);
    painter.fillRect(rect(), Theme::inputWell.resolved());

    // The geometry keeps one row even without samples, and sampleIndex would then return -1,
    // outside the list.
    if (!samples.isEmpty()) {
        const QColor bar = withOpacity(Theme::gutterText.resolved(), barOpacity);
        for (qsizetype row = 0; row < geometry.rows(); ++row) {
            // In the 52-wide strip a sample of 0.5 gives (52 - 14) * 0.5 = 19; one of 0.01 gives
            // 0.38, under the minimum, and draws no bar.
            const double width = MinimapGeometry::barWidth(samples.at(geometry.sampleIndex(row)), w);
            const double top = geometry.rowHeight() * double(row);
            if (width >= MinimapGeometry::minimumBarWidth)
                painter.fillRect(QRectF(MinimapGeometry::barInset, top, width, barHeight), bar);
        }
    }

    const QColor mark = withOpacity(Theme::accent.resolved(), markOpacity);
    for (const double fraction : m_app.findModel().matchFractions())
        painter.fillRect(QRectF(markInset, content * fraction, w - 2 * markInset, markHeight), mark);

    const QColor primaryText = Theme::appearance() == Theme::Appearance::dark ? Qt::white : Qt::black;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(primaryText, boxOpacity));
    painter.drawRoundedRect(QRectF(boxInset, geometry.boxTop(m_app.viewportStart()), w - 2 * boxInset,
                                   geometry.boxHeight(m_app.viewportFraction())),
                            boxRadius, boxRadius);
}

void MinimapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        scrollToPress(event->position().y());
}

void MinimapView::mouseMoveEvent(QMouseEvent *event)
{
    // For a move event button() is NoButton; the held ones are in buttons().
    if (event->buttons() & Qt::LeftButton)
        scrollToPress(event->position().y());
}

void MinimapView::scrollToPress(double y)
{
    // With 50 samples and rows 3 high in a taller strip the content is 150 high: y = 75 gives 0.5,
    // and a drag past either end is held at 0 or 1.
    m_app.scrollTo(MinimapGeometry(m_app.minimapSamples().size(), height(), m_rowHeight).fractionAt(y));
}
