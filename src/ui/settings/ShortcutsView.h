#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

// The keyboard-shortcut reference: four titled sections listing the main
// shortcuts, read from the one table the menus bind. It reaches the state
// only to show the quick-note hot key, which the user can change, and follows
// that setting while it is shown.
class ShortcutsView : public QScrollArea
{
    Q_OBJECT

public:
    struct Row
    {
        QString keys;
        QString title;
        friend bool operator==(const Row &, const Row &) = default;
    };
    struct Section
    {
        QString title;
        QList<Row> rows;
        friend bool operator==(const Section &, const Section &) = default;
    };

    explicit ShortcutsView(QWidget *parent = nullptr);

    // The sections as the view shows them (titles before upper-casing), the
    // quick-note row carrying `quickNoteKeys`.
    static QList<Section> sections(const QString &quickNoteKeys);
    // The display text of the chosen quick-note combination; the first
    // combination's when there is no state or the setting names none.
    static QString quickNoteKeys();

private:
    void rebuild();
};
