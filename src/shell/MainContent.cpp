#include "MainContent.h"

#include <QWidget>

namespace MainContent {

QWidget *make(AppState &, QWidget *parent)
{
    return new QWidget(parent);
}

} // namespace MainContent
