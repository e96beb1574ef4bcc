/*
 * Sorts a list of names in place, using a collator built from the default locale on each call.
 */
#include "StandardOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace StandardOrder {

void sort(QStringList &texts)
{
    // Numeric collation does nothing in the C locale.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The comparison must stay strict: with <= 0, equal names would break the ordering
    // std::stable_sort requires.
    std::stable_sort(texts.begin(), texts.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

} // namespace StandardOrder
