#include "ReadOnlyBanner.h"

ReadOnlyBanner::ReadOnlyBanner(QWidget *parent)
    : BannerRow(QStringLiteral("lock.fill"), Theme::panel, parent)
{
    setReason(AppState::ReadOnlyReason::large);
}

void ReadOnlyBanner::setReason(AppState::ReadOnlyReason reason)
{
    switch (reason) {
    case AppState::ReadOnlyReason::none:
        break;
    case AppState::ReadOnlyReason::large:
        setText(tr("Файл больше 20 МБ — открыт только для чтения"));
        break;
    case AppState::ReadOnlyReason::unreadable:
        setText(tr("Файл не удалось прочитать — открыт только для чтения"));
        break;
    case AppState::ReadOnlyReason::tooLargeToOpen:
        setText(tr("Файл слишком велик, чтобы его открыть"));
        break;
    }
}
