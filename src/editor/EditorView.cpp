#include "EditorView.h"

#include "LineNumberRulerView.h"
#include "LogicalText.h"
#include "PlainTextView.h"
#include "SyntaxHighlighter.h"
#include "app/AppState.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

EditorView::EditorView(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_app(&state)
    , m_document(&state.document())
    , m_textView(new PlainTextView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textView);

    m_textView->applyPlainConfiguration();
    m_textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_textView->setPasteSettings(&state.settings());
    m_replacingText = true;
    m_textView->setDocumentText(m_document->currentText());
    m_lastGeneration = m_document->loadGeneration();

    m_ruler = new LineNumberRulerView(m_textView, m_textView->logicalText());
    refreshLineNumbers();
    m_highlighter = new SyntaxHighlighter(m_textView, m_textView->logicalText(), this);
    refreshLanguage();

    // The text view moves its lines itself (keys, the caret, finding) with
    // the scroll bar's signals blocked: a change of the visible part shows
    // only as a request to repaint the viewport moved by some rows.
    connect(m_textView, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy != 0)
            boundsChanged();
    });
    // The document grows or shrinks as it is laid out and edited.
    connect(m_textView->verticalScrollBar(), &QScrollBar::rangeChanged, this, &EditorView::reportViewport);
    m_textView->installEventFilter(this);
    connect(m_textView, &PlainTextView::contentsEdited, this, [this](TextRange edited, qsizetype delta) {
        // A load is the state's own text, not an edit.
        if (m_app && !m_replacingText)
            m_app->editorTextEdited(edited, delta);
    });
    connect(m_textView, &PlainTextView::textDidChange, this, &EditorView::textDidChange);
    connect(m_textView, &PlainTextView::textDidLoad, this, &EditorView::textDidLoad);
    connect(m_textView, &PlainTextView::dataInserted, this, [this](const QString &text) {
        if (m_app)
            m_app->sniffAfterPaste(text, m_textView);
    });
    connect(m_textView, &QPlainTextEdit::cursorPositionChanged, this, &EditorView::reportSelection);
    connect(m_textView, &QPlainTextEdit::selectionChanged, this, &EditorView::reportSelection);

    FindModel &find = state.findModel();
    find.setTextView(m_textView);
    // The text the document published before the editor was made is the
    // editor's now, and read back through the find model from here on.
    m_document->setTextHeldByEditor(true);
    m_textView->onEscape = [weakFind = QPointer<FindModel>(&find)] {
        if (weakFind)
            weakFind->hide();
    };

    connect(m_document, &OpenDocument::isReadOnlyChanged, this, &EditorView::refreshEditability);
    connect(m_document, &OpenDocument::isLoadingChanged, this, &EditorView::refreshEditability);
    connect(&state, &AppState::showInvisiblesChanged, this, &EditorView::refreshInvisibles);
    connect(&state, &AppState::showLineNumbersChanged, this, &EditorView::refreshLineNumbers);
    connect(&state, &AppState::syntaxLanguageChanged, this, &EditorView::refreshLanguage);
    connect(m_document, &OpenDocument::loadGenerationChanged, this, &EditorView::refreshText);
    connect(&state.settings(), &EditorSettings::fontNameChanged, this, &EditorView::refreshFont);
    connect(&state.settings(), &EditorSettings::fontSizeChanged, this, &EditorView::refreshFont);
    refreshInvisibles();
    refreshFont();
    if (m_textView->isLoadingText())
        refreshEditability();
    else
        textDidLoad();
}

EditorView::~EditorView()
{
    // The document reads the live text through the view: the last edits
    // must reach it before the view goes.
    if (m_app && m_app->findModel().textView() == m_textView) {
        m_document->flushCore(false);
        m_document->setTextHeldByEditor(false);
        m_app->findModel().setTextView(nullptr);
    }
}

void EditorView::refreshEditability()
{
    if (m_document)
        m_textView->setReadOnly(m_document->isReadOnly() || m_document->isLoading() || m_textView->isLoadingText());
}

void EditorView::refreshInvisibles()
{
    if (m_app)
        m_textView->setShowInvisibles(m_app->showInvisibles());
}

