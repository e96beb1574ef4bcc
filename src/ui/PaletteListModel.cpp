/*
 * Keeps its own list of results and highlighted row, taken from the palette at construction and
 * again on its signals. Views read these through data, so the rows change only inside a model
 * reset, and a moved highlight is announced as a change of SelectedRole.
 */
#include "PaletteListModel.h"

PaletteListModel::PaletteListModel(PaletteModel &palette, QObject *parent)
    : QAbstractListModel(parent)
    , m_palette(palette)
    , m_results(palette.results())
    , m_selectedRow(palette.selectedIndex())
{
    connect(&palette, &PaletteModel::resultsChanged, this, &PaletteListModel::refreshResults);
    connect(&palette, &PaletteModel::selectedIndexChanged, this, &PaletteListModel::refreshSelection);
}

int PaletteListModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has rows; a list entry has no children.
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant PaletteListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_results.size())
        return {};
    const PaletteModel::Item &entry = m_results.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.title;
    case SubtitleRole:
        return entry.subtitle;
    case SymbolRole:
        return entry.icon;
    case ShortcutRole:
        return entry.shortcut.value_or(QString());
    case SelectedRole:
        return index.row() == m_selectedRow;
    default:
        return {};
    }
}

void PaletteListModel::refreshResults()
{
    beginResetModel();
    m_results = m_palette.results();
    m_selectedRow = m_palette.selectedIndex();
    endResetModel();
}

void PaletteListModel::refreshSelection()
{
    const qsizetype previous = m_selectedRow;
    m_selectedRow = m_palette.selectedIndex();
    // Either position may lie outside the rows, for example when the list is empty. Going from 2
    // to 3 announces both rows.
    for (const qsizetype row : {previous, m_selectedRow}) {
        if (row >= 0 && row < m_results.size())
            Q_EMIT dataChanged(index(int(row)), index(int(row)), {SelectedRole});
    }
}
