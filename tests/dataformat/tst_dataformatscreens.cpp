// Pictures of the editors with realistic content: the list dialog with three entries in two
// slots, the edit dialog with B5 chosen and the key table under its focused input, the
// licence picker with three picks, and a page with both controls.
#include "dataformatcmdedit.h"
#include "dataformatdialogs.h"
#include "dataformattest.h"
#include "deviceeditclient.h"
#include "keyboardwidget.h"
#include "licensecodeinfodlg.h"
#include "vxlicensecode.h"
#include "vxpixelcontrast.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxscreenaudit.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QLineEdit>
#include <QtTest>

namespace {
const QString kReaderText = QStringLiteral(
    "Data Format 0:069999999999F503F141B3\r\nData Format 1:169999990012B8\r\nData Format 2:\r\nData Format 3:\r\n");

void save(QWidget *w, const QString &name)
{
    QApplication::processEvents();
    QVERIFY(vxtest::shootScreen(w, name));
}
} // namespace

class TstDataFormatScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        dftest::registerControls();
    }
    void listDialog();
    void editDialog();
    void licencePicker();
    void page();
    void paletteGlyphs();
};

// Each kind of opcode has its own picture in the palette, drawn dark on the white page.
void TstDataFormatScreens::paletteGlyphs()
{
    DataFormatCmdConfig palette;
    DataFormatEditDlg d(&palette, nullptr);
    d.setFixedSize(1460, 950);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.toolBox()->count() >= 10);
    QList<QImage> seen;
    for (int page = 0; page < d.toolBox()->count(); ++page) {
        d.toolBox()->setCurrentIndex(page);
        QPushButton *first = d.toolBox()->widget(page)->findChild<QPushButton *>();
        QVERIFY(first);
        QTRY_VERIFY(first->isVisible());
        // Grabbed in the dialog, on the page it is drawn on.
        const QImage shot = d.grab(QRect(first->mapTo(&d, QPoint()), first->size()))
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        const QRgb back = vxtest::commonest(shot, shot.rect());
        QVERIFY2(
            vxtest::strongest(shot, shot.rect(), back) >= 4.5, qPrintable(first->objectName()));
        for (const QImage &other : qAsConst(seen))
            QVERIFY2(other != shot, qPrintable(first->objectName() + QStringLiteral(" looks like another kind")));
        seen << shot;
    }
    d.toolBox()->setCurrentIndex(0);
    save(&d, "dataformatpalette.png");
    d.close();
}

void TstDataFormatScreens::listDialog()
{
    DataFormatListDlg d;
    QVERIFY(d.loadDataFormats(kReaderText, "069999999999F503F141B3|169999990012B8|069999999999F141"));
    // The offscreen screen is 800 x 600; show the dialog at the size a desktop gives it.
    d.setFixedSize(1050, 650);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.table()->rowCount(), 3);
    // The preview reads as words: both rules of slot 0, the length of slot 1's, no device form.
    const QString preview = d.preview()->toPlainText();
    QVERIFY2(preview.contains("Move forward 3, Send all and a character \"A\"") && preview.contains("length 12")
                 && !preview.contains("9999"),
             qPrintable(preview));
    QCOMPARE(qobject_cast<QLineEdit *>(d.table()->cellWidget(0, 2))->placeholderText(), QString("any"));
    save(&d, "dataformatlist.png");
    d.close();
}

void TstDataFormatScreens::editDialog()
{
    DataFormatCmdConfig palette;
    DataFormatInfo e{0, 9999, "999", "F503F141B3"};
    DataFormatEditDlg d(&palette, &e);
    d.setFixedSize(1460, 950);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.toolBox()->setCurrentIndex(1); // insertion
    d.toolBox()->findChild<QPushButton *>("B5")->click();
    DataFormatLineEdit *keys = d.cmdEdit()->paramLineEdits().value(0);
    QVERIFY(keys);
    QTRY_VERIFY(keys->hasFocus());
    QTRY_VERIFY(d.cmdEdit()->keyTable() && d.cmdEdit()->keyTable()->isVisible());
    QTest::mousePress(d.cmdEdit()->keyTable()->key(false, "2C"), Qt::LeftButton);
    QTest::mousePress(d.cmdEdit()->keyTable()->key(false, "1F"), Qt::LeftButton);
    QCOMPARE(keys->value(), QString("011F"));
    save(&d, "dataformatedit.png");
    d.close();
}

void TstDataFormatScreens::licencePicker()
{
    _tagVXPropertyItem item;
    item.id = "DLPSET";
    item.controlType = "LICENSECODE";
    QWidget host;
    VXLicenseCode c;
    QVERIFY(c.create(&item, &host));
    c.setValue("10085d015e00145a0d31");
    LicenseCodeSelection selection = c.selection();
    LicenseCodeTables &t = c.tables();
    LicenseCodeInfoDlg d(&c, &selection, t.first, 34, t.second, 20, t.separators, 256);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QListWidget *data = d.list("listWidgetData1");
    data->setCurrentRow(25);
    data->scrollToItem(data->item(25));
    d.list("listWidgetSep")->setCurrentRow(0x0D);
    d.list("listWidgetSep")->scrollToItem(d.list("listWidgetSep")->item(0x0D));
    QCOMPARE(d.list("listWidgetSet")->count(), 3);
    save(&d, "licensecodepicker.png");
    d.close();
}

void TstDataFormatScreens::page()
{
    _tagVXPropertyInfo *info = readPropertyFile(VX_TEST_DATA_DIR "/data/dataformat-page.xml");
    QVERIFY(info);
    // The test's own page with no reader behind it.
    VXPropertyWidget w;
    w.setDeviceless(true);
    w.setProperty(info);
    w.resize(720, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *licence = qobject_cast<VXLicenseCode *>(w.findControl("DLPSET"));
    QVERIFY(licence);
    QVERIFY(w.findControl("DFMADD"));
    // Without a reader the page holds no values: give it the reader's.
    licence->setValue("10085d015e00145a0d31");
    w.findControl("DFMADD")->setValue("069999999999F503F141B3|169999990012B8");
    QCOMPARE(licence->listWidget()->count(), 3);
    save(&w, "dataformatpage.png");
}

DF_TEST_MAIN(TstDataFormatScreens)
#include "tst_dataformatscreens.moc"
