#pragma once

#include <QWidget>

class PaletteListModel;
class PaletteModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QKeyEvent;
class QModelIndex;

// The command palette's card: the search field, the list of results (or
// "Ничего не найдено") and a footer with their count and the keys. It keeps
// nothing but the focus of its field; everything it shows comes from the
// palette model. Typing sets the model's query, Up and Down move the
// highlight, Return runs it, Escape closes the palette; a click runs the
// clicked row and the pointer highlights the row it moves onto. Made afresh
// at every opening, so it starts at the top with the field focused.
class PaletteView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cardWidth = 560;
    static constexpr int listMaximumHeight = 360;

    explicit PaletteView(PaletteModel &model, QWidget *parent = nullptr);

    // Gives the search field the keyboard focus, as showing the card does.
    void focusField();

    QLineEdit *field() const { return m_field; }
    QListView *list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyTheme();
    void refreshQuery();
    void refreshResults();
    void revealSelected();
    void runRow(const QModelIndex &index);
    bool handleKey(const QKeyEvent &event);
    void hoverAt(const QPoint &position);

    PaletteModel &m_model;
    PaletteListModel *m_rows;
    QLabel *m_symbol;
    QLineEdit *m_field;
    QListView *m_list;
    QLabel *m_nothingFound;
    QLabel *m_count;
    QLabel *m_keys;
    QList<QFrame *> m_dividers;
    // The row the pointer is on; -1 when it is on none. Only moving onto
    // another row highlights it, so that the list scrolling under a resting
    // pointer never takes the highlight from the arrow keys.
    int m_hoveredRow = -1;
};
