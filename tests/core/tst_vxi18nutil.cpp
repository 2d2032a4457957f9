#include "../common/coretest.h"

#include "vxi18nutil.h"

class TestVXI18nUtil : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        coretest::initConfigKeepingTestHandler();
        VXI18nUtil *i18n = VXI18nUtil::instance();
        QVERIFY(i18n->loadLanguage("en"));
        i18n->mergeTexts({{"IDS_Both", "studio"},
                          {"IDS_Var", "a:first|b:second|plain"},
                          {"ids_lower", "lower text"}});
        const QString device = coretest::root().path() + "/device";
        coretest::writeFile(device + "/i18n/en.xml",
                            "<language><group><property id=\"IDS_Both\">device</property></group>"
                            "<property id=\"\">skipped</property></language>");
        QVERIFY(i18n->loadDeviceTexts("QX-1", device));
    }

    void translate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("no hash") << "Cancel" << "" << "Cancel" << true;
        QTest::newRow("no hash, variant") << "Cancel" << "x" << "Cancel_x" << true;
        QTest::newRow("shipped") << "#IDS_OK" << "" << "OK" << true;
        QTest::newRow("unknown") << "#IDS_Nope" << "" << "IDS_Nope" << false;
        QTest::newRow("unknown, variant") << "#IDS_Nope" << "v" << "IDS_Nope_v" << false;
        QTest::newRow("device wins") << "#IDS_Both" << "" << "device" << true;
        QTest::newRow("variant b") << "#IDS_Var" << "b" << "second" << true;
        QTest::newRow("variant without colon") << "#IDS_Var" << "plain" << "plain" << true;
        QTest::newRow("variant missing") << "#IDS_Var" << "c" << "IDS_Var_c" << false;
        QTest::newRow("whole text") << "#IDS_Var" << "" << "a:first|b:second|plain" << true;
    }
    void translate()
    {
        QFETCH(QString, key);
        QFETCH(QString, variant);
        QFETCH(QString, text);
        QFETCH(bool, found);
        bool wasFound = !found;
        QCOMPARE(VXI18nUtil::translate(key, variant, &wasFound), text);
        QCOMPARE(wasFound, found);
    }

    void textById()
    {
        QCOMPARE(VXI18nUtil::textById("IDS_Both"), QStringLiteral("studio"));
        QCOMPARE(VXI18nUtil::textById("IDS_LOWER"), QStringLiteral("lower text"));
        QCOMPARE(VXI18nUtil::textById("IDS_Absent"), QStringLiteral("ids_absent"));
    }

    void damagedTables()
    {
        VXI18nUtil *i18n = VXI18nUtil::instance();
        const QString device = coretest::root().path() + "/broken";
        coretest::writeFile(device + "/i18n/en.xml", "<language><property id=");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("malformed language table"));
        QVERIFY(i18n->loadDeviceTexts("QX-2", device));
        QCOMPARE(VXI18nUtil::translate("#IDS_Both"), QStringLiteral("studio"));
        QVERIFY(!i18n->loadDeviceTexts("QX-3", coretest::root().path() + "/missing"));
        QVERIFY(!i18n->loadLanguage("xx"));
        QCOMPARE(VXI18nUtil::translate("#IDS_OK"), QStringLiteral("OK"));
    }
};

VX_CORE_TEST_MAIN(TestVXI18nUtil)
#include "tst_vxi18nutil.moc"
