#pragma once

#include <QPointer>
#include <QWidget>

class AppState;
class Divider;
class EditorView;
class FindPanelView;
class GoToLineView;
class LoadingOverlay;
class MinimapView;
class NoticeBanner;
class PaletteLayer;
class QSplitter;
class ReadOnlyBanner;
class SidebarView;
class StatusBarView;
class TabBarView;

// The main window's content. On the left the sidebar column; on the right,
// top to bottom: the tab bar, the find bar while it is open, the read-only
// banner while the document is read-only, the notice banner while there is a
// notice (each of these three followed by a divider), the editor with the
// loading overlay above it while a document loads and the minimap beside it
// while it is switched on, and the status bar. Over everything, while open,
// the palette above its dimming and the go-to-line box. It keeps no state of
// its own: each part appears and goes with the state it follows.
class ContentView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarMinimumWidth = 180;
    static constexpr int sidebarIdealWidth = 240;
    static constexpr int sidebarMaximumWidth = 400;
    // The go-to-line box floats this far below the top edge, as the palette does.
    static constexpr int floatingTop = 74;
    static constexpr double minimapRowHeight = 3;

    explicit ContentView(AppState &app, QWidget *parent = nullptr);

    QSplitter *splitView() const { return m_split; }
    SidebarView *sidebar() const { return m_sidebar; }
    EditorView *editor() const { return m_editor; }
    // The parts of the right-hand column, top to bottom, shown or not.
    QList<QWidget *> detailParts() const;
    // Present while the palette is open.
    PaletteLayer *paletteLayer() const;
    GoToLineView *goToLineBox() const { return m_goToLine; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *makeDetailColumn();
    void refreshParts();
    void refreshPalette();
    void goToLineVisibilityChanging();
    void placeLayers();

    AppState &m_app;
    QSplitter *m_split;
    SidebarView *m_sidebar;
    QWidget *m_detail = nullptr;
    TabBarView *m_tabBar = nullptr;
    FindPanelView *m_findBar = nullptr;
    Divider *m_findDivider = nullptr;
    ReadOnlyBanner *m_readOnlyBanner = nullptr;
    Divider *m_readOnlyDivider = nullptr;
    NoticeBanner *m_noticeBanner = nullptr;
    Divider *m_noticeDivider = nullptr;
    EditorView *m_editor = nullptr;
    LoadingOverlay *m_loadingOverlay = nullptr;
    Divider *m_minimapDivider = nullptr;
    MinimapView *m_minimap = nullptr;
    StatusBarView *m_statusBar = nullptr;
    QPointer<PaletteLayer> m_paletteLayer;
    GoToLineView *m_goToLine = nullptr;
};
