#include "editor/HtmlReader.h"
#include "editor/PastePipeline.h"

#include <QMimeData>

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

// A table of 6.7 KB whose cells span 400 rows and columns: the toolkit's HTML
// reader takes seconds over it.
QString slowTable()
{
    QString html = QStringLiteral("<table>\n");
    for (int row = 0; row < 35; ++row) {
        html += u"<tr>";
        for (int column = 0; column < 4; ++column)
            html += QStringLiteral("<td colspan=\"400\" rowspan=\"400\">cell %1.%2</td>").arg(row).arg(column);
        html += u"</tr>\n";
    }
    return html + u"</table>\n";
}

// An ordinary page: a heading, paragraphs with inline markup, a list.
QString ordinaryPage()
{
    QString html = QStringLiteral("<html><head><title>t</title></head><body><h1>Заголовок</h1>");
    for (int i = 0; i < 200; ++i)
        html += QStringLiteral("<p>Абзац <b>%1</b> со <a href=\"https://example.com\">ссылкой</a> и&nbsp;текстом</p>"
                               "<ul><li>пункт</li><li>ещё</li></ul>")
                    .arg(i);
    return html + u"</body></html>";
}

// The old way: the toolkit's reading on the main thread, however long.
void readOnMainThread(benchmark::State &state, const QString &html)
{
    for (auto _ : state) {
        const QString text = HtmlReader::readWithoutBound(html);
        benchmark::DoNotOptimize(text.constData());
    }
}

// What a paste of an HTML-only clipboard costs the main thread now.
void pasteHtml(benchmark::State &state, const QString &html)
{
    QMimeData data;
    data.setHtml(html);
    for (auto _ : state) {
        const std::optional<QString> text = PastePipeline::plainString(data, std::nullopt);
        benchmark::DoNotOptimize(text);
    }
}

void SlowHtml_baseline(benchmark::State &state) { readOnMainThread(state, slowTable()); }
void SlowHtml_paste(benchmark::State &state) { pasteHtml(state, slowTable()); }
void PageHtml_baseline(benchmark::State &state) { readOnMainThread(state, ordinaryPage()); }
void PageHtml_paste(benchmark::State &state) { pasteHtml(state, ordinaryPage()); }

} // namespace

BENCHMARK(Plain_baseline)->Name("NormalizePaste/baseline_replaceCrlf")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain_normalize)->Name("NormalizePaste/normalize")->Unit(benchmark::kMillisecond);
BENCHMARK(Plain_everyCleanup)->Name("NormalizePaste/normalize_everyCleanup")->Unit(benchmark::kMillisecond);
BENCHMARK(Joiners_baseline)->Name("NormalizePasteWithEmoji/baseline_replaceCrlf")->Unit(benchmark::kMillisecond);
BENCHMARK(Joiners_normalize)->Name("NormalizePasteWithEmoji/normalize")->Unit(benchmark::kMillisecond);
BENCHMARK(PageHtml_baseline)->Name("PasteHtmlPage/baseline_readOnMainThread")->Unit(benchmark::kMillisecond);
BENCHMARK(PageHtml_paste)->Name("PasteHtmlPage/paste")->Unit(benchmark::kMillisecond);
// One reading of the slow table takes seconds. The first paste waits its
// whole budget for it; the pastes after it, while it still runs, take the
// text content at once.
BENCHMARK(SlowHtml_paste)->Name("PasteSlowHtml/paste")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SlowHtml_paste)
    ->Name("PasteSlowHtml/paste_whileTheFirstReadingRuns")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(SlowHtml_baseline)->Name("PasteSlowHtml/baseline_readOnMainThread")->Unit(benchmark::kMillisecond)->Iterations(1);

