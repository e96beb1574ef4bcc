/*
 * Turns the reason a document is read-only into the banner's text, starting with the one for a
 * large file.
 */
#include "ReadOnlyBanner.h"

ReadOnlyBanner::ReadOnlyBanner(QWidget *parent)
    : BannerRow(QStringLiteral("lock.fill"), Theme::panel, parent)
{
    setReason(OpenDocument::ReadOnlyReason::large);
}

void ReadOnlyBanner::setReason(OpenDocument::ReadOnlyReason reason)
{
    switch (reason) {
    // No text belongs to this reason, so the one set before stays.
    case OpenDocument::ReadOnlyReason::none:
        break;
    case OpenDocument::ReadOnlyReason::large:
        setText(tr("Файл больше 20 МБ — открыт только для чтения"));
        break;
    case OpenDocument::ReadOnlyReason::unreadable:
        setText(tr("Файл не удалось прочитать — открыт только для чтения"));
        break;
    case OpenDocument::ReadOnlyReason::tooLargeToOpen:
        setText(tr("Файл слишком велик, чтобы его открыть"));
        break;
    }
}
