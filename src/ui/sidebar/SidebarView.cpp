/*
 * Lays out the sidebar and ties its controls to the application state. Input goes out as calls on
 * the state or its store, and what is shown comes back through signals: the query into the search
 * field, the model's refreshed signal into the highlight. The highlight follows the selected note
 * of the state, so refreshSelection sets m_applyingSelection while it changes the list, which
 * keeps selectionChanged from taking its own update for a user's choice. Around a model reset the
 * scroll position is saved, then restored, and the highlight is applied last.
 */
#include "SidebarView.h"

#include "FolderNameDialog.h"
#include "SidebarDelegate.h"
#include "SidebarList.h"
#include "SidebarModel.h"

#include "app/AppState.h"
#include "app/Shortcuts.h"
#include "platform/FileManager.h"
#include "ui/shared/SymbolButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr qreal toolbarSymbolPoints = 15;
constexpr QSize toolbarButtonFrame {28, 26};

// An action's text treats "&" as a mnemonic mark; data is shown as it is.
QString verbatim(QString text)
{
    // A folder called "R&D" becomes "R&&D" here, and the menu shows it as "R&D" again.
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

SidebarView::SidebarView(AppState &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_model(new SidebarModel(app, this))
    , m_newFolderDialog(new FolderNameDialog(tr("Новая папка"), tr("Создать"), this))
    , m_renameFolderDialog(new FolderNameDialog(tr("Переименовать папку"), tr("Переименовать"), this))
{
    auto *newFolder = new SymbolButton(QStringLiteral("folder.badge.plus"), toolbarSymbolPoints, toolbarButtonFrame, this);
    newFolder->setObjectName(QStringLiteral("newFolderButton"));
    newFolder->setToolTip(tr("Новая папка"));
    newFolder->setAccessibleName(tr("Новая папка"));
    auto *newNote = new SymbolButton(QStringLiteral("square.and.pencil"), toolbarSymbolPoints, toolbarButtonFrame, this);
    newNote->setObjectName(QStringLiteral("newNoteButton"));
    newNote->setToolTip(tr("Новая заметка (%1)").arg(Shortcuts::text(Shortcuts::Command::newNote)));
    newNote->setAccessibleName(tr("Новая заметка"));
    // Tab goes through the buttons, the search field and the list in the
    // order they are made, which is the order they are laid out in; Space
    // presses a button, and a click on one leaves the focus where it was.
    for (SymbolButton *button : {newFolder, newNote})
        button->setFocusPolicy(Qt::TabFocus);
    m_searchField = new QLineEdit(this);
    m_list = new SidebarList(this);
    connect(newFolder, &QAbstractButton::clicked, this, &SidebarView::showNewFolder);
    connect(newNote, &QAbstractButton::clicked, this, [this] { m_app.newTab(); });

    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(tr("Поиск"));
    m_searchField->setClearButtonEnabled(true);
    // textEdited fires for the user's typing but not for setText, so refreshSearchField can write
    // the store's query into the field without sending it back as a new search.
    connect(m_searchField, &QLineEdit::textEdited, this, [this](const QString &text) { m_app.store().updateSearch(text); });
    connect(&m_app.store(), &NoteStore::searchQueryChanged, this, &SidebarView::refreshSearchField);

    m_list->setObjectName(QStringLiteral("notesList"));
    // The model has to be set before the connection to selectionModel() below, because setModel is
    // what gives the list its selection model.
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SidebarDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    // Matches supportedDragActions in the model, which offers a copy and nothing else.
    m_list->setDefaultDropAction(Qt::CopyAction);
    m_list->setDropIndicatorShown(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &SidebarView::showContextMenu);
    connect(m_list, &QAbstractItemView::clicked, this, &SidebarView::rowClicked);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SidebarView::selectionChanged);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &SidebarView::keepScrollPosition);
    connect(m_model, &QAbstractItemModel::modelReset, this, &SidebarView::restoreScrollPosition);
    connect(m_model, &SidebarModel::refreshed, this, [this] { refreshSelection(KeyboardRow::followsHighlight); });

    m_newFolderDialog->setObjectName(QStringLiteral("newFolderDialog"));
    connect(m_newFolderDialog, &QDialog::accepted, this,
            [this] { m_app.store().createFolder(m_newFolderDialog->name()); });
    m_renameFolderDialog->setObjectName(QStringLiteral("renameFolderDialog"));
    // finished comes after a cancel as well as an accept, so the target is emptied either way and
    // can't leak into a later rename. It is taken out before renameFolder runs.
    connect(m_renameFolderDialog, &QDialog::finished, this, [this](int result) {
        const std::optional<QString> target = std::exchange(m_renameFolderTarget, std::nullopt);
        if (result == QDialog::Accepted && target)
            m_app.renameFolder(*target, m_renameFolderDialog->name());
    });

    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(8, 6, 8, 2);
    toolbar->setSpacing(2);
    toolbar->addStretch();
    toolbar->addWidget(newFolder);
    toolbar->addWidget(newNote);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(toolbar);
    auto *search = new QHBoxLayout;
    search->setContentsMargins(10, 0, 10, 0);
    search->addWidget(m_searchField);
    layout->addLayout(search);
    layout->addWidget(m_list, 1);

    refreshSearchField();
    // The model did its first refresh in its own constructor, before anything here was connected,
    // so the first query and highlight are read by hand.
    refreshSelection(KeyboardRow::followsHighlight);
}

