// The ROI, SOI and TOI controls on a real property page: the shape buttons each offers, the
// attribute map each click posts, drawing against inheriting, the stored value, the mutual
// "Enable" limit, and the same clicks arming the real vision image widget.

#include "devicelesspages.h"
#include "multiselectcombobox.h"
#include "pushbuttonex.h"
#include "visionimagewidget.h"
#include "visionroikit.h"
#include "visiongraphicsitem.h"
#include "visiontest.h"
#include "vxconfig.h"
#include "vxcontrolcreator.h"
#include "vxi18nutil.h"
#include "vxpropertyinfo.h"
#include "vxpropertywidget.h"
#include "vxroibutton.h"
#include "vxroicontrols.h"
#include "vxroihost.h"
#include "vxscreenaudit.h"
#include "vxsoibutton.h"
#include "vxtestregistry.h"

#include <QAbstractButton>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTextDocument>
#include <QRadioButton>
#include <QtTest>

namespace {

// Records the attribute maps the page hands to its image.
class MapHost : public VXROIHost
{
    Q_OBJECT
public:
    bool setNode(const QString &) override { return true; }
    void resetROIEdit() override {}
    void clearMarks() override {}
    void setROIEditEnabled(bool) override {}
    // Every map is kept in order of arrival. The cases read the newest with last() and compare
    // sizes to show that a click posted exactly one map, or that none came.
    bool setROIAttributes(const QVariant &attributes) override
    {
        maps << attributes.toMap();
        return true;
    }
    QList<QVariantMap> maps;
};

// Builds the XML of one control. params is a list such as "MaxCount=3;Mutex=0", split at each
// semicolon and then at the first equals sign, so a value may contain "=" but not ";". Values are
// escaped here, while extra is inserted as raw attributes and has to arrive already escaped.
QString item(const QString &id, const QString &type, const QString &params, const QString &extra = QString())
{
    QString p;
    for (const QString &kv : params.split(';', Qt::SkipEmptyParts)) {
        const int eq = kv.indexOf('=');
        p += QString("<Param Id=\"%1\">%2</Param>").arg(kv.left(eq), kv.mid(eq + 1).toHtmlEscaped());
    }
    // This form of arg replaces all places in one pass, so a percent sign with a digit inside a
    // parameter is not taken for another place to fill.
    return QString("<Item Id=\"%1\" DisplayName=\"%1\" ControlType=\"%2\" %3><Params>%4</Params></Item>")
        .arg(id, type, extra, p);
}

// Wraps the items in one page with one vertical group. items has to be well-formed XML, because
// the result of setContent is not checked.
_tagVXPropertyInfo *page(const QString &items)
{
    QDomDocument doc;
    doc.setContent(QString("<r><Pages><Page Id=\"P\"><Group Id=\"G\" Layout=\"VLayout\">%1</Group></Page></Pages></r>").arg(items));
    return readPropertyDocument(doc);
}

// Lists the buttons in the order the control holds them. The one without an object name is shown
// as "origin". The control must be one of the region controls, since the cast is not checked.
QStringList buttonNames(VXControlBase *c)
{
    QStringList names;
    for (PushButtonEx *b : static_cast<VXRoiControlBase *>(c)->shapeButtons())
        names << (b->objectName().isEmpty() ? QString("origin") : b->objectName());
    return names;
}

// An empty name finds the origin button. The result is null when the control does not offer the
// shape, and callers use it directly, so they ask only for shapes they configured.
PushButtonEx *button(VXControlBase *c, const QString &name)
{
    for (PushButtonEx *b : static_cast<VXRoiControlBase *>(c)->shapeButtons())
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// No visible text of the tree is a text key.
bool translated(QWidget *top)
{
    // Hidden widgets are searched too, so texts that show only in the other editing mode are
    // covered. Tooltips are checked on every widget, other texts only on labels and buttons.
    for (QWidget *w : top->findChildren<QWidget *>()) {
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        for (const QString &t : {text, w->toolTip()})
            if (t.startsWith("#IDS_") || t.startsWith("IDS_")) {
                qWarning() << "untranslated" << w << t;
                return false;
            }
    }
    return true;
}

// Stops at the first pixel that differs from the top left one. An image without pixels counts as
// one colour, so an empty grab fails the callers' check as well.
bool oneColour(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

} // namespace

class TestRoiControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(visiontest::loadStudioTexts());
        // The types are registered before any case builds a page, because pages name their
        // controls only by the ControlType text.
        registerRoiControls();
        VXControlsMnt::instance()->registerDefaultControls();
    }

