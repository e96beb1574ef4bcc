#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>

// The one palette of the application: nineteen named colours, each with a
// light and a dark value. Qt has no colours that resolve themselves when the
// appearance changes, so each constant is resolved for the effective
// appearance, and everything that holds resolved colours re-applies them when
// appearanceChanged() is emitted.
//
// The effective appearance is read from the application palette, which the
// application's appearance setting (or the desktop, in "system" mode) sets, so
// the theme needs no one to tell it about a change.
class Theme final : public QObject
{
    Q_OBJECT

public:
    enum class Appearance {
        light,
        dark,
    };
    Q_ENUM(Appearance)

    struct Color
    {
        quint32 light = 0; // 0xRRGGBB
        quint32 dark = 0;
        qreal alpha = 1;

        QColor resolved(Appearance appearance) const;
        // For the effective appearance; main thread only.
        QColor resolved() const;
    };

    static const Color editorBackground;
    static const Color editorText;
    static const Color accent;
    static const Color chrome;
    static const Color panel;
    static const Color statusText;
    static const Color hairline;
    static const Color selection;
    static const Color matchHighlight;
    static const Color currentMatchHighlight;
    static const Color savedGreen;
    static const Color gutterText;
    static const Color inputWell;
    static const Color accentWash;
    static const Color syntaxKeyword;
    static const Color syntaxString;
    static const Color syntaxNumber;
    static const Color syntaxFunction;
    static const Color syntaxComment;

    // A palette whose window is darker than its text is dark; any other,
    // including one where both are equally light, is light.
    static Appearance appearance(const QPalette &palette);

    // The effective appearance: that of the application palette, light while
    // no application exists.
    static Appearance appearance();

    // The object that emits appearanceChanged(); created on first use, owned
    // by the application. Main thread only; null while no application exists.
    static Theme *instance();

Q_SIGNALS:
    void appearanceChanged(Theme::Appearance appearance);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Theme(QObject *application);

    static constexpr Color dynamic(quint32 light, quint32 dark, qreal alpha) { return Color {light, dark, alpha}; }

    Appearance m_appearance;
};
