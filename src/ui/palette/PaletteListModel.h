#pragma once

#include <QAbstractListModel>

class PaletteModel;

// The palette's results as list rows, following the palette model: a new
// list of results resets the rows, a new highlight repaints them.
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

private:
    void selectionChanged();

    PaletteModel &m_palette;
};
