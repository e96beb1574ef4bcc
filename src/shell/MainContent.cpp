/*
 * Builds the ContentView over the shared state for the given parent.
 */
#include "MainContent.h"

#include "ui/window/ContentView.h"

namespace MainContent {

QWidget *make(AppState &state, QWidget *parent)
{
    return new ContentView(state, parent);
}

} // namespace MainContent
