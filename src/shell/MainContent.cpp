#include "MainContent.h"

#include "editor/EditorView.h"

namespace MainContent {

QWidget *make(AppState &state, QWidget *parent)
{
    return new EditorView(state, parent);
}

} // namespace MainContent
