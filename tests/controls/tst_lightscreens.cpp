// Pictures of the reader fields for review (build/screenshots/): the Illumination and Data
// formats tabs on the offline FR100 in the main window, the twelve LED panels side by
// side, the colour range dialog, and the regular-expression builder with its dialogs.
#include "../common/barcodetest.h"
#include "../common/modalanswers.h"
#include "../common/studiopath.h"
#include "readertest.h"
#include "vxscreenaudit.h"

#include "advancedsettingswidget.h"
#include "bcodeeditframe.h"
#include "bcodepropertywidget.h"
#include "devicelistwidget.h"
#include "ledpanels.h"
#include "mainframe.h"
#include "mainpageclient.h"
#include "regexpdialog.h"
#include "regexpwidget.h"
#include "toolbuttonex.h"
#include "vxcolorrange.h"
#include "vxdataformatcontrols.h"
#include "wdevicelist.h"
#include "wdevicelistitem.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

namespace {
QString dir()
{
    return QStringLiteral(VX_BINARY_DIR "/screenshots");
}

// Call this before the click that opens the dialog: the click doesn't return while the dialog is
// open, and the timer fires inside the dialog's own event loop. The callback has to close the
// dialog so that the click can return. The flag is a local of the caller, which is still waiting
// in that click when it is written.
template<class D>
void shootNext(const QString &name, bool *shot, std::function<void(D *)> then)
{
    QTimer::singleShot(150, [name, shot, then] {
        // A failed check leaves only this lambda, not the test, so callers also check the flag,
        // which stays false when another kind of dialog is open.
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        QVERIFY(d);
        *shot = vxtest::shootScreen(d, name);
        then(d);
    });
}
} // namespace

class TestLightScreens : public QObject
{
    Q_OBJECT
private slots:
    // The topic's pages are built from registered controls, so the three registrations come before
    // any window opens.
    void initTestCase()
    {
        VXControlsMnt::instance()->registerDefaultControls();
        registerDataFormatControls();
        registerReaderControls();
        QDir().mkpath(dir());
    }

    void readerFieldsTabs()
    {
        MainFrame main;
        main.resize(1500, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        BCodeEditFrame *frame = studiopath::openOffline(main, "VXS-FR100", DeviceEditMode_AdvancedSettings, 60000);
        QVERIFY(frame && frame->advancedPage());
        CommandPropertyWidget *page = studiopath::openTopic(frame, "Page Reader Fields.xml");
        QVERIFY(page);
        auto *colours = qobject_cast<VXColorRange *>(page->findControl("COLRNG"));
        QVERIFY(colours);
        {
            // Two groups of numbers with a colon between them give two rows; the second is the one
            // whose edit button is clicked below. The blocker lives only for this block, so later
            // changes are reported again.
            VXNotifyBlocker block(colours);
            colours->setValue("2|0,10,50,255,50,255:170,180,50,255,50,255");
        }
        QTabWidget *tabs = page->tabWidget();
        const QStringList names = {"fields-illumination.png", "fields-dataformats.png"};
        int shots = 0;
        // Tabs are picked by page id, so their position doesn't matter and other tabs are passed
        // over. The count after the loop proves that both pages were found.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            const QString pid = page->currentPageId();
            const QString name = pid == "FieldsIllumination" ? names.at(0) : pid == "FieldsDataFormats" ? names.at(1) : QString();
            if (name.isEmpty())
                continue;
            tabs->setCurrentIndex(i);
            QTest::qWait(100);
            QVERIFY(vxtest::shootScreen(&main, name));
            ++shots;
        }
        QCOMPARE(shots, 2);

        bool shot = false;
        // Rejecting the dialog closes it without taking over a colour range.
        shootNext<ColorRangeEditDlg>("colorrange-dialog.png", &shot, [](ColorRangeEditDlg *d) { d->reject(); });
        colours->rows().at(1)->editButton()->click();
        QVERIFY(shot);
        // The answers must exist before the click, because a question raised on leaving the page
        // would hold the click until it is answered.
        ModalAnswers leave({ModalAnswers::click("btnDiscard"), ModalAnswers::first()});
        frame->toolBarButton("Id_Btn_MainPage")->click();
    }

