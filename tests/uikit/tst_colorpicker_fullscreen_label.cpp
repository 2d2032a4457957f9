#include "colorpickerbutton.h"
#include "fullscreenwidget.h"
#include "labelex.h"

#include "vxi18nutil.h"

#include <QApplication>
#include <QColorDialog>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Answers the next colour dialog the button opens.
void answerColorDialog(const QColor &choice, bool accept)
{
    QTimer::singleShot(0, [=] {
        auto *dlg = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), VXI18nUtil::translate("#IDS_ColorEditing"));
        QVERIFY(dlg->testOption(QColorDialog::ShowAlphaChannel));
        dlg->setCurrentColor(choice);
        if (accept)
            dlg->accept();
        else
            dlg->reject();
    });
}
} // namespace

class TstColorPickerFullScreenLabel : public QObject
{
    Q_OBJECT
private slots:
    void textColour_data();
    void textColour();
    void setColor();
    void dialogChoice();
    void fullScreenEscape();
    void tipFades();
    void labelElides();
};

void TstColorPickerFullScreenLabel::textColour_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("white") << QColor(Qt::white) << "#000000";
    QTest::newRow("navy") << QColor(0, 0, 128) << "#ffffff";
    // grey level exactly 128: (11 + 16 + 5) * 128 / 32
    QTest::newRow("grey 128") << QColor(128, 128, 128) << "#ffffff";
    QTest::newRow("grey 129") << QColor(129, 129, 129) << "#000000";
}

void TstColorPickerFullScreenLabel::textColour()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    ColorPickerButton b;
    b.setColor(color);
    QCOMPARE(ColorPickerButton::textColorName(color), text);
    QVERIFY(b.styleSheet().contains("color: " + text + ";"));
    QVERIFY(b.styleSheet().contains(QString("rgba(%1, %2, %3, %4)")
                                        .arg(color.red()).arg(color.green())
                                        .arg(color.blue()).arg(color.alpha())));
}

void TstColorPickerFullScreenLabel::setColor()
{
    ColorPickerButton b;
    QCOMPARE(b.color(), QColor(Qt::white));
    QSignalSpy spy(&b, &ColorPickerButton::colorChanged);
    b.setColor(Qt::white);
    QCOMPARE(spy.count(), 0);
    b.setColor(Qt::red);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(b.property("color").value<QColor>(), QColor(Qt::red));
}

void TstColorPickerFullScreenLabel::dialogChoice()
{
    ColorPickerButton b;
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    QSignalSpy spy(&b, &ColorPickerButton::colorChanged);
    answerColorDialog(Qt::white, true); // the current colour again
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    answerColorDialog(Qt::green, false); // cancelled
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    answerColorDialog(Qt::green, true);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(b.color(), QColor(Qt::green));
}

void TstColorPickerFullScreenLabel::fullScreenEscape()
{
    QWidget owner;
    auto *lay = new QVBoxLayout(&owner);
    auto *view = new QLabel("image view");
    lay->addWidget(view);
    owner.setGeometry(50, 50, 400, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QPointer<FullScreenWidget> fs = new FullScreenWidget(view);
    QVERIFY(QTest::qWaitForWindowExposed(fs));
    QCOMPARE(view->parentWidget(), fs.data());
    QVERIFY(fs->windowState() & Qt::WindowFullScreen);
    QCOMPARE(fs->tips()->geometry().center(), fs->rect().center());
    QVERIFY(fs->tips()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QSignalSpy state(fs, &FullScreenWidget::stateChanged);
    QApplication::setActiveWindow(fs);
    QTest::keyClick(fs, Qt::Key_Escape);
    QCOMPARE(state.count(), 1);
    QCOMPARE(state.at(0).at(0).toBool(), false);
    QCOMPARE(view->parentWidget(), nullptr);
    lay->addWidget(view); // the owner takes it back
    delete fs;
    QCOMPARE(view->parentWidget(), &owner);
}

void TstColorPickerFullScreenLabel::tipFades()
{
    FullScreenWidget fs(new QLabel("image")); // the view goes with the full-screen widget
    QVERIFY(QTest::qWaitForWindowExposed(&fs));
    FullScreenTips *tip = fs.tips();
    QCOMPARE(tip->text(), VXI18nUtil::translate("#IDS_FullScreen_Tips"));
    QSequentialAnimationGroup *g = tip->animation();
    QCOMPARE(g->state(), QAbstractAnimation::Running);
    QCOMPARE(g->totalDuration(), 5000);
    // Fully visible through the pause, then fading, then hidden.
    g->setCurrentTime(2900);
    QCOMPARE(tip->opacityEffect()->opacity(), 1.0);
    g->setCurrentTime(4000);
    const double mid = tip->opacityEffect()->opacity();
    QVERIFY(mid > 0.0 && mid < 1.0);
    g->setCurrentTime(5000);
    QTRY_VERIFY(!tip->isVisible());
    QCOMPARE(tip->opacityEffect()->opacity(), 0.0);
}

void TstColorPickerFullScreenLabel::labelElides()
{
    LabelEx l;
    const QString text = "Device 192.168.100.200 in the assembly line";
    l.setFullText(text);
    QCOMPARE(l.text(), text);
    const int full = QFontMetrics(l.font()).horizontalAdvance(text);
    l.resize(full + 10, 20);
    l.show();
    QVERIFY(QTest::qWaitForWindowExposed(&l));
    l.grab();
    QVERIFY(!l.isElided());
    QVERIFY(l.toolTip().isEmpty());
    l.resize(full / 2, 20);
    l.grab();
    QVERIFY(l.isElided());
    QVERIFY(l.elidedText().endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(l.font()).horizontalAdvance(l.elidedText()) <= full / 2 - 4);
    QCOMPARE(l.toolTip(), text);
    l.resize(full + 10, 20);
    l.grab();
    QVERIFY(!l.isElided());
    QCOMPARE(l.toolTip(), text); // the tool tip stays
}

#include "vxtestregistry.h"
VX_TEST_MAIN(TstColorPickerFullScreenLabel)
#include "tst_colorpicker_fullscreen_label.moc"
