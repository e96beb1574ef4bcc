#pragma once

#include <QLabel>

// A one-line label that shortens its text with "…" when it does not fit: in
// the middle by default, so both ends of a path stay readable. While it is
// cut, its tooltip holds the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    Qt::TextElideMode m_mode = Qt::ElideMiddle;
    QString m_fullText;
};
