#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

class EditorSettings;

// The keyboard-shortcut reference: four titled sections listing the main
// shortcuts, read from the one table the menus bind. It reads the settings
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

    // Without `settings` the quick-note row shows the first combination.
    explicit ShortcutsView(const EditorSettings *settings, QWidget *parent = nullptr);

    // The sections as the view shows them (titles before upper-casing), the
    // quick-note row carrying `quickNoteKeys`.
    static QList<Section> sections(const QString &quickNoteKeys);
    // The display text of the quick-note combination `settings` name; the
    // first combination's when there are no settings or they name none.
    static QString quickNoteKeys(const EditorSettings *settings);

private:
    void rebuild();

    const EditorSettings *m_settings;
};
