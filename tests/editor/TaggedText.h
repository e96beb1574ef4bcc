#pragma once

#include "editor/SyntaxRules.h"

#include <QString>

// The colours the spans leave on a text, written as tags around each run of
// one colour ("<keyword>if</keyword> x"), later spans winning as they do on
// screen. Uncoloured text stays as it is.
QString taggedText(const QString &text, const QList<SyntaxRules::Span> &spans);

inline QString taggedText(Language language, const QString &text)
{
    return taggedText(text, SyntaxRules::spans(language, text));
}
