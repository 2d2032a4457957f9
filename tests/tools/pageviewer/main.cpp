// vx_pageviewer: shows a page XML file, prints its structure and every change made in it.

#include "vxcontrolbase.h"
#include "vxcontrolcreator.h"
#include "vxdataformatcontrols.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxreadercontrols.h"
#include "rfidcontrols.h"
#include "visionimagewidget.h"
#include "visionmarkkit.h"
#include "vxmarkcreator.h"
#include "workflowregistration.h"
#include "vxvisionmarks.h"

#include <QMutex>
#include "vxsettings.h"

#include <QApplication>
#include <QMutex>
#include <QCommandLineParser>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

QTextStream &out()
{
    // One stream for the whole program keeps the text in order. It buffers, so the printing code
    // flushes when done; otherwise a program reading the pipe would see changes late.
    static QTextStream s(stdout);
    return s;
}

// Replaces the display names in place; ids stay as they are. qAsConst only keeps the loops from
// detaching the lists, the pointed-to objects are still changed.
void translateTitles(_tagVXPropertyInfo *info)
{
    for (_tagVXPropertyPage *p : qAsConst(info->pages)) {
        p->displayName = VXI18nUtil::translate(p->displayName);
        for (_tagVXPropertyGroup *g : qAsConst(p->groups)) {
            g->displayName = VXI18nUtil::translate(g->displayName);
            for (_tagVXPropertyItem *i : qAsConst(g->items))
                i->displayName = VXI18nUtil::translate(i->displayName);
        }
    }
}

// Prints the ids indented by depth: pages, then groups, then items with their control type and
// return type. Only pages that readPropertyFile kept are seen here, so --pages narrows this output
// too.
void dump(const _tagVXPropertyInfo *info)
{
    for (const _tagVXPropertyPage *p : info->pages) {
        out() << "page " << p->id << '\n';
        for (const _tagVXPropertyGroup *g : p->groups) {
            out() << "  group " << g->id << '\n';
            for (const _tagVXPropertyItem *i : g->items)
                out() << "    item " << i->id << ' ' << i->controlType << ' ' << i->returnType << '\n';
        }
    }
    out() << "buttons " << info->buttons.join('|') << '\n';
    out().flush();
}

