/*
 * Checks the store of device aliases through its singleton and through the JSON file behind it.
 * Tests change an alias with setAlias or load a prepared file with reload, then compare what the
 * object answers with what is on disk. The singleton and its file live on from one slot to the
 * next.
 */
#include "../common/coretest.h"

#include "vxdevicealias.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

class TestDeviceAlias : public QObject
{
    Q_OBJECT
    QString file() const { return VXConfig::instance()->aliasFilePath(); }
    // Reads the file afresh on each call, so it shows what was really written and not what the
    // object remembers.
    QJsonObject stored() const { return QJsonDocument::fromJson(coretest::readFile(file())).object(); }

private slots:
    void initTestCase() { coretest::initConfigKeepingTestHandler(); }

    void setAndTake()
    {
        VXDeviceAlias *alias = VXDeviceAlias::instance();
        alias->setAlias("SN1", "Line 1");
        alias->setAlias("SN2", "Line 2");
        QCOMPARE(alias->alias("SN1"), QStringLiteral("Line 1"));
        QCOMPARE(alias->alias("none"), QString());
        QVERIFY(alias->isAliasTaken("SN2", "Line 1"));
        QVERIFY(!alias->isAliasTaken("SN1", "Line 1"));
        QVERIFY(!alias->isAliasTaken("SN1", "line 1"));
        QCOMPARE(stored().value("SN2").toString(), QStringLiteral("Line 2"));
        alias->setAlias("SN2", "");
        // Clearing an alias keeps its key, with an empty text.
        QVERIFY(stored().contains("SN2"));
        QCOMPARE(stored().value("SN2").toString(), QString());
    }

    void foreignFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        QTest::newRow("array") << QByteArray("[1,2]") << 0;
        // The number still counts as an entry, but its alias reads as empty.
        QTest::newRow("numbers") << QByteArray("{\"A\":5,\"B\":\"b\"}") << 2;
        QTest::newRow("broken") << QByteArray("{\"A\":") << 0;
    }
    void foreignFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        coretest::writeFile(file(), content);
        VXDeviceAlias *alias = VXDeviceAlias::instance();
        if (count == 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("malformed alias file"));
        alias->reload();
        QCOMPARE(alias->aliases().size(), count);
        QCOMPARE(alias->alias("A"), QString());
        alias->setAlias("SN9", "nine");
        QCOMPARE(stored().value("SN9").toString(), QStringLiteral("nine"));
    }

    // A write that cannot complete keeps the file that was there.
    void failedWriteKeepsFile()
    {
        VXDeviceAlias *alias = VXDeviceAlias::instance();
        alias->setAlias("SN1", "kept");
        const QByteArray before = coretest::readFile(file());
        const QString folder = QFileInfo(file()).absolutePath();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // Root is not held back by folder permissions, so its write would succeed.
        if (::geteuid() != 0) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write"));
            alias->setAlias("SN1", "lost");
        }
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(coretest::readFile(file()), before);
    }
};

VX_CORE_TEST_MAIN(TestDeviceAlias)
#include "tst_devicealias.moc"
