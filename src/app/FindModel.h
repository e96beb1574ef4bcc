#pragma once

#include "TextRange.h"
#include "platform/Regex.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class EditorTextView;

// The find-and-replace state and engine of the editor window. It holds the
// application's only reference to the editor's text view, weakly: the view
// may go at any time, and every operation that needs the text does nothing
// while it is absent. Positions are UTF-16 units of the view's text.
class FindModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isVisible READ isVisible WRITE setIsVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(bool showReplace READ showReplace WRITE setShowReplace NOTIFY showReplaceChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString replacement READ replacement WRITE setReplacement NOTIFY replacementChanged)
    Q_PROPERTY(bool caseSensitive READ caseSensitive WRITE setCaseSensitive NOTIFY caseSensitiveChanged)
    Q_PROPERTY(bool useRegex READ useRegex WRITE setUseRegex NOTIFY useRegexChanged)
    Q_PROPERTY(bool wholeWord READ wholeWord WRITE setWholeWord NOTIFY wholeWordChanged)
    Q_PROPERTY(QList<TextRange> matchRanges READ matchRanges NOTIFY matchRangesChanged)
    Q_PROPERTY(QList<double> matchFractions READ matchFractions NOTIFY matchFractionsChanged)
    Q_PROPERTY(qsizetype currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool isInvalid READ isInvalid NOTIFY isInvalidChanged)
    Q_PROPERTY(int focusRequest READ focusRequest NOTIFY focusRequestChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY counterTextChanged)

public:
    // The sizes and delays that switch behaviour; tests construct smaller ones.
    struct Limits
    {
        qsizetype synchronousLength = 2'000'000; // longer texts are searched in the background
        std::chrono::milliseconds editDelay {250};  // re-search after an edit while the bar is open
        std::chrono::milliseconds queryDelay {150}; // re-search after a change of the query
        // A search or replacement on the main thread stops after this long,
        // so that a pattern with runaway backtracking cannot freeze the
        // editor: the search goes on in the background, the replacement is
        // not made.
        std::chrono::milliseconds mainThreadWork {2000};
        qsizetype maxFractions = 1000;
        qsizetype maxSelectionQuery = 199; // a longer selection does not become the query
    };

    explicit FindModel(QObject *parent = nullptr);
    explicit FindModel(const Limits &limits, QObject *parent = nullptr);
    ~FindModel() override;

    const Limits &limits() const { return m_limits; }

    // None once the view has been destroyed.
    EditorTextView *textView() const;
    void setTextView(EditorTextView *view);

    bool isVisible() const { return m_isVisible; }
    bool showReplace() const { return m_showReplace; }
    QString query() const { return m_query; }
    QString replacement() const { return m_replacement; }
    bool caseSensitive() const { return m_caseSensitive; }
    bool useRegex() const { return m_useRegex; }
    bool wholeWord() const { return m_wholeWord; }
    QList<TextRange> matchRanges() const { return m_matchRanges; }
    // For each entry of matchRanges, the record of that match with its groups.
    QList<Regex::Match> matchResults() const { return m_matchResults; }
    QList<double> matchFractions() const { return m_matchFractions; }
    qsizetype currentIndex() const { return m_currentIndex; }
    bool isInvalid() const { return m_isInvalid; }
    int focusRequest() const { return m_focusRequest; }
    qint64 searchGeneration() const { return m_searchGeneration; }
    QString counterText() const;

    void setIsVisible(bool visible);
    void setShowReplace(bool show);
    void setQuery(const QString &query);
    void setReplacement(const QString &replacement);
    void setCaseSensitive(bool on);
    void setUseRegex(bool on);
    void setWholeWord(bool on);

    void show(bool replace);
    void hide();
    void scheduleRecompute(std::chrono::milliseconds afterMilliseconds);
    void recomputeNow();
    void step(int delta);
    void replaceCurrent();
    void replaceAll();

Q_SIGNALS:
    void isVisibleChanged();
    void showReplaceChanged();
    void queryChanged();
    void replacementChanged();
    void caseSensitiveChanged();
    void useRegexChanged();
    void wholeWordChanged();
    void matchRangesChanged();
    void matchFractionsChanged();
    void currentIndexChanged();
    void isInvalidChanged();
    void focusRequestChanged();
    void counterTextChanged();
    // A message for the user about an operation that could not be done.
    void notice(const QString &text);

private:
    // The matches of one search; not `completed` when the engine stopped
    // before the end of the text, and then not the whole result.
    struct Search
    {
        QList<Regex::Match> matches;
        bool completed = true;
    };

    static Search nonEmptyMatches(const Regex &regex, const QString &text, const Regex::StopCheck &shouldStop);
    static void computeRanges(QPromise<Search> &promise, const Regex &regex, const QString &text);
    std::optional<Regex> buildRegex() const;
    void setResults(const QList<Regex::Match> &matches, qsizetype length);
    void startBackgroundSearch(const Regex &regex, qsizetype length);
    void cancelRecompute();
    void setCurrentIndex(qsizetype index);
    void setIsInvalid(bool invalid);
    // Makes match `index` current: selected, scrolled to and painted apart.
    void makeCurrent(qsizetype index);
    void refreshCounterText();

    const Limits m_limits;
    QPointer<QObject> m_textViewObject;
    EditorTextView *m_textView = nullptr;
    bool m_isVisible = false;
    bool m_showReplace = false;
    QString m_query;
    QString m_replacement;
    bool m_caseSensitive = false;
    bool m_useRegex = false;
    bool m_wholeWord = false;
    QList<TextRange> m_matchRanges;
    QList<Regex::Match> m_matchResults;
    QList<double> m_matchFractions;
    qsizetype m_currentIndex = -1;
    bool m_isInvalid = false;
    int m_focusRequest = 0;
    QString m_counterText;
    // The pending delayed search and the running background search.
    QTimer m_recomputeTask;
    QFuture<Search> m_searchFuture;
    qint64 m_searchGeneration = 0;
    qint64 m_publishedGeneration = 0; // the search whose matches are published
};
