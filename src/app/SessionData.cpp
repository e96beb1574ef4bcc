/*
 * Converts the open tabs and the active index to compact JSON and back. Decoding is all or
 * nothing: a malformed member or tab rejects the whole session instead of yielding part of it.
 * Unknown members are ignored.
 */
#include "SessionData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

const QString notePathKey = QStringLiteral("notePath");
const QString bookmarkKey = QStringLiteral("bookmark");
const QString tabsKey = QStringLiteral("tabs");
const QString activeIndexKey = QStringLiteral("activeIndex");

// Reads an optional string member: absent or null gives none; another type
// makes the record unreadable (the outer optional is empty).
std::optional<std::optional<QString>> optionalString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>();
    if (!value.isString())
        return std::nullopt;
    return std::optional<QString>(value.toString());
}

std::optional<SessionTab> decodeTab(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto notePath = optionalString(object, notePathKey);
    const auto bookmark = optionalString(object, bookmarkKey);
    // Tests the outer optionals only: a member that is merely absent passes, one of the wrong type
    // does not.
    if (!notePath || !bookmark)
        return std::nullopt;
    SessionTab tab;
    tab.notePath = *notePath;
    if (*bookmark) {
        // Characters outside Latin-1 turn into "?", which is not in the base64 alphabet, so they
        // fail the decoding as well.
        const auto decoded = QByteArray::fromBase64Encoding(bookmark->value().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        // The length test also refuses text without its padding: "QQ==" is accepted, "QQ" is not.
        if (!decoded || bookmark->value().size() % 4 != 0)
            return std::nullopt;
        tab.bookmark = *decoded;
    }
    return tab;
}

std::optional<qint64> integer(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The bound lies below 2^53, where a double holds every whole number exactly, so the cast
    // loses nothing. 7.0 gives 7; 1.5 and 1e16 give none.
    if (std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

// Optional members without a value are left out, so a tab with neither is written as {} and reads
// back the same. The keys are inserted unescaped and must stay free of quotes and backslashes.
QByteArray SessionData::encode() const
{
    QJsonArray entries;
    for (const SessionTab &tab : tabs) {
        QJsonObject entry;
        if (tab.notePath)
            entry.insert(notePathKey, *tab.notePath);
        if (tab.bookmark)
            entry.insert(bookmarkKey, QString::fromLatin1(tab.bookmark->toBase64()));
        entries.append(entry);
    }
    // Written by hand around the array so that the members keep their order.
    return "{\"" + tabsKey.toUtf8() + "\":" + QJsonDocument(entries).toJson(QJsonDocument::Compact) + ",\""
           + activeIndexKey.toUtf8() + "\":" + QByteArray::number(activeIndex) + '}';
}

std::optional<SessionData> SessionData::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue tabs = object.value(tabsKey);
    // A missing index is undefined, not a number, and so fails like one of the wrong type. The
    // value is not compared with the number of tabs.
    const auto activeIndex = integer(object.value(activeIndexKey));
    if (!tabs.isArray() || !activeIndex)
        return std::nullopt;
    SessionData data;
    data.activeIndex = *activeIndex;
    for (const QJsonValue &entry : tabs.toArray()) {
        const auto tab = decodeTab(entry);
        if (!tab)
            return std::nullopt;
        data.tabs.append(*tab);
    }
    return data;
}
