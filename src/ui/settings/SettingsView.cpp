/*
 * Builds the settings form in four sections and keeps it in step with the app's settings in both
 * directions. A choice by the user calls a setter, and the change signals of the settings and of
 * the notes store call refresh, which shows all the values again. While refresh fills the pickers,
 * the slider and the check boxes, their signals are blocked, so showing a value is not mistaken
 * for a choice and written back. The sections must exist before the first refresh, since it uses
 * the controls they create.
 */
#include "SettingsView.h"

#include "ui/shared/ElidedLabel.h"
#include "ui/shared/PlainControls.h"

#include "app/AppState.h"
#include "app/HotKeyManager.h"
#include "app/QuickNote.h"
#include "look/Fonts.h"
#include "look/UiStyle.h"
#include "platform/InstalledFonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int formWidth = 520;
constexpr int sliderWidth = 180;
constexpr int smallestFontSize = 10;
constexpr int largestFontSize = 20;
constexpr qreal footnotePoints = 11;

// The content layout is filled before it belongs to a widget; setLayout hands it to the box, which
// also becomes the parent of the widgets already in it.
QGroupBox *section(const QString &title, QLayout *content)
{
    auto *box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

// Selects the entry whose data is `value`, or none when there is no such
// entry, without the combo box reporting a choice of the user's.
void selectData(QComboBox &picker, const QString &value)
{
    const QSignalBlocker blocker(picker);
    picker.setCurrentIndex(picker.findData(value));
}

} // namespace

SettingsView::SettingsView(AppState &app, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
{
    setFixedWidth(formWidth);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeFolderSection());
    layout->addWidget(makeFontSection());
    layout->addWidget(makeHotKeySection());
    layout->addWidget(makeCleanupSection());
    layout->addStretch();

    EditorSettings &settings = app.settings();
    // The braced list works only because these signals all have the same type, that of a member
    // function with one signature. A signal with other parameters needs a connect of its own.
    for (auto changed : {&EditorSettings::fontNameChanged, &EditorSettings::fontSizeChanged,
                         &EditorSettings::quickNoteHotKeyIDChanged, &EditorSettings::cleanupQuotesChanged,
                         &EditorSettings::cleanupDashesChanged, &EditorSettings::cleanupTrimTrailingChanged,
                         &EditorSettings::cleanupCollapseBlankChanged})
        connect(&settings, changed, this, &SettingsView::refresh);
    connect(&app.store(), &NoteStore::folderURLChanged, this, &SettingsView::refresh);
    refresh();
}

QWidget *SettingsView::makeFolderSection()
{
    m_folderPath = new ElidedLabel;
    m_folderPath->setFont(UiStyle::font(footnotePoints, QFont::Normal, UiStyle::Design::monospaced));
    PlainControls::setRank(*m_folderPath, UiStyle::Rank::secondary);
    auto *choose = new QPushButton(tr("Выбрать…"));
    // The handler leaves the path label alone: its text changes when the store emits
    // folderURLChanged and refresh runs.
    connect(choose, &QPushButton::clicked, this, [this] { m_app.changeNotesFolder(); });
    auto *reset = new QPushButton(tr("Сбросить"));
    connect(reset, &QPushButton::clicked, this, [this] { m_app.resetNotesFolder(); });

    auto *row = new QHBoxLayout;
    row->addWidget(m_folderPath, 1);
    row->addWidget(choose);
    row->addWidget(reset);
    auto *content = new QVBoxLayout;
    content->addLayout(row);
    content->addWidget(makeFootnote(tr("Выберите папку, которую синхронизирует облачный диск, — и заметки "
                                       "синхронизируются между компьютерами без всякого кода.")));
    return section(tr("Папка заметок"), content);
}

QWidget *SettingsView::makeFontSection()
{
    m_fontPicker = new QComboBox;
    // activated fires only when the user picks an entry, so refilling the list or selecting an
    // entry in code does not write the font setting.
    connect(m_fontPicker, &QComboBox::activated, this,
            [this](int index) { m_app.settings().setFontName(m_fontPicker->itemData(index).toString()); });
    refreshFonts();

    m_sizeText = new QLabel;
    m_sizeSlider = new QSlider(Qt::Horizontal);
    m_sizeSlider->setRange(smallestFontSize, largestFontSize);
    m_sizeSlider->setSingleStep(1);
    m_sizeSlider->setPageStep(1);
    m_sizeSlider->setFixedWidth(sliderWidth);
    // Unlike activated, valueChanged also fires when code moves the slider. That is why it is
    // connected after setRange, which lifts the slider's initial 0 to 10 and would otherwise store
    // 10 as the font size, and why refresh blocks it.
    connect(m_sizeSlider, &QSlider::valueChanged, this,
            [this](int value) { m_app.settings().setFontSize(value); });
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_sizeText);
    sizeRow->addWidget(m_sizeSlider);
    sizeRow->addStretch();

    auto *content = new QFormLayout;
    content->addRow(tr("Шрифт"), m_fontPicker);
    content->addRow(sizeRow);
    return section(tr("Шрифт редактора"), content);
}

