/*
 * Paints the loading indicator straight from the clock: a timer that runs between show and hide
 * asks for repaints, and each paint works out the step for the current time. That step picks both
 * the caret's opacity and the number of dots. No frame count is kept, so a late or extra repaint
 * still shows the right phase.
 */
#include "LoadingOverlay.h"

#include "look/Theme.h"
#include "look/UiStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal caretWidth = 10;
constexpr qreal caretHeight = 26;
constexpr qreal caretRadius = 2;
constexpr qreal dimmedOpacity = 0.15;
constexpr qreal spacing = 18;
constexpr qreal wordToDots = 2;
constexpr qreal dotsWidth = 24;
constexpr qreal textPoints = 13;

const QDateTime &referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

} // namespace

LoadingOverlay::LoadingOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tickTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_tickTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

qint64 LoadingOverlay::step(const QDateTime &moment)
{
    // Whole periods by integer division: 1000 ms after the reference gives 1000 / 350 = 2, so the
    // caret is dimmed and two dots follow the word.
    return referenceDate().msecsTo(moment) / periodMilliseconds;
}

void LoadingOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_tickTimer.start(periodMilliseconds);
}

void LoadingOverlay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_tickTimer.stop();
}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    // Taken once per paint, so that the caret and the dots agree even if a period ends in between.
    const qint64 n = step(QDateTime::currentDateTimeUtc());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::editorBackground.resolved());

    const QFont font = UiStyle::font(textPoints, QFont::Normal, UiStyle::Design::monospaced);
    const QFontMetricsF metrics(font);
    const QString word = tr("Загрузка");
    // Room for the dots is counted at a fixed width, not by how many are drawn; otherwise the
    // centred word would shift from step to step.
    const qreal rowWidth = metrics.horizontalAdvance(word) + wordToDots + dotsWidth;
    const qreal contentHeight = caretHeight + spacing + metrics.height();
    const qreal top = (height() - contentHeight) / 2;

    QPainterPath caret;
    caret.addRoundedRect(QRectF((width() - caretWidth) / 2, top, caretWidth, caretHeight), caretRadius, caretRadius);
    painter.setOpacity(caretDimmed(n) ? dimmedOpacity : 1);
    painter.fillPath(caret, Theme::accent.resolved());
    // Otherwise the text would fade with the caret.
    painter.setOpacity(1);

    painter.setFont(font);
    painter.setPen(Theme::statusText.resolved());
    const qreal left = (width() - rowWidth) / 2;
    const qreal rowTop = top + caretHeight + spacing;
    const qreal wordWidth = metrics.horizontalAdvance(word);
    painter.drawText(QRectF(left, rowTop, wordWidth, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, word);
    painter.drawText(QRectF(left + wordWidth + wordToDots, rowTop, dotsWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, dots(n));
}