void EditorView::refreshLineNumbers()
{
    // isHidden() tells whether the ruler itself was hidden, even while the window is not shown
    // yet, which isVisible() would not. Equal values mean a mismatch: hidden and wanted, or shown
    // and unwanted.
    if (m_app && m_ruler->isHidden() == m_app->showLineNumbers())
        m_ruler->setVisible(m_app->showLineNumbers());
}

void EditorView::refreshLanguage()
{
    if (m_app)
        m_highlighter->setLanguage(m_app->syntaxLanguage());
}

void EditorView::refreshFont()
{
    if (!m_app)
        return;
    const EditorSettings &settings = m_app->settings();
    // The fields start as an empty name and size 13, so settings with just these values leave the
    // view's font alone. The size is compared exactly, as it is a copy of the setting.
    if (settings.fontName() == m_fontName && settings.fontSize() == m_fontSize)
        return;
    m_fontName = settings.fontName();
    m_fontSize = settings.fontSize();
    // The document's default font is the font of all text and of what is
    // typed next: typing carries no font of its own.
    m_textView->setFont(settings.makeFont());
}

void EditorView::refreshText()
{
    if (!m_document || m_document->loadGeneration() == m_lastGeneration)
        return;
    m_lastGeneration = m_document->loadGeneration();
    m_replacingText = true;
    m_textView->setDocumentText(m_document->currentText());
    m_document->setTextHeldByEditor(true);
    if (m_textView->isLoadingText())
        refreshEditability();
}

void EditorView::textDidLoad()
{
    m_replacingText = false;
    refreshEditability();
    scheduleSettling();
}

void EditorView::scheduleSettling()
{
    // Queued with this view as its context, so the call is dropped if the view is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_textView->hasWindow())
                m_textView->focusView();
            if (m_app)
                m_app->findModel().recomputeNow();
            m_highlighter->rehighlight();
            reportSelection();
            reportViewport();
        },
        Qt::QueuedConnection);
}

void EditorView::textDidChange()
{
    if (m_app)
        m_app->editorTextDidChange();
    m_highlighter->scheduleRehighlight(m_highlighter->limits().editDelay);
}

void EditorView::boundsChanged()
{
    // Long texts are coloured only around the visible part.
    if (m_textView->length() > m_highlighter->limits().wholeTextLength)
        m_highlighter->scheduleRehighlight(m_highlighter->limits().scrollDelay);
    reportViewport();
}

void EditorView::reportViewport()
{
    if (!m_app || m_replacingText)
        return;
    const std::optional<EditorTextView::ScrollGeometry> geometry = m_textView->scrollGeometry();
    // Without a laid-out height the state keeps its last values, and the divisions below never
    // meet a zero.
    if (!geometry || geometry->documentHeight <= 0)
        return;
    // The scroll bar of a QPlainTextEdit counts lines, not pixels. At value 50 and a pitch of 16,
    // top is 800; in a document 4000 high with 600 visible, the start is 0.2 and the fraction
    // 0.15.
    const double top = m_textView->verticalScrollBar()->value() * m_textView->linePitch();
    m_app->setViewportStart(std::max(top / geometry->documentHeight, 0.0));
    m_app->setViewportFraction(std::min(geometry->visibleHeight / geometry->documentHeight, 1.0));
}

void EditorView::reportSelection()
{
    if (!m_app || m_replacingText)
        return;
    const qsizetype n = m_textView->length();
    const qsizetype location = std::min(n, m_textView->selectedRange().location);
    if (n >= caretLineLimit) {
        m_app->setCursorLine(1);
        m_app->setCursorColumn(location + 1);
        return;
    }
    // Blocks are lines, except the display blocks that hold one long line:
    // each of those before the caret is one unit more in the document.
    const LogicalText &text = m_textView->logicalText();
    const qsizetype position = text.toDocument(location);
    QTextBlock block = text.document()->findBlock(int(position));
    const qsizetype line = block.blockNumber() - (position - location) + 1;
    while (LogicalText::continuesLine(block))
        block = block.previous();
    m_app->setCursorLine(line);
    m_app->setCursorColumn(location - text.toLogical(block.position()) + 1);
}

bool EditorView::eventFilter(QObject *watched, QEvent *event)
{
    // The text view lays out its scroll range after its own resize handling.
    if (watched == m_textView && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &EditorView::boundsChanged, Qt::QueuedConnection);
    // The resize is only observed; the text view still receives it.
    return QWidget::eventFilter(watched, event);
}
