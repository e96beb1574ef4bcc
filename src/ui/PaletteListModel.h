#pragma once

#include "app/PaletteModel.h"

#include <QAbstractListModel>

// The palette's results as the rows of a list: a new list of results resets
// the rows (every opening gives its entries new ids, so no row is kept), a
// new highlight repaints the two rows it moved between.
class PaletteListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        SubtitleRole = Qt::UserRole + 1,
        SymbolRole,
        ShortcutRole, // empty when the entry has no shortcut label
        SelectedRole,
    };

    explicit PaletteListModel(PaletteModel &palette, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const PaletteModel::Item &item(int row) const { return m_results.at(row); }

private:
    void refreshResults();
    void refreshSelection();

    PaletteModel &m_palette;
    QList<PaletteModel::Item> m_results;
    qsizetype m_selectedRow;
};
