#include "SaveFormatAccessory.h"

#include "app/SaveAsFormat.h"
#include "look/UiStyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr qreal labelPoints = 12;

} // namespace

SaveFormatAccessory::SaveFormatAccessory(QFileDialog *panel, const QString &selectedExt)
    : QWidget(panel)
    , m_popup(new QComboBox(this))
    , m_panel(panel)
{
    auto *label = new QLabel(tr("Формат:"), this);
    label->setFont(UiStyle::font(labelPoints));
    for (const SaveAsFormat::Option &option : SaveAsFormat::all())
        m_popup->addItem(option.label);
    m_popup->setCurrentIndex(int(SaveAsFormat::indexOf(selectedExt)));

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->setContentsMargins(20, 10, 20, 10);
    row->addWidget(label);
    row->addWidget(m_popup);
    auto *container = new QHBoxLayout(this);
    container->setContentsMargins(0, 0, 0, 0);
    container->addStretch();
    container->addLayout(row);
    container->addStretch();
    setMinimumSize(360, 40);

    connect(m_popup, &QComboBox::activated, this, &SaveFormatAccessory::formatChanged);
}

void SaveFormatAccessory::formatChanged()
{
    if (!m_panel)
        return;
    auto *nameField = m_panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!nameField)
        return;
    const SaveAsFormat::Option option = SaveAsFormat::all().at(m_popup->currentIndex());
    // The dialog answers with the file selected in its list before the name
    // typed, and it keeps that selection in step with the name only while
    // the name field has the focus. Cleared, the list selects the new name
    // when it is there, and the dialog answers (and asks about) that file.
    if (auto *list = m_panel->findChild<QAbstractItemView *>(QStringLiteral("listView")))
        list->selectionModel()->clear();
    nameField->setText(SaveAsFormat::renamed(nameField->text(), option.ext));
}
