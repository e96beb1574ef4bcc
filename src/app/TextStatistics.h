#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Counts of the active text: an empty text has one line.
struct TextStats
{
    qint64 lines = 1;
    qint64 words = 0;
    qint64 chars = 0;
};

// The statistics pass: one walk over the user-perceived characters (grapheme
// clusters) of a text. Pure and thread-free, so it runs on a worker.
namespace TextStatistics {

struct Result
{
    TextStats stats;
    QList<float> minimapSamples; // at most maximumSamples line lengths in 0...1
};

// The counts of one run of text between two line feed units (or an end of
// the text). Runs are counted on their own: no character and no word reaches
// across a line feed, except the carriage return before one, which forms a
// single character with it.
struct Line
{
    quint32 units : 31 = 0; // UTF-16 units, the line feed left out
    quint32 endsWithCarriageReturn : 1 = 0;
    qint32 chars = 0;
    qint32 words = 0;
};

inline constexpr qsizetype maximumSamples = 400;
inline constexpr qsizetype sampleFullLength = 80; // a line this long fills its sample
inline constexpr qint64 cancellationInterval = 65536;
// The longest run a Line holds.
inline constexpr qsizetype maximumLineUnits = 0x7FFF'FFFF;

// Gives nothing when `isCancelled` says so at one of its tests, made every
// cancellationInterval characters.
std::optional<Result> compute(QStringView text, const std::function<bool()> &isCancelled = {});

// The runs of `text` between its line feed units, each counted; the same
// cancellation as compute().
std::optional<QList<Line>> lines(QStringView text, const std::function<bool()> &isCancelled = {});

// The figures of the whole text made of `lines` (line feeds between them).
Result summarize(const QList<Line> &lines);

// The minimap samples of a text of `lineCount` lines, from the length of
// the line of each index.
QList<float> samples(qint64 lineCount, const std::function<qint64(qsizetype)> &lineLength);

} // namespace TextStatistics
