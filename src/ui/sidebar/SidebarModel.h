#pragma once

#include "SidebarRows.h"

#include <QAbstractListModel>
#include <QHash>
#include <QTimer>

class AppState;
class QMimeData;

// The sidebar's rows over the application state and its notes store. It
// re-reads the models in one refresh, on the next turn of the event loop
// after a burst of their change signals, and keeps the view's place when
// only texts changed. Notes are dragged as their ids and dropped on the
// root's or a subfolder's header to move them there.
class SidebarModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The drag payload: note ids as 36-character UUID texts, one per line.
    static const QString noteIDsMimeType;

    explicit SidebarModel(AppState &app, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const SidebarRows::Row &row(int position) const { return m_rows.at(position); }
    // The row showing the note; -1 when it is not listed.
    int rowOfNote(const QUuid &noteID) const { return m_noteRows.value(noteID, -1); }

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // Moves every listed note named by the strings into the folder (none for
    // the root); whether any string named one. A note already there stays.
    bool dropNotes(const QStringList &strings, const std::optional<QString> &folder);

Q_SIGNALS:
    // After the rows were re-read.
    void refreshed();

private:
    void scheduleRefresh();
    void refresh();
    void watchTabs();

    AppState &m_app;
    QList<SidebarRows::Row> m_rows;
    QHash<QUuid, int> m_noteRows;
    QTimer m_refreshTimer;
};
