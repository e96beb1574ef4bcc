/*
 * Turns commands, open file tabs and notes into one list of titled actions, narrows it by a fuzzy
 * match on the title, and runs the chosen one. Showing the palette takes a snapshot of that list;
 * typing filters only the snapshot, so a note or tab added meanwhile appears at the next showing.
 * Matching folds both query and title and walks them by user-perceived character. Every change of
 * query, results, selection or visibility is announced by a signal, and the selection goes back to
 * the first row before new results are set.
 */
#include "PaletteModel.h"

#include "AppState.h"
#include "EditorTextView.h"
#include "HotKeyManager.h"
#include "QuickNote.h"
#include "Shortcuts.h"

#include "platform/FileManager.h"
#include "platform/FirstResponder.h"
#include "store/UnicodeText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Lower-cased and composed, so that two user-perceived characters are equal
// exactly when they are canonically equivalent.
QString folded(const QString &text)
{
    // Composition comes last because lower-casing leaves a combining mark separate: "E" + U+0301
    // becomes "e" + U+0301, and only then the single unit "é".
    return text.toLower().normalized(QString::NormalizationForm_C);
}

// Whether each UTF-16 unit is a user-perceived character of its own: Latin
// and Cyrillic letters, digits, punctuation, dashes and typographic quotes,
// without CR (CR LF is one character) and without combining marks or joiners.
// Titles are mostly that, and then need no boundary analysis.
bool oneUnitEach(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        // The gaps are deliberate: U+0483 to U+0489 are combining marks, and U+200D, the joiner,
        // lies below U+2010. A harmless character missing from these ranges costs only a boundary
        // analysis, while a combining one let in would be split from its base.
        return (u < 0x0300 && u != u'\r') || (u >= 0x0400 && u <= 0x0482) || (u >= 0x048A && u <= 0x04FF)
            || (u >= 0x2010 && u <= 0x2027) || (u >= 0x2030 && u <= 0x205E);
    });
}

// The user-perceived characters of a folded text, one after the other.
class Characters
{
public:
    explicit Characters(QString text)
        : m_text(std::move(text))
    {
        if (!oneUnitEach(m_text))
            m_finder.emplace(QTextBoundaryFinder::Grapheme, m_text);
    }

    // None after the last one.
    std::optional<QStringView> next()
    {
        // This check also keeps the finder from being asked past the end, where it answers -1 and
        // the slice length would be negative.
        if (m_start >= m_text.size())
            return std::nullopt;
        const qsizetype end = m_finder ? m_finder->toNextBoundary() : m_start + 1;
        // The view points into m_text, so it is valid only while this object lives. matchScore
        // relies on that when it holds on to the previous character.
        const QStringView character = QStringView(m_text).sliced(m_start, end - m_start);
        m_start = end;
        return character;
    }

private:
    QString m_text;
    std::optional<QTextBoundaryFinder> m_finder;
    qsizetype m_start = 0;
};

QStringList characterList(const QString &text)
{
    QStringList result;
    Characters characters(folded(text));
    while (const std::optional<QStringView> character = characters.next())
        result.append(character->toString());
    return result;
}

bool isLetterOrNumber(QStringView character)
{
    // The first code point decides, so a letter with combining marks still counts as a letter, and
    // a surrogate pair is read whole. The character must not be empty.
    return QChar::isLetterOrNumber(character.toUcs4().first());
}

// The score of `target` for the query's characters, as `fuzzyScore`.
std::optional<int> matchScore(const QStringList &query, const QString &target)
{
    if (query.isEmpty())
        return 0;
    Characters characters(folded(target));
    qsizetype qi = 0;
    // With -1 here, a match at index 0 would pass for the continuation of a run and gain 3 points
    // too many.
    qsizetype last = -2;
    int score = 0;
    QStringView previous;
    // Greedy: each query character takes its first possible place, with no search for a better
    // one. "b" in "ab b" scores 1 for the b inside the word, though the later one would give 5.
    // The walk ends with the last query character, so the rest of the title has no effect.
    for (qsizetype i = 0; qi < query.size(); ++i) {
        const std::optional<QStringView> character = characters.next();
        if (!character)
            return std::nullopt;
        if (*character == query.at(qi)) {
            score += 1;
            // Bonuses add up. In "Open file", "op" gives (1 + 5) + (1 + 3) = 10, and "of" gives (1
            // + 5) + (1 + 4) = 11, so initials of words slightly outrank a run.
            if (last + 1 == i)
                score += 3;
            if (i == 0)
                score += 5;
            else if (!isLetterOrNumber(previous))
                score += 4;
            last = i;
            ++qi;
        }
        previous = *character;
    }
    return score;
}

} // namespace

