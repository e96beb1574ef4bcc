#include "MossvaneApp.h"

#include "platform/FilePath.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Mossvane"));
    QApplication::setApplicationName(QStringLiteral("Mossvane"));

    // A termination signal ends the program through its event loop, like a
    // quit from the menu: the document is written and the session stored.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, [] { QCoreApplication::quit(); });

    QStringList files;
    for (const QString &argument : QApplication::arguments().mid(1))
        files.append(FilePath::standardized(argument));

    // A program already running for this user takes the files and comes forward.
    SingleInstance instance;
    if (instance.handOver(files))
        return 0;
    instance.listen();

    // The state goes before `app`, so its write chain drains while the
    // application still exists.
    MossvaneApp mossvane(files);
    instance.onFilesHandedOver = [&mossvane](const QStringList &paths) { mossvane.takeHandedOverFiles(paths); };
    mossvane.show();
    return app.exec();
}
