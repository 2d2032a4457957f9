// The kit's own screens as the user meets them: a message box (short, long and plain device
// text), the one-line input dialog, a toast over a window and the waiting overlay with and
// without its cancel button. Each is pictured and audited.
#include "toastlabel.h"
#include "waittingwidget.h"
#include "wmessagebox.h"
#include "wpopupwidget.h"

#include "vxappinit.h"
#include "vxconfig.h"
#include "vxi18nutil.h"
#include "vxscreenaudit.h"
#include "vxtestregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Pictures the next modal dialog once it is up, then closes it through Cancel.
template<class Dlg>
void shootModal(const QString &name, bool *shot)
{
    QTimer::singleShot(0, [name, shot] {
        auto *d = qobject_cast<Dlg *>(QApplication::activeModalWidget());
        if (!d)
            return;
        *shot = vxtest::shootScreen(d, name);
        d->reject();
    });
}
} // namespace

class TstKitScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxes_data();
    void messageBoxes();
    void inputDialog();
    void toast();
    void waitingOverlay_data();
    void waitingOverlay();
    void titleGlyphsOverAStyledPage_data();
    void titleGlyphsOverAStyledPage();
};

void TstKitScreens::initTestCase()
{
    // The studio's own text tables, so the default captions are the words the user reads.
    static QTemporaryDir data;
    qputenv("VX_DATA_PATH", data.path().toUtf8());
    VXConfig::setAppDirOverride(QStringLiteral(VX_SOURCE_DIR "/data"));
    VXConfig::instance()->init();
    VXAppInit::instance()->start();
    VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
    QCOMPARE(VXI18nUtil::translate("#IDS_Confirm"), QStringLiteral("OK"));
}

void TstKitScreens::messageBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<bool>("plain");
    QTest::newRow("short") << "messagebox-short" << VXI18nUtil::translate("#IDS_NotThereYet") << QString() << false;
    QTest::newRow("long, two buttons")
        << "messagebox-long"
        << QStringLiteral("The reader refused the new value of one setting. The other changes are "
                          "in use on the reader; save them to keep them after a restart.")
        << QStringLiteral("Save all changed settings now|Cancel") << false;
    // Device text: shown as it came, its line breaks and blanks kept.
    QTest::newRow("plain device text") << "messagebox-plain"
                                       << QStringLiteral("<b>IOCSET</b> refused:\n  line 1\n  line 2") << "|Close"
                                       << true;
}

void TstKitScreens::messageBoxes()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, buttons);
    QFETCH(bool, plain);
    bool shot = false;
    shootModal<WMessageBox>(name, &shot);
    if (plain)
        WMessageBox::showPlainMessage(VXI18nUtil::translate("#IDS_Tips"), text, buttons, 420);
    else
        WMessageBox::showMessage(VXI18nUtil::translate("#IDS_Tips"), text, buttons, 420);
    QVERIFY(shot);
}

void TstKitScreens::inputDialog()
{
    bool shot = false;
    QTimer::singleShot(0, [&shot] {
        auto *d = qobject_cast<WInputDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        d->lineEdit()->setText(QStringLiteral("Line A"));
        shot = vxtest::shootScreen(d, "inputdialog");
        d->reject();
    });
    QString result;
    WInputDialog::getText(VXI18nUtil::translate("#IDS_Tips"), &result, QStringLiteral("Name"), QStringLiteral("empty"),
                          32, {}, QStringLiteral("used"));
    QVERIFY(shot);
}

void TstKitScreens::toast()
{
    QWidget window;
    window.resize(800, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ToastLabel::toast(&window, QStringLiteral("The reader refused the value; it is back to 400"), 5000);
    auto *t = window.findChild<ToastLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(t);
    QVERIFY(QTest::qWaitForWindowExposed(t));
    // Past the fade-in, as the user reads it.
    QTRY_VERIFY(t->windowOpacity() > 0.99);
    QVERIFY(vxtest::shootScreen(t, "toast"));
}

void TstKitScreens::waitingOverlay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("with cancel") << "waiting-cancel" << VXI18nUtil::translate("#IDS_Cancel");
    QTest::newRow("no cancel") << "waiting" << QString();
}

void TstKitScreens::waitingOverlay()
{
    QFETCH(QString, name);
    QFETCH(QString, cancel);
    QWidget host;
    host.resize(800, 500);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    WaitingOverlay overlay(QStringLiteral("shot"));
    overlay.show(&host, &host, nullptr, QStringLiteral("Reading the settings of the reader..."), cancel, {}, nullptr);
    QVERIFY(overlay.widget());
    QVERIFY(QTest::qWaitForWindowExposed(overlay.widget()));
    QVERIFY(vxtest::shootScreen(overlay.widget(), name));
    overlay.close();
}

void TstKitScreens::titleGlyphsOverAStyledPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("dialog") << "dialog";
    QTest::newRow("message box") << "messagebox";
    QTest::newRow("popup") << "popup";
}

// Pages paint their plain containers with ".QWidget{background-color:...}"; a frame opened over
// such a page inherits that sheet. Its title bar still shows its glyphs, the close cross among
// them, white on the bar's blue and not on a pale box.
void TstKitScreens::titleGlyphsOverAStyledPage()
{
    QFETCH(QString, kind);
    QWidget page;
    page.setStyleSheet(QStringLiteral(".QWidget{background-color:#f0f0f0; border-radius:8px;} QPushButton,QLabel{font-size:14px;}"));
    page.resize(600, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QString name = QStringLiteral("titlebar-over-page-") + kind;
    if (kind == QLatin1String("messagebox")) {
        bool shot = false;
        shootModal<WMessageBox>(name, &shot);
        WMessageBox::showMessage(VXI18nUtil::translate("#IDS_Tips"), VXI18nUtil::translate("#IDS_NotThereYet"),
                                 QString(), 350, &page);
        QVERIFY(shot);
        return;
    }
    QWidget *frame = nullptr;
    if (kind == QLatin1String("popup")) {
        auto *popup = new WPopupWidget(&page);
        popup->setTitle(VXI18nUtil::translate("#IDS_Tips"));
        popup->resize(300, 200);
        popup->popupAt(page.mapToGlobal(QPoint(50, 50)));
        frame = popup;
    } else {
        auto *dialog = new WDialogEx(&page);
        dialog->initLayout();
        dialog->setTitle(VXI18nUtil::translate("#IDS_Tips"));
        dialog->resize(360, 180);
        dialog->show();
        frame = dialog;
    }
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    QVERIFY(frame->findChild<QWidget *>(QStringLiteral("btnMenu_Close")));
    QVERIFY(vxtest::shootScreen(frame, name));
    frame->close();
}

VX_TEST_MAIN(TstKitScreens)
#include "tst_kitscreens.moc"
