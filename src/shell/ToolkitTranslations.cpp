/*
 * Loads Qt's Russian texts on construction and withdraws them on destruction, logging the folder
 * on failure.
 */
#include "ToolkitTranslations.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>

ToolkitTranslations::ToolkitTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // True only when both steps succeed, so the destructor removes just what was installed.
    m_loaded = m_translator.load(QStringLiteral("qtbase_ru"), folder)
               && QCoreApplication::installTranslator(&m_translator);
    if (!m_loaded)
        SystemLog::write(QStringLiteral("Mossvane: no Russian translations of the toolkit in ") + folder);
}

ToolkitTranslations::~ToolkitTranslations()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}
