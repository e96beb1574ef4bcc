#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

// Rendered images of views, kept under the build folder
// (<build>/screenshots/<name>.png) so anyone can look at what a test saw.
namespace Screenshots {

// Renders the widget as it is now, saves it and returns the image.
inline QImage save(QWidget &widget, const QString &name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    image.save(folder + u'/' + name + QStringLiteral(".png"));
    return image;
}

} // namespace Screenshots
