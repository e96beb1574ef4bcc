/*
 * Keeps one static list that pairs each command with its key sequences, section and untranslated
 * title, and answers lookups from it. The list is built on the first call of table(); entry()
 * searches it by command and text() formats what entry() finds. Titles are stored as source
 * strings and translated on each call of title() or sectionTitle(), while the key bindings stay as
 * they were when the list was built.
 */
#include "Shortcuts.h"

#include <QCoreApplication>

#include <algorithm>

namespace Shortcuts {

namespace {

// Keeps the order of the texts, which decides the sequence that is shown. In Qt's portable
// notation Ctrl is the Command key on macOS and Meta the Control key, so "Ctrl+Meta+Up" is
// Control+Command+Up there.
QList<QKeySequence> keys(std::initializer_list<const char *> portableTexts)
{
    QList<QKeySequence> sequences;
    for (const char *portable : portableTexts)
        sequences.append(QKeySequence(QString::fromLatin1(portable), QKeySequence::PortableText));
    return sequences;
}

// The platform's theme answers, so the list varies by system and may hold several sequences or
// none, the primary one first. The GUI application object must exist before the table is built.
QList<QKeySequence> keys(QKeySequence::StandardKey key)
{
    return QKeySequence::keyBindings(key);
}

} // namespace

const QList<Entry> &table()
{
    // Built once and never changed after, so references to its entries stay valid while the
    // program runs. Rows under Section::none carry a null title, the others a real one.
    static const QList<Entry> entries = {
        {Command::palette, keys({"Ctrl+K"}), Section::basics,
         QT_TRANSLATE_NOOP("Shortcuts", "Палитра файлов и команд — всё, что умеет редактор")},
        {Command::newNote, keys({"Ctrl+N"}), Section::basics, QT_TRANSLATE_NOOP("Shortcuts", "Новая заметка (вкладка)")},
        {Command::newTab, keys({"Ctrl+T"}), Section::basics, QT_TRANSLATE_NOOP("Shortcuts", "Новая заметка (вкладка)")},
        {Command::openFile, keys({"Ctrl+O"}), Section::basics, QT_TRANSLATE_NOOP("Shortcuts", "Открыть файл")},
        {Command::saveAs, keys({"Ctrl+Shift+S"}), Section::basics,
         QT_TRANSLATE_NOOP("Shortcuts", "Сохранить как — любое место и формат")},
        {Command::closeTab, keys({"Ctrl+W"}), Section::basics, QT_TRANSLATE_NOOP("Shortcuts", "Закрыть вкладку")},
        {Command::nextTab, keys({"Ctrl+Shift+]", "Ctrl+PgDown"}), Section::basics,
         QT_TRANSLATE_NOOP("Shortcuts", "Следующая / предыдущая вкладка")},
        {Command::previousTab, keys({"Ctrl+Shift+[", "Ctrl+PgUp"}), Section::basics,
         QT_TRANSLATE_NOOP("Shortcuts", "Следующая / предыдущая вкладка")},
        {Command::quickNote, {}, Section::basics, QT_TRANSLATE_NOOP("Shortcuts", "Quick Note — из любого приложения")},
        {Command::find, keys({"Ctrl+F"}), Section::find, QT_TRANSLATE_NOOP("Shortcuts", "Найти в заметке")},
        {Command::findAndReplace, keys({"Ctrl+Alt+F"}), Section::find, QT_TRANSLATE_NOOP("Shortcuts", "Найти и заменить")},
        {Command::findNext, keys({"Ctrl+G"}), Section::find,
         QT_TRANSLATE_NOOP("Shortcuts", "Следующее / предыдущее совпадение")},
        {Command::findPrevious, keys({"Ctrl+Shift+G"}), Section::find,
         QT_TRANSLATE_NOOP("Shortcuts", "Следующее / предыдущее совпадение")},
        {Command::moveLineUp, keys({"Ctrl+Meta+Up"}), Section::lines,
         QT_TRANSLATE_NOOP("Shortcuts", "Переместить строку вверх / вниз")},
        {Command::moveLineDown, keys({"Ctrl+Meta+Down"}), Section::lines,
         QT_TRANSLATE_NOOP("Shortcuts", "Переместить строку вверх / вниз")},
        {Command::duplicateLine, keys({"Ctrl+D"}), Section::lines, QT_TRANSLATE_NOOP("Shortcuts", "Дублировать строку")},
        {Command::deleteLine, keys({"Meta+Shift+K"}), Section::lines, QT_TRANSLATE_NOOP("Shortcuts", "Удалить строку")},
        {Command::showInvisibles, keys({"Ctrl+Alt+I"}), Section::view,
         QT_TRANSLATE_NOOP("Shortcuts", "Показать невидимые символы")},
        {Command::save, keys({"Ctrl+S"}), Section::none, nullptr},
        {Command::goToLine, keys({"Ctrl+L"}), Section::none, nullptr},
        {Command::shortcutReference, keys({"Ctrl+Shift+/", "F1"}), Section::none, nullptr},
        {Command::settings, keys({"Ctrl+,"}), Section::none, nullptr},
        {Command::quit, keys({"Ctrl+Q"}), Section::none, nullptr},
        {Command::undo, keys(QKeySequence::Undo), Section::none, nullptr},
        {Command::redo, keys(QKeySequence::Redo), Section::none, nullptr},
        {Command::cut, keys(QKeySequence::Cut), Section::none, nullptr},
        {Command::copy, keys(QKeySequence::Copy), Section::none, nullptr},
        {Command::paste, keys(QKeySequence::Paste), Section::none, nullptr},
        {Command::selectAll, keys(QKeySequence::SelectAll), Section::none, nullptr},
    };
    return entries;
}

const Entry &entry(Command command)
{
    const QList<Entry> &entries = table();
    // The result is dereferenced as it is, so each Command value must have its row in the table.
    return *std::find_if(entries.begin(), entries.end(), [command](const Entry &e) { return e.command == command; });
}

QString text(Command command)
{
    const QList<QKeySequence> &sequences = entry(command).sequences;
    // For nextTab this is the form of Ctrl+Shift+], not of Ctrl+PgDown; quickNote, whose list is
    // empty, gives an empty string.
    return sequences.isEmpty() ? QString() : sequences.first().toString(QKeySequence::NativeText);
}

QString title(const Entry &entry)
{
    // The context must match the one in the table's QT_TRANSLATE_NOOP marks, or the lookup falls
    // back to the source text.
    return entry.title ? QCoreApplication::translate("Shortcuts", entry.title) : QString();
}

QString sectionTitle(Section section)
{
    // With no default case, the compiler can warn about a section added without a title here.
    switch (section) {
    case Section::none:
        return {};
    case Section::basics:
        return QCoreApplication::translate("Shortcuts", "Основное");
    case Section::find:
        return QCoreApplication::translate("Shortcuts", "Поиск");
    case Section::lines:
        return QCoreApplication::translate("Shortcuts", "Строки");
    case Section::view:
        return QCoreApplication::translate("Shortcuts", "Вид");
    }
    return {};
}

} // namespace Shortcuts
