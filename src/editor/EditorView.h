#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class AppState;
class LineNumberRulerView;
class OpenDocument;
class PlainTextView;
class SyntaxHighlighter;

// The editor the main window embeds: the text view with its line-number
// gutter, invisible characters and syntax colouring, kept in step with the
// open document and the application state, and reporting back every edit,
// caret move and scroll.
//
// While a document is open its live text exists only here: the document's
// current text enters the view when it is made and again at each new load
// generation, and the document reads the text back through the find model's
// reference to the view, which this view sets.
class EditorView : public QWidget
{
    Q_OBJECT

public:
    // In texts of this many units or more the caret's line is not counted.
    static constexpr qsizetype caretLineLimit = 500'000;

    explicit EditorView(AppState &state, QWidget *parent = nullptr);
    // Hands the last edits to the document while it can still read them here.
    ~EditorView() override;

    PlainTextView *textView() const { return m_textView; }
    LineNumberRulerView *ruler() const { return m_ruler; }
    SyntaxHighlighter *highlighter() const { return m_highlighter; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshEditability();
    void refreshInvisibles();
    void refreshLineNumbers();
    void refreshLanguage();
    void refreshFont();
    void refreshText();
    // Focus, find matches, colours and the reports, once the state's
    // notification that led here is over.
    void scheduleSettling();

    void textDidChange();
    // The whole text of a load is in the view.
    void textDidLoad();
    // The visible part moved or changed its size.
    void boundsChanged();
    void reportViewport();
    void reportSelection();

    QPointer<AppState> m_app;
    QPointer<OpenDocument> m_document;
    PlainTextView *m_textView = nullptr;
    LineNumberRulerView *m_ruler = nullptr;
    SyntaxHighlighter *m_highlighter = nullptr;
    // The generation whose text is in the view.
    qint64 m_lastGeneration = 0;
    // The font last applied; the settings' defaults change nothing.
    QString m_fontName;
    double m_fontSize = 13;
    // Set while a load replaces the text: the view does not report into the
    // state from inside the state's own notification, nor while a long text
    // is still going in.
    bool m_replacingText = false;
};