void SidebarView::refreshSearchField()
{
    const QString query = m_app.store().searchQuery();
    // Setting equal text would still move the cursor to the end, which would disturb typing in the
    // middle of a query, as each edit comes back here through the store's signal.
    if (m_searchField->text() != query)
        m_searchField->setText(query);
}

void SidebarView::refreshSelection(KeyboardRow keyboardRow)
{
    // No selected note and a note that isn't listed, such as one the search filters out, both end
    // as row -1 and leave the list without a highlight.
    const std::optional<QUuid> selected = m_app.selectedNoteID();
    const int row = selected ? m_model->rowOfNote(*selected) : -1;
    QItemSelectionModel *selection = m_list->selectionModel();
    // The selection model emits its signals during the calls below, so the flag has to cover them
    // all; otherwise selectionChanged would open the note or call back into this method.
    m_applyingSelection = true;
    if (row < 0) {
        // Clearing the current row too would leave the arrows nowhere to
        // go on from while no note is highlighted (a file's tab is active).
        if (keyboardRow == KeyboardRow::followsHighlight)
            selection->clear();
        else
            selection->clearSelection();
    } else if (const QModelIndex index = m_model->index(row); !selection->isSelected(index)) {
        // setCurrentIndex moves the keyboard's row together with the highlight, while select
        // changes the highlight and leaves the keyboard where it is. A row that is already
        // selected reaches neither, so a refresh that changed only texts doesn't move the
        // keyboard.
        if (keyboardRow == KeyboardRow::followsHighlight)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else
            selection->select(index, QItemSelectionModel::ClearAndSelect);
    }
    m_applyingSelection = false;
}

void SidebarView::keepScrollPosition()
{
    m_scrollPosition = m_list->verticalScrollBar()->value();
}

void SidebarView::restoreScrollPosition()
{
    // After a reset the list lays its rows out later, and until then the scroll bar's range may
    // not fit them. setValue clamps to the range, so a saved 400 would become 0 against a range
    // that is still 0. Laying out first makes the range current; if the new list is shorter, the
    // value stops at its end.
    m_list->doItemsLayout();
    m_list->verticalScrollBar()->setValue(m_scrollPosition);
}

void SidebarView::selectionChanged()
{
    if (m_applyingSelection)
        return;
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        // The highlight follows the active tab, whatever was clicked, and the
        // keyboard's row stays on the header or file row the arrows reached.
        refreshSelection(KeyboardRow::stays);
        return;
    }
    // The list is in single selection mode, so the first index is the whole selection.
    const SidebarRows::Row &row = m_model->row(selected.constFirst().row());
    if (row.kind == SidebarRows::Row::Kind::note)
        m_app.openNote(row.note.id);
}

