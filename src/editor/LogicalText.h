#pragma once

#include "DocumentFill.h"
#include "HiddenBreaks.h"
#include "app/TextRange.h"

#include <QObject>
#include <QString>

#include <optional>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// The text the models see (logical), over the text document that shows it.
// The two differ where a line is longer than LongLineSplitter::longLine: the
// document holds it in several display blocks, each after the first marked as
// continuing the line, and the breaks between them are no characters of the
// logical text. This maps positions between the two, reads logical text back,
// puts logical text in (a load, an insertion) and reports every change of the
// logical text; the gutter and the colouring bind to it, the text view shows
// its document.
//
// Document positions are those of QTextCursor and QTextBlock.
class LogicalText : public QObject
{
    Q_OBJECT

public:
    explicit LogicalText(QTextDocument *document, QObject *parent = nullptr);

    QTextDocument *document() const { return m_fill.document(); }

    // Whether `block` continues the line of the block before it.
    static bool continuesLine(const QTextBlock &block);

    // A load: replaces the whole text without an edit (no textDidChange, no
    // undo step) and clears the undo history. A text of more lines than a
    // slice goes in a slice per turn of the event loop: until textDidLoad()
    // the document holds part of it, and string() and length() give the
    // whole text being loaded.
    void load(const QString &text);
    // Whether a load is still putting its text in.
    bool isLoading() const { return m_fill.isRunning(); }
    void setLoadSliceLines(qsizetype lines) { m_fill.setSliceLines(lines); }

    QString string() const;
    qsizetype length() const;
    // The logical text of `range` (LF line breaks, display breaks left out).
    QString substring(TextRange range) const;

    qsizetype toDocument(qsizetype logical) const;
    // The document position of a logical one after the display breaks that
    // sit there: at the start of the later display block.
    qsizetype toDocumentAfter(qsizetype logical) const;
    qsizetype toLogical(qsizetype documentPosition) const;
    // The number of display breaks in the document.
    qsizetype displayBreakCount() const { return m_breaks.count(); }

    // Inserts `text` at `cursor` (replacing its selection) with LF as real
    // line breaks and the long lines of the result held in display blocks.
    void insert(QTextCursor &cursor, const QString &text);
    // Holds each line longer than the bound among the blocks from `first` to
    // `last` in display blocks.
    void splitLongBlocks(QTextBlock first, const QTextBlock &last);

    // Runs `change`, which gives blocks display formats (colours): the
    // document reports it like an edit, but no text changes.
    template<typename Change>
    void applyDisplayFormats(Change &&change)
    {
        m_displayOnly = true;
        change();
        m_displayOnly = false;
    }
    // Whether the change the document reports now is of display formats
    // alone.
    bool isApplyingDisplayFormats() const { return m_displayOnly; }

Q_SIGNALS:
    // After every edit of the user or of the application; never for a load,
    // colouring or highlights.
    void textDidChange();
    // After every change of the logical text, loads included: `edited` is
    // the changed range in the new text, `delta` the new length less the old.
    void contentsEdited(TextRange edited, qsizetype delta);
    // At a load, once the old text is gone and before `text` goes in (the
    // load's contentsEdited follows).
    void textWillLoad(const QString &text);
    // The whole text of a load is in, before the load's contentsEdited.
    void loadFilled();
    // At the end of every load, after its contentsEdited.
    void textDidLoad();

private:
    void onContentsChange(int position, int removed, int added);
    void finishLoad();
    // The logical form of document text that starts at document position
    // `from`.
    QString fromDocumentText(QString raw, qsizetype from) const;

    DocumentFill m_fill;
    HiddenBreaks m_breaks;
    // The logical length of the text of the load under way.
    qsizetype m_loadingLength = 0;
    qsizetype m_lengthBeforeLoad = 0;
    // What a load in slices restores once its text is in.
    std::optional<bool> m_undoBeforeLoad;
    qsizetype m_documentLength = 0;
    bool m_loading = false;
    bool m_displayOnly = false;
};
