// Every studio dialog and pop-up wears the one title bar: frameless, navy, its title readable
// against the bar as rendered (dialog sheets that darken all text must not reach it), and a
// visible close button with a tool tip. Pictures: build/screenshots/dialogtitle_<row>.png.

#include "../common/mainwindowtest.h"
#include "vxpixelcontrast.h"
#include "vxscreenaudit.h"

#include "changedcmdslistdlg.h"
#include "comparewidget.h"
#include "configlibdialogs.h"
#include "getimagesettingdlg.h"
#include "vx1d2dedit.h"
#include "vxaiocr.h"
#include "vxcolorrange.h"
#include "vxi18nutil.h"
#include "wdialogex.h"
#include "wmessagebox.h"
#include "wpopupwidget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

using namespace vxtest;

namespace {

// The four widgets a row is checked on, gathered in one shape because dialogs and pop-ups have no
// common type here. The pointers own nothing, and their null defaults let a factory that could not
// open its window return an empty value, which titleBar() turns into a failure.
struct TitleParts
{
    QWidget *window = nullptr;
    QWidget *bar = nullptr;
    QLabel *title = nullptr;
    QAbstractButton *close = nullptr;
};

using Factory = std::function<TitleParts()>;

TitleParts partsOf(WDialogEx *d)
{
    return {d, d->titleWidget(), d->titleLabel(), d->closeButton()};
}

TitleParts partsOf(WPopupWidget *p)
{
    return {p, p->titleWidget(), p->titleLabel(), p->closeButton()};
}

QString tr_(const char *key) { return VXI18nUtil::translate(QString::fromLatin1(key)); }

} // namespace

Q_DECLARE_METATYPE(Factory)

class TstDialogTitles : public QObject
{
    Q_OBJECT
private slots:
    void titleBar_data();
    void titleBar();

private:
    // Owns what the factories build, through keep. A widget therefore outlives the row that made
    // it and goes with the test object.
    std::vector<std::unique_ptr<QObject>> m_keep;
    // A member and not a local of the factory, because the dialog is given its address and is
    // still in use after the factory has returned.
    _tagAIOCRConfig m_ocr;
};

void TstDialogTitles::titleBar_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("title");

    // Hands an object over to m_keep. The factories below hold a copy of this lambda and run in
    // titleBar(), not here, so filling the table builds no widget, and running a single row builds
    // that row's window alone.
    auto keep = [this](QObject *o) { m_keep.emplace_back(o); };
    QTest::newRow("savechanged") << Factory([keep] {
        auto *d = new ChangedCmdsListDlg(QPointer<VXDeviceCommand>(), false);
        keep(d);
        return partsOf(d);
    }) << tr_("#IDS_SaveChangedCmds_Tips");
    QTest::newRow("history") << Factory([keep] {
        auto *d = new ChangedCmdsListDlg(QPointer<VXDeviceCommand>(), true);
        keep(d);
        return partsOf(d);
    }) << tr_("#ID_CONFIG_HISTORY");
    QTest::newRow("savetips") << Factory([keep] {
        auto *d = new SaveChangedCmdsTipDlg(nullptr);
        d->initLayout();
        d->initUi();
        keep(d);
        return partsOf(d);
    }) << tr_("#IDS_Tips");
    QTest::newRow("compare") << Factory([keep] {
        auto *d = new CompareWidget(QPointer<VXDeviceCommand>());
        keep(d);
        return partsOf(d);
    }) << tr_("#IDS_CompareConfig");
    QTest::newRow("imagesettings") << Factory([keep] {
        auto *d = new GetImageSettingDlg(QPointer<VXDeviceCommand>());
        d->init();
        keep(d);
        return partsOf(d);
    }) << tr_("#IDS_ImageParamSettings");
    QTest::newRow("codes1d") << Factory([keep] {
        auto *d = new TablePopupDlg(nullptr); // its title only: no page is built
        d->setTitle(tr_("#IDS_Read1DCode"));
        keep(d);
        return partsOf(d);
    }) << tr_("#IDS_Read1DCode");
    QTest::newRow("preprocessing") << Factory([keep] {
        auto *d = new PreImagePopupDlg;
        d->init();
        d->setTitle(tr_("#IDS_Prepro"));
        keep(d);
        return partsOf(d);
    }) << tr_("#IDS_Prepro");
    QTest::newRow("symbology") << Factory([keep] {
        auto *item = new VXCodeItem(QPointer<VXDeviceCommand>(), QString(), true, nullptr);
        // The pop-up takes its title from the item's name, so the text set here is the one
        // expected as the row's title.
        item->nameLabel()->setText(QStringLiteral("Code 128"));
        keep(item);
        // openPopup() gives a general pointer. If there is no pop-up or it is of another class,
        // the cast yields null and the row fails on the empty parts instead of crashing.
        auto *popup = qobject_cast<WPopupWidget *>(item->openPopup(QPoint(100, 100)));
        return popup ? partsOf(popup) : TitleParts();
    }) << QStringLiteral("Code 128");
    QTest::newRow("aiocr") << Factory([this, keep] {
        auto *d = new VXSOPCFG(&m_ocr, QString());
        keep(d);
        return partsOf(d);
    }) << tr_("#ID_FRDTEXT_SOPCFG");
    QTest::newRow("wlsclp") << Factory([keep] {
        auto *d = new WMessageBox;
        d->setFixedWidth(350);
        d->setTitle(tr_("#IDS_Tips"));
        d->messageLabel()->setText(WMessageBox::messageMarkup(tr_("#IDS_WLSCLP_Reboot"), true));
        d->setButtons(tr_("#IDS_OK|Cancel"));
        keep(d);
        return partsOf(d);
    }) << tr_("#IDS_Tips");
    QTest::newRow("colorrange") << Factory([keep] {
        auto *d = new ColorRangeEditDlg;
        d->setRange(QStringLiteral("0,255,0,255,0,255"));
        keep(d);
        return partsOf(d);
    }) << tr_("#IDS_ColorRangeSelector");
}

