#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Mossvane"));
    QApplication::setApplicationName(QStringLiteral("Mossvane"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Mossvane"));
    window.resize(960, 640);
    window.show();
    return app.exec();
}
