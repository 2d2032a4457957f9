// The vision display settings against a real "software.ini" in a folder of the test's own.

#include "vxconfig.h"
#include <QMutex> // vxsettings.h uses it
#include "vxsettings.h"
#include "vxtestregistry.h"
#include "vxvisionsettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Checks that the vision settings singleton and its ini file agree, by changing one side and
// reading the other. The slots run in the order they are declared and share one singleton and one
// file, so each starts from what the slot before it left. The slot for the defaults has to run
// before the ones that write, because it expects an empty group.
class TestVisionSettings : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // The group as the file holds it, read back by QSettings itself.
    QString stored(const QString &key) const
    {
        QSettings file(VXSettings::instance()->iniPath(), QSettings::IniFormat);
        // A missing key also reads as an empty string, so an empty result alone does not prove
        // that the key was written.
        return file.value(QStringLiteral("VISIONIMAGE/") + key).toString();
    }
    QStringList storedKeys() const
    {
        QSettings file(VXSettings::instance()->iniPath(), QSettings::IniFormat);
        file.beginGroup(QStringLiteral("VISIONIMAGE"));
        return file.childKeys();
    }
    static void put(const QString &key, const QString &value)
    {
        // Goes past the vision settings object, which keeps its loaded values until load() runs.
        VXSettings::instance()->setValue(key, value, QStringLiteral("VISIONIMAGE"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before init() so that the ini path falls inside the temporary folder. The check
        // below ends the whole run if it does not, before a slot can write to another file.
        qputenv("VX_DATA_PATH", m_dir.path().toUtf8());
        VXConfig::instance()->init();
        QVERIFY(VXSettings::instance()->iniPath().startsWith(m_dir.path()));
    }

    // Nothing stored yet: the instance was loaded from a file without the group.
    void defaultsWithoutGroup()
    {
        VXVisionSettings *s = VXVisionSettings::instance();
        QVERIFY(s->showOKNGBorder());
        QVERIFY(!s->customColor());
        QCOMPARE(s->penWidth(), 2);
        QCOMPARE(s->fontSize(), 36);
        QCOMPARE(s->colorFormat(), QString("RGB"));
        const VXVisionSettings::StateConfig ok = s->stateConfig(VXVisionSettings::OK);
        const VXVisionSettings::StateConfig ng = s->stateConfig(VXVisionSettings::NG);
        QCOMPARE(ok.color, QColor(0, 255, 0));
        QCOMPARE(ok.textColor, QColor(0, 255, 0));
        QCOMPARE(ok.text, QString("OK"));
        QCOMPARE(ng.penColor, QColor(255, 0, 0));
        QCOMPARE(ng.text, QString("NG"));
        QVERIFY(!ok.brushColor.isValid());
        QVERIFY(!ng.brushColor.isValid());
        QVERIFY(storedKeys().isEmpty()); // reading wrote nothing
    }

    void storedFormsReadBack()
    {
        VXVisionSettings *s = VXVisionSettings::instance();
        VXVisionSettings::StateConfig ng = s->stateConfig(VXVisionSettings::NG);
        // Alpha 128 is hex 80 and is stored in front of the colour, giving #80FF0000. The opaque
        // pen colour is stored without an alpha part, as #FF0000.
        ng.color = QColor(255, 0, 0, 128);
        ng.brushColor = QColor();
        s->setStateConfig(VXVisionSettings::NG, ng);
        QCOMPARE(storedKeys().size(), 15); // every key on every save
        QCOMPARE(stored("ngColor"), QString("#80FF0000"));
        QCOMPARE(stored("ngPenColor"), QString("#FF0000"));
        QCOMPARE(stored("ngBrushColor"), QString());
        QCOMPARE(stored("showOKNGBorder"), QString("1"));

        put("showOKNGBorder", "true"); // only "1" switches on
        put("penWidth", "wide");       // not a number: 0
        put("okBrushColor", "#336699");
        // An unknown colour name loads as an invalid colour, not as the default green.
        put("okColor", "no-such-colour");
        s->load();
        QVERIFY(!s->showOKNGBorder());
        QCOMPARE(s->penWidth(), 0);
        QCOMPARE(s->stateConfig(VXVisionSettings::OK).brushColor, QColor(0x33, 0x66, 0x99));
        QVERIFY(!s->stateConfig(VXVisionSettings::OK).color.isValid());
        QCOMPARE(s->stateConfig(VXVisionSettings::NG).color.alpha(), 128);
        QVERIFY(!s->stateConfig(VXVisionSettings::NG).brushColor.isValid());
    }

    void settersWriteOnlyChanges()
    {
        VXVisionSettings *s = VXVisionSettings::instance();
        // Sets a known start value before the spies exist, so this change is not counted.
        s->setPenWidth(3);
        QSignalSpy changed(s, &VXVisionSettings::settingChanged);
        QSignalSpy width(s, &VXVisionSettings::penWidthChanged);
        QSignalSpy state(s, &VXVisionSettings::stateConfigChanged);
        put("penWidth", "77"); // a write by the setter would put 3 back
        s->setPenWidth(3);
        s->setStateConfig(VXVisionSettings::OK, s->stateConfig(VXVisionSettings::OK));
        // Counts cannot be negative, so a sum of zero means that none of the three signals came.
        QCOMPARE(changed.count() + width.count() + state.count(), 0);
        QCOMPARE(stored("penWidth"), QString("77"));

        QStringList order;
        connect(s, &VXVisionSettings::penWidthChanged, this, [&] { order << "width"; });
        connect(s, &VXVisionSettings::settingChanged, this, [&] { order << "setting"; });
        s->setPenWidth(4);
        QCOMPARE(order, QStringList({"width", "setting"}));
        QCOMPARE(stored("penWidth"), QString("4"));

        VXVisionSettings::StateConfig ok = s->stateConfig(VXVisionSettings::OK);
        ok.text = QStringLiteral("PASS");
        s->setStateConfig(VXVisionSettings::OK, ok);
        QCOMPARE(state.count(), 1);
        QCOMPARE(state.first().first().value<VXVisionSettings::State>(), VXVisionSettings::OK);
        QCOMPARE(stored("okText"), QString("PASS"));
        // The lambdas hold a reference to the local list, so they must be gone before the slot
        // returns; the next slot emits settingChanged again.
        disconnect(s, nullptr, this, nullptr);
    }

    // The settings dialog's way: several setters with signals blocked, one notification.
    void blockedSettersThenOneNotification()
    {
        VXVisionSettings *s = VXVisionSettings::instance();
        QSignalSpy changed(s, &VXVisionSettings::settingChanged);
        const bool was = s->blockSignals(true);
        // Each value differs from the current one, since a setter given an equal value may write
        // nothing.
        s->setShowOKNGBorder(!s->showOKNGBorder());
        s->setCustomColor(!s->customColor());
        s->setFontSize(s->fontSize() + 4);
        s->setColorFormat(QStringLiteral("HSV"));
        s->blockSignals(was);
        // Emitted after unblocking, or the spy would miss it. The setters still wrote to the file
        // while blocked, as the stored HSV shows.
        emit s->settingChanged();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(stored("colorFormat"), QString("HSV"));
    }
};

VX_TEST_MAIN(TestVisionSettings)
#include "tst_visionsettings.moc"
