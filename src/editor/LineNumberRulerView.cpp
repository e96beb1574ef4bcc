/*
 * Paints line numbers beside the text from a line index of its own. Edits reported by the view
 * update the index in storageDidEdit(); when that fails, or before the first paint, a flag leaves
 * the full scan to paintEvent(). A changed line count can change the width, which is applied later
 * from the event loop and reserved in the view as a margin by placeInView(). Showing, hiding and
 * resizing keep that margin and the geometry in step.
 */
#include "LineNumberRulerView.h"

#include "PlainTextView.h"
#include "Theme.h"
#include "app/EditorSettings.h"

#include <QEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {

constexpr double labelPoints = 10.5;
constexpr int labelRightMargin = 8;
constexpr QChar thinSpace(0x2009);

} // namespace

LineNumberRulerView::LineNumberRulerView(PlainTextView *textView)
    : QWidget(textView)
    , m_editorView(textView)
    , m_font(EditorSettings::monospacedSystemFont(labelPoints))
    , m_groupSize(localeGroupSize())
{
    connect(textView, &PlainTextView::contentsEdited, this, &LineNumberRulerView::storageDidEdit);
    connect(textView->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    textView->installEventFilter(this);
    placeInView();
}

int LineNumberRulerView::thicknessFor(qsizetype lineCount)
{
    int digits = 1;
    for (qsizetype n = lineCount; n >= 10; n /= 10)
        ++digits;
    const int d = std::max(digits, 2);
    // At least two digits are allowed for, plus one digit's width per three digits for the
    // separators: 1000 lines give (4 + 1) * 7 + 16 = 51, and 100 to 999 lines give 44, the initial
    // thickness.
    return (d + d / 3) * 7 + 16;
}

QString LineNumberRulerView::formatNumber(qsizetype number, int groupSize)
{
    const QString digits = QString::number(number);
    if (groupSize <= 0)
        return digits;
    QString grouped;
    grouped.reserve(digits.size() * 2);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const qsizetype left = digits.size() - i;
        // Groups are counted from the right: 1234567 in threes is split where 6 and 3 digits are
        // left. The check of the character before keeps a separator from following a minus sign.
        if (i > 0 && left % groupSize == 0 && digits.at(i - 1).isDigit())
            grouped.append(thinSpace);
        grouped.append(digits.at(i));
    }
    return grouped;
}

int LineNumberRulerView::localeGroupSize()
{
    // Qt names no group size: it shows in how a long number is written.
    const QLocale locale;
    const QString written = locale.toString(1234567890LL);
    const qsizetype separator = written.lastIndexOf(locale.groupSeparator());
    if (locale.groupSeparator().isEmpty() || separator < 0)
        return 3;
    // What follows the last separator is one group: "1,234,567,890" has 13 units with the last
    // comma at 9, so 13 - 9 - 1 = 3.
    return int(written.size() - separator - locale.groupSeparator().size());
}

void LineNumberRulerView::storageDidEdit(TextRange edited, qsizetype delta)
{
    // While a rebuild is pending the index describes no current text, so the edit is not applied;
    // the next paint scans everything anyway.
    if (!m_needsFullRebuild && m_editorView) {
        // Only the edited stretch is fetched, which keeps typing in a long text cheap.
        const bool applied = m_index.apply(LineIndex::Range {edited.location, edited.length}, delta,
                                           m_editorView->logicalText(edited), m_editorView->length());
        if (!applied)
            m_needsFullRebuild = true;
        else
            updateThickness();
    }
    update();
}

void LineNumberRulerView::updateThickness()
{
    const int width = thicknessFor(m_index.starts.size());
    if (m_thickness == width)
        return;
    // Never while painting or inside an edit: the view lays itself out anew.
    QMetaObject::invokeMethod(
        this,
        [this, width] {
            // Several of these calls may be queued before the first one runs; a width already
            // reached causes no new layout.
            if (m_thickness != width)
                setThickness(width);
        },
        Qt::QueuedConnection);
}

void LineNumberRulerView::setThickness(int thickness)
{
    m_thickness = thickness;
    placeInView();
    update();
}

void LineNumberRulerView::placeInView()
{
    if (!m_editorView)
        return;
    // A hidden gutter claims no margin; showEvent() comes back here to claim it.
    if (!isHidden())
        m_editorView->setGutterWidth(m_thickness);
    const QRect frame = m_editorView->contentsRect();
    setGeometry(frame.left(), frame.top(), m_thickness, frame.height());
}

void LineNumberRulerView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeInView();
}

void LineNumberRulerView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_editorView)
        m_editorView->setGutterWidth(0);
}

bool LineNumberRulerView::eventFilter(QObject *watched, QEvent *event)
{
    // The gutter is a child placed by hand, so its height must follow each resize of the view. The
    // event itself still goes on to the view.
    if (watched == m_editorView && event->type() == QEvent::Resize)
        placeInView();
    return QWidget::eventFilter(watched, event);
}

void LineNumberRulerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::editorBackground.resolved());
    painter.fillRect(QRect(width() - 1, 0, 1, height()), Theme::hairline.resolved());
    PlainTextView *view = m_editorView;
    if (!view)
        return;
    // A length that differs from the indexed one reveals a text change the index did not follow.
    if (m_needsFullRebuild || m_index.indexedLength != view->length()) {
        m_index.rebuild(view->string());
        m_needsFullRebuild = false;
        updateThickness();
    }

    painter.setFont(m_font);
    painter.setPen(Theme::gutterText.resolved());
    const QFontMetricsF metrics(m_font);
    const qreal pitch = view->linePitch();
    for (const auto &[block, rect] : view->visibleBlocks()) {
        if (PlainTextView::continuesLine(block))
            continue;
        const qsizetype start = view->toLogicalPosition(block.position());
        const auto line = std::upper_bound(m_index.starts.cbegin(), m_index.starts.cend(), start)
            - m_index.starts.cbegin();
        const QString label = formatNumber(std::max<qsizetype>(line, 1), m_groupSize);
        const qreal top = rect.top() + view->lineBoxTop(block, 0);
        const qreal x = width() - labelRightMargin - metrics.horizontalAdvance(label);
        // Centres the smaller digits in the height of the block's first line: a pitch of 20 and a
        // font height of 14 leave 3 above.
        const qreal y = top + (pitch - metrics.height()) * 0.5 + metrics.ascent();
        painter.drawText(QPointF(x, y), label);
    }
}
