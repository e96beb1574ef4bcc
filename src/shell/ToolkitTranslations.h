#pragma once

#include <QTranslator>

// The toolkit's own texts in Russian, the program's language, whatever the
// system's locale: the file dialog and its questions, the standard buttons,
// the text fields' context menus. Installed while it lives.
class ToolkitTranslations
{
public:
    ToolkitTranslations();
    ~ToolkitTranslations();

    ToolkitTranslations(const ToolkitTranslations &) = delete;
    ToolkitTranslations &operator=(const ToolkitTranslations &) = delete;

    // False when the toolkit's translations are not installed (the texts
    // stay English; the log says where they were looked for).
    bool isLoaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};