    void offeredShapes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shapeType");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("ROI default") << "ROI" << "" << QStringList{"origin", "rect", "circle", "polygon"};
        QTest::newRow("ROI all") << "ROI" << "ALL" << QStringList{"origin", "rect", "circle", "ring", "polygon", "line"};
        // The list only selects; the order on the page is fixed. "bogus" names no shape and "Rect"
        // adds no second button, so two remain. The origin button comes with the default and the
        // full ROI set but not with an explicit list.
        QTest::newRow("fixed order") << "ROI" << "circle|rect|bogus|Rect" << QStringList{"rect", "circle"};
        QTest::newRow("ROI points") << "ROI" << "point_line|point|lines|line_line" << QStringList{"line_line", "lines", "point", "point_line"};
        QTest::newRow("SOI default") << "SOI" << "" << QStringList{"polygon"};
        QTest::newRow("SOI all") << "SOI" << "all" << QStringList{"rect", "circle", "ring", "polygon"};
        QTest::newRow("TOI all") << "TOI" << "all" << QStringList{"rect"};
    }
    void offeredShapes()
    {
        QFETCH(QString, type);
        QFETCH(QString, shapeType);
        QFETCH(QStringList, buttons);
        DevicelessPages w;
        w.setProperty(page(item("c", type, shapeType.isEmpty() ? QString() : "ShapeType=" + shapeType)));
        QCOMPARE(buttonNames(w.findControl("c")), buttons);
    }

    void shapeClicksPostMaps()
    {
        DevicelessPages w;
        MapHost host;
        w.setImageView(&host);
        // The search control gets Mutex=0 and Text=x on purpose; its map must ignore both further
        // down.
        w.setProperty(page(item("r", "ROI", "ShapeType=all;MaxCount=3;Text=#Index#;Mutex=0;Rotatable=1;RowCount=3")
                           + item("s", "SOI", "MaxCount=1;Mutex=0;Text=x")));
        VXControlBase *roi = w.findControl("r");
        VXControlBase *soi = w.findControl("s");
        // Three buttons a row.
        auto *grid = static_cast<VXRoiControlBase *>(roi)->shapePanel()->layout();
        // The sixth button has index 5. With three in a row that is row 5 / 3 = 1 and column 5 % 3
        // = 2, compared below as QPoint(column, row).
        QCOMPARE(grid->indexOf(button(roi, "line")), 5);
        int row = -1, column = -1, span = 0;
        static_cast<QGridLayout *>(grid)->getItemPosition(5, &row, &column, &span, &span);
        QCOMPARE(QPoint(column, row), QPoint(2, 1));

        button(roi, "rect")->click();
        QCoreApplication::processEvents(); // the map is posted
        QCOMPARE(host.maps.size(), 1);
        const QVariantMap m = host.maps.last();
        QCOMPARE(m.value("changedId").toString(), QString("r"));
        QCOMPARE(m.value("roiType").toString(), QString("ROI"));
        QCOMPARE(m.value("roiShape").toString(), QString("rect"));
        QCOMPARE(m.value("maxCount").toInt(), 3);
        QCOMPARE(m.value("roiMutex").toBool(), false);
        QCOMPARE(m.value("roiText").toString(), QString("#Index#"));
        // Rotatable is passed on to the image as text. RowCount, set on the same control, is not
        // in the map.
        QCOMPARE(m.value("roiAttrs").toMap(), (QVariantMap{{"Rotatable", "1"}}));
        QVERIFY(m.value("roiInherit").toMap().isEmpty());
        QCOMPARE(m.value("inheritVisible"), QVariant(false));

        // One choice at a time; a second click on it unchecks: "-" and "-".
        button(roi, "circle")->click();
        QVERIFY(!button(roi, "rect")->isChecked());
        button(roi, "circle")->click();
        QCoreApplication::processEvents();
        QCOMPARE(host.maps.last().value("roiType").toString(), QString("-"));
        QCOMPARE(host.maps.last().value("roiShape").toString(), QString("-"));
        // The empty name is the origin button. It posts "#", the same code that inheriting posts,
        // whereas unchecking a shape posts "-".
        button(roi, "")->click();
        QCoreApplication::processEvents();
        QCOMPARE(host.maps.last().value("roiShape").toString(), QString("#"));

        // The search control: always mutual exclusion, never a label; no inherit keys. The
        // page switches the other region controls' buttons off, without a map of theirs.
        const int before = host.maps.size();
        button(soi, "polygon")->click();
        QCoreApplication::processEvents();
        QCOMPARE(host.maps.size(), before + 1);
        const QVariantMap s = host.maps.last();
        QCOMPARE(s.value("roiType").toString(), QString("SOI"));
        QCOMPARE(s.value("roiMutex"), QVariant(true));
        QCOMPARE(s.value("roiText"), QVariant(QString()));
        QVERIFY(!s.contains("roiInherit"));
        QVERIFY(!button(roi, "")->isChecked());
        QCOMPARE(soi->value(), QVariant(QString()));
    }

    void drawAndInherit()
    {
        DevicelessPages w;
        MapHost host;
        w.setImageView(&host);
        // Entries are separated by "|" and consist of an id, a colon and the text. The second text
        // contains bold tags, written as entities because this string goes into the XML unescaped
        // by item().
        const QString list = "StringList=\"nA#r1:Locate / 1|nB#c1:&lt;b&gt;Holes&lt;/b&gt; / 2\"";
        w.setProperty(page(item("r", "ROI", "MaxCount=1", list) + item("d", "ROI", "EditType=0")
                           + item("i", "ROI", "EditType=1", list)));
        auto *roi = static_cast<VXROIButton *>(w.findControl("r"));
        QVERIFY(roi->drawButton()->isChecked());
        QVERIFY(roi->inheritPanel()->isHidden());
        QCOMPARE(roi->value(), QVariant(QString()));
        // Row texts from the device show as they are, never as markup.
        MultiSelectComboBox *rows = roi->inheritList();
        QCOMPARE(rows->itemTexts().value("nB#c1"), QString("<b>Holes</b> / 2"));
        // Qt renders a tooltip as markup when the text looks like rich text. It therefore has to
        // be either plain or rich with the tags escaped; both show them literally.
        QVERIFY(!Qt::mightBeRichText(rows->listWidget()->itemWidget(rows->listWidget()->item(2))->toolTip())
                || rows->listWidget()->itemWidget(rows->listWidget()->item(2))->toolTip().contains("&lt;b&gt;"));

        roi->inheritButton()->click();
        QCoreApplication::processEvents();
        QVERIFY(!roi->inheritPanel()->isHidden());
        QVERIFY(roi->shapePanel()->isHidden());
        QVariantMap m = host.maps.last();
        QCOMPARE(m.value("roiShape").toString(), QString("#"));
        QCOMPARE(m.value("roiInherit").toMap().value("nA#r1").toString(), QString("Locate / 1"));
        QCOMPARE(m.value("roiSelected").toStringList(), QStringList());
        // The two modes differ when nothing is chosen: drawing gives an empty string, inheriting
        // gives an invalid value.
        QVERIFY(!roi->value().isValid()); // inheriting, nothing chosen

        rows->setSelectedIds({"nA#r1"});
        // Both selections happen before the events run, and the last map carries only the second
        // row.
        rows->setSelectedIds({"nB#c1"}); // one row at a time with a maximum of 1
        QCoreApplication::processEvents();
        QCOMPARE(host.maps.last().value("roiSelected").toStringList(), QStringList({"nB#c1"}));
        QCOMPARE(roi->value(), QVariant("nB#c1"));
        roi->showOptionsButton()->click();
        QCoreApplication::processEvents();
        QCOMPARE(host.maps.last().value("inheritVisible"), QVariant(true));
        QCOMPARE(roi->showOptionsButton()->toolTip(), VXI18nUtil::translate("#IDS_Hide_Options"));

        // Back to drawing: the checked shape, none here.
        roi->drawButton()->click();
        QCoreApplication::processEvents();
        // No shape button is checked, so roiShape is empty while roiType stays "ROI". This differs
        // from unchecking a button, which posts "-" for both.
        QCOMPARE(host.maps.last().value("roiShape").toString(), QString());
        QCOMPARE(host.maps.last().value("roiType").toString(), QString("ROI"));

        // Drawing only: no list, the empty value. Inheriting only: the list stays shown.
        auto *drawOnly = static_cast<VXROIButton *>(w.findControl("d"));
        // EditType=0 builds no inherit list at all and EditType=1 builds no shape panel, so the
        // accessors return null and code using them has to check.
        QVERIFY(!drawOnly->inheritList());
        QCOMPARE(drawOnly->value(), QVariant(QString()));
        auto *inheritOnly = static_cast<VXROIButton *>(w.findControl("i"));
        QVERIFY(!inheritOnly->shapePanel());
        QVERIFY(!inheritOnly->inheritPanel()->isHidden());

        // A stored value with empty parts checks its rows and switches to inheriting.
        const int before = host.maps.size();
        auto *fresh = new DevicelessPages;
        MapHost other;
        fresh->setImageView(&other);
        // The stored text has an empty part in the middle and one at the end. Both are dropped,
        // and value() returns the two ids joined by a single "|".
        fresh->setProperty(page(item("r", "ROI", "", list + " Default=\"nA#r1||nB#c1|\"")));
        auto *stored = static_cast<VXROIButton *>(fresh->findControl("r"));
        QVERIFY(stored->inheritButton()->isChecked());
        QCOMPARE(stored->value(), QVariant("nA#r1|nB#c1"));
        QCoreApplication::processEvents();
        // Nobody clicked on this page: restoring the stored value posts the map by itself.
        QVERIFY(!other.maps.isEmpty());
        QCOMPARE(other.maps.last().value("roiSelected").toStringList(), QStringList({"nA#r1", "nB#c1"}));
        QCOMPARE(host.maps.size(), before);
        // Deleted here by hand, while other still exists, because the page was given a pointer to
        // that host.
        delete fresh;
    }

    // The same clicks on the real image: the node, the armed shape and the editing flag.
    void armTheRealWidget()
    {
        // Declared before the page, so it is destroyed after it; the page is given a pointer to
        // the image.
        VisionImageWidget image;
        image.resize(640, 480);
        image.loadROIs("wf", QVariant());
        DevicelessPages w;
        // The object name becomes the node name in the kit, so it is set before the page is
        // connected to the image and filled.
        w.setObjectName("node7");
        w.setImageView(&image);
        w.setProperty(page(item("r", "ROI", "ShapeType=all;MaxCount=2") + item("t", "TOI", "")));
        VisionROIKit *kit = image.item()->roiKit();
        QCOMPARE(kit->currentNode(), QString("node7"));
        button(w.findControl("r"), "ring")->click();
        QCoreApplication::processEvents();
        QCOMPARE(kit->roiType(), QString("ROI"));
        // The kit's code for a ring is 4, and the one for a rectangle, checked below, is 2. This
        // shows that the shape name in the map was understood and not just passed along.
        QCOMPARE(kit->armedCode(), 4);
        QCOMPARE(kit->maxCount(), 2);
        button(w.findControl("t"), "rect")->click();
        QCoreApplication::processEvents();
        QCOMPARE(kit->roiType(), QString("TOI"));
        QCOMPARE(kit->armedCode(), 2);
        // Arming one control releases the button of the other, so the page never shows two armed
        // shapes for one image.
        QVERIFY(!button(w.findControl("r"), "ring")->isChecked());
        // Switching the page's controls off also blocks editing on the image; switching them on
        // restores it.
        w.setControlsEnabled(false);
        QVERIFY(!image.item()->isROIEditEnabled());
        w.setControlsEnabled(true);
        QVERIFY(image.item()->isROIEditEnabled());
    }

    void screenshot()
    {
        QWidget top;
        top.setObjectName("vision_roicontrols");
        auto *row = new QHBoxLayout(&top);
        auto *drawing = new DevicelessPages(&top);
        auto *inheriting = new DevicelessPages(&top);
        const QString list = "StringList=\"nA#r1:Locate label / 1|nB#c1:Find holes / 2\"";
        drawing->setProperty(page(item("roi", "ROI", "ShapeType=all", list) + item("soi", "SOI", "ShapeType=all")
                                  + item("toi", "TOI", "")));
        // The default value puts this page into inheriting from the start, so the picture shows
        // both modes side by side.
        inheriting->setProperty(page(item("roi", "ROI", "ShapeType=all", list + " Default=\"nB#c1\"")));
        row->addWidget(drawing);
        row->addWidget(inheriting);
        top.resize(900, 420);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        button(drawing->findControl("roi"), "rect")->click();
        QCoreApplication::processEvents();
        QVERIFY(translated(&top));
        // The second page has neither "soi" nor "toi", so a null control is skipped, and so is a
        // shape panel that is hidden or was not built. Each panel left has to show more than one
        // colour, which an unpainted one would not.
        for (VXPropertyWidget *pw : {drawing, inheriting})
            for (const char *id : {"roi", "soi", "toi"})
                if (auto *c = static_cast<VXRoiControlBase *>(pw->findControl(id)))
                    if (c->shapePanel() && !c->shapePanel()->isHidden())
                        QVERIFY(!oneColour(c->shapePanel()->grab().toImage()));
        QVERIFY(vxtest::shootScreen(&top, "vision_roicontrols"));
    }
};

// The moc output included below covers MapHost as well as the test class, since both use Q_OBJECT
// in this .cpp.
VX_TEST_MAIN(TestRoiControls)
#include "tst_roicontrols.moc"
