/*
 * Shows the shortcut table as a scrolling reference, with key combinations at the left and their
 * titles at the right. sections turns the table into plain rows, with the quick note's keys
 * supplied from the settings, and rebuild lays these rows out on a new page that replaces the old
 * one. Colours and key texts are fixed when a page is built, so a change of the appearance or of
 * the quick-note hot key rebuilds it whole.
 */
#include "ShortcutsView.h"

#include "app/EditorSettings.h"
#include "app/HotKeyManager.h"
#include "app/Shortcuts.h"
#include "look/Theme.h"
#include "look/UiStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int inset = 24;
constexpr int sectionSpacing = 18;
constexpr int lineSpacing = 6;
constexpr int keysToTitle = 12;
constexpr int keysWidth = 110;
constexpr double sectionPoints = 11;
constexpr double keysPoints = 12;
constexpr double titlePoints = 12.5;

QLabel *label(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    // Plain text keeps a character such as < in a combination from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

ShortcutsView::ShortcutsView(const EditorSettings *settings, QWidget *parent)
    : QScrollArea(parent)
    , m_settings(settings)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    // A scroll bar that is always there leaves the wrapping labels the same width however tall the
    // page grows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rebuild();
    if (settings)
        connect(settings, &EditorSettings::quickNoteHotKeyIDChanged, this, &ShortcutsView::rebuild);
    if (Theme *theme = Theme::instance())
        connect(theme, &Theme::appearanceChanged, this, &ShortcutsView::rebuild);
}

QString ShortcutsView::quickNoteKeys(const EditorSettings *settings)
{
    // Without settings no id is passed, and HotKeyManager decides which combination that means.
    return HotKeyManager::combo(settings ? std::optional(settings->quickNoteHotKeyID()) : std::nullopt).display;
}

QList<ShortcutsView::Section> ShortcutsView::sections(const QString &quickNoteKeys)
{
    QList<Section> sections;
    const char *previousTitle = nullptr;
    for (const Shortcuts::Entry &entry : Shortcuts::table()) {
        if (entry.section == Shortcuts::Section::none)
            continue;
        const QString title = Shortcuts::sectionTitle(entry.section);
        // Only the last section is compared, so the table must keep the entries of a section
        // together; a section resumed later would get a second heading. Clearing previousTitle
        // keeps the first entry of a section from joining a row of the section before.
        if (sections.isEmpty() || sections.last().title != title) {
            sections.append({title, {}});
            previousTitle = nullptr;
        }
        const QString keys = entry.command == Shortcuts::Command::quickNote ? quickNoteKeys
                                                                            : Shortcuts::text(entry.command);
        // A non-null previousTitle means this section already has a row, so rows.last() exists.
        // Only neighbours are joined: titles A, A, B, A give three rows. A skipped entry between
        // two equal titles does not part them.
        QList<Row> &rows = sections.last().rows;
        // Commands sharing one line of the reference ("Ctrl+N / Ctrl+T").
        if (previousTitle && qstrcmp(previousTitle, entry.title) == 0)
            rows.last().keys += QStringLiteral(" / ") + keys;
        else
            rows.append({keys, Shortcuts::title(entry)});
        previousTitle = entry.title;
    }
    return sections;
}

void ShortcutsView::rebuild()
{
    auto *page = new QWidget;
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Theme::editorBackground.resolved());
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    setPalette(palette);

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(sectionSpacing);
    const QColor secondary = UiStyle::secondaryLabel(page->palette());
    const QList<Section> shown = sections(quickNoteKeys(m_settings));
    // Combinations are spelt out ("Meta+Ctrl+Alt+Space"), so the
    // keys column widens to its longest single combination; lines holding
    // two combinations wrap after the slash.
    const QFont keysFont = UiStyle::font(keysPoints, QFont::Normal, UiStyle::Design::monospaced);
    // Starts from the minimum of 110 and only grows. One combination measuring 150 widens the
    // column to 150 for all the rows.
    int widestKeys = keysWidth;
    for (const Section &section : shown) {
        for (const Row &row : section.rows) {
            // "Ctrl+N / Ctrl+T" is measured as "Ctrl+N /" and "Ctrl+T /", not as a whole. The
            // slash is counted because it stays on the first line when the label wraps.
            for (const QString &combination : row.keys.split(QStringLiteral(" / ")))
                widestKeys = std::max(widestKeys, QFontMetrics(keysFont).horizontalAdvance(combination + QStringLiteral(" /")));
        }
    }
    for (const Section &section : shown) {
        auto *block = new QVBoxLayout;
        block->setSpacing(lineSpacing);
        block->addWidget(label(section.title.toUpper(), UiStyle::font(sectionPoints, QFont::DemiBold, UiStyle::Design::monospaced),
                               Theme::accent.resolved()));
        for (const Row &row : section.rows) {
            auto *line = new QHBoxLayout;
            line->setSpacing(keysToTitle);
            QLabel *keys = label(row.keys, keysFont, page->palette().color(QPalette::WindowText));
            // Each row is a layout of its own, so the titles line up only because the keys labels
            // share one fixed width.
            keys->setFixedWidth(widestKeys);
            keys->setWordWrap(true);
            keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            QLabel *title = label(row.title, UiStyle::font(titlePoints), secondary);
            title->setWordWrap(true);
            title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            line->addWidget(keys, 0, Qt::AlignTop);
            line->addWidget(title, 1, Qt::AlignTop);
            block->addLayout(line);
        }
        column->addLayout(block);
    }
    column->addStretch();
    // The scroll area takes ownership of the page and deletes the previous one, so rebuilding does
    // not pile up pages. The page must have its layout before it is handed over, or it would not
    // show.
    setWidget(page);
}
