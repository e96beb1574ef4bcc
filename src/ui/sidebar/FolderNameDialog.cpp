/*
 * Builds a modest form whose button box drives the dialog's result: the confirming button accepts
 * and the cancelling one rejects. The typed name is read back through name() and can be preset
 * with setName().
 */
#include "FolderNameDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FolderNameDialog::FolderNameDialog(const QString &title, const QString &confirmText, QWidget *parent)
    : QDialog(parent)
    , m_nameField(new QLineEdit(this))
{
    setWindowTitle(title);
    auto *heading = new QLabel(title, this);
    // Plain text keeps a title that contains markup characters from being rendered as rich text.
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_nameField->setPlaceholderText(tr("Имя папки"));
    auto *buttons = new QDialogButtonBox(this);
    m_cancelButton = buttons->addButton(tr("Отмена"), QDialogButtonBox::RejectRole);
    m_confirmButton = buttons->addButton(confirmText, QDialogButtonBox::AcceptRole);
    // As the default button it is also triggered by Return in the name field.
    m_confirmButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_nameField);
    layout->addWidget(buttons);
    setMinimumWidth(280);
}

QString FolderNameDialog::name() const
{
    // The text is returned as typed, possibly empty or with spaces around it; the dialog accepts
    // either.
    return m_nameField->text();
}

void FolderNameDialog::setName(const QString &name)
{
    m_nameField->setText(name);
}
