#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Draws the sidebar's rows: section headers, file-tab rows and the two-line
// note rows (title, then preview). Every row of a kind has the same height,
// so a list of ten thousand notes is measured without laying out any text.
class SidebarDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit SidebarDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont m_headerFont;
    QFont m_titleFont;
    QFont m_previewFont;
    QFont m_tabFont;
    int m_headerHeight;
    int m_noteHeight;
    int m_tabHeight;
};