void SidebarView::rowClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Note rows are left to selectionChanged, which also serves the arrow keys; handling them here
    // too would open a clicked note twice.
    const SidebarRows::Row &row = m_model->row(index.row());
    if (row.kind == SidebarRows::Row::Kind::fileTab)
        m_app.activateTab(row.tabID);
}

void SidebarView::showContextMenu(const QPoint &position)
{
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid())
        return;
    const SidebarRows::Row &row = m_model->row(index.row());
    // The menu is shown with popup, which returns at once, so it can't live on the stack. It
    // deletes itself when closed, and the view as parent covers the case where the view goes
    // first.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    switch (row.kind) {
    case SidebarRows::Row::Kind::note:
        // The note is read from the store again, as the row holds a copy from the last refresh. If
        // it is gone by now, the menu stays empty and is dropped below.
        if (const std::optional<Note> note = m_app.store().note(row.note.id))
            addNoteActions(*menu, *note);
        break;
    case SidebarRows::Row::Kind::folderHeader:
        addFolderActions(*menu, row.folder);
        break;
    case SidebarRows::Row::Kind::fileTab: {
        // `row` refers into the model's rows, which a refresh may replace while the menu is open,
        // so the action keeps its own copy of the id.
        const QUuid tabID = row.tabID;
        menu->addAction(tr("Закрыть"), this, [this, tabID] { m_app.closeTab(tabID); });
        break;
    }
    default:
        break;
    }
    // A menu that is never shown is never closed, so WA_DeleteOnClose would not free it.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    // The position is relative to the viewport, the same coordinates indexAt takes, not to the
    // list's outer frame.
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

void SidebarView::addNoteActions(QMenu &menu, const Note &note)
{
    NoteStore &store = m_app.store();
    const QUuid id = note.id;
    QMenu *move = menu.addMenu(tr("Переместить в"));
    // The actions run after this method has returned, so they capture the id and the folder by
    // value. An empty folder stands for the root and gets the root's title.
    for (const std::optional<QString> &folder : SidebarRows::moveTargets(note, store.folders())) {
        const QString title = folder ? verbatim(*folder) : tr("Заметки");
        move->addAction(title, this, [&store, id, folder] { store.moveNote(id, folder); });
    }
    menu.addSeparator();
    menu.addAction(tr("Показать в файловом менеджере"), this, [&store, id] {
        // The note may have been renamed, moved or deleted since the menu opened, so it is looked
        // up by id when the action fires, and nothing happens if it is gone. Duplicate and delete
        // below do the same.
        if (const std::optional<Note> current = store.note(id))
            FileManager::reveal(current->url);
    });
    menu.addAction(tr("Дублировать"), this, [&store, id] {
        if (const std::optional<Note> current = store.note(id))
            (void)store.duplicate(*current);
    });
    menu.addSeparator();
    menu.addAction(tr("Удалить"), this, [this, id] {
        if (const std::optional<Note> current = m_app.store().note(id))
            m_app.deleteNote(*current);
    });
}

void SidebarView::addFolderActions(QMenu &menu, const QString &folder)
{
    // `folder` is a reference to the model's row, so both actions capture a copy of the name.
    menu.addAction(tr("Переименовать…"), this, [this, folder] { showRenameFolder(folder); });
    menu.addSeparator();
    menu.addAction(tr("Удалить папку"), this, [this, folder] { m_app.deleteFolder(folder); });
}

void SidebarView::showNewFolder()
{
    // open() doesn't block; the folder is created later by the handler of accepted, set up in the
    // constructor.
    m_newFolderDialog->open();
    m_newFolderDialog->nameField()->setFocus();
}

void SidebarView::showRenameFolder(const QString &folder)
{
    m_renameFolderDialog->setName(folder);
    // Set before the dialog opens, because the finished handler needs it to know which folder to
    // rename: by then the dialog's name holds the new one.
    m_renameFolderTarget = folder;
    m_renameFolderDialog->open();
    m_renameFolderDialog->nameField()->selectAll();
    m_renameFolderDialog->nameField()->setFocus();
}
