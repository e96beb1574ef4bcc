#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

// What a tab shows: a note, by its id (so renaming or moving the note's file
// leaves the tab alone), or an arbitrary text file, by its absolute path.
class TabSource
{
public:
    enum class Kind { note, file };

    static TabSource note(const QUuid &id);
    static TabSource file(const QString &url);

    Kind kind() const;
    std::optional<QUuid> noteID() const;
    std::optional<QString> fileURL() const;

    // A note source never equals a file source; paths compare byte for byte.
    bool operator==(const TabSource &) const = default;

private:
    explicit TabSource(std::variant<QUuid, QString> payload);

    std::variant<QUuid, QString> m_payload;
};

size_t qHash(const TabSource &source, size_t seed = 0) noexcept;
