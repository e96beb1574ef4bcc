/*
 * Measures how long SyntaxRules takes to find the coloured spans of a text of 524,288 units,
 * against a scan for one keyword with a single regular expression. Ordinary Swift and C samples
 * show the usual cost, while one huge word and a run of empty lines stress the rules with extreme
 * shapes. Every text goes through two shared routines, one for the baseline and one for the spans,
 * and the latter also repeats the scan to report a ratio from the same run.
 */
#include "Baseline.h"
#include "SampleText.h"

#include "editor/SyntaxRules.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype textLength = 524288;

// Cuts at an exact length, so a sample may end in the middle of a string or comment.
QString repeatedTo(const QString &piece)
{
    return repeatedToLength(piece, textLength);
}

const QString &swiftText()
{
    // Mixes cases in which one construct hides another: escaped quotes and an interpolation inside
    // a string, a comment after it, and a block comment across two lines.
    static const QString text = repeatedTo(QStringLiteral(
        "/// Хранит заметки и их заголовки.\n"
        "final class NoteCache {\n"
        "    private var items: [String: Int] = [:]\n"
        "    init(capacity: Int = 0x40) { items.reserveCapacity(capacity) }\n"
        "    func title(for id: String) -> String? {\n"
        "        guard let count = items[id], count > 1_000 else { return nil }\n"
        "        return \"Заметка \\(count) \\\"новая\\\"\" // ответ\n"
        "    }\n"
        "    /* Пересчёт\n       по требованию. */\n"
        "    static func scale(_ x: Double) -> Double { x * 2.5e-3 }\n"
        "}\n\n"));
    return text;
}

const QString &cText()
{
    // Includes a directive with blanks before and after the "#", an escaped character literal and
    // a block comment that runs over a line break.
    static const QString text = repeatedTo(QStringLiteral(
        "#include <stdio.h>\n"
        "  # define LIMIT 0x7F\n"
        "/* Считает строки\n   в буфере. */\n"
        "static int count_lines(const char *buffer, unsigned long size) {\n"
        "    int lines = 0;\n"
        "    for (unsigned long i = 0; i < size; ++i) {\n"
        "        if (buffer[i] == '\\n') lines++; // строка\n"
        "    }\n"
        "    printf(\"%d lines, %s\\n\", lines, \"готово\");\n"
        "    return lines > 1000 ? -1 : lines;\n"
        "}\n\n"));
    return text;
}

qsizetype keywordScan(const QString &text)
{
    // Compiled once, on the first call. The result is dereferenced unchecked, which relies on this
    // fixed pattern being valid. The word boundaries keep "returned" from matching.
    static const Regex keyword = *Regex::compile(QStringLiteral("\\breturn\\b"));
    qsizetype found = 0;
    keyword.forEachMatch(text, [&](const Regex::Match &) {
        ++found;
        return true;
    });
    return found;
}

void spansOver(benchmark::State &state, Language language, const QString &text)
{
    // Asked for ahead of the loop, with the result dropped, so that any set-up done on first use
    // is not charged to the first iteration.
    SyntaxRules::rules(language);
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<SyntaxRules::Span> spans = SyntaxRules::spans(language, text);
        count = spans.size();
        benchmark::DoNotOptimize(spans.constData());
    }
    // The baseline is the best of five runs and the subject the best of three. At 2 ms against 40
    // ms, xBaseline is 20.
    const double baseline = bestSeconds([&] { benchmark::DoNotOptimize(keywordScan(text)); });
    const double subject = bestSeconds([&] { benchmark::DoNotOptimize(SyntaxRules::spans(language, text).size()); }, 3);
    state.counters["spans"] = double(count);
    state.counters["baselineMs"] = baseline * 1e3;
    state.counters["xBaseline"] = subject / baseline;
}

void keywordBaseline(benchmark::State &state, const QString &text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(keywordScan(text));
}

void BM_SwiftKeywordScanBaseline(benchmark::State &state)
{
    keywordBaseline(state, swiftText());
}

void BM_SwiftSpans(benchmark::State &state)
{
    spansOver(state, Language::swift, swiftText());
}

void BM_CKeywordScanBaseline(benchmark::State &state)
{
    keywordBaseline(state, cText());
}

void BM_CSpans(benchmark::State &state)
{
    spansOver(state, Language::c, cText());
}

const QString &longWordText()
{
    // 524,284 letters and the four units of " x {" make up textLength exactly, so the times
    // compare with those of the other samples.
    static const QString text = QString(textLength - 4, u'a') + QStringLiteral(" x {");
    return text;
}

void BM_LongWordKeywordScanBaseline(benchmark::State &state)
{
    // The keyword does not occur in this text, so the scan costs a full pass without a match.
    keywordBaseline(state, longWordText());
}

// One word of half a million letters in a style sheet.
void BM_CssSpansOverALongWord(benchmark::State &state)
{
    spansOver(state, Language::css, longWordText());
}

// Half a million empty lines and one directive: each line start is tried.
const QString &blankLinesText()
{
    // The directive takes seven units with its line break, which leaves 524,281 empty lines before
    // it.
    static const QString text = QString(textLength - 7, u'\n') + QStringLiteral("#endif\n");
    return text;
}

void BM_BlankLinesKeywordScanBaseline(benchmark::State &state)
{
    keywordBaseline(state, blankLinesText());
}

void BM_CSpansOverBlankLines(benchmark::State &state)
{
    // The C rules are used because the sample's one directive belongs to that language.
    spansOver(state, Language::c, blankLinesText());
}

} // namespace

BENCHMARK(BM_SwiftKeywordScanBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwiftSpans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CKeywordScanBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CSpans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongWordKeywordScanBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssSpansOverALongWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlankLinesKeywordScanBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CSpansOverBlankLines)->Unit(benchmark::kMillisecond);
