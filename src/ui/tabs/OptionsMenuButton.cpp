/*
 * Builds its menu once, in the constructor, and from then on moves values both ways between the
 * menu and AppState. A chosen entry only calls a setter on the state. The check marks come back
 * from the state in refreshMenu(), which runs just before each opening, so nothing has to track
 * changes made elsewhere in between.
 */
#include "OptionsMenuButton.h"

#include "app/AppState.h"

#include <QActionGroup>
#include <QMenu>

namespace {

constexpr qreal symbolPoints = 11;
constexpr QSize frame {26, 24};

} // namespace

OptionsMenuButton::OptionsMenuButton(AppState &app, QWidget *parent)
    : SymbolButton(QStringLiteral("slider.horizontal.3"), symbolPoints, frame, parent)
    , m_app(app)
    , m_menu(new QMenu(this))
    , m_appearance(new QActionGroup(this))
{
    setToolTip(tr("Вид"));
    setAccessibleName(tr("Вид"));
    QMenu *appearance = m_menu->addMenu(tr("Оформление"));
    for (const AppearanceMode mode : AppearanceModes::allCases()) {
        QAction *choice = appearance->addAction(AppearanceModes::title(mode));
        choice->setCheckable(true);
        choice->setData(QVariant::fromValue(int(mode)));
        m_appearance->addAction(choice);
        // Listens to triggered, which fires on the user's choice but not on setChecked(), so
        // refreshMenu() can set the marks without writing them back to the state.
        connect(choice, &QAction::triggered, this, [this, mode] { m_app.setAppearanceMode(mode); });
    }
    m_menu->addSeparator();
    m_showInvisibles = addToggle(tr("Невидимые символы"));
    connect(m_showInvisibles, &QAction::triggered, this, [this](bool checked) { m_app.setShowInvisibles(checked); });
    m_showLineNumbers = addToggle(tr("Номера строк"));
    connect(m_showLineNumbers, &QAction::triggered, this, [this](bool checked) { m_app.setShowLineNumbers(checked); });
    m_showMinimap = addToggle(tr("Минимапа"));
    connect(m_showMinimap, &QAction::triggered, this, [this](bool checked) { m_app.setShowMinimap(checked); });
    connect(m_menu, &QMenu::aboutToShow, this, &OptionsMenuButton::refreshMenu);
    // popup() returns at once; the menu opens with its corner at the button's bottom left.
    connect(this, &QAbstractButton::clicked, this, [this] { m_menu->popup(mapToGlobal(QPoint(0, height()))); });
}

QAction *OptionsMenuButton::addToggle(const QString &title)
{
    QAction *action = m_menu->addAction(title);
    action->setCheckable(true);
    return action;
}

void OptionsMenuButton::refreshMenu()
{
    // The mode was stored as an int in each action's data, so it is compared as one.
    for (QAction *choice : m_appearance->actions())
        choice->setChecked(choice->data().toInt() == int(m_app.appearanceMode()));
    m_showInvisibles->setChecked(m_app.showInvisibles());
    m_showLineNumbers->setChecked(m_app.showLineNumbers());
    m_showMinimap->setChecked(m_app.showMinimap());
}