QWidget *SettingsView::makeHotKeySection()
{
    m_hotKeyPicker = new QComboBox;
    for (const HotKeyManager::Combo &combo : HotKeyManager::combos())
        m_hotKeyPicker->addItem(combo.display, combo.id);
    connect(m_hotKeyPicker, &QComboBox::activated, this, [this](int index) {
        const QString id = m_hotKeyPicker->itemData(index).toString();
        // activated also fires when the user picks the entry already chosen; the hot key is then
        // not registered again.
        if (id == m_app.settings().quickNoteHotKeyID())
            return;
        // The id must be stored before the registration, which is handed the app and not the
        // chosen id.
        m_app.settings().setQuickNoteHotKeyID(id);
        registerQuickNoteHotKey(&m_app, true);
    });
    auto *content = new QFormLayout;
    content->addRow(tr("Глобальный хоткей"), m_hotKeyPicker);
    return section(tr("Quick Note"), content);
}

QWidget *SettingsView::makeCleanupSection()
{
    // The setter travels as a pointer to member, so one lambda serves all the check boxes. toggled
    // fires for changes made in code as well, so refresh has to block it.
    const auto toggle = [this](const QString &text, void (EditorSettings::*set)(bool)) {
        auto *box = new QCheckBox(text);
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) { (m_app.settings().*set)(on); });
        return box;
    };
    m_quotes = toggle(tr("Типографские кавычки → прямые (« » “ ” → \")"), &EditorSettings::setCleanupQuotes);
    m_dashes = toggle(tr("Тире — и – → дефис"), &EditorSettings::setCleanupDashes);
    m_trimTrailing = toggle(tr("Убирать пробелы в конце строк"), &EditorSettings::setCleanupTrimTrailing);
    m_collapseBlank = toggle(tr("Схлопывать 3+ пустых строки в одну"), &EditorSettings::setCleanupCollapseBlank);

    auto *content = new QVBoxLayout;
    for (QCheckBox *box : {m_quotes, m_dashes, m_trimTrailing, m_collapseBlank})
        content->addWidget(box);
    content->addWidget(
        makeFootnote(tr("NBSP, zero-width и прочий невидимый мусор вычищается всегда — это не отключается.")));
    return section(tr("Очистка при вставке"), content);
}

QLabel *SettingsView::makeFootnote(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(UiStyle::font(footnotePoints));
    PlainControls::setRank(*label, UiStyle::Rank::secondary);
    return label;
}

void SettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Fonts installed while the program runs are offered the next time the
    // window shows.
    InstalledFonts::refresh();
    // Refilling loses the selection and leaves the first entry current, so refresh must follow to
    // select the stored font again. The installed fonts are refreshed first so that the new list
    // can include them.
    refreshFonts();
    refresh();
}

void SettingsView::refreshFonts()
{
    // The list is built anew each time, so a font that is no longer available disappears from it.
    m_fontPicker->clear();
    m_fontPicker->addItem(tr("Системный моноширинный"), QString());
    for (const QString &name : Fonts::availableMonoFonts())
        m_fontPicker->addItem(name, name);
}

void SettingsView::refresh()
{
    const EditorSettings &settings = m_app.settings();
    m_folderPath->setFullText(m_app.store().folderURL());
    // A stored font that is not in the list leaves the picker without a selection; the setting
    // itself is not changed.
    selectData(*m_fontPicker, settings.fontName());

    // A stored size the slider cannot show stays stored until the user moves
    // the slider; the text tells the size as it is.
    m_sizeText->setText(tr("Размер: %1 pt").arg(static_cast<qlonglong>(std::trunc(settings.fontSize()))));
    {
        // A stored 24.5 shows as 24 in the text, while the slider stops at its maximum of 20.
        // Without the blocker that move would emit valueChanged and store 20 over the 24.5;
        // likewise 13.5 would become 13.
        const QSignalBlocker blocker(m_sizeSlider);
        m_sizeSlider->setValue(static_cast<int>(std::trunc(settings.fontSize())));
    }
    // The id is taken from the combination that HotKeyManager finds for the stored id, so the
    // picker shows the manager's answer and not the raw setting.
    selectData(*m_hotKeyPicker, HotKeyManager::combo(settings.quickNoteHotKeyID()).id);

    const std::pair<QCheckBox *, bool> toggles[] = {
        {m_quotes, settings.cleanupQuotes()},
        {m_dashes, settings.cleanupDashes()},
        {m_trimTrailing, settings.cleanupTrimTrailing()},
        {m_collapseBlank, settings.cleanupCollapseBlank()},
    };
    for (const auto &[box, on] : toggles) {
        // setChecked emits toggled when the state changes, which would call the setter again from
        // within a refresh.
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
}
