#pragma once

#include <QRectF>
#include <QTextBlock>

// A block shown in a text view's viewport, with its rectangle there.
struct VisibleBlock
{
    QTextBlock block;
    QRectF rect;
};
