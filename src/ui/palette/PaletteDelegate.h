#pragma once

#include <QStyledItemDelegate>

// Draws one palette result: the entry's symbol in an 18-point box, its title
// on one line, and at the right its subtitle, its shortcut label and, on the
// highlighted row, "⏎". The highlighted row lies on the accent wash with an
// accent bar along its left edge.
class PaletteDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PaletteDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont m_titleFont;
    QFont m_subtitleFont;
    QFont m_labelFont;
};
