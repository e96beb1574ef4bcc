#pragma once

#include "app/AppState.h"

#include <QFileDialog>

class SaveFormatAccessory;

// The Save As dialog: the toolkit's own file dialog (not the desktop's, which
// cannot carry a row of ours) with the format row under it. New folders can
// be made in it, and any name and extension is accepted.
class SaveAsDialog : public QFileDialog
{
    Q_OBJECT

public:
    SaveAsDialog(const AppState::SavePanelRequest &request, QWidget *parent = nullptr);

    SaveFormatAccessory *accessory() const { return m_accessory; }
    // The name typed in the dialog.
    QString fileName() const;

    // Runs the dialog modally; the chosen path, or none when cancelled.
    static std::optional<QString> run(const AppState::SavePanelRequest &request, QWidget *parent);

private:
    SaveFormatAccessory *m_accessory = nullptr;
};
