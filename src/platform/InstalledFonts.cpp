#include "InstalledFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>

#include <fontconfig/fontconfig.h>

namespace {

// The file of some installed font, empty when there is none.
QString someFontFile()
{
    QString path;
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("monospace"));
    if (!pattern)
        return path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = QFile::decodeName(reinterpret_cast<const char *>(file));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

} // namespace

namespace InstalledFonts {

void refresh()
{
    // Fontconfig reads its configuration and scans the font folders anew
    // only when asked to.
    if (!FcInitReinitialize())
        return;
    // The toolkit lists the fonts again once its list is invalidated, which
    // only adding and removing a font of the application's own does.
    const int added = QFontDatabase::addApplicationFont(someFontFile());
    if (added >= 0)
        QFontDatabase::removeApplicationFont(added);
}

} // namespace InstalledFonts
