/*
 * Hands BannerRow its symbol and colour, then sets the text.
 */
#include "ReadOnlyBanner.h"

ReadOnlyBanner::ReadOnlyBanner(QWidget *parent)
    : BannerRow(QStringLiteral("lock.fill"), Theme::panel, parent)
{
    setText(tr("Файл больше 20 МБ — открыт только для чтения"));
}
