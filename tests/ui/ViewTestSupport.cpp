/*
 * Drives widgets by sending them events directly and reads back their texts, buttons and menus. A
 * menu test runs in a fixed order: openContextMenu() returns the popup that is up, actionTexts()
 * lists its items, and choose() walks down to one, triggers it and closes the menu. The functions
 * that compare menu texts share shownText(), so tests name items as they appear on screen.
 */
#include "ViewTestSupport.h"

#include "app/Appearance.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace ViewTestSupport {

void setAppearance(AppearanceMode mode)
{
    Appearance::apply(mode);
    QCoreApplication::processEvents();
}

QStringList visibleTexts(const QWidget &view)
{
    struct Seen
    {
        QPoint at;
        QString text;
    };
    QList<Seen> seen;
    // The search is recursive, so widgets nested in inner containers are read too; positions are
    // therefore mapped to the view before they are compared.
    for (const QWidget *child : view.findChildren<QWidget *>()) {
        if (!child->isVisibleTo(&view))
            continue;
        QString text;
        if (const auto *label = qobject_cast<const QLabel *>(child))
            text = label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(child))
            text = button->text();
        else if (const auto *edit = qobject_cast<const QLineEdit *>(child))
            text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
        if (!text.isEmpty())
            seen.append({child->mapTo(&view, QPoint()), text});
    }
    std::stable_sort(seen.begin(), seen.end(), [](const Seen &a, const Seen &b) {
        return a.at.y() + 4 < b.at.y() || (std::abs(a.at.y() - b.at.y()) <= 4 && a.at.x() < b.at.x());
    });
    QStringList texts;
    for (const Seen &s : seen)
        texts.append(s.text);
    return texts;
}

// The key code is Key_unknown, so the widget has only the text to go by. A line break is sent the
// same way, as the text "\n" and not as the Return key.
void typeText(QWidget &widget, const QString &text)
{
    for (const uint codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(reinterpret_cast<const char32_t *>(&codePoint), 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QCoreApplication::sendEvent(&widget, &release);
    }
}

QAbstractButton *buttonWithToolTip(const QWidget &view, const QString &toolTip)
{
    for (QAbstractButton *button : view.findChildren<QAbstractButton *>()) {
        if (button->toolTip() == toolTip && button->isVisibleTo(&view))
            return button;
    }
    ADD_FAILURE() << "no button with the tooltip " << qPrintable(toolTip);
    return nullptr;
}

QImage saveScreenshot(QWidget &view, const QString &name)
{
    return Screenshots::save(view, name);
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The event goes to the viewport, and the position is in its coordinates. The popup is looked up
// as soon as the event returns, so the view has to open its menu without blocking. The result is
// null when no popup is up or it isn't a QMenu.
QMenu *openContextMenu(QAbstractItemView *view, const QPoint &position)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, view->viewport()->mapToGlobal(position));
    QApplication::sendEvent(view->viewport(), &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

namespace {

// An action's text writes a literal ampersand twice, so "A && B" is compared as "A & B". The
// action itself is unchanged, as text() returns a copy.
QString shownText(const QAction &action)
{
    return action.text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts.append(shownText(*action));
    }
    return texts;
}

// A failed assertion leaves this function only; the calling test goes on, with the menu still
// open. An empty path just closes the menu.
void choose(QMenu *menu, const QStringList &path)
{
    ASSERT_NE(menu, nullptr);
    QMenu *current = menu;
    for (qsizetype step = 0; step < path.size(); ++step) {
        QAction *found = nullptr;
        for (QAction *action : current->actions()) {
            // The search doesn't stop at a match, so of several items with the same text the last
            // one is taken.
            if (shownText(*action) == path.at(step))
                found = action;
        }
        ASSERT_NE(found, nullptr) << path.at(step).toStdString();
        // With a path of two texts, step 0 enters the submenu (0 + 1 < 2) and step 1 triggers the
        // item found there. An item before the last step must therefore have a submenu.
        if (step + 1 < path.size()) {
            current = found->menu();
            ASSERT_NE(current, nullptr) << path.at(step).toStdString();
        } else {
            found->trigger();
        }
    }
    menu->close();
}

} // namespace ViewTestSupport
