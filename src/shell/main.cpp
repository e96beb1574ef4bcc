#include "MossvaneApp.h"

#include "platform/FilePath.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // A fixed bound for the allocator's own mappings. Left to move, it rises
    // to the size of the largest block freed (the bytes of a file just
    // decoded), and the document's arrays that grow after it are then copied
    // within the heap on every growth, leaving each old copy resident: 36 MB
    // more at the peak of a 20 MB load, and more time.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Mossvane"));
    QApplication::setApplicationName(QStringLiteral("Mossvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("mossvane"));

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
