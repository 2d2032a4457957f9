// The kit check box, benchmark switch, rectangle, script, button group and template controls
// on real property pages: the boxes and buttons each item makes and where, the values and
// texts they give and take, which user actions the page hears of (and that loading a value
// is not one), the length limit and paste of the script editor, and picking a template from
// the fake camera's template manager.

#include "devicelesspages.h"
#include "cameraservicestest.h"
#include "devicefixture.h"
#include "kitpagetest.h"
#include "lineeditex.h"
#include "pushbuttonex.h"
#include "templatemanagedlg.h"
#include "texteditex.h"
#include "togglebutton.h"
#include "visionservices.h"
#include "vxcontrolcreator.h"
#include "vxdeviceresource.h"
#include "vxscreenaudit.h"
#include "vxsettings.h"
#include "vxzqkitedit.h"
#include "vxdeviceconnector.h"
#include "vxpointcontrols.h"
#include "vxpropertywidget.h"
#include "vxtestregistry.h"
#include "vxzqkitbenchmarktoggle.h"
#include "vxzqkitbuttongroup.h"
#include "vxzqkitcheckbox.h"
#include "vxzqkittmpl.h"
#include "vxzqrectanglebox.h"
#include "vxzqscriptedit.h"
#include "workflowcontrolsregistration.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using kitpagetest::item;
using kitpagetest::page;

namespace {

// Puts a new page into w and returns the control with the given id, or null when there is none or
// it is of another type. Calling it again on the same widget replaces the page, so a control from
// an earlier call must not be used afterwards.
template<class T> T *build(VXPropertyWidget &w, const QString &items, const char *id = "c")
{
    w.setProperty(page(items));
    return qobject_cast<T *>(w.findControl(id));
}

// The grid cell of child as (column, row), so {0, 1} is the first cell of the second row. A child
// that is not in the grid gives (-1, -1), which matches no expected cell.
QPoint cellOf(QWidget *editor, QWidget *child)
{
    auto *grid = qobject_cast<QGridLayout *>(editor->layout());
    int row = -1, column = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(child), &row, &column, &rs, &cs);
    return QPoint(column, row);
}

// One text for each box: its object name, which is the option's key, then its caption, then a star
// when checked. The option "a:Alpha" gives "a=Alpha*" when ticked.
QStringList boxTexts(VXZqKitCheckBox *c)
{
    QStringList out;
    for (QCheckBox *b : c->boxes())
        out << b->objectName() + "=" + b->text() + (b->isChecked() ? "*" : "");
    return out;
}

// Left, top, right, bottom, the same order as in the control's value text.
QList<int> spinValues(VXZqRectangleBox *c)
{
    QList<int> out;
    for (VXPointPrivate *p : {c->topLeft(), c->bottomRight()})
        out << static_cast<QSpinBox *>(p->spinX())->value() << static_cast<QSpinBox *>(p->spinY())->value();
    return out;
}

// Arms an answer for the next modal window and returns at once. It must be called before the click
// that opens the window, because that click returns only after the window has closed; the timer
// keeps firing in the window's own event loop. Without a window the timer gives up after timeoutMs
// and fn is never called. Whatever fn captures by reference has to live until then.
void answerModal(const std::function<void(QWidget *)> &fn, int timeoutMs = 8000)
{
    auto *timer = new QTimer;
    // Shared, because the lambda still reads the clock after this function has returned.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (w || clock->elapsed() > timeoutMs) {
            // Stopped before fn runs: fn may spin the event loop itself, and a running timer would
            // then call it again for the same window.
            timer->stop();
            timer->deleteLater();
            if (w)
                fn(w);
        }
    });
    timer->start(20);
}

} // namespace

