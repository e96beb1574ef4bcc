#include "LineNumberRulerView.h"

#include "LogicalText.h"
#include "PlainTextView.h"
#include "look/Fonts.h"
#include "look/Theme.h"

#include <QEvent>
#include <QPaintEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <utility>

namespace {

constexpr double labelPoints = 10.5;
constexpr int labelRightMargin = 8;
constexpr QChar thinSpace(0x2009);

} // namespace

LineNumberRulerView::LineNumberRulerView(PlainTextView *textView, const LogicalText &text)
    : QWidget(textView)
    , m_textView(textView)
    , m_text(&text)
    , m_font(Fonts::monospacedSystemFont(labelPoints))
    , m_groupSize(localeGroupSize())
{
    // Each paint fills what it repaints: nothing under the gutter is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    textView->attachGutter(this);
    connect(&text, &LogicalText::contentsEdited, this, &LineNumberRulerView::storageDidEdit);
    connect(&text, &LogicalText::textWillLoad, this, &LineNumberRulerView::textWillLoad);
    connect(textView->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    // The rows the text repaints are the rows whose numbers may have moved:
    // a keystroke repaints one label, not the whole gutter. Colours alone
    // move nothing.
    connect(textView, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy != 0)
            update();
        else if (m_text && !m_text->isApplyingDisplayFormats())
            update(0, rect.top(), width(), rect.height());
    });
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

void LineNumberRulerView::textWillLoad(const QString &text)
{
    // Indexed from the loaded text itself, the gutter neither copies the
    // whole text back at its next paint nor changes its width once the text
    // is in, which would have the view lay out every block again.
    m_index.rebuild(text);
    m_needsFullRebuild = false;
    m_loadIndexed = true;
    const int width = thicknessFor(m_index.lineCount());
    if (width != m_thickness)
        setThickness(width);
}

void LineNumberRulerView::storageDidEdit(TextRange edited, qsizetype delta)
{
    if (std::exchange(m_loadIndexed, false)) {
        update();
        return;
    }
    const qsizetype lines = m_index.lineCount();
    if (!m_needsFullRebuild && m_text) {
        const bool applied = m_index.apply(LineIndex::Range {edited.location, edited.length}, delta,
                                           m_text->substring(edited), m_text->length());
        if (!applied)
            m_needsFullRebuild = true;
        else
            updateThickness();
    }
    // An edit within a line leaves every number where it was; the text's own
    // repaint of that line covers its row.
    if (m_needsFullRebuild || m_index.lineCount() != lines)
        update();
}

void LineNumberRulerView::updateThickness()
{
    if (m_thickness == thicknessFor(m_index.lineCount()))
        return;
    // Never while painting or inside an edit: the view lays itself out anew.
    // The width is that of the lines by then, which a load may have set.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const int width = thicknessFor(m_index.lineCount());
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
    if (!m_textView)
        return;
    if (!isHidden())
        m_textView->setGutterWidth(m_thickness);
    const QRect frame = m_textView->contentsRect();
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
    if (m_textView)
        m_textView->setGutterWidth(0);
}

bool LineNumberRulerView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textView && event->type() == QEvent::Resize)
        placeInView();
    return QWidget::eventFilter(watched, event);
}

void LineNumberRulerView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.fillRect(dirty, Theme::editorBackground.resolved());
    painter.fillRect(QRect(width() - 1, 0, 1, height()), Theme::hairline.resolved());
    PlainTextView *view = m_textView;
    const LogicalText *text = m_text;
    if (!view || !text)
        return;
    if (m_needsFullRebuild || m_index.indexedLength() != text->length()) {
        m_index.rebuild(text->string());
        m_needsFullRebuild = false;
        updateThickness();
    }

    painter.setFont(m_font);
    painter.setPen(Theme::gutterText.resolved());
    const QFontMetricsF metrics(m_font);
    const qreal pitch = view->linePitch();
    for (const auto &[block, rect] : view->visibleBlocks(dirty.top(), dirty.bottom())) {
        if (LogicalText::continuesLine(block))
            continue;
        const qsizetype line = m_index.lineOf(text->toLogical(block.position()));
        const QString label = formatNumber(std::max<qsizetype>(line, 1), m_groupSize);
        const qreal top = rect.top() + view->lineBoxTop(block, 0);
        const qreal x = width() - labelRightMargin - metrics.horizontalAdvance(label);
        const qreal y = top + (pitch - metrics.height()) * 0.5 + metrics.ascent();
        painter.drawText(QPointF(x, y), label);
    }
}
