/*
 * Checks the shortcut overview in two ways: the static sections() is compared as plain data, row
 * by row, and a shown view is read through the texts of its labels. The Quick Note row is the one
 * that depends on a setting, so its key text is tested for missing and unknown settings and for a
 * change while the view is on screen.
 */
#include "support/Screenshots.h"

#include "app/AppState.h"
#include "app/HotKeyManager.h"
#include "ui/settings/ShortcutsView.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using Row = ShortcutsView::Row;

// Collects the labels anew on each call, so it stays right if the view replaces its labels when a
// setting changes.
QStringList shownTexts(const QWidget &view)
{
    QStringList texts;
    for (const QLabel *label : view.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

TEST(ShortcutsView, ListsTheFourSectionsFromTheMenusShortcutTable)
{
    // An invented key text: finding it in the Quick Note row shows that sections() uses its
    // argument there.
    const QList<ShortcutsView::Section> sections = ShortcutsView::sections(QStringLiteral("Hot+Key"));
    const QList<ShortcutsView::Section> expected = {
        {QStringLiteral("Основное"),
         {
             Row {QStringLiteral("Ctrl+K"), QStringLiteral("Палитра файлов и команд — всё, что умеет редактор")},
             Row {QStringLiteral("Ctrl+N / Ctrl+T"), QStringLiteral("Новая заметка (вкладка)")},
             Row {QStringLiteral("Ctrl+O"), QStringLiteral("Открыть файл")},
             Row {QStringLiteral("Ctrl+Shift+S"), QStringLiteral("Сохранить как — любое место и формат")},
             Row {QStringLiteral("Ctrl+W"), QStringLiteral("Закрыть вкладку")},
             Row {QStringLiteral("Ctrl+Shift+] / Ctrl+Shift+["), QStringLiteral("Следующая / предыдущая вкладка")},
             Row {QStringLiteral("Hot+Key"), QStringLiteral("Quick Note — из любого приложения")},
         }},
        {QStringLiteral("Поиск"),
         {
             Row {QStringLiteral("Ctrl+F"), QStringLiteral("Найти в заметке")},
             Row {QStringLiteral("Ctrl+Alt+F"), QStringLiteral("Найти и заменить")},
             Row {QStringLiteral("Ctrl+G / Ctrl+Shift+G"), QStringLiteral("Следующее / предыдущее совпадение")},
         }},
        {QStringLiteral("Строки"),
         {
             Row {QStringLiteral("Meta+Ctrl+Up / Meta+Ctrl+Down"), QStringLiteral("Переместить строку вверх / вниз")},
             Row {QStringLiteral("Ctrl+D"), QStringLiteral("Дублировать строку")},
             Row {QStringLiteral("Meta+Shift+K"), QStringLiteral("Удалить строку")},
         }},
        {QStringLiteral("Вид"),
         {
             Row {QStringLiteral("Ctrl+Alt+I"), QStringLiteral("Показать невидимые символы")},
         }},
    };
    // The sizes are asserted before any indexing, since a shorter list would otherwise be read
    // past its end.
    ASSERT_EQ(sections.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        EXPECT_EQ(sections[i].title, expected[i].title);
        ASSERT_EQ(sections[i].rows.size(), expected[i].rows.size());
        for (qsizetype j = 0; j < expected[i].rows.size(); ++j) {
            EXPECT_EQ(sections[i].rows[j].keys, expected[i].rows[j].keys) << j;
            EXPECT_EQ(sections[i].rows[j].title, expected[i].rows[j].title) << j;
        }
    }
}

TEST(ShortcutsView, TheQuickNoteRowFollowsTheSettingWhileShown)
{
    // Without settings, and just below with an id that no combination has, the first combination
    // is the answer.
    EXPECT_EQ(ShortcutsView::quickNoteKeys(nullptr), HotKeyManager::combos().first().display) << "no settings";
    AppState state;
    state.settings().setQuickNoteHotKeyID(QStringLiteral("no-such-combination"));
    EXPECT_EQ(ShortcutsView::quickNoteKeys(&state.settings()), HotKeyManager::combos().first().display);

    ShortcutsView view(&state.settings());
    view.resize(480, 520);
    view.show();
    const QString second = HotKeyManager::combos().at(1).display;
    // The second combination must be absent first, or finding it later would prove nothing.
    EXPECT_FALSE(shownTexts(view).contains(second));
    state.settings().setQuickNoteHotKeyID(HotKeyManager::combos().at(1).id);
    // No event loop turn lies between the change and this check, so the view has to update its
    // label at once.
    EXPECT_TRUE(shownTexts(view).contains(second));
    // sections() gives the titles in normal case, such as Основное; the labels hold them in
    // capitals.
    for (const char *title : {"ОСНОВНОЕ", "ПОИСК", "СТРОКИ", "ВИД"})
        EXPECT_TRUE(shownTexts(view).contains(QString::fromUtf8(title))) << title;
    Screenshots::save(view, QStringLiteral("shortcuts"));
}

} // namespace
