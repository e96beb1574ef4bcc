#pragma once

#include "Language.h"
#include "TabSource.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// The observable object behind one tab of the editor window. Every setter
// compares first and notifies only when the value really changes.
class EditorTab : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUuid id READ id CONSTANT)
    Q_PROPERTY(TabSource source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool isDirty READ isDirty WRITE setIsDirty NOTIFY isDirtyChanged)
    Q_PROPERTY(std::optional<Language> languageOverride READ languageOverride WRITE setLanguageOverride NOTIFY
                   languageOverrideChanged)
    Q_PROPERTY(bool encodingNoticeShown READ encodingNoticeShown WRITE setEncodingNoticeShown NOTIFY
                   encodingNoticeShownChanged)

public:
    // A fresh id, clean, no language override, no encoding notice shown yet.
    EditorTab(const TabSource &source, const QString &title, QObject *parent = nullptr);

    QUuid id() const { return m_id; }
    TabSource source() const { return m_source; }
    // The note's title for a note tab, the file name for a file tab.
    QString title() const { return m_title; }
    bool isDirty() const { return m_isDirty; }
    // Used instead of detection when the tab loads, and for Save As.
    std::optional<Language> languageOverride() const { return m_languageOverride; }
    // The one-time notice that the file is re-saved in UTF-8 was shown.
    bool encodingNoticeShown() const { return m_encodingNoticeShown; }

    void setSource(const TabSource &source);
    void setTitle(const QString &title);
    void setIsDirty(bool isDirty);
    void setLanguageOverride(std::optional<Language> language);
    void setEncodingNoticeShown(bool shown);

Q_SIGNALS:
    void sourceChanged();
    void titleChanged();
    void isDirtyChanged();
    void languageOverrideChanged();
    void encodingNoticeShownChanged();

private:
    const QUuid m_id;
    TabSource m_source;
    QString m_title;
    bool m_isDirty = false;
    std::optional<Language> m_languageOverride;
    bool m_encodingNoticeShown = false;
};
