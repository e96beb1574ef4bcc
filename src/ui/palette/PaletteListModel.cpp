/*
 * Serves list rows straight from the palette model and keeps no copy of them, so a read always
 * gives the current results and highlight. The model's two change signals are turned into a reset
 * or a dataChanged, which make the view read again.
 */
#include "PaletteListModel.h"

#include "app/PaletteModel.h"

PaletteListModel::PaletteListModel(PaletteModel &palette, QObject *parent)
    : QAbstractListModel(parent)
    , m_palette(palette)
{
    connect(&palette, &PaletteModel::resultsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(&palette, &PaletteModel::selectedIndexChanged, this, &PaletteListModel::selectionChanged);
}

int PaletteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_palette.results().size());
}

QVariant PaletteListModel::data(const QModelIndex &index, int role) const
{
    const QList<PaletteModel::Item> results = m_palette.results();
    if (!index.isValid() || index.row() >= results.size())
        return {};
    const PaletteModel::Item &item = results.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.title;
    case SubtitleRole:
        return item.subtitle;
    case SymbolRole:
        return item.icon;
    case ShortcutRole:
        return item.shortcut.value_or(QString());
    case SelectedRole:
        return index.row() == m_palette.selectedIndex();
    default:
        return {};
    }
}

void PaletteListModel::selectionChanged()
{
    // With no rows there is no valid first or last index to report. The range spans all rows
    // because the one that lost the highlight is not known here.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
}
