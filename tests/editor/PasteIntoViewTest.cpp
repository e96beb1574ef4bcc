/*
 * Follows pastes and drops from the clipboard or a drop event into a text view, checking the
 * inserted text together with the undo steps, edit signals and language guess that come with it.
 * Two tests go through EditorView on an AppState, which opens with the note written just before
 * it. The others use a bare view, which cleans up quotes, dashes and blanks only once it has been
 * given settings. Content that yields no text must leave the view as it was.
 */
#include "ViewTestSupport.h"
#include "app/AppState.h"
#include "app/EditorSettings.h"
#include "editor/EditorView.h"
#include "store/Language.h"
#include "support/NoteFiles.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

using namespace ViewTestSupport;

namespace {

// Enough C source for the language guess to settle on C, with the line feeds already in the form a
// paste leaves them.
const QString code = QStringLiteral("#include <stdio.h>\n\nint main(void)\n{\n    return 0;\n}\n");

// The editor's text view, as the main window has it: its pastes are cleaned
// by the state's settings and sniffed by the state.
TEST(PasteIntoView, APasteIsOneUndoStepSeenAsAnEditAndSniffed)
{
    // The note must be written before the state and the editor are made, as they open with it and
    // the assertion below depends on its text.
    NoteFiles::writeNote(QStringLiteral("ab.txt"), "ab");
    AppState state;
    EditorView editor(state);
    PlainTextView *view = editor.textView();
    ASSERT_EQ(view->string(), QStringLiteral("ab"));
    QSignalSpy edits(view, &PlainTextView::textDidChange);
    // Selects the "b", so the paste replaces text as well as adding some. The undo must then bring
    // the "b" back in the same step.
    view->selectRange(1, 1);
    QApplication::clipboard()->setText(QStringLiteral("x\r\ny\u200B") + code);
    view->paste();
    EXPECT_EQ(view->string(), QStringLiteral("ax\ny") + code);
    EXPECT_EQ(caret(*view), view->length());
    // Removing the selection and inserting the text must be reported as one edit, not two.
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(state.syntaxLanguage(), Language::c);
    view->undo();
    EXPECT_EQ(view->string(), QStringLiteral("ab"));
}

TEST(PasteIntoView, TheCleanUpSwitchesApplyOnlyToAViewGivenTheSettings)
{
    QMimeData data;
    data.setText(QStringLiteral("«a» — b  \n\n\n\nc"));
    {
        // Without settings the quotes, the dash, the blanks at the line's end and the empty lines
        // all stay.
        auto view = makeView();
        ASSERT_TRUE(view->insertDataAsText(data));
        EXPECT_EQ(view->string(), QStringLiteral("«a» — b  \n\n\n\nc"));
    }
    // Switched on after the view was given them: a paste reads them as it
    // happens.
    EditorSettings settings;
    auto view = makeView();
    view->setPasteSettings(&settings);
    settings.setCleanupQuotes(true);
    settings.setCleanupDashes(true);
    settings.setCleanupTrimTrailing(true);
    settings.setCleanupCollapseBlank(true);
    ASSERT_TRUE(view->insertDataAsText(data));
    // The guillemets and the dash become ASCII, the two blanks before the break go, and the run of
    // four line feeds shrinks to two, which leaves one empty line.
    EXPECT_EQ(view->string(), QStringLiteral("\"a\" - b\n\nc"));
}

TEST(PasteIntoView, NothingIsInsertedOrSniffedWhenNoSourceYieldsText)
{
    NoteFiles::writeNote(QStringLiteral("kept.txt"), "kept");
    AppState state;
    EditorView editor(state);
    PlainTextView *view = editor.textView();
    ASSERT_EQ(view->string(), QStringLiteral("kept"));
    QSignalSpy edits(view, &PlainTextView::textDidChange);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Allocated on the heap because the clipboard takes ownership of the data it is given.
    auto *data = new QMimeData;
    data->setImageData(image);
    QApplication::clipboard()->setMimeData(data);
    view->paste();
    view->pasteAsPlainText();
    EXPECT_EQ(view->string(), QStringLiteral("kept"));
    EXPECT_EQ(edits.count(), 0);
    // An empty insertion would leave the text equal but could still add an undo step, so that is
    // checked as well.
    EXPECT_FALSE(view->document()->isUndoAvailable());
    EXPECT_EQ(state.syntaxLanguage(), Language::plain);
}

// The data is described by a function that fills it, because QMimeData is a QObject and cannot be
// copied into a table.
struct Drop
{
    const char *name;
    std::function<void(QMimeData &)> fill;
    QString inserted; // empty for a drop that must be refused
};

// A drop as a person makes one: the drag enters the view and is let go over
// it. One that yields text is taken and inserted; one that yields none is
// refused as it enters and again when it is let go, and changes nothing.
TEST(PasteIntoView, ADropIsTakenExactlyWhenItYieldsText)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const Drop drops[] = {
        {"plain text", [](QMimeData &data) { data.setText(QStringLiteral("dropped")); }, u"dropped"_qs},
        {"html with text", [](QMimeData &data) { data.setHtml(QStringLiteral("<p><i>dropped</i></p>")); },
         u"dropped"_qs},
        {"a link", [](QMimeData &data) { data.setUrls({QUrl(QStringLiteral("https://example.org/"))}); },
         u"https://example.org/"_qs},
        {"an image", [image](QMimeData &data) { data.setImageData(image); }, {}},
        {"html holding only an image",
         [](QMimeData &data) { data.setHtml(QStringLiteral("<p><img src=\"data:image/png;base64,AAAA\"></p>")); },
         {}},
        {"empty plain text", [](QMimeData &data) { data.setText({}); }, {}},
    };
    for (const Drop &drop : drops) {
        SCOPED_TRACE(drop.name);
        // A new view for each drop, so the size check starts from the 4 characters of "kept".
        auto view = makeView(QStringLiteral("kept"));
        QMimeData data;
        drop.fill(data);
        const QPoint at(60, 30);
        // Both events hold a pointer to data, which therefore has to outlive them. They go to the
        // viewport, since that is the widget of a scroll area that receives drags.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDropEvent release(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &release);
        // Acceptance is tied to the expected text: a drag that is accepted but inserts nothing
        // would fail here, and so would one that inserts after being refused.
        const bool taken = !drop.inserted.isEmpty();
        EXPECT_EQ(enter.isAccepted(), taken);
        EXPECT_EQ(release.isAccepted(), taken);
        // Taking the inserted text out again makes the check independent of where the drop put it.
        // The size then shows it went in exactly once: 4 + 7 = 11 for "dropped".
        EXPECT_EQ(view->string().remove(drop.inserted), u"kept"_qs);
        EXPECT_EQ(view->string().size(), 4 + drop.inserted.size());
    }
}

TEST(PasteIntoView, RichTextAndLinksArriveAsTheirPlainCharacters)
{
    auto view = makeView();
    QMimeData html;
    html.setHtml(QStringLiteral("<p><b>Жирный</b>&nbsp;текст</p>"));
    ASSERT_TRUE(view->insertDataAsText(html));
    // The non-breaking space from the HTML arrives as an ordinary one, and the bold leaves no
    // trace.
    EXPECT_EQ(view->string(), QStringLiteral("Жирный текст"));

    // Empties the view, or the link would be added to the text pasted before it.
    view->setDocumentText({});
    QMimeData link;
    link.setUrls({QUrl(QStringLiteral("https://example.org/a%20b?q=1"))});
    ASSERT_TRUE(view->insertDataAsText(link));
    // The %20 must stay encoded, as a decoded blank would break the link in plain text.
    EXPECT_EQ(view->string(), QStringLiteral("https://example.org/a%20b?q=1"));
}

} // namespace
