#include "editor/PastePipeline.h"

#include <benchmark/benchmark.h>

namespace {

// About 5 MB of pasted text with Windows line breaks and a no-break space in
// every line; `joiners` adds an emoji sequence to every line, which makes the
// clean-up walk the text by user-perceived characters.
QString pastedText(bool joiners)
{
    const QString line = QStringLiteral("Строка вставленного текста,\u00A0с неразрывным пробелом") +
                         (joiners ? QStringLiteral(" \U0001F468\u200D\U0001F469\u200D\U0001F467") : QString()) +
                         QStringLiteral("\r\n");
    QString text;
    while (text.size() < 2500000)
        text += line;
    return text;
}

const QString &plainPaste()
{
    static const QString text = pastedText(false);
    return text;
}

const QString &pasteWithJoiners()
{
    static const QString text = pastedText(true);
    return text;
}

// A single pass that rewrites the whole text: the least any clean-up costs.
void replaceCrlf(benchmark::State &state, const QString &text)
{
    for (auto _ : state) {
        QString copy = text;
        copy.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        benchmark::DoNotOptimize(copy.constData());
    }
}

void normalize(benchmark::State &state, const QString &text, const std::optional<PastePipeline::Cleanup> &cleanup)
{
    for (auto _ : state) {
        const QString out = PastePipeline::normalize(text, cleanup);
        benchmark::DoNotOptimize(out.constData());
    }
}

void Plain_baseline(benchmark::State &state) { replaceCrlf(state, plainPaste()); }
void Plain_normalize(benchmark::State &state) { normalize(state, plainPaste(), std::nullopt); }
void Plain_everyCleanup(benchmark::State &state)
{
    normalize(state, plainPaste(), PastePipeline::Cleanup{true, true, true, true});
}
void Joiners_baseline(benchmark::State &state) { replaceCrlf(state, pasteWithJoiners()); }
void Joiners_normalize(benchmark::State &state) { normalize(state, pasteWithJoiners(), std::nullopt); }

} // namespace

BENCHMARK(Plain_baseline)->Name("NormalizePaste/baseline_replaceCrlf")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain_normalize)->Name("NormalizePaste/normalize")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain_everyCleanup)->Name("NormalizePaste/normalize_everyCleanup")->Unit(benchmark::kMillisecond);
BENCHMARK(Joiners_baseline)->Name("NormalizePasteWithEmoji/baseline_replaceCrlf")->Unit(benchmark::kMillisecond);
BENCHMARK(Joiners_normalize)->Name("NormalizePasteWithEmoji/normalize")->Unit(benchmark::kMillisecond);
