#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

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

private:
    void refreshTabs();
    void refreshActive();

    AppState &m_app;
    QScrollArea *m_scrollArea;
    QWidget *m_strip;
    QHBoxLayout *m_stripLayout;
    QHash<QUuid, TabItemView *> m_items;
};
