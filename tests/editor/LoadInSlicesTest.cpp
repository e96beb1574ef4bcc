/*
 * Checks that a view loads a long text in slices of lines on successive turns of the event loop,
 * and that nobody reading the view can tell the difference. The slice size is set on a view before
 * its text, since the load starts inside setDocumentText: the first slice goes in during that call
 * and the rest while the test waits in the event loop. Signal spies count the start and end of
 * loads, and a view loaded in one piece serves as the model for the finished document.
 */
#include "ViewTestSupport.h"
#include "editor/LongLineSplitter.h"
#include "support/QStringPrinter.h"
#include "support/TestEnvironment.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ViewTestSupport;

namespace {

constexpr qsizetype sliceLines = 50;

// Numbered lines with one line long enough to be held in display blocks.
QString longText(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i) {
        text += QStringLiteral("строка %1 of the text\n").arg(i);
        if (i == lines / 2)
            text += QString(LongLineSplitter::longLine + 5000, u'x') + u'\n';
    }
    return text;
}

// The blocks of a view as text with their display marks: what a person
// would see laid out, line by line.
QStringList blocksOf(const PlainTextView &view)
{
    QStringList blocks;
    // A block that continues a line gets a leading "+", so two documents with equal text but
    // different cuts compare as different.
    for (QTextBlock block = view.document()->firstBlock(); block.isValid(); block = block.next())
        blocks.append((LogicalText::continuesLine(block) ? QStringLiteral("+") : QString()) + block.text());
    return blocks;
}

// Records, at every turn of the event loop, how many blocks the view holds,
// until the load is in.
QList<int> blockCountsPerTurn(PlainTextView &view)
{
    QList<int> counts;
    QTimer turn;
    // A timer of interval 0 fires once per pass of the event loop, so each entry is one moment at
    // which other events could run.
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] { counts.append(view.document()->blockCount()); });
    turn.start();
    if (!TestEnvironment::waitUntil([&] { return !view.isLoadingText(); }, 30'000))
        ADD_FAILURE() << "the load never ended";
    return counts;
}

} // namespace

TEST(LoadInSlices, ALongTextGoesInASliceAtATimeAndTheWindowGetsControlBetween)
{
    const QString text = longText(1000);
    const auto reference = makeView(text);
    // The default slice size has to hold the whole text, or the reference would itself be a sliced
    // load and prove nothing.
    ASSERT_FALSE(reference->isLoadingText()) << "a text of one slice is in at once";

    const auto view = makeView();
    view->setLoadSliceLines(sliceLines);
    QSignalSpy loading(view.get(), &PlainTextView::loadingTextChanged);
    QSignalSpy loaded(view.get(), &PlainTextView::textDidLoad);
    view->setDocumentText(text);

    ASSERT_TRUE(view->isLoadingText());
    // One slice of 50 lines is in by now, far below the 250 blocks allowed here.
    EXPECT_LT(view->document()->blockCount(), 1000 / 4);
    EXPECT_EQ(view->string(), text) << "the state reads the whole text while it goes in";
    EXPECT_EQ(view->length(), text.size());
    EXPECT_EQ(loaded.count(), 0);

    const QList<int> counts = blockCountsPerTurn(*view);
    // Every slice but the first went in on a turn of its own, with other
    // events handled in between.
    EXPECT_GE(counts.size(), 1000 / sliceLines - 1);
    EXPECT_TRUE(std::is_sorted(counts.cbegin(), counts.cend()));
    EXPECT_GT(counts.last(), counts.first());

    EXPECT_EQ(loaded.count(), 1);
    // One change to true as the load starts and one to false as it ends, with none for the slices
    // between.
    ASSERT_EQ(loading.count(), 2);
    EXPECT_TRUE(loading.at(0).at(0).toBool());
    EXPECT_FALSE(loading.at(1).at(0).toBool());
    EXPECT_EQ(view->string(), text);
    EXPECT_EQ(blocksOf(*view), blocksOf(*reference)) << "the same display blocks as a load in one piece";
    // The slices are inserted by many separate edits, none of which may be left for the user to
    // undo.
    EXPECT_FALSE(view->document()->isUndoAvailable());
    EXPECT_EQ(caret(*view), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);

    // The view edits and undoes as after any load.
    putCaret(*view, 0);
    type(view.get(), QStringLiteral("ж"));
    EXPECT_EQ(view->string(), u'ж' + text);
    view->undo();
    EXPECT_EQ(view->string(), text);
}

TEST(LoadInSlices, ANewLoadStopsTheOneUnderWay)
{
    const auto view = makeView();
    view->setLoadSliceLines(sliceLines);
    QSignalSpy loaded(view.get(), &PlainTextView::textDidLoad);
    QSignalSpy loading(view.get(), &PlainTextView::loadingTextChanged);
    view->setDocumentText(longText(1000));
    ASSERT_TRUE(view->isLoadingText());
    // Lets the event loop run once, so that the first load replaced below is already past its
    // opening slice.
    QCoreApplication::processEvents();

    struct Case
    {
        const char *name;
        QString text;
    };
    // Each replaces a load still under way: one in a turn, one in slices.
    for (const Case &c : {Case {"a short text", QStringLiteral("short\ntext")}, Case {"a long text", longText(300)}}) {
        SCOPED_TRACE(c.name);
        // This load is replaced before the event loop runs again, so it has no chance to finish.
        // In the first round it also replaces the load started above the loop.
        view->setDocumentText(longText(1000));
        view->setDocumentText(c.text);
        ASSERT_TRUE(TestEnvironment::waitUntil([&] { return !view->isLoadingText(); }, 30'000));
        // A slice still queued by a stopped load would arrive after the new load has ended. This
        // wait gives it time to show up in the text compared next.
        TestEnvironment::spin(50);
        EXPECT_EQ(view->string(), c.text);
        EXPECT_EQ(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        EXPECT_FALSE(loading.constLast().at(0).toBool());
        putCaret(*view, 0);
        type(view.get(), QStringLiteral("a"));
        ASSERT_TRUE(view->document()->isUndoAvailable()) << "undo is back after the load";
        view->undo();
        EXPECT_EQ(view->string(), c.text);
    }
    // Five loads were started, one before the loop and two in each of its two rounds. Just the
    // last of each round ran to its end.
    EXPECT_EQ(loaded.count(), 2) << "the stopped loads never report themselves done";
}

TEST(LoadInSlices, TheDocumentKeepsATextOfOneSliceAfterItsGiverLetsGo)
{
    const auto view = makeView();
    view->setLoadSliceLines(sliceLines);
    for (const QString &piece : {QStringLiteral("одна строка без перевода"), QStringLiteral("a\nb\n"), QString()}) {
        SCOPED_TRACE(piece.toStdString());
        QString given = piece.repeated(3);
        // Building from pointer and size copies the characters. A plain assignment would share the
        // buffer with given, and the comparison would then rest on the string under suspicion.
        const QString expected = QString(given.constData(), given.size());
        view->setDocumentText(given);
        // Overwrites the giver's characters and then drops them, so a document that merely pointed
        // at that buffer would read as "#" or worse.
        given.fill(u'#');
        given = QString();
        EXPECT_EQ(view->string(), expected);
        // The document's raw text has U+2029 between blocks where the logical text has a line
        // feed. It is read apart from string() because the two may come from different storage.
        EXPECT_EQ(view->document()->toRawText(), QString(expected).replace(u'\n', QChar::ParagraphSeparator));
    }
}
