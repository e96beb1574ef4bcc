#include "MossvaneApp.h"
#include "ToolkitTranslations.h"

#include "platform/CommandLine.h"
#include "platform/SingleInstance.h"
#include "platform/SystemLog.h"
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
    const ToolkitTranslations translations;

    // A termination signal ends the program through its event loop, like a
    // quit from the menu: the document is written and the session stored.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, [] { QCoreApplication::quit(); });

    // The application has taken its own options out of argv by now.
    const CommandLine::Files files = CommandLine::files(argc, argv);
    for (const QString &name : files.refused)
        SystemLog::write(u"Mossvane: not opened, the name is not UTF-8: " + name);

    // A program already running for this user takes the files and comes forward.
    SingleInstance instance;
    if (instance.handOver(files))
        return 0;
    instance.listen();

    // The state goes before `app`, so its write chain drains while the
    // application still exists.
    MossvaneApp mossvane(files);
    instance.onFilesHandedOver = [&mossvane](const CommandLine::Files &later) { mossvane.takeHandedOverFiles(later); };
    mossvane.show();
    return app.exec();
}
