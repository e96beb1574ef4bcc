#include "MenuBar.h"

#include "app/AppState.h"
#include "app/QuickNote.h"
#include "app/Shortcuts.h"
#include "platform/FileManager.h"
#include "platform/FirstResponder.h"
#include "ui/quicknote/QuickNotePanel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace {

using Shortcuts::Command;

// One row of a menu: a command, a check item, a divider or a submenu.
struct MenuItem
{
    QString title; // empty for a divider
    std::optional<Command> shortcut;
    std::function<void()> run;
    // For a check item: whether it carries its mark, and what connects a
    // refresh of the mark to the model's signal that may change it.
    std::function<bool()> checked;
    std::function<void(QAction *, std::function<void()>)> watchChecked;
    QList<MenuItem> items; // a submenu's rows
};

MenuItem command(const QString &title, std::optional<Command> shortcut, std::function<void()> run)
{
    return {title, shortcut, std::move(run), {}, {}, {}};
}

// The window the keyboard is in. While a menu of the bar is open, and while
// the row chosen in it runs, that is still the window the menu belongs to,
// though the desktop then names no focus window at all.
QWidget *keyWindow(const QMenuBar *bar)
{
    QWidget *active = QApplication::activeWindow();
    return active ? active : bar->window();
}

// The quick-note panel has a text of its own but no tabs, find bar or
// palette: the commands on those do nothing while it has the keyboard.
bool isQuickNotePanel(const QWidget *window)
{
    return qobject_cast<const QuickNotePanel *>(window);
}

template<typename Model>
MenuItem check(const QString &title, std::optional<Command> shortcut, std::function<bool()> checked, Model *model,
               void (Model::*checkedChanged)(), std::function<void()> run)
{
    const auto watch = [model, checkedChanged](QAction *action, std::function<void()> sync) {
        QObject::connect(model, checkedChanged, action, std::move(sync));
    };
    return {title, shortcut, std::move(run), std::move(checked), watch, {}};
}

MenuItem divider()
{
    // The empty title is the mark addItems() tests for.
    return {};
}

MenuItem submenu(const QString &title, QList<MenuItem> items)
{
    return {title, std::nullopt, {}, {}, {}, std::move(items)};
}

