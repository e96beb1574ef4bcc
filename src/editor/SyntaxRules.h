#pragma once

#include "look/Theme.h"
#include "platform/Regex.h"
#include "store/Language.h"

#include <QList>
#include <QString>

// The vocabulary of the syntax colouring: for each language an ordered list of
// rules, each a compiled pattern and the colour role its matches get. Rules are
// painted in list order and a later rule wins where matches overlap, so the
// order is part of a list's meaning: strings come after keywords, comments
// last.
//
// Nothing here needs a widget or the main thread: the lists are compiled once
// per language on first use (from any thread) and are immutable afterwards, so
// spans() may run on a worker thread over a copy of the text.
namespace SyntaxRules {

enum class Role {
    function,
    keyword,
    number,
    string,
    comment,
};

// Arrays indexed by a role have this many entries.
constexpr int roleCount = int(Role::comment) + 1;

struct Rule
{
    Regex regex;
    Role role;
};

// `length` characters from `start` take the colour of `role`.
struct Span
{
    qsizetype start = 0;
    qsizetype length = 0;
    Role role = Role::keyword;

    bool operator==(const Span &) const = default;
};

Theme::Color color(Role role);

// The pattern matching the blank-separated words as whole words, in their
// letter case. The words are not escaped: every list is letters and "_".
QString kw(const QString &words);

// The language's rules in painting order; a pattern that does not compile is
// left out. `plain` has none.
const QList<Rule> &rules(Language language);

// The spans the rules paint on `text`, in painting order: rule by rule, each
// rule's matches left to right. Matches of length 0 paint nothing and give no
// span. Where spans overlap, the later one is the colour shown. When
// `shouldStop` ends the work early, the spans found until then are returned.
QList<Span> spans(const QList<Rule> &rules, const QString &text, const Regex::StopCheck &shouldStop = {});
QList<Span> spans(Language language, const QString &text, const Regex::StopCheck &shouldStop = {});

} // namespace SyntaxRules
