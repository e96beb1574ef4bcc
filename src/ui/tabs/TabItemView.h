#pragma once

#include "store/EditorTab.h"

#include <QPointer>
#include <QWidget>

class AppState;
class SymbolButton;

// One tab of the tab bar: the dirty dot, the file symbol for a file tab, the
// title (cut off past 180 points) and the close button, on the editor's
// background with rounded top corners while active.
class TabItemView : public QWidget
{
    Q_OBJECT

public:
    TabItemView(AppState &app, EditorTab &tab, QWidget *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_isActive; }
    bool isHovering() const { return m_hovering; }
    EditorTab *tab() const { return m_tab; }
    SymbolButton *closeButton() const { return m_closeButton; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void setHovering(bool hovering);
    int titleWidth() const;
    int leadingWidth() const;

    AppState &m_app;
    QPointer<EditorTab> m_tab;
    SymbolButton *m_closeButton;
    QFont m_titleFont;
    bool m_isActive = false;
    bool m_hovering = false;
};