PaletteModel::PaletteModel(QObject *parent)
    : QObject(parent)
{
}

std::optional<int> PaletteModel::fuzzyScore(const QString &query, const QString &target)
{
    // The query is not trimmed here, as it is in filter(): a trailing space has to be found in the
    // target too.
    return matchScore(characterList(query), target);
}

void PaletteModel::show(AppState &app)
{
    m_app = &app;
    m_allItems = buildItems(app);
    // Cleared directly, not through setQuery(), which would run filter() as well; the results are
    // set just below.
    if (m_query != QString()) {
        m_query.clear();
        Q_EMIT queryChanged();
    }
    setSelectedIndex(0);
    setResults(m_allItems.first(std::min(blankQueryLimit, m_allItems.size())));
    // Shown last, so that whoever reacts to the signal finds the query, selection and results
    // already in place.
    setIsVisible(true);
}

void PaletteModel::hide()
{
    setIsVisible(false);
    if (!m_app)
        return;
    // Reached even when the palette was already hidden, so a second call still moves the focus to
    // the editor.
    EditorTextView *view = m_app->findModel().textView();
    if (view && view->hasWindow())
        view->focusView();
}

void PaletteModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    filter();
}

void PaletteModel::filter()
{
    setSelectedIndex(0);
    const QString q = UnicodeText::trimmedWhitespace(m_query);
    if (q.isEmpty()) {
        setResults(m_allItems.first(std::min(blankQueryLimit, m_allItems.size())));
        return;
    }
    // Split once for all titles; fuzzyScore() would split the query again for each.
    const QStringList query = characterList(q);
    QList<std::pair<int, qsizetype>> scored;
    for (qsizetype i = 0; i < m_allItems.size(); ++i) {
        if (const std::optional<int> score = matchScore(query, m_allItems.at(i).title))
            scored.append({*score, i});
    }
    // Stable, so equal scores keep the build order of commands, then files, then notes: scores 6,
    // 11, 6 give items 1, 0, 2.
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<Item> results;
    for (qsizetype i = 0; i < std::min(matchLimit, scored.size()); ++i)
        results.append(m_allItems.at(scored.at(i).second));
    setResults(results);
}

void PaletteModel::moveSelection(int delta)
{
    const qsizetype n = m_results.size();
    if (n == 0)
        return;
    // Adding n makes a step up from the first row wrap: with 5 rows, (0 - 1 + 5) % 5 = 4, where -1
    // % 5 would stay -1. The delta must not be below -n.
    setSelectedIndex((m_selectedIndex + delta + n) % n);
}

void PaletteModel::select(const Item &item)
{
    // Found by id, which is made anew at every showing: an item from an earlier list, or one
    // filtered out, leaves the selection alone.
    const auto found = std::find_if(m_results.cbegin(), m_results.cend(),
                                    [&item](const Item &result) { return result.id == item.id; });
    if (found != m_results.cend())
        setSelectedIndex(found - m_results.cbegin());
}

void PaletteModel::executeSelected()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_results.size()) {
        hide();
        return;
    }
    // A copy, so the action survives if a listener of hide() or the action itself replaces
    // m_results.
    const Item chosen = m_results.at(m_selectedIndex);
    // Hiding gives the focus to the editor, so it comes before the action; afterwards it would
    // take the focus back from whatever the action opened.
    hide();
    chosen.action();
}