// Each test builds its own page from XML, reads the control through its accessors and watches the
// page's signals. The common pattern is that a user action raises the signal count and a following
// setValue leaves it unchanged.
class TestKitControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(kitpagetest::setUp());
        // The screens as the studio shows them: with its style sheet (its tick boxes among others).
        VXSettings::applyLook();
        registerVisionServices(); // the camera's template service
        // Pages find controls by these keys, so a missing registration is reported here by name
        // and not later as a null control.
        for (const char *key : {"ZqKitCheckBox", "ZqKitBenchMarkToggle", "ZqKitTmpl", "ZqRectangleBox", "ZqScriptEdit",
                                "ZqKitButtonGroup"})
            QVERIFY2(VXControlCreator::instance()->contains(key), key);
        // The declared type is int although value() hands out the texts "0" and "1".
        QCOMPARE(VXControlsMnt::instance()->returnType("ZqKitBenchMarkToggle"), QString("int"));
    }

    // ---- check boxes ---------------------------------------------------------------------

    void checkBoxSingleSwitch()
    {
        DevicelessPages w;
        auto *c = build<VXZqKitCheckBox>(w, item("c", "ZqKitCheckBox", "Default=\"0\""));
        // Without a StringList there is one box with a fixed object name and no caption; its value
        // is "0" or "1" and not a list of keys.
        QCOMPARE(boxTexts(c), QStringList{"IDC_CheckBox="});
        QCOMPARE(c->value(), QVariant("0"));
        QSignalSpy changed(&w, &VXPropertyWidget::valueChanged);
        c->boxes().first()->click();
        QCOMPARE(changed.size(), 1); // at once, no event loop
        QCOMPARE(c->value(), QVariant("1"));
        QCOMPARE(c->text(), QVariant("1"));
        // Only "1" checks it.
        c->setValue("true");
        // The box was checked before, so "true" has really unchecked it; the count below shows
        // that this was not reported as a user action.
        QCOMPARE(c->value(), QVariant("0"));
        QCOMPARE(changed.size(), 1);
    }

    void checkBoxOptions_data()
    {
        // Cells are (column, row). Boxes and cells are listed in the order the control makes them.
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        const QString abc = "StringList=\"a:Alpha|b:Beta|c:Gamma\" ";
        // RowCount is the number of boxes in a row: with 2, the third box (index 2) goes to column
        // 0 of row 1. Value and text join the checked boxes with a bar.
        QTest::newRow("two a row") << abc + "Default=\"a|c\" RowCount=\"2\"" << ""
                                   << QStringList{"a=Alpha*", "b=Beta", "c=Gamma*"}
                                   << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}} << "a|c" << "Alpha|Gamma";
        QTest::newRow("one row without RowCount") << abc + "Default=\"b\"" << ""
                                                  << QStringList{"a=Alpha", "b=Beta*", "c=Gamma"}
                                                  << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}} << "b" << "Beta";
        // Limit names the options to keep. The grid is filled after the filtering, so b takes cell
        // (0, 0) and leaves no gap for a; the "a" in Default then has no box to check.
        QTest::newRow("limit keeps b at the first place") << abc + "Limit=\"b\" Default=\"a|b\"" << ""
                                                          << QStringList{"b=Beta*"} << QList<QPoint>{{0, 0}} << "b" << "Beta";
        QTest::newRow("unknown parts ignored") << abc + "Default=\"a|x\"" << ""
                                               << QStringList{"a=Alpha*", "b=Beta", "c=Gamma"}
                                               << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}} << "a" << "Alpha";
        // The value follows the order of the boxes, not that of the stored text: "z|y" is loaded
        // and "y|z" comes back.
        QTest::newRow("child list first, then the attribute") << "StringList=\"z:Zed\" RowCount=\"1\" Default=\"z|y\""
                                                              << "<StringList><String UserData=\"y\">Why</String></StringList>"
                                                              << QStringList{"y=Why*", "z=Zed*"}
                                                              << QList<QPoint>{{0, 0}, {0, 1}} << "y|z" << "Why|Zed";
        // A Limit that matches no option must not fall back to the single unnamed box of the plain
        // switch.
        QTest::newRow("limit removes all: no box at all") << abc + "Limit=\"q\"" << "" << QStringList{} << QList<QPoint>{}
                                                          << "" << "";
    }
    void checkBoxOptions()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, body);
        QFETCH(QStringList, boxes);
        QFETCH(QList<QPoint>, cells);
        QFETCH(QString, value);
        QFETCH(QString, text);
        DevicelessPages w;
        auto *c = build<VXZqKitCheckBox>(w, item("c", "ZqKitCheckBox", attrs, body));
        QCOMPARE(boxTexts(c), boxes);
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(cellOf(c->widget(), c->boxes().at(i)), cells.at(i));
            // The id in the button group is the index among the boxes that were kept, not the
            // place in the StringList.
            QCOMPARE(c->boxes().at(i)->group()->id(c->boxes().at(i)), i);
        }
        QCOMPARE(c->value(), QVariant(value));
        QCOMPARE(c->text(), QVariant(text));
        // Unchecking every box gives the empty text.
        for (QCheckBox *b : c->boxes())
            if (b->isChecked())
                b->click();
        // Also holds for the row without boxes, where the loop above has nothing to click.
        QCOMPARE(c->value(), QVariant(QString()));
    }

    // ---- benchmark switch ----------------------------------------------------------------

    void benchMarkToggle()
    {
        // Before it is built on a page, the switch gives an empty value but an invalid text; the
        // two are not the same to QVariant.
        VXZqKitBenchMarkToggle bare;
        QCOMPARE(bare.value(), QVariant(QString()));
        QVERIFY(!bare.text().isValid());

        DevicelessPages w;
        // The click below is a simulated mouse press on the widget, so the page is shown first.
        w.show();
        auto *c = build<VXZqKitBenchMarkToggle>(w, item("c", "ZqKitBenchMarkToggle", "StringList=\"0:Off|1:On\" Default=\"0\""));
        QCOMPARE(c->toggle()->width(), 56);
        QCOMPARE(c->value(), QVariant("0"));
        QCOMPARE(c->text(), QVariant("Off"));
        QSignalSpy changed(&w, &VXPropertyWidget::valueChanged);
        // A real mouse click and not click(), so the switch's own mouse handling is tested too.
        QTest::mouseClick(c->toggle(), Qt::LeftButton);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c->value(), QVariant("1"));
        QCOMPARE(c->text(), QVariant("On"));
        // Loaded values are no clicks; an empty one changes nothing, an unknown one unchecks.
        c->setValue(QString());
        // The switch was on before both calls: the empty value leaves it at "1", then "7", which
        // is neither key, turns it off.
        QCOMPARE(c->value(), QVariant("1"));
        c->setValue("7");
        QCOMPARE(c->value(), QVariant("0"));
        QCOMPARE(changed.size(), 1);

        // Three entries do not describe an on/off pair, so none of them is used: the keys fall
        // back to "0" and "1", Default "1" still checks the switch, and there is no text to show.
        auto *three = build<VXZqKitBenchMarkToggle>(w, item("c", "ZqKitBenchMarkToggle", "StringList=\"a:A|b:B|c:C\" Default=\"1\""));
        QCOMPARE(three->value(), QVariant("1"));
        QCOMPARE(three->text(), QVariant(QString()));
        QCOMPARE(three->toggle()->userDataOff(), QString("0"));
    }

    // ---- rectangle -----------------------------------------------------------------------

    void rectangleBox_data()
    {
        // The four numbers are left, top, right and bottom, in Minimum, Maximum and Default alike.
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QList<int>>("spins");
        QTest::addColumn<QString>("value");
        QTest::newRow("stored value") << "Default=\"10,20,300,400\"" << QList<int>{10, 20, 300, 400} << "10,20,300,400";
        // Every part is held within its own range: -5 rises to 0, 20 stays, 900 drops to 640 and
        // 700 to 480.
        QTest::newRow("clamped to the ranges") << "Minimum=\"0,0,0,0\" Maximum=\"640,480,640,480\" Default=\"-5,20,900,700\""
                                               << QList<int>{0, 20, 640, 480} << "0,20,640,480";
        // The value is taken as a whole or not at all: with three parts even the readable ones are
        // left out and the boxes stay at 0.
        QTest::newRow("three parts set nothing") << "Default=\"10,20,300\"" << QList<int>{0, 0, 0, 0} << "0,0,0,0";
        // Had the three parts been applied, the first three numbers would have been cut to 5.
        QTest::newRow("three-part range ignored") << "Maximum=\"5,5,5\" Default=\"10,20,300,400\""
                                                  << QList<int>{10, 20, 300, 400} << "10,20,300,400";
    }
    void rectangleBox()
    {
        QFETCH(QString, attrs);
        QFETCH(QList<int>, spins);
        QFETCH(QString, value);
        DevicelessPages w;
        auto *c = build<VXZqRectangleBox>(w, item("c", "ZqRectangleBox", attrs));
        QCOMPARE(spinValues(c), spins);
        QCOMPARE(c->value(), QVariant(value));
    }

    // A step by the user is reported at once, and a loaded value is shown without a report. The
    // captions at the end tell the corners apart: the first one starts with the left edge, the
    // second one ends with the bottom.
    void rectangleBoxEdits()
    {
        DevicelessPages w;
        auto *c = build<VXZqRectangleBox>(w, item("c", "ZqRectangleBox", "Step=\"5\" Minimum=\"0,0,0,0\" Default=\"10,20,300,400\""));
        QSignalSpy changed(&w, &VXPropertyWidget::valueChanged);
        auto *right = static_cast<QSpinBox *>(c->bottomRight()->spinX());
        QCOMPARE(right->singleStep(), 5);
        right->stepUp();
        QCOMPARE(changed.size(), 1);
        // One step of 5 from 300; the other three numbers must not move.
        QCOMPARE(c->value(), QVariant("10,20,305,400"));
        c->setValue("1,2,3,4");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(c->value(), QVariant("1,2,3,4"));
        QCOMPARE(c->topLeft()->findChild<QLabel *>("ID_X")->text(), QString("L:"));
        QCOMPARE(c->bottomRight()->findChild<QLabel *>("ID_Y")->text(), QString("B:"));
    }

    // ---- script --------------------------------------------------------------------------

    void scriptLimit_data()
    {
        // A limit of -1 means that no limit was given.
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("limit");
        QTest::newRow("MaxLength wins over Maximum") << "MaxLength=\"10\" Maximum=\"5\"" << "" << 10;
        // The Param sits in the element's body and Maximum in its attributes. MaxLength must win
        // wherever it stands, so the result may not depend on which is read last.
        QTest::newRow("MaxLength wins, coming later") << "Maximum=\"5\"" << "<Params><Param Id=\"MaxLength\">10</Param></Params>" << 10;
        QTest::newRow("Maximum alone") << "Maximum=\"5\"" << "" << 5;
        QTest::newRow("none") << "" << "" << -1;
    }
    void scriptLimit()
    {
        QFETCH(QString, attrs);
        QFETCH(QString, body);
        QFETCH(int, limit);
        DevicelessPages w;
        auto *c = build<VXZqScriptEdit>(w, item("c", "ZqScriptEdit", attrs, body));
        QCOMPARE(c->lengthLimit(), limit);
    }

    // The editor reports edits through the event loop, unlike the check box and the switch. The
    // test therefore lets the loop run before it counts signals; otherwise a late report would be
    // missed or credited to the wrong step.
    void scriptEditing()
    {
        DevicelessPages w;
        w.show();
        auto *c = build<VXZqScriptEdit>(w, item("c", "ZqScriptEdit", "Maximum=\"5\" EmptyTip=\"Type here\" Default=\"abcd\""));
        TextEditEx *e = c->editor();
        QCOMPARE(e->height(), 240);
        QCOMPARE(e->placeholderText(), QString("Type here"));
        QVERIFY(!e->isReadOnly());
        QSignalSpy changed(&w, &VXPropertyWidget::valueChanged);
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 0); // loading is no edit
        e->setFocus();
        // The cursor goes behind "abcd", so the typed "e" makes "abcde", exactly the limit of 5.
        e->moveCursor(QTextCursor::End);
        QTest::keyClicks(e, "e");
        QTRY_COMPARE(changed.size(), 1); // posted
        // The sixth character is over the limit. The text goes back to "abcde", and as nothing has
        // changed in the end there is no second report.
        QTest::keyClicks(e, "f");
        QCOMPARE(c->value(), QVariant("abcde"));
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1); // cut back, not reported

        // Paste: plain text only, no-break spaces made plain.
        e->clear();
        // Takes the report of the clearing out of the queue before the paste.
        QCoreApplication::processEvents();
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        auto *mime = new QMimeData;
        mime->setText(QString("ab") + QChar(0x00A0) + "c");
        // The HTML holds a different word from the plain text, so a paste that took the rich form
        // would show up in the value.
        mime->setHtml("<b>bold</b>");
        QApplication::clipboard()->setMimeData(mime);
        e->paste();
        // Four characters, within the limit of 5, so nothing is cut and the cursor ends up behind
        // the pasted text at 4.
        QCOMPARE(c->value(), QVariant("ab c"));
        QCOMPARE(e->textCursor().position(), 4);
        QSignalSpy lost(e, &TextEditEx::lostFocus);
        w.setFocus();
        e->clearFocus();
        // Focus is taken away by two calls, yet the loss is reported once.
        QCOMPARE(lost.size(), 1);

        // An empty value keeps the text.
        c->setValue(QString());
        QCOMPARE(c->value(), QVariant("ab c"));
    }

    // Only "1" turns ReadOnly on; "true" leaves the editor writable.
    void scriptReadOnly()
    {
        DevicelessPages w;
        w.setProperty(page(item("t", "ZqScriptEdit", "ReadOnly=\"true\"") + item("o", "ZqScriptEdit", "ReadOnly=\"1\"")));
        QVERIFY(!qobject_cast<VXZqScriptEdit *>(w.findControl("t"))->editor()->isReadOnly());
        QVERIFY(qobject_cast<VXZqScriptEdit *>(w.findControl("o"))->editor()->isReadOnly());
        VXZqScriptEdit bare;
        // A script control that is on no page gives an invalid value, not an empty text as the
        // benchmark switch does.
        QVERIFY(!bare.value().isValid());
    }

    // ---- button group --------------------------------------------------------------------

    void buttonGroup_data()
    {
        // An invalid QVariant() stands for a group that holds no value at all, and
        // QVariant(QString()) for a checkable group with nothing checked. The rows keep the two
        // apart.
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<int>("align");
        const QString sl = "StringList=\"1:Small|2:Large\" ";
        QTest::newRow("checkable, one row") << sl + "Checkable=\"1\" Default=\"2\"" << QStringList{"1=Small", "2=Large*"}
                                            << QList<QPoint>{{0, 0}, {1, 0}} << QVariant("2") << QVariant("Large") << int(Qt::AlignLeft);
        // RowCount counts the buttons in a row, as for the check boxes, so 1 puts them below each
        // other.
        QTest::newRow("one a row") << sl + "Checkable=\"1\" RowCount=\"1\" Default=\"2\"" << QStringList{"1=Small", "2=Large*"}
                                   << QList<QPoint>{{0, 0}, {0, 1}} << QVariant("2") << QVariant("Large") << int(Qt::AlignLeft);
        // Without Checkable the buttons are plain actions: the stored "2" marks nothing and the
        // group has no value. Checkable="0" in the next row is the same.
        QTest::newRow("not checkable") << sl + "Default=\"2\"" << QStringList{"1=Small", "2=Large"}
                                       << QList<QPoint>{{0, 0}, {1, 0}} << QVariant() << QVariant() << int(Qt::AlignLeft);
        QTest::newRow("Checkable 0") << sl + "Checkable=\"0\"" << QStringList{"1=Small", "2=Large"}
                                     << QList<QPoint>{{0, 0}, {1, 0}} << QVariant() << QVariant() << int(Qt::AlignLeft);
        // With a single button left the group is aligned to the right, although the item asks for
        // the centre.
        QTest::newRow("limit keeps Small, at the right") << sl + "Limit=\"1\" Align=\"center\" Checkable=\"1\""
                                                         << QStringList{"1=Small"} << QList<QPoint>{{0, 0}}
                                                         << QVariant(QString()) << QVariant(QString()) << int(Qt::AlignRight);
        // The word is compared without regard to case; the two buttons show that Align does count
        // when more than one is left.
        QTest::newRow("centred") << sl + "Align=\"CENTER\"" << QStringList{"1=Small", "2=Large"}
                                 << QList<QPoint>{{0, 0}, {1, 0}} << QVariant() << QVariant() << int(Qt::AlignCenter);
        // A stored key that no button has leaves all of them unchecked, and the value is then
        // empty, not "9".
        QTest::newRow("unknown stored value") << sl + "Checkable=\"1\" Default=\"9\"" << QStringList{"1=Small", "2=Large"}
                                              << QList<QPoint>{{0, 0}, {1, 0}} << QVariant(QString()) << QVariant(QString())
                                              << int(Qt::AlignLeft);
    }
    void buttonGroup()
    {
        QFETCH(QString, attrs);
        QFETCH(QStringList, buttons);
        QFETCH(QList<QPoint>, cells);
        QFETCH(QVariant, value);
        QFETCH(QVariant, text);
        QFETCH(int, align);
        DevicelessPages w;
        auto *c = build<VXZqKitButtonGroup>(w, item("c", "ZqKitButtonGroup", attrs));
        QStringList made;
        for (QPushButton *b : c->buttons())
            made << b->objectName() + "=" + b->text() + (b->isChecked() ? "*" : "");
        QCOMPARE(made, buttons);
        // The cells are compared through the built layout, so a wrong RowCount split shows even
        // when the order of the buttons is right.
        for (int i = 0; i < cells.size(); ++i)
            QCOMPARE(cellOf(c->widget(), c->buttons().at(i)), cells.at(i));
        QCOMPARE(c->value(), value);
        QCOMPARE(c->text(), text);
        QCOMPARE(int(c->widget()->layout()->alignment()), align);
    }

    // Plain buttons are actions and not values: each click goes out as customChanged with the
    // control's id, the event name and the button's key and caption, while valueChanged stays
    // silent.
    void buttonGroupClicks()
    {
        DevicelessPages w;
        auto *c = build<VXZqKitButtonGroup>(w, item("c", "ZqKitButtonGroup", "StringList=\"1:Small|2:Large\" ItemWidth=\"70\" Spacing=\"0\""));
        QCOMPARE(c->buttons().first()->width(), 70);
        QCOMPARE(static_cast<QGridLayout *>(c->widget()->layout())->horizontalSpacing(), 0);
        QSignalSpy custom(&w, &VXPropertyWidget::customChanged);
        QSignalSpy changed(&w, &VXPropertyWidget::valueChanged);
        // The same button twice, since a second click must count as another action and not as
        // "already chosen".
        c->buttons().at(1)->click();
        c->buttons().at(1)->click();
        QCOMPARE(custom.size(), 2); // at once, every click
        QCOMPARE(custom.first().at(0).toString(), QString("c"));
        QCOMPARE(custom.first().at(1).toString(), QString("ButtonClicked"));
        QCOMPARE(custom.first().at(2).toMap(), (QVariantMap{{"id", "2"}, {"text", "Large"}}));
        QVERIFY(!c->buttons().at(1)->isChecked());
        // If a click were reported as a value change, the page would look edited after a mere
        // action.
        QCOMPARE(changed.size(), 0);
        // Blocked notification: no report.
        c->setBlockNotify(true);
        c->buttons().at(0)->click();
        QCOMPARE(custom.size(), 2);
        // Negative spacing leaves the layout's own.
        const int own = build<VXZqKitButtonGroup>(w, item("c", "ZqKitButtonGroup", "StringList=\"1:Small\""))->widget()->layout()->spacing();
        // This replaces the page, so c from above is not used any more.
        auto *d = build<VXZqKitButtonGroup>(w, item("c", "ZqKitButtonGroup", "StringList=\"1:Small|2:Large\" Spacing=\"-1\""));
        QCOMPARE(d->widget()->layout()->spacing(), own);
    }

    // ---- template ------------------------------------------------------------------------

    void templateWithoutDevice()
    {
        // Services without a camera: the control still shows and keeps its stored template, but
        // has no buttons to pick or remove one.
        wftest::CameraServices noCamera(nullptr);
        DevicelessPages w;
        noCamera.handTo(&w);
        // The members are in alphabetical order because QJsonObject sorts its keys; in another
        // order the comparison of the texts below would fail.
        const QString json = "{\"group_uuid\":\"G\",\"name\":\"T1\",\"op\":\"zqMatch\",\"path\":\"/p/t1\",\"uuid\":\"t1\"}";
        // The quotes of the JSON would end the XML attribute, so they are written as entities and
        // come back as quotes when the page is parsed.
        auto *c = build<VXZqKitTmpl>(w, item("c", "ZqKitTmpl", QString("moType=\"zqMatch\" Default=\"%1\"").arg(json.toHtmlEscaped())));
        VisionFrameServices::handTo(&w, nullptr);
        QVERIFY(!c->selectButton() && !c->deleteButton());
        QCOMPARE(c->modelType(), QString("zqMatch"));
        QCOMPARE(c->nameEdit()->text(), QString("T1"));
        // The name is for display only; it is not typed in.
        QVERIFY(!c->nameEdit()->isEnabled());
        QCOMPARE(c->value(), QVariant(json)); // members in key order
        // Text that is no JSON is ignored and the earlier template stays, so a damaged value does
        // not wipe the choice.
        c->setValue("not json");
        QCOMPARE(c->value(), QVariant(json));
        auto *empty = build<VXZqKitTmpl>(w, item("c", "ZqKitTmpl"));
        // Without a template the value is an empty text and not an empty JSON object.
        QCOMPARE(empty->value(), QVariant(QString()));
    }

    // The way from the camera's resource file to the control's value: the manager lists the one
    // template, a double click picks it, a cancelled second visit changes nothing, and the delete
    // button empties the control.
    void templatePickAndClear()
    {
        // Declared before the camera, so the folder is removed only after the camera has gone.
        QTemporaryDir dir;
        QVERIFY(QImage(QSize(60, 45), QImage::Format_RGB32).save(dir.filePath("thumb.png")));
        QFile res(dir.filePath("resources.json"));
        QVERIFY(res.open(QIODevice::WriteOnly));
        // One group with one template. The operator is the same as the moType of the item below,
        // and the manager's list is expected to show exactly this entry.
        res.write("{\"models\":[],\"templates\":[{\"UUID\":\"G\",\"Name\":\"Plans\",\"SecondLevelNodes\":["
                  "{\"UUID\":\"t1\",\"Name\":\"T1\",\"Operator\":\"zqMatch\",\"Path\":\"/p/t1\",\"Image\":\"thumb.png\"}]}]}");
        // Closing writes out the buffered text, which has to be on disk before the camera is
        // started with this file.
        res.close();
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Tcp, {"--resources", dir.filePath("resources.json")}));
        QPointer<VXDeviceConnector> connector = camera.connector();
        wftest::CameraServices current(connector);
        DevicelessPages w;
        // The services come before the page, since the control makes its two buttons while it is
        // built and only when there is a camera.
        current.handTo(&w);
        auto *c = build<VXZqKitTmpl>(w, item("c", "ZqKitTmpl", "moType=\"zqMatch\""));
        // Handed over again with null once the page stands; the picking below still works, so the
        // control does not depend on the widget's services after the build.
        VisionFrameServices::handTo(&w, nullptr);
        QVERIFY(c->selectButton() && c->deleteButton());
        QCOMPARE(c->selectButton()->toolTip(), QString("Choose template"));
        QSignalSpy changed(&w, &VXPropertyWidget::valueChanged);

        bool picked = false;
        // Armed before the click below, which does not return while the manager is open.
        answerModal([&](QWidget *top) {
            auto *dialog = qobject_cast<TemplateManageDlg *>(top);
            if (!dialog)
                return;
            // The list is filled from the camera after the dialog has opened, so its one entry has
            // to be waited for.
            if (DeviceFixture::waitFor([&] { return dialog->templateList()->count() == 1; }, 8000)) {
                QTest::mouseDClick(dialog->templateList()->itemWidget(dialog->templateList()->item(0)), Qt::LeftButton);
                picked = true;
            }
            // The double click normally closes the manager already. If the list never filled, this
            // ends the dialog so that the click can return and the check of picked fails.
            if (dialog->isVisible())
                dialog->reject();
        });
        c->selectButton()->click();
        // Separates a manager that never offered the template from a pick that did not reach the
        // control.
        QVERIFY(picked);
        QCOMPARE(c->nameEdit()->text(), QString("T1"));
        QCOMPARE(c->nameEdit()->toolTip(), QString("T1"));
        // At least one and not exactly one: the number of reports for a pick is left open.
        QVERIFY(changed.size() >= 1); // the pick, at once
        // The fields come from two levels of the resource file: group_uuid is the UUID of the
        // enclosing group "G", the rest belongs to the template itself.
        const QJsonObject o = QJsonDocument::fromJson(c->value().toString().toUtf8()).object();
        QCOMPARE(o.value("group_uuid").toString(), QString("G"));
        QCOMPARE(o.value("uuid").toString(), QString("t1"));
        QCOMPARE(o.value("path").toString(), QString("/p/t1"));
        QCOMPARE(o.value("op").toString(), QString("zqMatch"));
        // The manager is deleted later; nothing is left over once the loop ran.
        QTRY_COMPARE(findTemplateManagers(), 0);

        // Cancelled: nothing changes.
        answerModal([](QWidget *top) { qobject_cast<QDialog *>(top)->reject(); });
        c->selectButton()->click();
        QCOMPARE(c->nameEdit()->text(), QString("T1"));

        // Drops the reports of the pick, so the check below counts those of the deletion.
        changed.clear();
        c->deleteButton()->click();
        QCOMPARE(c->value(), QVariant(QString()));
        QCOMPARE(c->nameEdit()->text(), QString());
        QVERIFY(changed.size() >= 1);
    }


    // ---- every control type: the demo camera's script tool page, and beside it the region,
    // focus, model and pre-processing controls and the other forms of ours ----

    void screenshot()
    {
        // The demo camera runs offline, so the picture needs no connection over the network.
        DeviceFixture camera;
        QVERIFY(camera.startCamera(DeviceFixture::Offline));
        QPointer<VXDeviceConnector> connector = camera.connector();
        wftest::CameraServices current(connector);
        QString error;
        // A real tool page from the data folder and not XML written here, so the controls are also
        // tested with the attributes that are in use.
        _tagVXPropertyInfo *tool = readPropertyFile(VX_SOURCE_DIR "/data/models/VXS-VC200/toolkit/zqScriptTool/property.xml",
                                                    {}, &error);
        QVERIFY2(tool, qPrintable(error));
        // Replaces the text keys by the loaded language; the search for "#IDS_" further down would
        // find what is left over.
        VXDeviceResource::translatePageSet(tool);
        // The node page's offer for the image input.
        tool->findPropertyInfo("image")->setElementValue(
            "StringList", {QVariant::fromValue(VXFeatureInfo{"ZQ_IMAGE_INFO", "ZQ_INPUT_IMAGE", "Camera image"}),
                           QVariant::fromValue(VXFeatureInfo{"ZQ_IMAGE_INFO", "nA1b2C3d#out_image", "2 Locate.Output image"})});
        // Key and caption joined by a colon. The key is one of the two offered above, so the
        // control can show it as a choice.
        tool->findPropertyInfo("image")->value = "nA1b2C3d#out_image:2 Locate.Output image";
        tool->findPropertyInfo("template")->value =
            "{\"group_uuid\":\"G\",\"name\":\"Label front\",\"op\":\"zqMatch\",\"path\":\"/p/t1\",\"uuid\":\"t1\"}";
        tool->findPropertyInfo("script")->value = "area = roi(1)\ncount = blobs(area, 40)\nreport(count)";

        QWidget top;
        top.setObjectName("workflow_kitcontrols");
        // Handed to the parent of both pages before either is filled, since controls look for
        // their services while they are built.
        current.handTo(&top);
        auto *row = new QHBoxLayout(&top);
        auto *toolPage = new DevicelessPages(&top);
        toolPage->setProperty(tool);
        auto *others = new DevicelessPages(&top);
        // Controls that the tool page does not have, or other forms of them: the check box as a
        // plain switch and the button group with a single button.
        others->setProperty(page(item("Flag", "ZqKitCheckBox", "Default=\"1\"")
                                 + item("Typed value", "ZqKitLocatorContext", "", "<zqKitInputs><Param Id=\"type_enum\">FIXED</Param></zqKitInputs>")
                                 + item("Switch", "ZqKitBenchMarkToggle", "StringList=\"0:Off|1:On\" Default=\"1\"")
                                 + item("Action", "ZqKitButtonGroup", "StringList=\"go:Run once\"")
                                 + item("Search region", "SOI", "", "<Params><Param Id=\"ShapeType\">all</Param></Params>")
                                 + item("Template region", "TOI")
                                 // The focus, model and pre-processing controls of the camera's tools.
                                 + item("Focus", "ZqAutoFocus", "Limit=\"0-1000\" Default=\"300\"")
                                 + item("Model", "ZqKitModel",
                                        "Default=\"{&quot;group_uuid&quot;:&quot;mg1&quot;,&quot;name&quot;:&quot;Digits&quot;,"
                                        "&quot;op&quot;:&quot;zqOCR&quot;,&quot;path&quot;:&quot;/p/m1&quot;,&quot;uuid&quot;:&quot;m1&quot;}\"",
                                        "<Params><Param Id=\"moType\">zqOCR</Param></Params>")
                                 + item("Pre-processing", "PREIMAGE",
                                        "Limit=\"0ZI1-4ZS1|2|5|7ZF0AB1-3AC0AF3|5|7AH\" Default=\"0ZI4ZS2ZF2AC0ZF0AA0ZF0AA0ZF0AA\"")));
        VisionFrameServices::handTo(&top, nullptr);
        // Nothing stands before the colon: the part behind it is the typed number.
        qobject_cast<VXZqKitEdit *>(others->findControl("Typed value"))->setValue(":12.5");
        row->addWidget(toolPage, 3);
        row->addWidget(others, 2);
        top.resize(1200, 980);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QCoreApplication::processEvents();

        // A control type that is not registered would leave a gap in the picture that is easy to
        // miss, so the ids are checked by name first.
        for (const char *id : {"image", "zqKitROI", "benchmark", "area", "template", "mode", "outputs", "script"})
            QVERIFY2(toolPage->findControl(id), id);
        for (const char *id : {"Focus", "Model", "Pre-processing"})
            QVERIFY2(others->findControl(id) && others->findControl(id)->widget(), id);
        auto *tmpl = qobject_cast<VXZqKitTmpl *>(toolPage->findControl("template"));
        QVERIFY(tmpl->selectButton() && tmpl->deleteButton());
        QCOMPARE(tmpl->nameEdit()->text(), QString("Label front"));
        // These values are not set in this test; they come from the tool's property file and are
        // compared as the translated texts the user sees.
        QCOMPARE(toolPage->findControl("benchmark")->text(), QVariant("Off"));
        QCOMPARE(toolPage->findControl("outputs")->text(), QVariant("Count|Text"));
        QCOMPARE(toolPage->findControl("mode")->text(), QVariant("Fast"));
        QCOMPARE(qobject_cast<VXZqScriptEdit *>(toolPage->findControl("script"))->editor()->placeholderText(),
                 QString("One statement a line"));
        // Looks at the widgets that carry text. Others leave t empty and pass, and hidden ones are
        // skipped because their texts are not on the screen.
        for (QWidget *w : top.findChildren<QWidget *>()) {
            QString t;
            if (auto *l = qobject_cast<QLabel *>(w))
                t = l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                t = b->text();
            else if (auto *e = qobject_cast<QLineEdit *>(w))
                t = e->text();
            QVERIFY2(!w->isVisible() || !t.startsWith("#IDS_"), qPrintable(t));
        }
        // Guards against a page that is there but paints nothing: at least one sampled pixel must
        // differ from the top left corner. Every third pixel in both directions is enough for that
        // and saves time.
        for (VXPropertyWidget *pw : {toolPage, others}) {
            const QImage shot = pw->grab().toImage();
            bool varied = false;
            for (int y = 0; y < shot.height() && !varied; y += 3)
                for (int x = 0; x < shot.width() && !varied; x += 3)
                    varied = shot.pixel(x, y) != shot.pixel(0, 0);
            QVERIFY(varied);
        }
        // The demo camera's start sends log lines to the studio's log file: the audit's
        // findings belong on the test's output.
        qInstallMessageHandler(nullptr);
        QVERIFY(vxtest::shootScreen(&top, "workflow_kitcontrols"));
    }

private:
    // Counts hidden managers as well, because topLevelWidgets() lists windows whether shown or
    // not. Zero therefore means deleted and not just closed.
    static int findTemplateManagers()
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            n += qobject_cast<TemplateManageDlg *>(w) ? 1 : 0;
        return n;
    }
};

VX_TEST_MAIN(TestKitControls)
#include "tst_kitcontrols.moc"
