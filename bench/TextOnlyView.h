/*
 * Serves one stored string through the text view interface, with no widget behind it. The reading
 * calls answer from that string, while those for selecting, scrolling, highlighting and editing do
 * nothing or give empty answers, so the text changes only through setText().
 */
#pragma once

#include "app/EditorTextView.h"

#include <QObject>
#include <QString>

// Just the text: what the find model reads of a view.
class TextOnlyView : public QObject, public EditorTextView
{
public:
    explicit TextOnlyView(QString text)
        : m_text(std::move(text))
    {
    }

    QObject *viewObject() override { return this; }
    QString string() const override { return m_text; }
    qsizetype length() const override { return m_text.size(); }
    // mid() clips to the text: a range running past the end gives what is left of it.
    QString substring(TextRange range) const override { return m_text.mid(range.location, range.length); }
    std::optional<ScrollGeometry> scrollGeometry() const override { return std::nullopt; }
    void scrollToOffset(double) override {}
    TextRange selectedRange() const override { return {}; }
    void selectRange(qsizetype, qsizetype) override {}
    void scrollRangeToVisible(qsizetype, qsizetype) override {}
    void focusView() override {}
    bool isEditable() const override { return false; }
    bool hasWindow() const override { return false; }
    void insertText(const QString &, TextRange) override {}
    void replaceAllText(const QString &) override {}
    void applyHighlights(const QList<TextRange> &, std::optional<qsizetype>) override {}

    void setText(QString text) { m_text = std::move(text); }

private:
    QString m_text;
};