QList<PaletteModel::Item> PaletteModel::buildItems(AppState &app)
{
    // The actions hold this pointer for as long as the items are kept, so the AppState must
    // outlive them.
    AppState *state = &app;
    const QString command = tr("команда");
    QList<Item> items;
    const auto add = [&items](const QString &title, const QString &subtitle, const char *icon,
                              std::optional<QString> shortcut, std::function<void()> action) {
        items.append(Item {QUuid::createUuid(), title, subtitle, QString::fromLatin1(icon), std::move(shortcut),
                           std::move(action)});
    };
    const auto shortcut = [](Shortcuts::Command c) { return std::optional<QString>(Shortcuts::text(c)); };
    // Only the pointer to the slot name is captured, so it must be a string literal or live as
    // long.
    const auto send = [](const char *slot) { return [slot] { FirstResponder::send(slot); }; };

    add(tr("Новая заметка"), command, "square.and.pencil", shortcut(Shortcuts::Command::newNote),
        [state] { state->newTab(); });
    add(tr("Открыть файл…"), command, "folder", shortcut(Shortcuts::Command::openFile),
        [state] { state->openFilePanel(); });
    add(tr("Сохранить как…"), command, "square.and.arrow.down", shortcut(Shortcuts::Command::saveAs),
        [state] { state->document().saveAsPanel(); });
    add(tr("Quick Note"), command, "bolt", HotKeyManager::combo(app.settings().quickNoteHotKeyID()).display,
        [] { QuickNote::toggle(); });
    add(tr("Найти"), command, "magnifyingglass", shortcut(Shortcuts::Command::find),
        [state] { state->findModel().show(false); });
    add(tr("Найти и заменить"), command, "arrow.2.squarepath", shortcut(Shortcuts::Command::findAndReplace),
        [state] { state->findModel().show(true); });
    add(tr("Закрыть вкладку"), command, "xmark.rectangle", shortcut(Shortcuts::Command::closeTab), [state] {
        // The active tab is looked up when the command runs, not when the list is built; with
        // none, nothing happens.
        if (const std::optional<QUuid> active = state->activeTabID())
            state->closeTab(*active);
    });
    add(tr("Показать невидимые символы"), command, "paragraphsign", shortcut(Shortcuts::Command::showInvisibles),
        [state] { state->setShowInvisibles(!state->showInvisibles()); });
    add(tr("Номера строк"), command, "list.number", std::nullopt,
        [state] { state->setShowLineNumbers(!state->showLineNumbers()); });
    add(tr("Минимапа"), command, "map", std::nullopt, [state] { state->setShowMinimap(!state->showMinimap()); });
    add(tr("Перейти к строке…"), command, "arrow.right.to.line", shortcut(Shortcuts::Command::goToLine),
        [state] { state->setGoToLineVisible(true); });
    add(tr("Открыть папку заметок"), command, "folder.badge.gearshape", std::nullopt,
        [state] { FileManager::reveal(state->store().folderURL()); });
    add(tr("Сортировать строки"), command, "arrow.up.arrow.down", std::nullopt, send("sortLines"));
    add(tr("Удалить повторяющиеся строки"), command, "rectangle.compress.vertical", std::nullopt,
        send("removeDuplicateLines"));
    add(tr("Убрать пробелы в конце строк"), command, "arrow.left.to.line", std::nullopt,
        send("trimTrailingWhitespace"));
    add(tr("Схлопнуть пустые строки"), command, "arrow.down.and.line.horizontal.and.arrow.up", std::nullopt,
        send("collapseBlankLines"));
    add(tr("Оформление: авто"), command, "circle.lefthalf.filled", std::nullopt,
        [state] { state->setAppearanceMode(AppearanceMode::system); });
    add(tr("Оформление: светлое"), command, "sun.max", std::nullopt,
        [state] { state->setAppearanceMode(AppearanceMode::light); });
    add(tr("Оформление: тёмное"), command, "moon", std::nullopt,
        [state] { state->setAppearanceMode(AppearanceMode::dark); });

    const QString openFile = tr("открытый файл");
    for (const EditorTab *tab : app.fileTabs()) {
        // The action keeps the id, not the tab pointer, since the tab may be gone by the time it
        // runs.
        const QUuid id = tab->id();
        add(tab->title(), openFile, "doc", std::nullopt, [state, id] { state->activateTab(id); });
    }
    const QString note = tr("заметка");
    for (const Note &entry : app.store().notes()) {
        const QUuid id = entry.id;
        add(entry.title, note, "note.text", std::nullopt, [state, id] { state->openNote(id); });
    }
    return items;
}

void PaletteModel::setIsVisible(bool visible)
{
    if (visible == m_isVisible)
        return;
    m_isVisible = visible;
    Q_EMIT isVisibleChanged();
}

void PaletteModel::setResults(const QList<Item> &results)
{
    // No comparison with the old list, unlike the other setters: the signal goes out even when the
    // same items come again.
    m_results = results;
    Q_EMIT resultsChanged();
}

void PaletteModel::setSelectedIndex(qsizetype index)
{
    // The index is not checked against the results. An empty list also has 0 selected, which is
    // why executeSelected() tests the range.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}
