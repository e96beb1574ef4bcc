#pragma once

#include <QWidget>

class FindModel;
class QLabel;
class QLineEdit;
class QToolButton;

// The find-and-replace bar: the search field, three switches, the counter,
// previous, next and close, and while the replace mode is on a second row
// with the replacement field and the two replace buttons. A thin view over
// the find model: every control reads or writes the model, and the bar keeps
// nothing but which field has the focus. It is shown while the model is
// visible; the window places it.
class FindPanelView : public QWidget
{
    Q_OBJECT

public:
    explicit FindPanelView(FindModel &model, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void applyTheme();
    void focusSearchField();
    void showReplaceRow(bool show);
    // The controls that Tab goes through: those of the search row, then those
    // of the replace row while it is there, each in the order it is laid out.
    QList<QWidget *> focusOrder() const;
    QToolButton *addSwitch(const QString &title, const QString &toolTip, void (FindModel::*set)(bool));
    // Paints the red outline of an invalid pattern over the search field.
    void paintOutline(QWidget &field);

    FindModel &m_model;
    QLineEdit *m_searchField;
    QToolButton *m_caseSensitive;
    QToolButton *m_useRegex;
    QToolButton *m_wholeWord;
    QLabel *m_counter;
    // Present only while the replace mode is on.
    QWidget *m_replaceRow = nullptr;
    QLineEdit *m_replaceField = nullptr;
};