// Returns how many items have an unregistered control type, which main turns into exit status 1.
// The answer depends on the registrations made so far, so those calls must come before it.
int check(const _tagVXPropertyInfo *info)
{
    int missing = 0;
    for (const _tagVXPropertyPage *p : info->pages) {
        for (const _tagVXPropertyGroup *g : p->groups) {
            for (const _tagVXPropertyItem *i : g->items) {
                if (VXControlCreator::instance()->contains(i->controlType))
                    continue;
                out() << "unregistered " << p->id << '/' << g->id << '/' << i->id << ' ' << i->controlType << '\n';
                ++missing;
            }
        }
    }
    out().flush();
    return missing;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vx_pageviewer"));
    VXSettings::applyLook();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a page XML file and prints its changes."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("page XML file"));
    const QCommandLineOption pages(QStringLiteral("pages"), QStringLiteral("Only these page ids (comma-separated)."),
                                   QStringLiteral("ids"));
    const QCommandLineOption level(QStringLiteral("level"), QStringLiteral("Show level (default 1)."),
                                   QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption dumpOpt(QStringLiteral("dump"), QStringLiteral("Print page, group and item ids."));
    const QCommandLineOption checkOpt(QStringLiteral("check"),
                                      QStringLiteral("List items whose control type is not registered."));
    const QCommandLineOption shot(QStringLiteral("screenshot"), QStringLiteral("Render to a PNG file and exit."),
                                  QStringLiteral("file"));
    const QCommandLineOption raw(QStringLiteral("raw"), QStringLiteral("Show titles and option texts untranslated."));
    const QCommandLineOption imageOpt(QStringLiteral("image"),
                                      QStringLiteral("Show this picture in a vision image beside the page; its ROI "
                                                     "controls draw on it."),
                                      QStringLiteral("file"));
    const QCommandLineOption resultOpt(QStringLiteral("result"),
                                       QStringLiteral("With --image: a vision result JSON whose marks are drawn."),
                                       QStringLiteral("file"));
    const QCommandLineOption roisOpt(QStringLiteral("rois"), QStringLiteral("With --image: an ROIs XML to load."),
                                     QStringLiteral("file"));
    parser.addOptions({pages, level, dumpOpt, checkOpt, shot, raw, imageOpt, resultOpt, roisOpt});
    // Ends the program itself on --help or an unknown option.
    parser.process(app);
    // showHelp does not return, so the first() calls on the positional arguments further down have
    // an element.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    registerReaderControls();
    registerRfidControls();
    VXControlsMnt::instance()->registerDefaultControls();
    registerDataFormatControls();
    registerWorkflowControls();
    VXMarkCreator::registerDefaultMarks();
    registerVisionMarks();
    // Byte fields show pairs unless the studio's setting says otherwise.
    if (VXSettings::localSetting(QStringLiteral("cmdInputType")).isEmpty())
        VXSettings::publishLocalSetting(QStringLiteral("cmdInputType"), QStringLiteral("1"));
    // Set before readPropertyFile, because the setting concerns the reader; changing it later
    // would not touch an info already read.
    setPropertyReaderTranslates(!parser.isSet(raw));
    QString error;
    // Empty parts are skipped: "a,,b" gives a and b. Without --pages the list is empty.
    const QStringList filter = parser.isSet(pages) ? parser.value(pages).split(',', Qt::SkipEmptyParts) : QStringList();
    _tagVXPropertyInfo *info = readPropertyFile(parser.positionalArguments().first(), filter, &error);
    // The message goes to stderr, so stdout carries only the printed structure and changes.
    if (!info) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (parser.isSet(dumpOpt))
        dump(info);
    // Kept until the end, so that --check together with --screenshot still writes the pictures and
    // then reports 1.
    int status = 0;
    if (parser.isSet(checkOpt) && check(info) > 0)
        status = 1;
    if (!parser.isSet(raw))
        translateTitles(info);

    VXPropertyWidget widget;
    // The widget lives on the stack; deleting it on close would free memory that was never
    // allocated with new.
    widget.setAttribute(Qt::WA_DeleteOnClose, false);
    widget.setObjectName(QStringLiteral("pageviewer"));
    // Text that is not a number becomes level 0, not the default 1.
    widget.setShowLevel(parser.value(level).toInt());
    widget.setChangedTips(true);
    // Connected before setProperty, so changes signalled while the page is being filled are
    // printed as well.
    QObject::connect(&widget, &VXPropertyWidget::valueChanged, &widget, [&widget](const QString &id) {
        VXControlBase *c = widget.findControl(id);
        // An id without a control prints an empty value.
        out() << "valueChanged " << id << " = " << (c ? c->maskedText() : QString()) << '\n';
        out().flush();
    });
    QObject::connect(&widget, &VXPropertyWidget::customChanged, &widget,
                     [](const QString &id, const QString &type, const QVariant &params) {
                         // params may be a list or a map, and the conversion that does not fit
                         // yields nothing. The list (a, b) prints "a,b"; a map with the key x
                         // prints "x", without its value.
                         out() << "customChanged " << id << ' ' << type << ' '
                               << params.toStringList().join(',') << params.toMap().keys().join(',') << '\n';
                         out().flush();
                     });
    // With a picture the page sits beside a vision image, as on a tool node's panel.
    QWidget pane;
    // The page is a stack object of its own: out of the pane before the pane goes.
    const auto releasePage = qScopeGuard([&widget] {
        // Locals are destroyed in reverse order: this guard runs first, then pane, then widget.
        // Without --image the widget has no parent and nothing is done.
        if (widget.parent())
            widget.setParent(nullptr);
    });
    // Stays null without --image; the later steps for picture and marks test it.
    VisionImageWidget *vision = nullptr;
    // The window that is shown and grabbed: the page alone, or the pane holding page and picture.
    QWidget *top = &widget;
    if (parser.isSet(imageOpt)) {
        if (!parser.isSet(raw)) {
            // The texts of the studio's own controls, from the application folder.
            if (!QFile::exists(VXConfig::resourcesDir()))
                VXConfig::setAppDirOverride(QStringLiteral(VX_APP_DIR));
            VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
        }
        auto *layout = new QHBoxLayout(&pane);
        layout->setContentsMargins(0, 0, 0, 0);
        vision = new VisionImageWidget(&pane);
        vision->setObjectName(QStringLiteral("pageviewer_vision"));
        vision->setMinimumSize(640, 480);
        layout->addWidget(vision, 1);
        // The layout makes pane the parent of widget, which is why the guard above has to take it
        // out again.
        layout->addWidget(&widget);
        pane.resize(1400, 800);
        top = &pane;
        QByteArray rois;
        if (parser.isSet(roisOpt)) {
            QFile f(parser.value(roisOpt));
            if (f.open(QIODevice::ReadOnly))
                rois = f.readAll();
        }
        // With no --rois, or a file that is empty or cannot be opened, an invalid QVariant is
        // passed instead of an empty string.
        vision->loadROIs(QStringLiteral("pageviewer"), rois.isEmpty() ? QVariant() : QVariant(QString::fromUtf8(rois)));
        widget.setImageView(vision);
        // Connected after loadROIs, so signals sent during that load are not printed.
        QObject::connect(vision, &VisionImageWidget::roiChanged, vision, [](const QString &node, const QString &changed) {
            out() << "roiChanged " << node << ' ' << changed << '\n';
            out().flush();
        });
    }
    widget.setProperty(info);
    // Counts when the page is its own window; inside the pane the layout sets its size.
    widget.resize(720, 800);
    top->setWindowTitle(parser.positionalArguments().first());
    top->show();
    if (vision) {
        // Lets the shown window get its layout and real size before the picture is set.
        QApplication::processEvents();
        VXMarkInfoMap marks;
        if (parser.isSet(resultOpt)) {
            QFile f(parser.value(resultOpt));
            if (f.open(QIODevice::ReadOnly))
                VisionMarkKit::parseResultElements(f.readAll(), marks);
            // Added whenever --result is given, even if its file could not be opened.
            marks.insert(QStringLiteral("9999"), {VXMarkInfo{QStringLiteral("judgment"), QStringLiteral("judgment"),
                                                             QByteArrayLiteral("1"), true}});
        }
        vision->setImage(QImage(parser.value(imageOpt)), marks);
        // aboutToQuit comes from leaving app.exec(), so the ROIs are printed after an interactive
        // run but not when --screenshot, --dump or --check returns earlier.
        QObject::connect(&app, &QApplication::aboutToQuit, vision, [vision] {
            QString xml;
            vision->roisXml(xml);
            out() << "roisXml\n" << xml << '\n';
            out().flush();
        });
    }
    if (parser.isSet(shot)) {
        QApplication::processEvents();
        // The first tab as given, every further tab as "<name>.tab<n>.png" beside it.
        const QString first = parser.value(shot);
        // For "page.PNG" the base is "page", so the second tab goes to "page.tab1.png". A name
        // without that ending is kept whole as the base.
        QString base = first;
        if (base.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            base.chop(4);
        // At least one round, so a page without tabs still gives a picture.
        for (int i = 0; i < qMax(1, widget.tabWidget()->count()); ++i) {
            if (i > 0) {
                // The events must run after the switch, so that the new tab is laid out before it
                // is grabbed.
                widget.tabWidget()->setCurrentIndex(i);
                QApplication::processEvents();
            }
            const QString file = i == 0 ? first : QStringLiteral("%1.tab%2.png").arg(base).arg(i);
            // save() picks the format from the file name's suffix, so a first name without one
            // fails here and ends with 2.
            if (!top->grab().save(file)) {
                fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 2;
            }
        }
        return status;
    }
    // With --dump or --check the printed text is the result, so the event loop is not entered.
    if (parser.isSet(dumpOpt) || parser.isSet(checkOpt))
        return status;
    return app.exec();
}
