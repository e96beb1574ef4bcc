#include "BannerRow.h"

#include "ui/shared/PlainControls.h"
#include "ui/shared/Symbols.h"

#include "look/UiStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr qreal fontPoints = 11.5;
constexpr int spacing = 6;
constexpr QMargins padding {10, 5, 10, 5};

} // namespace

BannerRow::BannerRow(const QString &symbolName, const Theme::Color &background, QWidget *parent)
    : QWidget(parent)
    , m_symbolName(symbolName)
    , m_background(background)
    , m_layout(new QHBoxLayout(this))
    , m_symbol(new QLabel(this))
    , m_text(new QLabel(this))
{
    setFont(UiStyle::font(fontPoints));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_text->setTextFormat(Qt::PlainText);
    // A long text is cut at the window's edge instead of widening the window.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_layout->setContentsMargins(padding);
    m_layout->setSpacing(spacing);
    m_layout->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // The text takes the flexible space, left-aligned, so that a long text
    // can use it before it is cut.
    m_layout->addWidget(m_text, 1, Qt::AlignVCenter);
    connect(Theme::instance(), &Theme::appearanceChanged, this, &BannerRow::applyTheme);
    applyTheme();
}

QString BannerRow::text() const
{
    return m_text->text();
}

void BannerRow::setText(const QString &text)
{
    m_text->setText(text);
}

void BannerRow::addTrailing(QWidget *widget)
{
    m_layout->addWidget(widget, 0, Qt::AlignVCenter);
}

void BannerRow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_background.resolved());
}

void BannerRow::applyTheme()
{
    const QColor foreground = Theme::statusText.resolved();
    PlainControls::setForeground(m_text, foreground);
    m_symbol->setPixmap(Symbols::tinted(m_symbolName, fontPoints, foreground, devicePixelRatioF()));
    update();
}
