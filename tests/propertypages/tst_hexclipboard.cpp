// Pasting into a hex field under a real X server: the X11 clipboard selection is set and
// read back with xclip, so the text lent to the paste must be given back to other programs.
#include "controltest.h"
#include "vxhexedit.h"

#include <QClipboard>
#include <QMutex>
#include <QProcess>
#include <QtTest>

#include "vxsettings.h"

namespace {

bool xclipIn(const QByteArray &text)
{
    QProcess p;
    p.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (!p.waitForStarted(5000))
        return false;
    p.write(text);
    p.closeWriteChannel();
    return p.waitForFinished(5000);
}

QByteArray xclipOut()
{
    QProcess p;
    p.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    p.waitForFinished(5000);
    return p.readAllStandardOutput();
}

} // namespace

class TestHexClipboard : public QObject
{
    Q_OBJECT
private slots:
    void pasteRestoresTheX11Clipboard()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run under xvfb-run)");
        VXControlsMnt::instance()->registerDefaultControls();
        VXSettings::publishLocalSetting("cmdInputType", "1");
        Fixture f(R"(<Item Id="H" ControlType="HexEdit"/>)");
        auto *hex = static_cast<VXHexEdit *>(f.control);
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QVERIFY(xclipIn("12 34"));
        // The X clipboard owner changed in another process; let Qt see it.
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString("12 34"));
        hex->lineEdit()->setFocus();
        QTest::keySequence(hex->lineEdit(), QKeySequence::Paste);
        QCOMPARE(hex->lineEdit()->text(), QString("31 32 20 33 34"));
        QTRY_COMPARE(QString::fromUtf8(xclipOut()), QString("12 34"));
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TestHexClipboard)
#include "tst_hexclipboard.moc"
