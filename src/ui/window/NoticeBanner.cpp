/*
 * Builds a banner row with a close button at its end; a click only runs the given callback, and
 * nothing here hides the banner.
 */
#include "NoticeBanner.h"

#include "ui/shared/SymbolButton.h"

namespace {

constexpr qreal closeSymbolPoints = 11.5;
constexpr QSize closeFrame {16, 16};

} // namespace

NoticeBanner::NoticeBanner(std::function<void()> onClose, QWidget *parent)
    : BannerRow(QStringLiteral("info.circle"), Theme::accentWash, parent)
    , m_closeButton(new SymbolButton(QStringLiteral("xmark"), closeSymbolPoints, closeFrame, this))
{
    addTrailing(m_closeButton);
    connect(m_closeButton, &SymbolButton::clicked, this, std::move(onClose));
}
