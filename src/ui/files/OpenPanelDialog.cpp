/*
 * Turns a request into a modal file dialog and returns what was picked, blocking the caller until
 * the dialog closes.
 */
#include "OpenPanelDialog.h"

#include <QFileDialog>

namespace OpenPanelDialog {

QStringList run(const AppState::OpenPanelRequest &request, QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Folder mode needs the folders flag alone; a request with both flags set, or neither, gets a
    // file mode.
    if (request.chooseFolders && !request.chooseFiles) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(request.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!request.prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace OpenPanelDialog
