#include <QApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include "BenchFixtures.h"

namespace {

// Prints, after the usual table, each measurement as a ratio to the baseline
// of its group: a benchmark named "Group/baseline" is the baseline of every
// "Group/<other>" in the same run. A benchmark that times its baseline
// itself gives the ratio as its counter "xBaseline", printed there too.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const QString name = QString::fromStdString(run.benchmark_name());
            if (const auto counter = run.counters.find("xBaseline"); counter != run.counters.end())
                m_counted.append({name, counter->second.value});
            const qsizetype slash = name.indexOf(u'/');
            if (slash < 0)
                continue;
            m_times[name.left(slash)].append({name.mid(slash + 1), run.GetAdjustedRealTime()});
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (auto group = m_times.cbegin(); group != m_times.cend(); ++group) {
            double baseline = 0;
            for (const auto &[name, time] : group.value()) {
                if (name.startsWith(u"baseline"))
                    baseline = time;
            }
            if (baseline <= 0)
                continue;
            for (const auto &[name, time] : group.value()) {
                if (!name.startsWith(u"baseline"))
                    std::printf("ratio %s/%s: %.2f x baseline\n", qPrintable(group.key()), qPrintable(name),
                                time / baseline);
            }
        }
        for (const auto &[name, ratio] : std::as_const(m_counted))
            std::printf("ratio %s: %.2f x baseline\n", qPrintable(name), ratio);
    }

private:
    QMap<QString, QList<std::pair<QString, double>>> m_times;
    QList<std::pair<QString, double>> m_counted;
};

QList<std::function<void()>> &cleanups()
{
    static QList<std::function<void()>> list;
    return list;
}

} // namespace

void whenBenchmarksEnd(std::function<void()> cleanup)
{
    cleanups().append(std::move(cleanup));
}

// Benchmarks run in a throw-away HOME like the tests, so that nothing they
// write reaches the real notes folder or settings.
int main(int argc, char **argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/mossvane-bench-XXXXXX"));
    QDir().mkpath(home.path() + QStringLiteral("/.config"));
    QDir().mkpath(home.path() + QStringLiteral("/.local/share"));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/.local/share")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Views need the widget application; offscreen, it needs no display.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    while (!cleanups().isEmpty())
        cleanups().takeLast()();
    return 0;
}
