#pragma once

#include <QList>
#include <QString>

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

inline constexpr qsizetype maximumSamples = 400;
inline constexpr qsizetype sampleFullLength = 80; // a line this long fills its sample
inline constexpr qint64 cancellationInterval = 65536;

// Gives nothing when `isCancelled` says so at one of its tests, made every
// cancellationInterval characters.
std::optional<Result> compute(const QString &text, const std::function<bool()> &isCancelled = {});

} // namespace TextStatistics
