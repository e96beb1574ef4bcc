#pragma once

#include <QWidget>

class AppState;
class QLabel;
class QLineEdit;

// The small floating box for a line number. It is shown while the state's
// goToLineVisible is set, each time empty and with the caret in its field;
// Return goes to the typed line (or only closes the box when the text holds no
// usable number), Esc closes it. The window places it.
class GoToLineView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int boxWidth = 220;

    explicit GoToLineView(AppState &app, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void applyTheme();
    void submit();

    AppState &m_app;
    QLineEdit *m_field;
    QLabel *m_symbol;
};
