/*
 * A single loop walks the HTML by index and decides at each position between a character
 * reference, plain text, a comment and a tag. What counts as text goes to a writer, which
 * collapses white space and sets the line breaks; the loop itself only tracks how deep it is
 * inside <pre>. Malformed input never fails: an unknown reference or a lone "<" comes out as text,
 * and an unclosed comment, tag or skipped element runs to the end of the input.
 */
#include "HtmlTextContent.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <utility>

namespace {

// The elements that start a line of their own in the toolkit's reading.
const QSet<QString> &blockElements()
{
    static const QSet<QString> names {
        QStringLiteral("address"), QStringLiteral("article"), QStringLiteral("aside"), QStringLiteral("blockquote"),
        QStringLiteral("dd"),      QStringLiteral("div"),     QStringLiteral("dl"),    QStringLiteral("dt"),
        QStringLiteral("figure"),  QStringLiteral("footer"),  QStringLiteral("h1"),    QStringLiteral("h2"),
        QStringLiteral("h3"),      QStringLiteral("h4"),      QStringLiteral("h5"),    QStringLiteral("h6"),
        QStringLiteral("header"),  QStringLiteral("hr"),      QStringLiteral("li"),    QStringLiteral("main"),
        QStringLiteral("nav"),     QStringLiteral("ol"),      QStringLiteral("p"),     QStringLiteral("pre"),
        QStringLiteral("section"), QStringLiteral("table"),   QStringLiteral("td"),    QStringLiteral("th"),
        QStringLiteral("tr"),      QStringLiteral("ul"),
    };
    return names;
}

// Elements whose content is no text of the page.
bool isSkipped(const QString &name)
{
    return name == u"head" || name == u"script" || name == u"style" || name == u"title" || name == u"template";
}

// Keyed by the name without "&" and ";". The lookup is case-sensitive, so "&AMP;" is not found and
// stays as written.
const QHash<QString, char16_t> &namedReferences()
{
    static const QHash<QString, char16_t> names {
        {QStringLiteral("amp"), u'&'},         {QStringLiteral("lt"), u'<'},          {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},        {QStringLiteral("apos"), u'\''},       {QStringLiteral("nbsp"), u' '},
        {QStringLiteral("laquo"), u'\u00AB'},  {QStringLiteral("raquo"), u'\u00BB'},  {QStringLiteral("mdash"), u'\u2014'},
        {QStringLiteral("ndash"), u'\u2013'},  {QStringLiteral("hellip"), u'\u2026'}, {QStringLiteral("copy"), u'\u00A9'},
        {QStringLiteral("lsquo"), u'\u2018'},  {QStringLiteral("rsquo"), u'\u2019'},  {QStringLiteral("ldquo"), u'\u201C'},
        {QStringLiteral("rdquo"), u'\u201D'},  {QStringLiteral("bdquo"), u'\u201E'},  {QStringLiteral("shy"), u'\u00AD'},
    };
    return names;
}

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Collects the output. A white-space run is held back as a pending space and written only once
// another character follows, so that none is left at the start or end of a line.
class Writer
{
public:
    // The input's length is enough room: a reference or tag always yields fewer characters than it
    // takes up.
    explicit Writer(qsizetype capacity) { m_text.reserve(capacity); }

    void character(QChar c, bool preformatted)
    {
        if (!preformatted && isHtmlSpace(c)) {
            // The state outlives tags, since the writer never sees them: "a <b> b</b>" gives "a b"
            // with one space. At the start of the text or of a line the white space is dropped.
            m_pendingSpace = !m_text.isEmpty() && !m_text.endsWith(u'\n');
            return;
        }
        if (m_pendingSpace)
            m_text += u' ';
        m_pendingSpace = false;
        m_text += c;
    }

    void text(const QString &text)
    {
        // Decoded characters count as preformatted: a space written as a reference is kept even
        // next to other spaces.
        for (const QChar c : text)
            character(c, true);
    }

    // With `always` unset, a break is added only if the current line has content, so "</p><p>"
    // between two paragraphs makes one break, not two. <br> sets it, so two in a row leave an
    // empty line.
    void lineBreak(bool always)
    {
        m_pendingSpace = false;
        if (always || (!m_text.isEmpty() && !m_text.endsWith(u'\n')))
            m_text += u'\n';
    }

