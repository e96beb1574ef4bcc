/*
 * Paints each span's role onto its characters, then walks the text once and writes a tag wherever
 * the role changes, so colouring can be compared as a plain string. Touching spans of one role
 * come out as a single run.
 */
#include "TaggedText.h"

#include <optional>
#include <vector>

namespace {

QString roleName(SyntaxRules::Role role)
{
    switch (role) {
    case SyntaxRules::Role::function:
        return QStringLiteral("function");
    case SyntaxRules::Role::keyword:
        return QStringLiteral("keyword");
    case SyntaxRules::Role::number:
        return QStringLiteral("number");
    case SyntaxRules::Role::string:
        return QStringLiteral("string");
    case SyntaxRules::Role::comment:
        return QStringLiteral("comment");
    }
    return {};
}

} // namespace

QString taggedText(const QString &text, const QList<SyntaxRules::Span> &spans)
{
    std::vector<std::optional<SyntaxRules::Role>> painted(text.size());
    for (const SyntaxRules::Span &span : spans) {
        for (qsizetype i = span.start; i < span.start + span.length; ++i)
            painted[i] = span.role;
    }
    QString result;
    std::optional<SyntaxRules::Role> open;
    // Runs one step past the end, where no role holds, so a run reaching the last character is
    // closed: for a keyword over "if", i = 2 writes the closing tag.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const std::optional<SyntaxRules::Role> here = i < text.size() ? painted[i] : std::nullopt;
        if (here != open) {
            if (open)
                result += QStringLiteral("</") + roleName(*open) + u'>';
            if (here)
                result += u'<' + roleName(*here) + u'>';
            open = here;
        }
        if (i < text.size())
            result += text.at(i);
    }
    return result;
}
