#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <optional>

class AppState;
class QHBoxLayout;
class QScrollArea;
class TabItemView;

// The strip above the editor: the tabs in a sideways-scrolling row, the
// new-tab button, and at the right the palette field and the view options.
// Opening the palette is left to whoever listens to paletteRequested().
class TabBarView : public QWidget
{
    Q_OBJECT

public:
    explicit TabBarView(AppState &app, QWidget *parent = nullptr);

    // The tab items, in tab order.
    QList<TabItemView *> items() const;

Q_SIGNALS:
    void paletteRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshTabs();
    void refreshActive();
    // Scrolls the strip so that the active tab shows whole, each time another
    // tab becomes active and each time the active one changes its width.
    void revealActive();

    AppState &m_app;
    QScrollArea *m_scrollArea;
    QWidget *m_strip;
    QHBoxLayout *m_stripLayout;
    QHash<QUuid, TabItemView *> m_items;
    std::optional<QUuid> m_revealedTabID;
};
