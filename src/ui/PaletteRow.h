#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Draws one result row of the palette: the entry's symbol, its title cut to
// one line, and at the right edge its subtitle, its shortcut label and, on the
// highlighted row, "⏎". The highlighted row is washed in the accent colour
// with an accent bar on its left edge. Every row has the same height.
class PaletteRow : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PaletteRow(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont m_titleFont;
    QFont m_subtitleFont;
    QFont m_labelFont;
    int m_height;
};
