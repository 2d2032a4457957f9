// The local settings dialog: the shipped localsetting.xml (every key the studio reads, option
// lists of the lengths the readers map), the file format's corners, and OK writing every row
// to software.ini and the application properties, "HighDpiScalingEnable" to the registry
// only, refusing a whole-number field that holds none.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>

#include "comboboxex.h"
#include "modalanswers.h"
#include "toolstest.h"
#include "vxconfig.h"
#include "vxloaclsettingdlg.h"
#include "vxlocalcheckbox.h"
#include "vxlocalcombobox.h"
#include "vxlocalctrlinfo.h"
#include "vxlocalfileselect.h"
#include "vxlocallineedit.h"
#include "vxsettings.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"

namespace {
const QByteArray kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Controls>
  <Control><Type>GroupItem</Type><Label>IDS_Local_Group_Image</Label></Control>
  <Section>
    <Control><Type>CheckBox</Type><Label>IDS_Local_AutoSaveImage</Label><ConfigGroup>tst</ConfigGroup>
      <ConfigNode>flag</ConfigNode><Default></Default></Control>
  </Section>
  <Control><Type>ComboBox</Type><Label>IDS_Local_ImageFileType</Label><ConfigGroup>tst</ConfigGroup>
    <ConfigNode>choice</ConfigNode><Default>1</Default><Value>IDS_Local_FileType_Bmp||IDS_Local_FileType_Png</Value></Control>
  <Control><Type>LineEdit</Type><Label>IDS_Local_ImageSaveMaxCount</Label><ConfigGroup>tst</ConfigGroup>
    <ConfigNode>count</ConfigNode><Default>12</Default><InputType>int</InputType></Control>
  <Control><Type>PathSelect</Type><Label>IDS_Local_ImagePath</Label><ConfigGroup>tst</ConfigGroup>
    <ConfigNode>folder</ConfigNode><Default>%USERDOWNLOAD%</Default></Control>
  <Control><Type>CheckBox</Type><Label>IDS_Local_HighDpiScalingEnable</Label><ConfigGroup>default</ConfigGroup>
    <ConfigNode>HighDpiScalingEnable</ConfigNode><Default>0</Default></Control>
  <Control><Type>Slider</Type><Label>IDS_Local_ImagePath</Label><ConfigGroup>tst</ConfigGroup>
    <ConfigNode>never</ConfigNode><Default>5</Default></Control>
</Controls>
)";

template<typename Row> Row *rowOf(VXLoaclSettingDlg *dlg, const QString &key)
{
    for (VXLocalCtrlBase *r : dlg->rows())
        if (r->info().ConfigNode == key)
            return qobject_cast<Row *>(r);
    return nullptr;
}
} // namespace

class TstLocalSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void cleanup() { VXLoaclSettingDlg::setFileOverride(QString()); }

    // The delivered file names every key the studio reads, with the option counts its
    // readers map.
    void shippedFile()
    {
        const QList<VXLocalCtrlInfo> infos = VXLocalCtrlInfo::load(VX_SOURCE_DIR "/data/models/localsetting/localsetting.xml");
        QMap<QString, VXLocalCtrlInfo> byKey;
        for (const VXLocalCtrlInfo &i : infos)
            byKey.insert(i.ConfigNode, i);
        for (const char *key : { "imagePath", "autoSaveImage", "imageNameHasCode", "imageFileType", "imageQuality",
                                 "miniFreeReservedSpace", "imageSaveDate", "statisticsSaveDate", "imageStrategy",
                                 "imageRemoveStrategy", "imageSaveMaxCount", "appLogAutoDelDate", "cmdInputType",
                                 "netDevFreshTimes", "deviceAliveTimes", "appLogLevel", "HighDpiScalingEnable" })
            QVERIFY2(byKey.contains(key), key);
        QCOMPARE(byKey["miniFreeReservedSpace"].Values.size(), 4);
        QCOMPARE(byKey["imageSaveDate"].Values.size(), 8);
        QCOMPARE(byKey["statisticsSaveDate"].Values.size(), 5);
        QCOMPARE(byKey["imagePath"].Default, QString("%USERDOWNLOAD%"));
        // Every label and option has its text.
        for (const VXLocalCtrlInfo &i : infos) {
            bool found = false;
            VXI18nUtil::translate("#" + i.Label, QString(), &found);
            QVERIFY2(found, qPrintable(i.Label));
            for (const QString &v : i.Values) {
                VXI18nUtil::translate("#" + v, QString(), &found);
                QVERIFY2(v.isEmpty() || found, qPrintable(v));
            }
        }
        // The dialog over the delivered file builds a row for each.
        auto *dlg = new VXLoaclSettingDlg;
        QCOMPARE(dlg->rows().size(), infos.size());
        dlg->close();
    }

    void fileCorners()
    {
        QCOMPARE(VXLocalCtrlInfo::parse("<Other><Control><Type>LineEdit</Type></Control></Other>").size(), 0);
        QCOMPARE(VXLocalCtrlInfo::parse("<Controls><Control>").size(), 0);
        const QList<VXLocalCtrlInfo> infos = VXLocalCtrlInfo::parse(kFixture);
        QCOMPARE(infos.size(), 7); // the nested one too
        QCOMPARE(infos.at(1).ConfigNode, QString("flag"));
        QCOMPARE(infos.at(2).Values, (QStringList { "IDS_Local_FileType_Bmp", "", "IDS_Local_FileType_Png" }));
        QCOMPARE(infos.at(3).InputType, QString("int"));
        QVERIFY(infos.at(2).InputType.isEmpty());
    }

    // OK writes every row, changed or not; the option index, the folder behind
    // "%USERDOWNLOAD%", "1" for a box shown ticked over an empty stored value; the high-DPI
    // switch reaches the registry and nothing else; a row of another type writes nothing.
    void okWritesEveryRow()
    {
        const QString file = m_dir.filePath("local.xml");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kFixture);
        f.close();
        VXLoaclSettingDlg::setFileOverride(file);
        // A fresh data folder: none of the fixture's keys is stored yet.
        VXSettings *s = VXSettings::instance();
        QVERIFY(!s->value("folder", "tst").isValid());
        VXSettings::setRegistryValue("HighDpiScalingEnable", "0");

        auto *dlg = new VXLoaclSettingDlg;
        QCOMPARE(dlg->rows().size(), 6);
        auto *flag = rowOf<VXLocalCheckBox>(dlg, "flag");
        QVERIFY(flag && flag->checkBox()->isChecked());
        auto *choice = rowOf<VXLocalComboBox>(dlg, "choice");
        QCOMPARE(choice->comboBox()->count(), 3);
        QVERIFY(choice->comboBox()->itemText(1).isEmpty());
        choice->comboBox()->setCurrentIndex(2);
        auto *folder = rowOf<VXLocalFileSelect>(dlg, "folder");
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QCOMPARE(folder->pathEdit()->text(), downloads);
        rowOf<VXLocalCheckBox>(dlg, "HighDpiScalingEnable")->checkBox()->click();
        const QVariant iniHighDpi = s->value("HighDpiScalingEnable", "default");
        const QVariant propertyHighDpi = qApp->property("localSetting_HighDpiScalingEnable");
        QVERIFY(dlg->onOk());
        QCOMPARE(s->value("flag", "tst").toString(), QString("1"));
        QCOMPARE(s->value("choice", "tst").toString(), QString("2"));
        QCOMPARE(s->value("count", "tst").toString(), QString("12"));
        QCOMPARE(s->value("folder", "tst").toString(), downloads);
        QCOMPARE(qApp->property("localSetting_choice").toString(), QString("2"));
        QCOMPARE(VXSettings::localSetting("folder"), downloads);
        QCOMPARE(VXSettings::registryValue("HighDpiScalingEnable").toString(), QString("1"));
        QCOMPARE(s->value("HighDpiScalingEnable", "default"), iniHighDpi);
        QCOMPARE(qApp->property("localSetting_HighDpiScalingEnable"), propertyHighDpi);
        QVERIFY(s->value("never", "tst").toString().isEmpty());
        dlg->close();
    }

    // A whole-number field that was cleared: OK says which row and writes nothing.
    void emptyNumberRefused()
    {
        const QString file = m_dir.filePath("local2.xml");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kFixture);
        f.close();
        VXLoaclSettingDlg::setFileOverride(file);
        VXSettings::instance()->setValue("count", "40", "tst");
        VXSettings::instance()->setValue("choice", "0", "tst");
        auto *dlg = new VXLoaclSettingDlg;
        auto *count = rowOf<VXLocalLineEdit>(dlg, "count");
        QTest::keyClicks(count->lineEdit(), "x5"); // the validator takes whole numbers only
        QCOMPARE(count->lineEdit()->text(), QString("405"));
        count->lineEdit()->clear();
        rowOf<VXLocalComboBox>(dlg, "choice")->comboBox()->setCurrentIndex(2);
        QString message;
        bool clean = false;
        ModalAnswers answers({ [&message, &clean](QWidget *box) {
            for (QLabel *l : box->findChildren<QLabel *>())
                message += l->text();
            clean = vxtest::shootScreen(box, "localsettings_refused");
            ModalAnswers::first()(box);
        } });
        QVERIFY(!dlg->onOk());
        QCOMPARE(answers.seen, QStringList { "WMessageBox" });
        QVERIFY(clean); // its one button reads "OK", not its key
        QVERIFY2(message.contains(VXI18nUtil::translate("#IDS_Local_ImageSaveMaxCount")), qPrintable(message));
        QCOMPARE(VXSettings::instance()->value("count", "tst").toString(), QString("40"));
        QCOMPARE(VXSettings::instance()->value("choice", "tst").toString(), QString("0"));
        dlg->close();
    }
};

TOOLS_TEST_MAIN(TstLocalSettings)
#include "tst_localsettings.moc"
