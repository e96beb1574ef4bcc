#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <functional>

// The text rules of the notes search and its content pass. Everything here is
// pure: the content pass takes values and gives values, so it runs on any
// thread.
namespace NoteSearch {

// Files larger than this are never read by the content search.
inline constexpr qint64 contentSizeLimit = 2'000'000;

struct Candidate
{
    QUuid id;
    QString path;
};

// Lower case by the default case mapping, in canonically composed form, so
// that a decomposed "é" and a composed one compare equal.
QString folded(QString text);

// Whether `text` holds `needle`, both folded.
bool contains(QStringView text, QStringView needle);

// The ids of the candidates whose file text contains `needle` (folded). A
// file larger than `sizeLimit` bytes, or one that is not a regular file, is
// left out; a file is read only up to the size it had when it was opened.
// `isCanceled` is asked before each file; once it says yes the pass stops.
QSet<QUuid> contentMatches(const QString &needle, const QList<Candidate> &candidates, qint64 sizeLimit,
                           const std::function<bool()> &isCanceled);

} // namespace NoteSearch