    QString take()
    {
        // The last closing block tag leaves a break behind, which is no part of the text. The text
        // is moved out, so this is the last call on a writer.
        while (m_text.endsWith(u'\n'))
            m_text.chop(1);
        return std::move(m_text);
    }

private:
    QString m_text;
    bool m_pendingSpace = false;
};

// The character a reference at `i` ("&...;") stands for, and the position
// after it; none when it is no reference this reader knows.
std::optional<std::pair<QString, qsizetype>> reference(const QString &html, qsizetype i)
{
    // Looked for only a few characters ahead, so that a text full of "&"
    // stays one pass.
    constexpr qsizetype longestName = 10;
    qsizetype end = i + 1;
    // Stops at most 11 characters after the "&", which leaves room for a name of 10.
    while (end < html.size() && end - i <= longestName && html[end] != u';')
        ++end;
    if (end >= html.size() || html[end] != u';')
        return std::nullopt;
    const QStringView name = QStringView(html).sliced(i + 1, end - i - 1);
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(u"#x", Qt::CaseInsensitive) ? name.sliced(2).toUInt(&ok, 16)
                                                                      : name.sliced(1).toUInt(&ok, 10);
        // Zero, surrogates and values beyond Unicode's last code point are no characters; such a
        // reference stays in the text as written.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        const char32_t scalar = code;
        // A string rather than one QChar, because a code point above 0xFFFF takes two units:
        // "&#x1F600;" becomes a surrogate pair.
        return std::pair {QString::fromUcs4(&scalar, 1), end + 1};
    }
    const auto found = namedReferences().constFind(name.toString());
    if (found == namedReferences().cend())
        return std::nullopt;
    return std::pair {QString(QChar(*found)), end + 1};
}

// The position after the tag that starts at `i`, quoted attribute values
// being passed over whole.
qsizetype tagEnd(const QString &html, qsizetype i)
{
    // Null outside quotes, otherwise the quote that must close the value. In <a title="x>y"> the
    // first ">" is therefore passed over, and an apostrophe inside double quotes ends nothing.
    QChar quote;
    for (qsizetype j = i + 1; j < html.size(); ++j) {
        const QChar c = html[j];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return j + 1;
        }
    }
    return html.size();
}

} // namespace

namespace HtmlTextContent {

QString of(const QString &html)
{
    Writer out(html.size());
    int preformatted = 0;
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == u'&') {
            if (const auto decoded = reference(html, i)) {
                out.text(decoded->first);
                i = decoded->second;
            } else {
                // Only the "&" is written; what follows it is read again as ordinary text.
                out.character(c, preformatted > 0);
                ++i;
            }
            continue;
        }
        if (c != u'<') {
            out.character(c, preformatted > 0);
            ++i;
            continue;
        }
        // Comments are tested before tags because a ">" or a quote inside one has no meaning; only
        // "-->" ends it.
        if (QStringView(html).sliced(i).startsWith(u"<!--")) {
            const qsizetype close = html.indexOf(QStringLiteral("-->"), i + 4);
            i = close < 0 ? html.size() : close + 3;
            continue;
        }
        const bool closing = i + 1 < html.size() && html[i + 1] == u'/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        // Digits count only after the first letter, so "h1" is a name while "<3" has none and is
        // treated as text.
        while (nameEnd < html.size() && html[nameEnd].unicode() < 128
               && (html[nameEnd].isLetter() || (nameEnd > nameStart && html[nameEnd].isDigit())))
            ++nameEnd;
        const QString name = html.sliced(nameStart, nameEnd - nameStart).toLower();
        const QChar after = nameStart < html.size() ? html[nameStart] : QChar();
        // Declarations such as <!DOCTYPE html> and <?xml ...?> have no name either, but are
        // dropped like tags.
        if (name.isEmpty() && after != u'!' && after != u'?') {
            // A lone "<" is text.
            out.character(c, preformatted > 0);
            ++i;
            continue;
        }
        i = tagEnd(html, i);
        if (!closing && isSkipped(name)) {
            // The content is not parsed, so a "<" in a script opens no tag. Reading goes on after
            // the closing tag.
            const qsizetype close = html.indexOf(u"</" + name, i, Qt::CaseInsensitive);
            i = close < 0 ? html.size() : tagEnd(html, close);
            continue;
        }
        if (name == u"br")
            out.lineBreak(true);
        else if (blockElements().contains(name))
            out.lineBreak(false);
        // A count, so that nested <pre> elements work. It stops at 0: a stray </pre> would
        // otherwise cancel the next <pre>.
        if (name == u"pre")
            preformatted = std::max(0, preformatted + (closing ? -1 : 1));
    }
    return out.take();
}

} // namespace HtmlTextContent
