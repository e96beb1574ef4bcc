#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Rendered images of views, kept under the build folder
// (<build>/screenshots/<name>.png, beside the folder of the test programs)
// so anyone can look at what a test saw.
namespace Screenshots {

// Renders the widget as it is now, saves it and returns the image, for a
// look at a few of its pixels.
inline QImage save(QWidget &widget, const QString &name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    if (!QDir().mkpath(folder) || !image.save(path))
        ADD_FAILURE() << "the screenshot could not be saved as " << qPrintable(path);
    return image;
}

} // namespace Screenshots
