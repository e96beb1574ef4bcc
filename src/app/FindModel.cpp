#include "FindModel.h"

#include "EditorTextView.h"

FindModel::FindModel(QObject *parent)
    : QObject(parent)
{
}

EditorTextView *FindModel::textView() const
{
    return m_textViewObject ? m_textView : nullptr;
}

void FindModel::setTextView(EditorTextView *view)
{
    m_textView = view;
    m_textViewObject = view ? view->viewObject() : nullptr;
}

void FindModel::setIsVisible(bool visible)
{
    if (m_isVisible == visible)
        return;
    m_isVisible = visible;
    Q_EMIT isVisibleChanged();
}
