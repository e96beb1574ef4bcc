#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <algorithm>

class QTextDocument;

// Puts a text at the end of a text document a slice of lines at a time, one
// slice per turn of the event loop. The document's own building of a block
// per line is what a load of a long text costs (some 3 µs a line here, 0.7 s
// for 240,000 lines): in one turn it would hold the window still; in slices
// the window repaints and takes input between them.
//
// The slices still to go are copies that go as they go in, made two a turn
// ahead of the one going in, so that the whole text is not held beside the
// document it has become: from half-way on, and once its other holders let
// go of the text given, the load holds no more than the document and what
// of it is not in yet.
class DocumentFill : public QObject
{
    Q_OBJECT

public:
    // A slice ends after this many line breaks: about 25 ms of the
    // document's work, well under a tenth of a second on a busy machine.
    static constexpr qsizetype defaultSliceLines = 8192;

    explicit DocumentFill(QTextDocument *document, QObject *parent = nullptr);

    QTextDocument *document() const { return m_document; }
    void setSliceLines(qsizetype lines) { m_sliceLines = std::max<qsizetype>(lines, 1); }

    // Starts putting `text` in, the first slice at once: a text of one slice
    // is in when this returns. finished() follows the last slice either way.
    void start(const QString &text);
    // Stops after the slices already in.
    void cancel();
    bool isRunning() const { return m_running; }
    // What is not in the document yet.
    QString remainingText() const;

Q_SIGNALS:
    void finished();

private:
    void insertSlice();
    // Copies the next two slices of the text given, and lets go of it once
    // all are copied.
    void copyAhead();
    void finish();

    QTextDocument *m_document;
    qsizetype m_sliceLines = defaultSliceLines;
    // The text given, until all of it is copied or in.
    QString m_source;
    qsizetype m_copied = 0;
    QList<QString> m_slices;
    bool m_running = false;
    QTimer m_nextSlice;
};
