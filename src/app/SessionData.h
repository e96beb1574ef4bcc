#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One tab of the stored session: a note by its file's path, or a file by its
// bookmark. A tab that could be neither is stored as an empty entry, so that
// every tab keeps its position.
struct SessionTab
{
    std::optional<QString> notePath;
    std::optional<QByteArray> bookmark;
};

// The open tabs as stored between runs under "session.v1": compact JSON text.
struct SessionData
{
    QList<SessionTab> tabs;
    qint64 activeIndex = 0;

    QByteArray encode() const;

    // Nothing when the text is not a readable record: a missing "tabs" or
    // "activeIndex", a member of the wrong type, or a bookmark that is not
    // valid base64. A member given as null reads as absent.
    static std::optional<SessionData> decode(const QByteArray &json);
};
