#include "PlainTextView.h"

#include "HighlightLayers.h"
#include "look/Theme.h"

#include <QTextCursor>

#include <algorithm>
#include <span>
#include <utility>

// The find matches and the marks of invisible characters: display-only
// backgrounds of the visible part, moved with every edit.

namespace {

constexpr quint32 systemRedLight = 0xFF3B30;
constexpr quint32 systemRedDark = 0xFF453A;
constexpr qreal anomalyAlpha = 0.3;

bool isAnomaly(QChar c)
{
    switch (c.unicode()) {
    case 0x00A0:
    case 0x200B:
    case 0x200C:
    case 0xFEFF:
    case 0x00AD:
        return true;
    default:
        return false;
    }
}

// The invisible characters of `text`, which starts at logical position `offset`.
QList<TextRange> anomaliesIn(QStringView text, qsizetype offset)
{
    QList<TextRange> ranges;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isAnomaly(text.at(i)))
            ranges.append({offset + i, 1});
    }
    return ranges;
}

} // namespace

QList<TextRange> PlainTextView::anomalyRanges() const
{
    const qsizetype n = length();
    if (n < 1 || n >= anomalyScanLimit)
        return {};
    return anomaliesIn(string(), 0);
}

void PlainTextView::applyHighlights(const QList<TextRange> &matches, std::optional<qsizetype> currentIndex)
{
    m_matches = matches;
    m_currentMatch = currentIndex && *currentIndex >= 0 && *currentIndex < matches.size() ? currentIndex : std::nullopt;
    // Once they exist, the marks of invisible characters follow every edit
    // and load (highlightsFollowEdit): the whole text is scanned only at the
    // first request and while a load is still putting its slices in.
    if (!std::exchange(m_highlightsRequested, true) || isLoadingText())
        m_anomalies = anomalyRanges();
    refreshHighlights();
}

void PlainTextView::highlightsFollowEdit(TextRange edited, qsizetype delta)
{
    if (!m_highlightsRequested)
        return;
    // The marks stay on their characters until the next painting is asked
    // for, whatever scrolls into view meanwhile.
    const qsizetype n = length();
    if (n >= anomalyScanLimit) {
        m_anomalies.clear();
    } else if (n - delta >= anomalyScanLimit) {
        m_anomalies = anomalyRanges();
    } else {
        const HighlightLayers::Dropped dropped = HighlightLayers::followEdit(m_anomalies, edited, delta);
        const QList<TextRange> found = anomaliesIn(m_text->substring(edited), edited.location);
        if (!found.isEmpty())
            m_anomalies = m_anomalies.first(dropped.first) + found + m_anomalies.sliced(dropped.first);
    }
    const HighlightLayers::Dropped dropped = HighlightLayers::followEdit(m_matches, edited, delta);
    if (m_currentMatch && *m_currentMatch >= dropped.first)
        m_currentMatch = *m_currentMatch < dropped.first + dropped.count
            ? std::nullopt
            : std::optional<qsizetype>(*m_currentMatch - dropped.count);
    if (!m_matches.isEmpty() || !m_anomalies.isEmpty() || !extraSelections().isEmpty())
        refreshHighlights();
}

void PlainTextView::refreshHighlights()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (m_matches.isEmpty() && m_anomalies.isEmpty()) {
        if (!extraSelections().isEmpty())
            setExtraSelections(selections);
        return;
    }
    QColor red(Theme::appearance() == Theme::Appearance::dark ? systemRedDark : systemRedLight);
    red.setAlphaF(anomalyAlpha);
    const QColor colors[] = {red, Theme::matchHighlight.resolved(), Theme::currentMatchHighlight.resolved()};
    QList<std::span<const TextRange>> layers {
        std::span(m_anomalies.cbegin(), m_anomalies.cend()),
        std::span(m_matches.cbegin(), m_matches.cbegin() + std::min(highlightCap, m_matches.size())),
    };
    if (m_currentMatch)
        layers.append(std::span(m_matches.cbegin() + *m_currentMatch, 1));
    // Only what the viewport shows: painting thousands of marks at once
    // costs a visible pause. Each character shows the colour painted last
    // over it alone, not a blend of the translucent colours under it.
    for (const HighlightLayers::Run &run : HighlightLayers::topmost(layers, visibleRange())) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(int(m_text->toDocument(run.range.location)));
        selection.cursor.setPosition(int(m_text->toDocument(run.range.end())), QTextCursor::KeepAnchor);
        selection.format.setBackground(colors[run.layer]);
        selections.append(selection);
    }
    setExtraSelections(selections);
}
