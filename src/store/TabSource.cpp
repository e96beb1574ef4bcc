/*
 * Wraps a variant of a QUuid or a QString, whose active index, 0 or 1, alone decides the kind,
 * which accessor returns a value and how the hash is formed.
 */
#include "TabSource.h"

#include <QHashFunctions>

TabSource::TabSource(std::variant<QUuid, QString> payload)
    : m_payload(std::move(payload))
{
}

TabSource TabSource::note(const QUuid &id)
{
    return TabSource(std::variant<QUuid, QString>(std::in_place_index<0>, id));
}

TabSource TabSource::file(const QString &url)
{
    return TabSource(std::variant<QUuid, QString>(std::in_place_index<1>, url));
}

TabSource::Kind TabSource::kind() const
{
    return m_payload.index() == 0 ? Kind::note : Kind::file;
}

std::optional<QUuid> TabSource::noteID() const
{
    if (const QUuid *id = std::get_if<0>(&m_payload))
        return *id;
    return std::nullopt;
}

std::optional<QString> TabSource::fileURL() const
{
    if (const QString *url = std::get_if<1>(&m_payload))
        return *url;
    return std::nullopt;
}

size_t qHash(const TabSource &source, size_t seed) noexcept
{
    if (const auto id = source.noteID())
        return qHashMulti(seed, 0, *id);
    // Without a note id the payload is at index 1, so fileURL() holds a value to dereference.
    return qHashMulti(seed, 1, *source.fileURL());
}
