#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The small alert that asks for a folder name: a title, one name field and a
// confirming and a cancelling button. It keeps its text between openings.
class FolderNameDialog : public QDialog
{
    Q_OBJECT

public:
    FolderNameDialog(const QString &title, const QString &confirmText, QWidget *parent = nullptr);

    QString name() const;
    void setName(const QString &name);

    QLineEdit *nameField() const { return m_nameField; }
    QPushButton *confirmButton() const { return m_confirmButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    QLineEdit *m_nameField;
    QPushButton *m_confirmButton;
    QPushButton *m_cancelButton;
};
