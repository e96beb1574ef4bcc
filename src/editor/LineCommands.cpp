/*
 * Computes each command as a single replacement on a plain string. The selection is first clamped
 * to the text. Moving, copying and deleting then widen it to whole lines with lineRange() and
 * build the edit themselves; the commands that rework a list of lines go through transformLines(),
 * the case commands through changeCase(), and both of these take the whole text when nothing is
 * selected. No state is kept between calls.
 */
#include "LineCommands.h"

#include "store/StandardOrder.h"
#include "store/UnicodeText.h"

#include <QSet>
#include <QStringList>

#include <unicode/ustring.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

using LineCommands::Edit;

// The length is limited by what remains after the clamped location: {8, 5} in a text of 10 units
// becomes {8, 2}. The slices and searches below rely on a range inside the text.
TextRange clamped(const QString &text, TextRange range)
{
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, text.size());
    return {location, std::clamp<qsizetype>(range.length, 0, text.size() - location)};
}

// The smallest run of whole lines that holds `range`, with the line feed
// that ends its last line; for an empty range, the line of its position.
TextRange lineRange(const QString &text, TextRange range)
{
    // A search from -1 would start at the last character of the text, so position 0 is handled
    // apart.
    const qsizetype start = range.location == 0 ? 0 : text.lastIndexOf(u'\n', range.location - 1) + 1;
    // The last selected unit decides, not the position after it: {0, 3} in "ab\ncd" ends with the
    // line feed and stays {0, 3} instead of taking in "cd".
    const qsizetype last = range.length > 0 ? range.end() - 1 : range.location;
    const qsizetype feed = text.indexOf(u'\n', last);
    const qsizetype end = feed < 0 ? text.size() : feed + 1;
    return {start, end - start};
}

QStringView textOf(const QString &text, TextRange range)
{
    return QStringView(text).sliced(range.location, range.length);
}

QStringView withoutLineFeed(QStringView line)
{
    return line.endsWith(u'\n') ? line.chopped(1) : line;
}

// The lines of a non-empty selection, else the whole text, as one block
// passed through `transform`; the block stays selected.
std::optional<Edit> transformLines(const QString &text, TextRange selection,
                                   const std::function<void(QStringList &)> &transform)
{
    const TextRange sel = clamped(text, selection);
    const TextRange replaced = sel.length > 0 ? lineRange(text, sel) : TextRange{0, text.size()};
    const QStringView block = textOf(text, replaced);
    if (block.isEmpty())
        return std::nullopt;
    QStringList lines;
    for (const QStringView line : block.tokenize(u'\n'))
        lines.append(line.toString());
    // Splitting "a\nb\n" gives "a", "b" and an empty piece that is no line. It is taken off so
    // that no transform sorts or counts it, and the line feed is put back afterwards.
    const bool finalLineFeed = block.endsWith(u'\n');
    if (finalLineFeed)
        lines.removeLast();
    transform(lines);
    QString replacement = lines.join(u'\n');
    if (finalLineFeed)
        replacement.append(u'\n');
    if (replacement == block)
        return std::nullopt;
    // Taken before the move below, which may leave `replacement` empty.
    const qsizetype length = replacement.size();
    return Edit{replaced, std::move(replacement), {replaced.location, length}};
}

using CaseMapping = int32_t (*)(UChar *, int32_t, const UChar *, int32_t, const char *, UErrorCode *);

// Full Unicode case mapping in the root locale, so the user's language never
// changes it (no dotless i in Turkish); a text may grow ("ß" becomes "SS").
std::optional<QString> caseMapped(QStringView text, CaseMapping map)
{
    // ICU takes lengths as int32_t, so a longer text is left unchanged.
    if (text.size() > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    QString out(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = map(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), source, int32_t(text.size()), "",
                         &status);
    // The first try assumes a result of equal length. On overflow ICU returns the length it needs,
    // 2 for "ß" in upper case, and the second call uses that. The status must be cleared first:
    // ICU functions do nothing when entered with a failure.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(length);
        status = U_ZERO_ERROR;
        length = map(reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), source, int32_t(text.size()), "",
                     &status);
    }
    // A result that exactly fills the buffer raises only a warning about the missing terminator,
    // which U_FAILURE does not count.
    if (U_FAILURE(status))
        return std::nullopt;
    out.truncate(length);
    return out;
}

// The exact selection when there is one, else the whole text, in another
// case; the result stays selected.
std::optional<Edit> changeCase(const QString &text, TextRange selection, CaseMapping map)
{
    const TextRange sel = clamped(text, selection);
    const TextRange replaced = sel.length > 0 ? sel : TextRange{0, text.size()};
    const QStringView original = textOf(text, replaced);
    std::optional<QString> replacement = caseMapped(original, map);
    if (!replacement || *replacement == original)
        return std::nullopt;
    const qsizetype length = replacement->size();
    return Edit{replaced, std::move(*replacement), {replaced.location, length}};
}

bool isBlank(QStringView line)
{
    return std::all_of(line.begin(), line.end(), UnicodeText::isWhitespace);
}

} // namespace

