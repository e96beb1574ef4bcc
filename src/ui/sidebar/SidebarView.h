#pragma once

#include <QWidget>

#include <optional>

class AppState;
class FolderNameDialog;
class QItemSelection;
class QLineEdit;
class QListView;
class QMenu;
class SidebarModel;
struct Note;

// The left column of the main window: the new-folder and new-note buttons,
// the notes search field and the list of open files and notes, grouped by
// subfolder. Everything it shows is read from the application state and
// its notes store; each control calls one of their operations.
class SidebarView : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarView(AppState &app, QWidget *parent = nullptr);

private:
    // Whether re-reading the highlight also moves the row the keyboard is on.
    enum class KeyboardRow { followsHighlight, stays };

    void refreshSearchField();
    void refreshSelection(KeyboardRow keyboardRow);
    void keepScrollPosition();
    void restoreScrollPosition();
    void selectionChanged();
    void rowClicked(const QModelIndex &index);
    void showContextMenu(const QPoint &position);
    void addNoteActions(QMenu &menu, const Note &note);
    void addFolderActions(QMenu &menu, const QString &folder);
    void showNewFolder();
    void showRenameFolder(const QString &folder);

    AppState &m_app;
    SidebarModel *m_model;
    QListView *m_list = nullptr;
    QLineEdit *m_searchField = nullptr;
    FolderNameDialog *m_newFolderDialog;
    FolderNameDialog *m_renameFolderDialog;
    // The folder whose name the rename alert edits, while it is open.
    std::optional<QString> m_renameFolderTarget;
    bool m_applyingSelection = false;
    int m_scrollPosition = 0;
};
