/*
 * Keeps a flat snapshot of sidebar rows, built by SidebarRows::build from the open tabs and the
 * notes store, and serves it to the list view. Change signals from both sources lead to
 * scheduleRefresh, whose timer calls refresh; that compares old and new rows and either reports
 * changed data or resets the model. A drop runs the other way: dropMimeData hands ids to
 * dropNotes, which asks the store to move the notes and leaves the rows alone until the store's
 * signals bring the next refresh. The id lookup used by rowOfNote has to match the rows, so both
 * are replaced inside the same reset.
 */
#include "SidebarModel.h"

#include "app/AppState.h"

#include <QMimeData>

const QString SidebarModel::noteIDsMimeType = QStringLiteral("application/x-mossvane-note-ids");

namespace {

const QString plainTextMimeType = QStringLiteral("text/plain");

// The app's own format wins over plain text when a drag carries both. Plain text comes back as one
// string and is not split, so two ids on two lines arrive as 73 characters and droppedIDs skips
// them.
QStringList droppedStrings(const QMimeData &data)
{
    if (data.hasFormat(SidebarModel::noteIDsMimeType))
        return QString::fromUtf8(data.data(SidebarModel::noteIDsMimeType)).split(u'\n', Qt::SkipEmptyParts);
    if (data.hasText())
        return {data.text()};
    return {};
}

} // namespace

SidebarModel::SidebarModel(AppState &app, QObject *parent)
    : QAbstractListModel(parent)
    , m_app(app)
{
    // Starting a running timer restarts it, so five change signals in one turn of the event loop
    // still end in one refresh.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(0);
    connect(&m_refreshTimer, &QTimer::timeout, this, &SidebarModel::refresh);
    NoteStore &store = app.store();
    for (const auto signal : {&NoteStore::notesChanged, &NoteStore::foldersChanged, &NoteStore::searchQueryChanged,
                              &NoteStore::contentMatchIDsChanged})
        connect(&store, signal, this, &SidebarModel::scheduleRefresh);
    connect(&app, &AppState::tabsChanged, this, &SidebarModel::watchTabs);
    connect(&app, &AppState::activeTabIDChanged, this, &SidebarModel::scheduleRefresh);
    // watchTabs arms the timer, then the direct refresh stops it again and fills the rows, so the
    // model is complete when the constructor returns and no second refresh follows.
    watchTabs();
    refresh();
}

int SidebarModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole)
        return {};
    const SidebarRows::Row &row = m_rows.at(index.row());
    return row.kind == SidebarRows::Row::Kind::note ? row.note.title : row.text;
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    const SidebarRows::Row &row = m_rows.at(index.row());
    switch (row.kind) {
    case SidebarRows::Row::Kind::note:
        // A note can be selected and dragged but is no drop target. File tabs are not selectable,
        // so the view activates them from its click handler instead of its selection handler.
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    case SidebarRows::Row::Kind::fileTab:
        return Qt::ItemIsEnabled;
    default:
        return row.takesDrops() ? Qt::ItemIsEnabled | Qt::ItemIsDropEnabled : Qt::ItemIsEnabled;
    }
}

QStringList SidebarModel::mimeTypes() const
{
    return {noteIDsMimeType, plainTextMimeType};
}

QMimeData *SidebarModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList ids;
    for (const QModelIndex &index : indexes) {
        if (index.isValid() && m_rows.at(index.row()).kind == SidebarRows::Row::Kind::note)
            ids.append(m_rows.at(index.row()).note.id.toString(QUuid::WithoutBraces));
    }
    // With no note among the indexes there is nothing to drag, and the view starts no drag for a
    // null result. Otherwise the caller owns the returned object.
    if (ids.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(noteIDsMimeType, ids.join(u'\n').toUtf8());
    return data;
}

Qt::DropActions SidebarModel::supportedDragActions() const
{
    // A copy, so that the view never removes the dragged row itself: the
    // store moves the file and the list follows.
    return Qt::CopyAction;
}

Qt::DropActions SidebarModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool SidebarModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                   const QModelIndex &parent) const
{
    // Qt passes row -1 with the target as parent for a drop on a row, and a row of 0 or more for a
    // gap between rows, which is refused. The content is checked only for being there: the text
    // "hello" passes here, and dropNotes then returns false.
    return data && row < 0 && parent.isValid() && parent.row() < m_rows.size()
           && m_rows.at(parent.row()).takesDrops() && !droppedStrings(*data).isEmpty();
}

bool SidebarModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const SidebarRows::Row &target = m_rows.at(parent.row());
    const std::optional<QString> folder = target.kind == SidebarRows::Row::Kind::folderHeader
                                              ? std::optional<QString>(target.folder)
                                              : std::nullopt;
    return dropNotes(droppedStrings(*data), folder);
}

bool SidebarModel::dropNotes(const QStringList &strings, const std::optional<QString> &folder)
{
    bool moved = false;
    for (const QUuid &id : SidebarRows::droppedIDs(strings)) {
        // An id the store doesn't know is skipped without failing the rest: one known and one
        // unknown id move one note and return true.
        if (!m_app.store().note(id))
            continue;
        m_app.store().moveNote(id, folder);
        moved = true;
    }
    return moved;
}

void SidebarModel::scheduleRefresh()
{
    m_refreshTimer.start();
}

void SidebarModel::watchTabs()
{
    // This runs over the whole tab list at each tabsChanged, including tabs connected before.
    // Without UniqueConnection those would gain another connection each time; it works with member
    // function slots, not with lambdas.
    for (EditorTab *tab : m_app.tabs()) {
        connect(tab, &EditorTab::titleChanged, this, &SidebarModel::scheduleRefresh, Qt::UniqueConnection);
        connect(tab, &EditorTab::sourceChanged, this, &SidebarModel::scheduleRefresh, Qt::UniqueConnection);
    }
    scheduleRefresh();
}

void SidebarModel::refresh()
{
    m_refreshTimer.stop();
    QList<SidebarRows::FileTab> fileTabs;
    for (const EditorTab *tab : m_app.fileTabs())
        fileTabs.append({tab->id(), tab->title()});
    const NoteStore &store = m_app.store();
    const bool searching = SidebarRows::isSearching(store.searchQuery());
    QList<SidebarRows::Row> rows = SidebarRows::build(fileTabs, m_app.activeTabID(), store.notes(), store.folders(),
                                                      searching, searching ? store.filteredNotes() : QList<Note>());
    // The four-iterator form also compares lengths. A renamed note keeps its id and position and
    // counts as the same; notes A, B turning into B, A do not.
    const bool sameItems = std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), m_rows.cend(),
                                      [](const SidebarRows::Row &a, const SidebarRows::Row &b) {
                                          return a.sameItem(b);
                                      });
    if (sameItems) {
        // The same ids sit at the same positions, so m_noteRows still holds and needs no rebuild.
        m_rows = std::move(rows);
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    } else {
        // The view saves its scroll position on the signal sent here, so it has to go out while
        // the old rows are still in place.
        beginResetModel();
        m_rows = std::move(rows);
        m_noteRows.clear();
        for (int position = 0; position < m_rows.size(); ++position) {
            if (m_rows.at(position).kind == SidebarRows::Row::Kind::note)
                m_noteRows.insert(m_rows.at(position).note.id, position);
        }
        endResetModel();
    }
    // Sent after the reset has ended, because a reset drops the selection and the view puts the
    // highlight back on this signal, looking the row up in m_noteRows.
    Q_EMIT refreshed();
}
