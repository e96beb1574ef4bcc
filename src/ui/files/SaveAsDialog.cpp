/*
 * Builds a save dialog from a request, puts the format row under its widgets, and hands back one
 * chosen path.
 */
#include "SaveAsDialog.h"

#include "SaveFormatAccessory.h"

#include <QGridLayout>
#include <QLineEdit>

SaveAsDialog::SaveAsDialog(const AppState::SavePanelRequest &request, QWidget *parent)
    : QFileDialog(parent)
{
    // Set first: the layout and the name field used below belong to the widget-built dialog, not
    // to a native one.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(tr("Сохранить как…"));
    if (!request.directory.isEmpty())
        setDirectory(request.directory);
    selectFile(request.fileName);
    m_accessory = new SaveFormatAccessory(this, request.selectedExt);
    // Rows count from zero, so with four rows rowCount() is 4, the first free one; the accessory
    // spans all its columns.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(m_accessory, grid->rowCount(), 0, 1, grid->columnCount());
}

QString SaveAsDialog::fileName() const
{
    const auto *nameField = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return nameField ? nameField->text() : QString();
}

std::optional<QString> SaveAsDialog::run(const AppState::SavePanelRequest &request, QWidget *parent)
{
    SaveAsDialog dialog(request, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
