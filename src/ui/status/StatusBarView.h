#pragma once

#include "store/Language.h"

#include <QWidget>

class AppState;
class ElidedLabel;
class QLabel;
class QMenu;
class SymbolButton;
class TextButton;

// The one-line bar under the editor: statistics (or that a load runs), the
// caret, the colouring language with its menu, the line endings as a button
// that converts them, the encoding, the saved mark and the invisibles button.
// It keeps nothing of its own: every change of the state it shows re-reads
// the state.
class StatusBarView : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBarView(AppState &app, QWidget *parent = nullptr);

private:
    void refresh();
    void applyTheme();
    void chooseLanguage(Language language);
    void toggleLineEndings();

    AppState &m_app;
    ElidedLabel *m_statistics;
    QLabel *m_caret;
    TextButton *m_language;
    QMenu *m_languageMenu;
    TextButton *m_lineEndings;
    QLabel *m_encoding;
    QLabel *m_unsavedDot;
    QLabel *m_saved;
    SymbolButton *m_invisibles;
};
