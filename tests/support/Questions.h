#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every message box that comes up modally while it lives, as a
// person would by clicking `answer`, and keeps what each one said.
class Questions
{
public:
    explicit Questions(QMessageBox::StandardButton answer)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked.append(box->text());
            buttons.clear();
            for (const QAbstractButton *button : box->buttons())
                buttons.append(button->text());
            if (QAbstractButton *button = box->button(answer))
                button->click();
        });
        m_timer.start();
    }

    // The texts of the boxes, in order.
    QStringList asked;
    // The button texts of the last box.
    QStringList buttons;

private:
    QTimer m_timer;
};