    void ledPanels()
    {
        QWidget sheet;
        sheet.setStyleSheet("QWidget{background:#f0f0f0;} QLabel{font-size:12px;}");
        auto *grid = new QGridLayout(&sheet);
        // Each panel is paired with the value it is to show. The panels have no parent yet; once
        // their cell joins the grid, the sheet owns them and deletes them.
        const QList<QPair<LedBasePanel *, int>> panels = {
            {new LedDefaultPanel, 2},        {new LedTavrent520Panel, 0},   {new LedTavrent580Panel, 14},
            {new LedTavrent730_0Panel, 5},   {new LedTavrent730_1Panel, 0xF0}, {new LedTavrent730_2Panel, 9},
            {new LedTZK960_3Panel, 6},       {new LedTZK960_4Panel, 15},    {new LedTavrent730QMPanel, 3},
            {new LedTavrent730QMRedPanel, 12}, {new LedTavrent960Panel, 10}, {new LedVorlixPanel, 9}};
        int i = 0;
        for (const auto &p : panels) {
            p.first->initPanel();
            p.first->setLedValue(p.second);
            const int h = 260;
            // The height is fixed and the width follows from the panel's own proportions, so
            // unlike shapes line up in a row.
            p.first->setFixedSize(p.first->widthForHeight(h), h);
            auto *cell = new QVBoxLayout;
            cell->addWidget(p.first, 0, Qt::AlignHCenter);
            // The label shows the value read back from the panel, not the one passed in.
            auto *label = new QLabel(QStringLiteral("%1 (%2)").arg(p.first->metaObject()->className()).arg(p.first->ledValue()));
            label->setAlignment(Qt::AlignHCenter);
            cell->addWidget(label);
            // Six panels to a row: the seventh, with i = 6, lands in row 1, column 0.
            grid->addLayout(cell, i / 6, i % 6);
            ++i;
        }
        sheet.show();
        QTest::qWait(50);
        QVERIFY(vxtest::shootScreen(&sheet, "led-panels"));
    }

    void regExpBuilder()
    {
        for (bool stacked : {false, true}) {
            RegExpWidget w(stacked);
            w.setStyleSheet("RegExpWidget{background-color:#f0f0f0;} QWidget{font-size:14px;}");
            // The expression takes two digits or one capital, a dash, then four to eight digits or
            // capitals. The first two lines of the test text below match it and the third doesn't.
            w.setRegExp("([0-9]{2}|[A-Z]{1})\\-[0-9A-Z]{4,8}");
            w.form()->testTextEdit->setPlainText("12-AB34\nX-9Z9Z9Z\nno code here");
            w.form()->testButton->click();
            w.resize(stacked ? QSize(800, 1100) : QSize(1440, 700));
            w.show();
            QTest::qWait(50);
            QVERIFY(vxtest::shootScreen(
                &w, stacked ? "regexp-builder-stacked" : "regexp-builder-wide"));
        }
        // The builder in its dialog, as the program shows it: every block button shows its
        // whole caption, the one-character "( | )" ones too.
        {
            RegExpDialog dlg;
            dlg.builder()->setRegExp("([0-9]{2}|[A-Z]{1})");
            dlg.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dlg));
            QVERIFY(vxtest::shootScreen(&dlg, "regexp-dialog"));
            QStringList clipped;
            for (QPushButton *b : dlg.findChildren<QPushButton *>()) {
                const int text = b->fontMetrics().horizontalAdvance(b->text());
                // A button needs 12 px beyond its caption, so a 60 px text asks for a width of at
                // least 72.
                if (b->isVisible() && b->width() < text + 12)
                    clipped << QStringLiteral("\"%1\" %2 px for %3 px").arg(b->text()).arg(b->width()).arg(text);
            }
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(", ")));
        }
        RegExpWidget w(true);
        bool shot = false;
        shootNext<RegExpCustomCountDialog>("regexp-count.png", &shot, [](RegExpCustomCountDialog *d) {
            // A count may be a span: "2,5" is entered as minimum and maximum in one field and
            // confirmed with OK.
            d->countWidget()->countEdit()->setText("2,5");
            d->countWidget()->okButton()->click();
        });
        w.blockButton("pushButton_digit")->click();
        QVERIFY(shot);
        // The flag is cleared so that the first dialog's success can't stand in for the second's.
        shot = false;
        shootNext<RegExpCustomFixedCharactersDialog>("regexp-chars.png", &shot, [](RegExpCustomFixedCharactersDialog *d) {
            d->reject();
        });
        w.blockButton("pushButton_special_12")->click();
        QVERIFY(shot);
        // The builder dialog opens, shows and closes.
        RegExpDialog dlg;
        dlg.setRegExp("[0-9]{8}");
        // The timer is set before exec, which blocks until the dialog closes. With the dialog as
        // its context, the timer can't fire after the dialog is gone.
        QTimer::singleShot(100, &dlg, [&dlg] { dlg.reject(); });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        // A rejected dialog returns no expression, not even the one it was opened with.
        QVERIFY(dlg.regExp().isEmpty());
    }
};

VX_BARCODE_TEST_MAIN(TestLightScreens)
#include "tst_lightscreens.moc"
