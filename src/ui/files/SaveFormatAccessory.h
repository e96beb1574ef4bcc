#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QFileDialog;
class QLineEdit;

// The "Формат:" row under the Save As dialog: choosing a format rewrites the
// extension of the name typed in the dialog, and nothing else of it.
class SaveFormatAccessory : public QWidget
{
    Q_OBJECT

public:
    // Preselects the first format with `selectedExt`, else the first one.
    SaveFormatAccessory(QFileDialog *panel, const QString &selectedExt);

    QComboBox *popup() const { return m_popup; }

private:
    void formatChanged();

    QComboBox *m_popup = nullptr;
    QPointer<QFileDialog> m_panel;
};