void TstDialogTitles::titleBar()
{
    QFETCH(Factory, make);
    QFETCH(QString, title);
    const TitleParts parts = make();
    // Stops a row whose factory came back with an empty or partial result before a pointer is
    // followed.
    QVERIFY(parts.window && parts.bar && parts.title && parts.close);
    // The keys start with '#', so a title that still does was not translated. Without this check
    // the comparison below could pass with the same raw key on both sides.
    QVERIFY(!title.startsWith(QLatin1Char('#')));
    parts.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(parts.window));

    // The studio draws the bar: no system frame around it.
    QVERIFY(parts.window->windowFlags() & (Qt::FramelessWindowHint | Qt::Popup));
    // Visibility means something only once the window is up, hence after the wait above.
    QVERIFY(parts.bar->isVisible());
    QCOMPARE(parts.title->text(), title);

    QVERIFY(vxtest::auditScreen(parts.window));
    QDir().mkpath(QStringLiteral(VX_BINARY_DIR "/screenshots"));
    // The checks below read colours from this picture, so they judge what the style sheets really
    // painted and not what a palette or a sheet promises. The fixed format gives plain RGB pixels.
    const QImage shot = parts.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shot.save(QStringLiteral(VX_BINARY_DIR "/screenshots/dialogtitle_%1.png")
                  .arg(QString::fromLatin1(QTest::currentDataTag())));
    // The picture starts at the window's top left corner, so a child's rectangle has to be mapped
    // to the window first. The title and the close button are mapped the same way.
    const QRect bar(parts.bar->mapTo(parts.window, QPoint()), parts.bar->size());
    // Text and glyph cover fewer pixels than the bar itself, so the most frequent colour in the
    // bar is taken as its background.
    const QRgb background = commonest(shot, bar);
    // The bar is the studio's navy, not a light system-like bar.
    QVERIFY2(luminance(background) < 0.1, qPrintable(QColor(background).name()));

    const QRect text(parts.title->mapTo(parts.window, QPoint()), parts.title->size());
    // Judged by the pixel that stands out most from the bar: glyph edges are blended with the
    // background and would pull an average down.
    const double textContrast = strongest(shot, text, background);
    QVERIFY2(textContrast >= 4.5, qPrintable(QStringLiteral("title contrast %1 on %2")
                                                 .arg(textContrast).arg(QColor(background).name())));

    QVERIFY(parts.close->isVisible());
    QVERIFY(!parts.close->toolTip().isEmpty());
    // As with the title, a leading '#' would mean a key was shown to the user untranslated.
    QVERIFY(!parts.close->toolTip().startsWith(QLatin1Char('#')));
    const QRect close(parts.close->mapTo(parts.window, QPoint()), parts.close->size());
    // The glyph is measured against the bar's colour and not against the button's own face, since
    // it has to stand out from the bar.
    const double closeContrast = strongest(shot, close, background);
    QVERIFY2(closeContrast >= 4.5, qPrintable(QStringLiteral("close glyph contrast %1").arg(closeContrast)));
    // The footer's buttons, where the dialog has them, keep their own text colours too.
    if (auto *d = qobject_cast<WDialogEx *>(parts.window)) {
        // A dialog may have neither button or keep one hidden. Those are skipped, because a hidden
        // button has no pixels of its own in the picture.
        for (QAbstractButton *b : {d->okButton(), d->cancelButton()}) {
            if (!b || !b->isVisible())
                continue;
            const QRect r(b->mapTo(parts.window, QPoint()), b->size());
            // Cuts 8 pixels off the left and right and 6 off the top and bottom, so that a border
            // or rounded corner is not taken for the text. A button of 80 by 30 is judged on its
            // inner 64 by 18.
            const QRgb face = commonest(shot, r.adjusted(8, 6, -8, -6));
            const double c = strongest(shot, r.adjusted(8, 6, -8, -6), face);
            QVERIFY2(c >= 4.5, qPrintable(b->objectName() + QStringLiteral(" text contrast %1").arg(c)));
        }
    }
    // m_keep holds the window on after the row, so it is hidden here, or it would stay on the
    // screen during the next rows.
    parts.window->hide();
}

MW_TEST_MAIN(TstDialogTitles)
#include "tst_dialogtitles.moc"