void addItems(QMenu *menu, const QList<MenuItem> &items)
{
    for (const MenuItem &item : items) {
        if (item.title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        if (!item.items.isEmpty()) {
            addItems(menu->addMenu(item.title), item.items);
            continue;
        }
        QAction *action = menu->addAction(item.title);
        if (item.shortcut) {
            action->setShortcuts(Shortcuts::entry(*item.shortcut).sequences);
            // The menu bar serves every window of the program, so its shortcuts work in each.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        std::function<void()> sync;
        if (item.checked) {
            action->setCheckable(true);
            sync = [action, checked = item.checked] { action->setChecked(checked()); };
            sync();
            item.watchChecked(action, sync);
        }
        // Choosing a check item flips its mark before the operation runs; the
        // state, not the click, decides where the mark ends up.
        QObject::connect(action, &QAction::triggered, action, [run = item.run, sync] {
            run();
            if (sync)
                sync();
        });
    }
}

} // namespace

void MenuBar::build(QMenuBar *bar, AppState &app, OpenWindow openWindow)
{
    AppState *state = &app;
    // A text command goes to the widget that has the keyboard in its window,
    // so a row chosen in a menu reaches the view that had it before the menu
    // opened.
    const auto send = [bar](const QString &title, std::optional<Command> shortcut, const char *slot) {
        return command(title, shortcut, [bar, slot] { FirstResponder::send(slot, keyWindow(bar)->focusWidget()); });
    };
    // The commands on the main window's tabs and views.
    const auto windowCommand = [bar](const QString &title, Command shortcut, std::function<void()> run) {
        return command(title, shortcut, [bar, run = std::move(run)] {
            QWidget *window = keyWindow(bar);
            if (isQuickNotePanel(window))
                return;
            // Typed in the settings or the shortcut reference, the command
            // brings the main window forward with the keyboard: a palette or
            // find bar opened behind another window takes no key, not even
            // the Esc that closes it.
            if (QWidget *main = bar->window(); window != main) {
                main->raise();
                main->activateWindow();
            }
            run();
        });
    };
    OpenDocument *document = &app.document();
    const auto lineEndings = [document](const QString &value) {
        return check(
            value == u"LF" ? tr("LF (Unix/Mac)") : tr("CRLF (Windows)"), std::nullopt,
            [document, value] { return document->lineEndings() == value; }, document,
            &OpenDocument::lineEndingsChanged, [document, value] {
                if (document->lineEndings() != value)
                    document->setLineEndings(value);
            });
    };

    const QList<std::pair<QString, QList<MenuItem>>> menus = {
        {tr("Файл"),
         {
             windowCommand(tr("Новая заметка"), Command::newNote, [state] { state->newTab(); }),
             windowCommand(tr("Новая вкладка"), Command::newTab, [state] { state->newTab(); }),
             command(tr("Quick Note"), std::nullopt, [] { QuickNote::toggle(); }),
             divider(),
             windowCommand(tr("Открыть…"), Command::openFile, [state] { state->openFilePanel(); }),
             command(tr("Открыть папку заметок"), std::nullopt,
                     [state] { FileManager::reveal(state->store().folderURL()); }),
             divider(),
             command(tr("Сохранить"), Command::save, [document] { document->flushCore(false); }),
             windowCommand(tr("Сохранить как…"), Command::saveAs, [document] { document->saveAsPanel(); }),
             command(tr("Закрыть вкладку"), Command::closeTab,
                     [state, bar] {
                         // Typed in another of the program's windows, it
                         // closes that window, as everywhere on the desktop.
                         if (QWidget *window = keyWindow(bar); window != bar->window()) {
                             if (!isQuickNotePanel(window))
                                 window->close();
                             return;
                         }
                         if (const std::optional<QUuid> active = state->activeTabID())
                             state->closeTab(*active);
                     }),
             divider(),
             command(tr("Настройки…"), Command::settings, [openWindow] { openWindow(QStringLiteral("settings")); }),
             divider(),
             command(tr("Выход"), Command::quit, [] { QCoreApplication::quit(); }),
         }},
        {tr("Правка"),
         {
             send(tr("Отменить"), Command::undo, "undo"),
             send(tr("Повторить"), Command::redo, "redo"),
             divider(),
             send(tr("Вырезать"), Command::cut, "cut"),
             send(tr("Копировать"), Command::copy, "copy"),
             send(tr("Вставить"), Command::paste, "paste"),
             send(tr("Выделить всё"), Command::selectAll, "selectAll"),
             divider(),
             windowCommand(tr("Палитра файлов и команд…"), Command::palette,
                           [state] { state->palette().show(*state); }),
             submenu(tr("Поиск"),
                     {
                         windowCommand(tr("Найти…"), Command::find, [state] { state->findModel().show(false); }),
                         windowCommand(tr("Найти и заменить…"), Command::findAndReplace,
                                       [state] { state->findModel().show(true); }),
                         divider(),
                         windowCommand(tr("Следующее совпадение"), Command::findNext,
                                       [state] { state->findModel().step(1); }),
                         windowCommand(tr("Предыдущее совпадение"), Command::findPrevious,
                                       [state] { state->findModel().step(-1); }),
                         divider(),
                         windowCommand(tr("Перейти к строке…"), Command::goToLine,
                                       [state] { state->setGoToLineVisible(true); }),
                     }),
             submenu(tr("Операции со строками"),
                     {
                         send(tr("Переместить строку вверх"), Command::moveLineUp, "moveLineUp"),
                         send(tr("Переместить строку вниз"), Command::moveLineDown, "moveLineDown"),
                         send(tr("Дублировать строку"), Command::duplicateLine, "duplicateLine"),
                         send(tr("Удалить строку"), Command::deleteLine, "deleteLine"),
                     }),
         }},
        {tr("Вид"),
         {
             check(
                 tr("Показать невидимые"), Command::showInvisibles, [state] { return state->showInvisibles(); }, state,
                 &AppState::showInvisiblesChanged, [state] { state->setShowInvisibles(!state->showInvisibles()); }),
             divider(),
             windowCommand(tr("Следующая вкладка"), Command::nextTab, [state] { state->cycleTab(1); }),
             windowCommand(tr("Предыдущая вкладка"), Command::previousTab, [state] { state->cycleTab(-1); }),
             divider(),
             submenu(tr("Переносы строк"), {lineEndings(QStringLiteral("LF")), lineEndings(QStringLiteral("CRLF"))}),
             divider(),
         }},
        {tr("Текст"),
         {
             send(tr("Сортировать строки"), std::nullopt, "sortLines"),
             send(tr("Удалить повторяющиеся строки"), std::nullopt, "removeDuplicateLines"),
             send(tr("Убрать пробелы в конце строк"), std::nullopt, "trimTrailingWhitespace"),
             send(tr("Схлопнуть пустые строки"), std::nullopt, "collapseBlankLines"),
             divider(),
             submenu(tr("Регистр"),
                     {
                         send(tr("ВЕРХНИЙ"), std::nullopt, "uppercaseSelection"),
                         send(tr("нижний"), std::nullopt, "lowercaseSelection"),
                     }),
         }},
        {tr("Справка"),
         {
             command(tr("Сочетания клавиш Kaldry"), Command::shortcutReference,
                     [openWindow] { openWindow(QStringLiteral("shortcuts")); }),
         }},
    };

    for (const auto &[title, items] : menus)
        addItems(bar->addMenu(title), items);
}
