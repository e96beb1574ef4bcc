#pragma once

#include "store/CodePages.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The characters of an RTF document, without its formatting: the groups that
// are not body text (font, colour and style tables, document information,
// pictures, headers and footers, and every group marked ignorable) are
// skipped; paragraph and line breaks become LF, tabs stay tabs, and
// characters arrive through Unicode escapes or, byte by byte, in the
// document's Windows code page.
class RtfReader
{
public:
    // None when the bytes are not RTF, or when a group closes that never
    // opened or something follows the document's closing brace. A document
    // cut off before its groups close gives the text read so far.
    static std::optional<QString> plainText(const QByteArray &rtf);

private:
    struct Group
    {
        bool skipped = false;
        int fallbackLength = 1; // characters that follow a Unicode escape for readers without it
    };

    explicit RtfReader(const QByteArray &rtf);

    bool read();
    bool onlyPaddingFollows() const;
    void readControl();
    void readControlWord();
    void handleWord(const QByteArray &word, std::optional<int> parameter);
    void emitByte(uchar byte);
    void append(char16_t unit);

    const QByteArray &m_rtf;
    qsizetype m_position = 0;
    QList<Group> m_groups;
    QString m_text;
    CodePages::Page m_codePage = CodePages::Page::windows1252;
    int m_fallbackLeft = 0;
};
