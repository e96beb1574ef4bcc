#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppState;

// The command palette: every command, open file and note as an entry, built
// afresh at each opening, filtered and ranked by a fuzzy subsequence score
// while the query changes, with a highlighted row that Return runs. Bound to
// the main thread. Its properties notify only on change, except `results`,
// which notifies on every assignment.
class PaletteModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QList<Item> results READ results NOTIFY resultsChanged)
    Q_PROPERTY(qsizetype selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    struct Item
    {
        QUuid id;         // fresh for every entry of every build
        QString title;    // matched against the query and shown
        QString subtitle; // "команда", "открытый файл" or "заметка"
        QString icon;     // a symbol name
        std::optional<QString> shortcut; // shown only; the palette binds no key
        std::function<void()> action;
    };

    // Opening lists this many entries while the query is blank...
    static constexpr qsizetype blankQueryLimit = 12;
    // ...and a query shows at most this many matches.
    static constexpr qsizetype matchLimit = 20;

    explicit PaletteModel(QObject *parent = nullptr);

    bool isVisible() const { return m_isVisible; }
    QString query() const { return m_query; }
    QList<Item> results() const { return m_results; }
    qsizetype selectedIndex() const { return m_selectedIndex; }
    // Every entry of the last opening, in build order.
    QList<Item> allItems() const { return m_allItems; }

    // Opens with a fresh list, a blank query and the first row highlighted;
    // also when already open.
    void show(AppState &app);
    // Closes and gives the keyboard focus back to the editor's text view.
    void hide();
    // Filters at once on every change: the matches by score, highest first,
    // ties in build order.
    void setQuery(const QString &query);
    // Moves the highlight by `delta` rows, wrapping around at both ends.
    void moveSelection(int delta);
    // Highlights the entry's row while it is among the results.
    void select(const Item &item);
    // Closes the palette, then runs the highlighted entry, so that the text
    // commands reach the editor that has the focus again.
    void executeSelected();

    // The entries for the state as it is now: the commands, then the open
    // file tabs in tab order, then the notes in the store's order.
    static QList<Item> buildItems(AppState &app);

    // The score of `target` for `query`: a greedy in-order match over
    // user-perceived characters, case and composed or decomposed spelling
    // ignored. Each matched character scores 1, plus 3 when it follows the
    // previous match, plus 5 at the start of the target or else 4 after a
    // character that is neither a letter nor a number. None when some
    // character of the query is not found; 0 for a blank query.
    static std::optional<int> fuzzyScore(const QString &query, const QString &target);

Q_SIGNALS:
    void isVisibleChanged();
    void queryChanged();
    void resultsChanged();
    void selectedIndexChanged();

private:
    void filter();
    void setIsVisible(bool visible);
    void setResults(const QList<Item> &results);
    void setSelectedIndex(qsizetype index);

    bool m_isVisible = false;
    QString m_query;
    QList<Item> m_results;
    qsizetype m_selectedIndex = 0;
    QList<Item> m_allItems;
    QPointer<AppState> m_app;
};
