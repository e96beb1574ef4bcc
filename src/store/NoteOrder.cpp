#include "NoteOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

QCollator folderCollator()
{
    // Numeric collation does nothing in the C locale.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

namespace NoteOrder {

void sortNewestFirst(QList<Note> &notes)
{
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note &a, const Note &b) { return a.modifiedAt > b.modifiedAt; });
}

void sortFolders(QStringList &folders)
{
    const QCollator collator = folderCollator();
    std::stable_sort(folders.begin(), folders.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
}

} // namespace NoteOrder
