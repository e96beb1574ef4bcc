/*
 * Reads a widget tree and its rendered pixels so that tests can check what is on view. Text and
 * button lookups walk the child widgets and skip hidden ones, while colour lookups scan an image
 * the caller has already rendered.
 */
#include "ViewReading.h"

#include "app/Appearance.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace ViewReading {

void setAppearance(AppearanceMode mode)
{
    Appearance::apply(mode);
    // Handles the events already waiting, so that a caller can read the view straight away.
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
    for (const QWidget *child : view.findChildren<QWidget *>()) {
        // Visibility is judged relative to the view, so this works even when the view itself was
        // never shown.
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
    // Tops within 4 pixels count as one row, ordered by x: 10 and 13 share a row, but 10 and 15
    // don't, since 10 + 4 < 15.
    std::stable_sort(seen.begin(), seen.end(), [](const Seen &a, const Seen &b) {
        return a.at.y() + 4 < b.at.y() || (std::abs(a.at.y() - b.at.y()) <= 4 && a.at.x() < b.at.x());
    });
    QStringList texts;
    for (const Seen &s : seen)
        texts.append(s.text);
    return texts;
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

// Alpha is ignored. With a tolerance of 2, a red of 100 matches 102 but not 103.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

bool shows(const QImage &image, const QRect &rect, const QColor &color, int tolerance)
{
    // bottom() and right() are inclusive, hence <=. An empty rectangle gives false.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (near(image.pixelColor(x, y), color, tolerance))
                return true;
        }
    }
    return false;
}

} // namespace ViewReading
