// vx_annotationviewer: the annotation view over a folder of pictures, without a training project.

#include "annotationviewerwindow.h"

#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxsettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

#include <cstdio>

// Exits with 2 for wrong arguments, a folder without pictures or a failed screenshot; otherwise it
// returns 0 for a saved screenshot or the event loop's result.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vx_annotationviewer"));
    // The directory comes from a build-time macro and is set before the look is applied and the
    // language is loaded.
    VXConfig::setAppDirOverride(QStringLiteral(VX_APP_DIR));
    VXSettings::applyLook();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Annotates the pictures of a folder."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("folder of pictures"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Language (en, zh_cn)."), QStringLiteral("name"),
                                  QStringLiteral("en"));
    const QCommandLineOption shot(QStringLiteral("screenshot"), QStringLiteral("Render to a PNG file and exit."),
                                  QStringLiteral("file"));
    parser.addOptions({lang, shot});
    parser.process(app);
    // showHelp ends the process with the given code, so the code below can rely on exactly one
    // folder.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    // Must come before the window is made, because its constructor translates the button and label
    // texts once.
    VXI18nUtil::instance()->loadLanguage(parser.value(lang));

    QDir dir(parser.positionalArguments().first());
    QStringList pictures;
    // Name filters ignore case by default, so "A.PNG" matches too. Sorting by name fixes the order
    // of the picture list.
    for (const QString &name : dir.entryList({QStringLiteral("*.png"), QStringLiteral("*.bmp"), QStringLiteral("*.jpg")},
                                             QDir::Files, QDir::Name))
        pictures << dir.absoluteFilePath(name);
    if (pictures.isEmpty()) {
        fprintf(stderr, "no pictures in %s\n", qPrintable(dir.path()));
        return 2;
    }
    AnnotationViewerWindow window(pictures);
    window.setWindowTitle(dir.path());
    window.show();
    if (parser.isSet(shot)) {
        // Lets pending layout and paint events run before the window is grabbed.
        QApplication::processEvents();
        return window.grab().save(parser.value(shot)) ? 0 : 2;
    }
    return app.exec();
}
