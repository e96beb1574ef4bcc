#pragma once

class AppState;
class QWidget;

// What the main window shows: the one place where its content is made.
namespace MainContent {

QWidget *make(AppState &state, QWidget *parent);

} // namespace MainContent
