#pragma once

#include "LineCommands.h"
#include "LogicalText.h"
#include "VisibleBlock.h"
#include "app/EditorTextView.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <optional>

class EditorSettings;
class SpacedDocumentLayout;

// The one text view of the application: plain text in one monospaced font,
// lines 1.5 apart, everything from outside cleaned to plain text on its way
// in, find matches and suspicious invisible characters painted as display-only
// backgrounds.
//
// The text the models see (logical) can differ from the widget's document
// (see LogicalText, which the view holds its text in). Positions in the
// EditorTextView interface and in the signals are logical; the widget's own
// (QTextCursor, QTextBlock) are document positions, converted by
// logicalText().
class PlainTextView : public QPlainTextEdit, public EditorTextView
{
    Q_OBJECT

public:
    // The anomalies are not searched in texts of this many units or more.
    static constexpr qsizetype anomalyScanLimit = 2'000'000;
    // At most this many find matches are painted at once.
    static constexpr qsizetype highlightCap = 5000;

    explicit PlainTextView(QWidget *parent = nullptr);
    ~PlainTextView() override;

    // Font, line height, insets, colours, caret, selection colour, undo, no
    // rich text. Called once right after creation by whoever builds the view.
    void applyPlainConfiguration();

    // Run instead of anything else when Escape is pressed; nothing happens
    // on Escape while it is empty.
    std::function<void()> onEscape;

    bool showInvisibles() const { return m_showInvisibles; }
    void setShowInvisibles(bool show);

    // The text the view shows, as the models see it; the gutter and the
    // colouring bind to it.
    const LogicalText &logicalText() const { return *m_text; }

    // A load: replaces the whole text without an edit (no textDidChange, no
    // undo step), the caret at 0, scrolled to the top, undo history cleared.
    // A long text goes in a slice per turn of the event loop, until
    // textDidLoad() (see LogicalText::load).
    void setDocumentText(const QString &text);
    // Whether a load is still putting its text in.
    bool isLoadingText() const { return m_text->isLoading(); }
    void setLoadSliceLines(qsizetype lines) { m_text->setLoadSliceLines(lines); }

    // The one way display-only formats (syntax colours) reach a block: they
    // replace the block's layout formats and the block is laid out again,
    // without any edit, undo step or textDidChange.
    void setDisplayFormats(const QTextBlock &block, const QList<QTextLayout::FormatRange> &formats);

    // The logical range of the blocks in the viewport.
    TextRange visibleRange() const;
    QList<VisibleBlock> visibleBlocks() const;
    // The visible blocks that reach into the viewport rows [top, bottom].
    QList<VisibleBlock> visibleBlocks(int top, int bottom) const;
    qreal linePitch() const;
    qreal lineBoxTop(const QTextBlock &block, int line) const;

    // Takes `gutter`, a child widget of the view shown in the viewport
    // margin: it goes while the view is still whole, since it reads the view
    // as it hides.
    void attachGutter(QWidget *gutter);
    // Reserves `width` at the left of the viewport for the gutter.
    void setGutterWidth(int width);

    // The settings whose clean-up switches everything pasted or dropped
    // follows; without them only line breaks and invisible characters are
    // cleaned.
    void setPasteSettings(const EditorSettings *settings);
    // Inserts what `data` yields at the selection as one step, like typing,
    // then reports it with dataInserted(); false when it yields nothing, and
    // then nothing changes.
    bool insertDataAsText(const QMimeData &data);

    QList<TextRange> anomalyRanges() const;

    // EditorTextView
    QObject *viewObject() override { return this; }
    QString string() const override { return m_text->string(); }
    qsizetype length() const override { return m_text->length(); }
    QString substring(TextRange range) const override { return m_text->substring(range); }
    std::optional<ScrollGeometry> scrollGeometry() const override;
    void scrollToOffset(double y) override;
    TextRange selectedRange() const override;
    void selectRange(qsizetype start, qsizetype length) override;
    void scrollRangeToVisible(qsizetype start, qsizetype length) override;
    void focusView() override;
    bool isEditable() const override;
    bool hasWindow() const override;
    void insertText(const QString &text, TextRange range) override;
    void replaceAllText(const QString &text) override;
    void applyHighlights(const QList<TextRange> &matches, std::optional<qsizetype> currentIndex) override;

public Q_SLOTS:
    void pasteAsPlainText();
    void pasteAsRichText();
    // The inherited undo and redo, followed by the selection that an
    // application's edit put aside for them.
    void undo();
    void redo();

    // The line commands, sent by name to the focused view by the menus and
    // the palette. Each is one undo step reported as an edit, leaves its
    // result selected or the caret placed, and does nothing while the view is
    // not editable or when the text would stay as it is.
    void moveLineUp();
    void moveLineDown();
    void duplicateLine();
    void deleteLine();
    void sortLines();
    void removeDuplicateLines();
    void trimTrailingWhitespace();
    void collapseBlankLines();
    void uppercaseSelection();
    void lowercaseSelection();

Q_SIGNALS:
    // After every edit of the user or of the application; never for a load,
    // colouring or highlights.
    void textDidChange();
    // After every change of the logical text, loads included: `edited` is
    // the changed range in the new text, `delta` the new length less the old.
    void contentsEdited(TextRange edited, qsizetype delta);
    // At the end of every load, once its whole text is in, after its
    // contentsEdited.
    void textDidLoad();
    // A load starts or stops taking more than the turn it began in.
    void loadingTextChanged(bool loading);
    // A paste or a drop put in `text`, the plain text its data yielded, so
    // that the language can be sniffed from it.
    void dataInserted(const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    class SelectionStep;

    // What a load changes in the view itself, once the old text is gone and
    // once the new one is in.
    void prepareForLoad(const QString &text);
    void settleAfterLoad();
    void applyColors();
    void refreshHighlights();
    // Moves the painted ranges with an edit and marks the invisible
    // characters it brought in.
    void highlightsFollowEdit(TextRange edited, qsizetype delta);
    void typeSplitting(const std::function<void()> &typing, qsizetype typed);
    void applyPendingSelection();
    void applyLineCommand(std::optional<LineCommands::Edit> (*command)(const QString &, TextRange));
    QRect caretRect() const;
    void updateCaret();
    void restartCaret();
    // Handles the keys whose meaning changes at a display break; true when
    // the key was handled.
    bool handleKeyAtDisplayBreak(QKeyEvent *event);

    SpacedDocumentLayout *m_layout = nullptr;
    LogicalText *m_text = nullptr;
    QPointer<QWidget> m_gutter;
    QPointer<const EditorSettings> m_pasteSettings;
    // What a load in slices restores once its text is in.
    std::optional<Qt::ScrollBarPolicy> m_scrollBarPolicyBeforeLoad;
    bool m_loadingTextReported = false;
    bool m_showInvisibles = false;
    std::optional<TextRange> m_pendingSelection;
    QTimer m_caretTimer;
    bool m_caretOn = false;
    QRect m_caretArea;
    QList<TextRange> m_matches;
    std::optional<qsizetype> m_currentMatch;
    QList<TextRange> m_anomalies;
    // Whether highlights were ever asked for: only then are the invisible
    // characters marked.
    bool m_highlightsRequested = false;
};
