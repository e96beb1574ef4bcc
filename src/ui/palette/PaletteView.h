#pragma once

#include <QPoint>
#include <QWidget>

class PaletteListModel;
class PaletteModel;
class QLabel;
class QLineEdit;
class QListView;
class QMouseEvent;

// The command palette's card: the search field, the list of results (or
// "Ничего не найдено") and a footer with their count and the keys. It keeps
// nothing but the focus of its field and where the pointer was: typing sets the model's query, Up and
// Down move the highlight, Return runs it, Esc closes the palette, a click
// runs the clicked row and a moving pointer highlights the row under it. Made
// afresh at every opening, so it starts at the top with the field focused.
class PaletteView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 560;
    static constexpr int listMaximumHeight = 360;

    explicit PaletteView(PaletteModel &model, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QListView *list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTheme();
    void refreshResults();
    void revealSelected();
    void runRow(const QModelIndex &index);
    void pointerMoved(const QMouseEvent &event);

    PaletteModel &m_model;
    PaletteListModel *m_rows;
    QLineEdit *m_field;
    QListView *m_list;
    QLabel *m_symbol;
    QLabel *m_nothingFound;
    QLabel *m_count;
    QLabel *m_keys;
    // Where the pointer was last seen, on the screen.
    QPoint m_pointer;
};
