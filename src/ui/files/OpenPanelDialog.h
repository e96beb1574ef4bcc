#pragma once

#include "app/AppState.h"

#include <QStringList>

class QWidget;

// The open panel the state asks for: files, or a folder, from the toolkit's
// own file dialog.
namespace OpenPanelDialog {

// The chosen absolute paths in the dialog's order; empty when cancelled.
QStringList run(const AppState::OpenPanelRequest &request, QWidget *parent);

} // namespace OpenPanelDialog
