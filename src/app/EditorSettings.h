#pragma once

#include "platform/PersistedKeys.h"

#include <QFont>
#include <QObject>
#include <QString>

// The user's editor preferences. Each one is read from the user defaults once,
// when the model is made, and written back on every assignment, also when the
// value did not change; observers hear only of real changes.
class EditorSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fontName READ fontName WRITE setFontName NOTIFY fontNameChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(QString quickNoteHotKeyID READ quickNoteHotKeyID WRITE setQuickNoteHotKeyID NOTIFY
                   quickNoteHotKeyIDChanged)
    Q_PROPERTY(bool cleanupQuotes READ cleanupQuotes WRITE setCleanupQuotes NOTIFY cleanupQuotesChanged)
    Q_PROPERTY(bool cleanupDashes READ cleanupDashes WRITE setCleanupDashes NOTIFY cleanupDashesChanged)
    Q_PROPERTY(bool cleanupTrimTrailing READ cleanupTrimTrailing WRITE setCleanupTrimTrailing NOTIFY
                   cleanupTrimTrailingChanged)
    Q_PROPERTY(bool cleanupCollapseBlank READ cleanupCollapseBlank WRITE setCleanupCollapseBlank NOTIFY
                   cleanupCollapseBlankChanged)

public:
    explicit EditorSettings(QObject *parent = nullptr);

    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_fontSize; }
    QString quickNoteHotKeyID() const { return m_quickNoteHotKeyID; }
    bool cleanupQuotes() const { return m_cleanupQuotes; }
    bool cleanupDashes() const { return m_cleanupDashes; }
    bool cleanupTrimTrailing() const { return m_cleanupTrimTrailing; }
    bool cleanupCollapseBlank() const { return m_cleanupCollapseBlank; }

    void setFontName(const QString &value);
    void setFontSize(double value);
    void setQuickNoteHotKeyID(const QString &value);
    void setCleanupQuotes(bool value);
    void setCleanupDashes(bool value);
    void setCleanupTrimTrailing(bool value);
    void setCleanupCollapseBlank(bool value);

    // The editor font: the named family when it is installed, else the
    // system's monospaced font, at `fontSize` points.
    QFont makeFont() const;

Q_SIGNALS:
    void fontNameChanged();
    void fontSizeChanged();
    void quickNoteHotKeyIDChanged();
    void cleanupQuotesChanged();
    void cleanupDashesChanged();
    void cleanupTrimTrailingChanged();
    void cleanupCollapseBlankChanged();

private:
    template<typename T>
    void assign(T &field, const T &value, PersistedKey key, void (EditorSettings::*changed)());

    QString m_fontName;
    double m_fontSize = 13;
    QString m_quickNoteHotKeyID;
    bool m_cleanupQuotes = false;
    bool m_cleanupDashes = false;
    bool m_cleanupTrimTrailing = false;
    bool m_cleanupCollapseBlank = false;
};
