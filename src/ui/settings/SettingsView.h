#pragma once

#include <QWidget>

class AppState;
class ElidedLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

// The settings window's content: the notes folder, the editor font and size,
// the quick-note hot key and the paste clean-up switches. It keeps no state
// of its own: every control shows a setting of the state and writes it back.
class SettingsView : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsView(AppState &app, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeFolderSection();
    QWidget *makeFontSection();
    QWidget *makeHotKeySection();
    QWidget *makeCleanupSection();
    QLabel *makeFootnote(const QString &text);

    void refresh();
    void refreshFonts();

    AppState &m_app;
    ElidedLabel *m_folderPath = nullptr;
    QComboBox *m_fontPicker = nullptr;
    QLabel *m_sizeText = nullptr;
    QSlider *m_sizeSlider = nullptr;
    QComboBox *m_hotKeyPicker = nullptr;
    QCheckBox *m_quotes = nullptr;
    QCheckBox *m_dashes = nullptr;
    QCheckBox *m_trimTrailing = nullptr;
    QCheckBox *m_collapseBlank = nullptr;
};