namespace LineCommands {

std::optional<Edit> moveLineUp(const QString &text, TextRange selection)
{
    const TextRange sel = clamped(text, selection);
    const TextRange current = lineRange(text, sel);
    // The empty line after a final line feed is no line to move: moving it
    // would add a line feed to the text.
    if (current.location == 0 || current.length == 0)
        return std::nullopt;
    // The unit before the current lines is the line feed that ends the previous one, so an empty
    // range there finds that line.
    const TextRange previous = lineRange(text, {current.location - 1, 0});
    const QStringView currentText = textOf(text, current);
    // The line feed between the two is written anew, and a final one is added only if the lower
    // part had one: "a\nb" becomes "b\na", of the same length.
    QString replacement = withoutLineFeed(currentText) + u'\n' + withoutLineFeed(textOf(text, previous));
    if (currentText.endsWith(u'\n'))
        replacement.append(u'\n');
    return Edit{{previous.location, previous.length + current.length},
                std::move(replacement),
                {previous.location + (sel.location - current.location), sel.length}};
}

std::optional<Edit> moveLineDown(const QString &text, TextRange selection)
{
    const TextRange sel = clamped(text, selection);
    const TextRange current = lineRange(text, sel);
    if (current.end() >= text.size())
        return std::nullopt;
    const TextRange next = lineRange(text, {current.end(), 0});
    const QStringView nextText = textOf(text, next);
    const QStringView nextLine = withoutLineFeed(nextText);
    QString replacement = nextLine + u'\n' + withoutLineFeed(textOf(text, current));
    if (nextText.endsWith(u'\n'))
        replacement.append(u'\n');
    // The selection moves down by the next line and its line feed: in "a\nb" a caret at 0 goes to
    // 0 + 1 + 1 = 2.
    return Edit{{current.location, current.length + next.length},
                std::move(replacement),
                {current.location + nextLine.size() + 1 + (sel.location - current.location), sel.length}};
}

std::optional<Edit> duplicateLine(const QString &text, TextRange selection)
{
    const TextRange sel = clamped(text, selection);
    const TextRange current = lineRange(text, sel);
    const QStringView lines = textOf(text, current);
    const bool endsWithLineFeed = lines.endsWith(u'\n');
    // A last line without a line feed needs one before its copy.
    const QString copy = endsWithLineFeed ? lines.toString() : u'\n' + lines;
    // Nothing is replaced, and the selection moves to the same place in the copy: for "ab" with
    // the caret at 1, "\nab" is inserted at 2 and the caret goes to 2 + 1 + 1 = 4.
    return Edit{{current.end(), 0},
                copy,
                {current.end() + (endsWithLineFeed ? 0 : 1) + (sel.location - current.location), sel.length}};
}

std::optional<Edit> deleteLine(const QString &text, TextRange selection)
{
    const TextRange current = lineRange(text, clamped(text, selection));
    // With the caret in the "b" of "a\nb", {2, 1} grows to {1, 2}: "a" remains, with the caret at
    // 1.
    TextRange replaced = current;
    // The last line takes the line feed before it, so that no empty line
    // stays behind.
    if (!textOf(text, current).endsWith(u'\n') && current.location > 0)
        replaced = {current.location - 1, current.length + 1};
    // Only an empty text gets here with nothing to delete.
    if (replaced.length == 0)
        return std::nullopt;
    const qsizetype caret = std::min(std::max<qsizetype>(text.size() - replaced.length, 0), replaced.location);
    return Edit{replaced, QString(), {caret, 0}};
}

std::optional<Edit> sortLines(const QString &text, TextRange selection)
{
    return transformLines(text, selection, StandardOrder::sort);
}

std::optional<Edit> removeDuplicateLines(const QString &text, TextRange selection)
{
    return transformLines(text, selection, [](QStringList &lines) {
        // Lines that differ only in composed or decomposed spelling are the
        // same line.
        QSet<QString> seen;
        QStringList kept;
        for (QString &line : lines) {
            // The set grows only for a line not seen before, so the first of several equal lines
            // stays, in its own spelling and place; the normalized form serves only as the key.
            const qsizetype before = seen.size();
            seen.insert(line.normalized(QString::NormalizationForm_C));
            if (seen.size() > before)
                kept.append(std::move(line));
        }
        lines = std::move(kept);
    });
}

std::optional<Edit> trimTrailingWhitespace(const QString &text, TextRange selection)
{
    return transformLines(text, selection, [](QStringList &lines) {
        for (QString &line : lines) {
            qsizetype end = line.size();
            // Only spaces and tabs are cut; a line of nothing else becomes empty but remains a
            // line.
            while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
                --end;
            line.truncate(end);
        }
    });
}

std::optional<Edit> collapseBlankLines(const QString &text, TextRange selection)
{
    return transformLines(text, selection, [](QStringList &lines) {
        QStringList kept;
        bool previousBlank = false;
        for (QString &line : lines) {
            const bool blank = isBlank(line);
            // The first blank line of a run stays as it is, including any whitespace in it.
            if (!blank || !previousBlank)
                kept.append(std::move(line));
            previousBlank = blank;
        }
        lines = std::move(kept);
    });
}

std::optional<Edit> uppercaseSelection(const QString &text, TextRange selection)
{
    return changeCase(text, selection, u_strToUpper);
}

// ICU sees only the replaced range, so mappings that depend on context stop at its edges: a
// capital sigma that ends the selection after a letter becomes a final sigma even if the word goes
// on.
std::optional<Edit> lowercaseSelection(const QString &text, TextRange selection)
{
    return changeCase(text, selection, u_strToLower);
}

} // namespace LineCommands
