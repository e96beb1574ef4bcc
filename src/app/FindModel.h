#pragma once

#include <QObject>
#include <QPointer>

class EditorTextView;

// The find-and-replace state. It holds the application's only reference to
// the editor's text view, weakly: the view may go at any time.
class FindModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isVisible READ isVisible WRITE setIsVisible NOTIFY isVisibleChanged)

public:
    explicit FindModel(QObject *parent = nullptr);

    // None once the view has been destroyed.
    EditorTextView *textView() const;
    void setTextView(EditorTextView *view);

    bool isVisible() const { return m_isVisible; }
    void setIsVisible(bool visible);

Q_SIGNALS:
    void isVisibleChanged();

private:
    QPointer<QObject> m_textViewObject;
    EditorTextView *m_textView = nullptr;
    bool m_isVisible = false;
};
