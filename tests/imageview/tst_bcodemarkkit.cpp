// The barcode mark kit on an offscreen scene (marks made through the registry, painting order,
// clicks, the stored "nodraw" choice) and the result field chooser it opens: the rows a
// reader's "IMGCIQ" answer gives, select-all, what OK hands back, and the chooser run from the
// kit against a live edit frame on the fake reader.
#include "imageviewtest.h"
#include "resultpanetest.h"
#include "vxdevicevalues.h"
#include "vxhostwindow.h"
#include "vxscreenaudit.h"

#include "bcodeeditframe.h"
#include "bcodemarkkit.h"
#include "setbarcodeinfofielddlg.h"
#include "vxdevicecontext.h"
#include "vxmarkcreator.h"
#include "vxmarkdatastream.h"

#include <QCheckBox>
#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QListWidget>
#include <QSignalSpy>

using namespace ivtest;

namespace {
// Group and key of the single settings entry used here. Its text lists the letters of the fields
// that are hidden, not those that are shown.
const char kGroup[] = "MARKKIT";
const char kKey[] = "nodraw";

// The invalid default keeps a missing entry apart from a stored empty text: the first means the
// default fields, the second means that nothing is hidden.
QVariant storedNodraw() { return VXSettings::instance()->value(QLatin1String(kKey), QLatin1String(kGroup), QVariant()); }
// An invalid value removes the entry instead of writing an empty one. Mind the argument order:
// setValue takes the key first, remove takes the group first.
void storeNodraw(const QVariant &v)
{
    if (v.isValid())
        VXSettings::instance()->setValue(QLatin1String(kKey), v, QLatin1String(kGroup));
    else
        VXSettings::instance()->remove(QLatin1String(kGroup), QLatin1String(kKey));
}

// Builds a choice from its hidden letters: "T,G" turns type and G off and leaves the other seven
// fields on.
BarcodeInfoFields fieldsOf(const QString &nodraw)
{
    BarcodeInfoFields f;
    f.fromHiddenString(nodraw);
    return f;
}

// A command model holding one "IMGCIQ" answer in the reader's stored answers (the "^" list).
struct ModelWithAnswer
{
    explicit ModelWithAnswer(const QByteArray &answer, char status = 0x06) : cmd(nullptr)
    {
        // The status byte goes in with the answer, so a test can store a refused answer (0x15)
        // that still has text in it.
        cmd.values().setTagLists({}, answerTags({{QStringLiteral("IMGCIQ"), answer}}, status), {});
    }
    VXDeviceCommand cmd;
};

// The decode text of two overlapping squares, (10,10)-(100,100) and (50,50)-(150,150), as an
// "IMGTGT" 5T reply carries it (corners 1, 2, 4, 3).
const char kTwoCodes[] = "IMGTGT5T0R0F#2N"
                         "0C0X0D0A0Q0M0S0P4L3111G10W10H|100W10H|10W100H|100W100H"
                         "0C0X0D0A0Q0M0S0P4L3222G50W50H|150W50H|50W150H|150W150H";

// A description with valid set to false stands for a disabled mark, which the kit skips without
// making anything.
VXMarkInfo markInfo(const char *id, const char *type, const QByteArray &data, bool valid = true)
{
    VXMarkInfo info;
    info.id = QLatin1String(id);
    info.type = QLatin1String(type);
    info.data = data;
    info.valid = valid;
    return info;
}

// Gives "Class:objectName" for each mark in painting order, so one list comparison checks the type
// made, the id it carries and its position.
QStringList classNames(const BCodeMarkKit &kit)
{
    QStringList names;
    for (VXMarkBase *m : kit.marks())
        names << QString::fromLatin1(m->metaObject()->className()) + QLatin1Char(':') + m->objectName();
    return names;
}

// An image item on an offscreen scene with the kit as the image item holds it.
struct Scene
{
    Scene() : item(new QGraphicsPixmapItem(QPixmap(200, 160)))
    {
        scene.addItem(item);
        // The kit reads the stored choice while it is being built, so a test must call storeNodraw
        // before it makes a Scene.
        kit = new BCodeMarkKit(item, &scene);
    }
    QRectF rect() const { return item->boundingRect(); }
    QGraphicsScene scene;
    QGraphicsPixmapItem *item;
    BCodeMarkKit *kit;
};
} // namespace

// The first tests drive the chooser dialog alone, with rows from a ModelWithAnswer. Those from
// storedChoiceAtStart on drive the kit on a Scene, and the last two join both by opening the
// chooser from the kit's menu handler.
class TstBCodeMarkKit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void chooserRows_data();
    void chooserRows();
    void selectAllFollowsRows();
    void okKeepsFieldsWithoutRows_data();
    void okKeepsFieldsWithoutRows();
    void chooserOpensShowsCloses();

    void storedChoiceAtStart_data();
    void storedChoiceAtStart();
    void marksThroughRegistry();
    void repaintsAfterChanges();
    void leftReleaseReachesFirstResultMark();
    void marksDieWithKit();
    void chooserFromMenuWithoutDevice();
    void chooserFromMenuOnLiveFrame();
};

void TstBCodeMarkKit::initTestCase()
{
    // Both registrations have to run before any mark is made, since the kit looks up the type
    // names "string" and "dataStream" in the registry.
    VXMarkCreator::registerDefaultMarks();
    registerBarcodeMarks();
    // Reader pixels are shown pixels.
    qApp->setProperty("penWidthRate", 1.0);
    qApp->setProperty("penHeighRate", 1.0);
}

// QtTest calls this before each test function and each data row, so a choice stored by one test
// cannot reach the next.
void TstBCodeMarkKit::init() { storeNodraw(QVariant()); }

void TstBCodeMarkKit::chooserRows_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<char>("status");
    QTest::addColumn<QStringList>("letters");
    const char ack = 0x06;
    const QStringList all{"T", "P", "M", "C", "X", "D", "A", "Q", "G"};
    QTest::newRow("AG") << QByteArray("AG") << ack << QStringList{"T", "A"};
    QTest::newRow("GA keeps the table's order") << QByteArray("GA") << ack << QStringList{"T", "A"};
    QTest::newRow("ACGI") << QByteArray("ACGI") << ack << QStringList{"T", "M", "A", "G"};
    QTest::newRow("empty: all nine") << QByteArray() << ack << all;
    QTest::newRow("refused answer: all nine") << QByteArray("AG") << char(0x15) << all;
    // Letters outside A-I, and small letters, offer nothing.
    QTest::newRow("outside A-I") << QByteArray("JZ9a;I") << ack << QStringList{"G"};
    // Unlike an empty answer, which offers all nine rows, an answer with text but no usable letter
    // offers none.
    QTest::newRow("none usable") << QByteArray("xyz") << ack << QStringList{};
}

void TstBCodeMarkKit::chooserRows()
{
    QFETCH(QByteArray, answer);
    QFETCH(char, status);
    QFETCH(QStringList, letters);
    ModelWithAnswer model(answer, status);
    SetBarcodeInfoFieldDlg dlg;
    const BarcodeInfoFields defaults;
    // The result tells whether there was a model, not whether rows came of it, so it is true for
    // the refused and unusable answers too.
    QVERIFY(dlg.loadFields(&model.cmd, defaults));
    QCOMPARE(dlg.rowLetters(), letters);
    for (const QString &l : letters) {
        QCheckBox *box = dlg.fieldBox(l);
        QCOMPARE(box->text(), barcodeFieldLabel(l));
        // A text starting with '#' is an untranslated one.
        QVERIFY2(!box->text().isEmpty() && !box->text().startsWith('#'), qPrintable(box->text()));
        // flag() is called on a temporary copy, so its pointer has to be read within this same
        // expression.
        QCOMPARE(box->isChecked(), *BarcodeInfoFields(defaults).flag(l.at(0)));
        QCOMPARE(dlg.fieldList()->item(letters.indexOf(l))->sizeHint(), QSize(0, 28));
    }
    // The defaults leave contrast and the grades off; an all-on set of rows checks select-all,
    // no rows too.
    const bool allOn = std::all_of(letters.begin(), letters.end(),
                                   [&](const QString &l) { return *BarcodeInfoFields(defaults).flag(l.at(0)); });
    QCOMPARE(dlg.selectAllBox()->isChecked(), allOn);
}

void TstBCodeMarkKit::selectAllFollowsRows()
{
    ModelWithAnswer model("");
    SetBarcodeInfoFieldDlg dlg;
    QVERIFY(dlg.loadFields(&model.cmd, BarcodeInfoFields()));
    QCOMPARE(dlg.fieldBox("P")->text(), QString("PPM"));
    QCOMPARE(barcodeFieldLabel("R"), QString());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(!dlg.selectAllBox()->isChecked());
    // Left of the footer's buttons.
    QVERIFY(dlg.selectAllBox()->parentWidget() == dlg.footerWidget());

    // The click goes near the left edge, where the tick square is; the middle of a wide check box
    // can lie outside its clickable part.
    QTest::mouseClick(dlg.selectAllBox(), Qt::LeftButton, {}, QPoint(8, 15));
    QVERIFY(dlg.selectAllBox()->isChecked());
    for (const QString &l : dlg.rowLetters())
        QVERIFY2(dlg.fieldBox(l)->isChecked(), qPrintable(l));
    // With every row ticked nothing is hidden, and the hidden text is empty.
    QCOMPARE(dlg.selectedFields().toHiddenString(), QString());

    // Unticking one row must clear select-all without unticking the others: only X becomes hidden.
    // Ticking it again completes the set, and select-all returns by itself.
    QTest::mouseClick(dlg.fieldBox("X"), Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(!dlg.selectAllBox()->isChecked());
    QCOMPARE(dlg.selectedFields().toHiddenString(), QString("X"));
    QTest::mouseClick(dlg.fieldBox("X"), Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(dlg.selectAllBox()->isChecked());

    QTest::mouseClick(dlg.selectAllBox(), Qt::LeftButton, {}, QPoint(8, 15));
    QCOMPARE(dlg.selectedFields().toHiddenString(), QString("T,P,M,C,X,D,A,Q,G"));
}

// "current" and "expected" are hidden letters, so a field missing from them is on. "click" names
// the boxes to toggle, not the boxes to end up ticked.
void TstBCodeMarkKit::okKeepsFieldsWithoutRows_data()
{
    QTest::addColumn<bool>("withModel");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("click");
    QTest::addColumn<QString>("expected");
    // No model: the dialog is empty and OK gives the choice back.
    QTest::newRow("no model") << false << QByteArray() << "T,P,M,X,D,A,Q,G" << QStringList{} << "T,P,M,X,D,A,Q,G";
    // Rows for type and defaced only: a contrast that was on stays on.
    QTest::newRow("AG, contrast on") << true << QByteArray("AG") << "P,M,X,D,A,Q,G" << QStringList{"T", "A"}
                                     << "T,P,M,X,D,Q,G";
    QTest::newRow("no rows usable") << true << QByteArray("Z") << "C,X" << QStringList{} << "C,X";
    // All nine rows: the user ticks only contrast and type.
    QTest::newRow("all rows, contrast and type") << true << QByteArray() << "C,X,D,A,Q"
                                                 << QStringList{"P", "M", "G", "C"} << "P,M,X,D,A,Q,G";
}

void TstBCodeMarkKit::okKeepsFieldsWithoutRows()
{
    QFETCH(bool, withModel);
    QFETCH(QByteArray, answer);
    QFETCH(QString, current);
    QFETCH(QStringList, click);
    QFETCH(QString, expected);
    ModelWithAnswer model(answer);
    BarcodeInfoFields choice = fieldsOf(current);
    // Set beforehand so that the last check shows the dialog clearing it rather than handing it
    // through.
    choice.reserved = true;
    SetBarcodeInfoFieldDlg dlg;
    QCOMPARE(dlg.loadFields(withModel ? &model.cmd : nullptr, choice), withModel);
    // Each click toggles. In the "AG" row T and C start on; clicking T hides it, clicking A shows
    // it, and C has no box and stays on, which gives "T,P,M,X,D,Q,G". In the nine-row case P, M
    // and G go off and C comes on, leaving just T and C.
    for (const QString &l : click)
        dlg.fieldBox(l)->click();
    const BarcodeInfoFields chosen = dlg.selectedFields();
    QCOMPARE(chosen.toHiddenString(), expected);
    QVERIFY(!chosen.reserved);
}

void TstBCodeMarkKit::chooserOpensShowsCloses()
{
    ModelWithAnswer model("ACGI");
    QPointer<SetBarcodeInfoFieldDlg> dlg = new SetBarcodeInfoFieldDlg;
    QVERIFY(dlg->loadFields(&model.cmd, BarcodeInfoFields()));
    QCOMPARE(dlg->windowTitle(), QString("Result fields"));
    QCOMPARE(dlg->size(), QSize(300, 400));
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    QTest::qWait(50);
    const QString dir = QStringLiteral(VX_BINARY_DIR "/screenshots");
    // QImage::save does not create folders, so the folder must exist before the screenshot is
    // written.
    QDir().mkpath(dir);
    QVERIFY(vxtest::auditScreen(dlg));
    const QImage shot = dlg->grab().toImage();
    QVERIFY(shot.save(dir + "/bcode-infofield-dialog.png"));
    // grab() delivers device pixels, so this equals the dialog's size only on a screen with a
    // pixel ratio of 1.
    QCOMPARE(shot.size(), QSize(300, 400));
    // Cancel closes it without a choice.
    QSignalSpy rejected(dlg.data(), &QDialog::rejected);
    dlg->cancelButton()->click();
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!dlg->isVisible());
    // Cancel has only hidden the dialog; the test still owns it and deletes it.
    delete dlg;
    QVERIFY(!dlg);
}

void TstBCodeMarkKit::storedChoiceAtStart_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("fields");
    QTest::newRow("nothing stored: defaults") << QVariant() << "C,X,D,A,Q";
    QTest::newRow("T,G") << QVariant("T,G") << "T,G";
    QTest::newRow("empty: all") << QVariant("") << "";
    // A chosen contrast survives a restart.
    QTest::newRow("contrast and type") << QVariant("P,M,X,D,A,Q,G") << "P,M,X,D,A,Q,G";
    // Parts are compared exactly: "t" is not T, and " P" keeps its blank. Nothing matches, so
    // nothing is hidden; the defaults do not step in.
    QTest::newRow("small letters and blanks") << QVariant("t, P") << "";
    // Split at the commas this gives T, an empty part, Z, GG and G; just the parts that are
    // exactly one known letter count.
    QTest::newRow("unknown parts") << QVariant("T,,Z,GG,G") << "T,G";
}

void TstBCodeMarkKit::storedChoiceAtStart()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, fields);
    storeNodraw(stored);
    Scene s;
    QCOMPARE(s.kit->infoFields().toHiddenString(), fields);
    QCOMPARE(storedNodraw(), stored); // reading writes nothing
}

void TstBCodeMarkKit::marksThroughRegistry()
{
    storeNodraw("T,G");
    Scene s;
    VXMarkInfoMap infos;
    // Key b is filled before key a, so the order checked below can come only from the keys, not
    // from insertion.
    infos["b"] = {markInfo("note", "string", "hello")};
    infos["a"] = {markInfo("IMGTGT", "dataStream", kTwoCodes), markInfo("off", "string", "x", false),
                  markInfo("odd", "nosuch", "x")};
    QVERIFY(s.kit->setMarks(s.rect(), infos));
    // Key a before b; the disabled and the unregistered descriptions make nothing.
    QCOMPARE(classNames(*s.kit), (QStringList{"VXMarkDataStream:IMGTGT", "VXMarkString:note"}));
    auto *result = qobject_cast<VXMarkDataStream *>(s.kit->marks().at(0));
    auto *text = qobject_cast<VXMarkString *>(s.kit->marks().at(1));
    QCOMPARE(result->state(), -1);
    QVERIFY(result->isValid());
    QCOMPARE(result->overlay().codes().size(), 2);
    QCOMPARE(result->overlay().fields().toHiddenString(), QString("T,G"));
    QCOMPARE(text->alignment(), int(Qt::AlignLeft | Qt::AlignBottom));
    QCOMPARE(text->text(), QString("hello"));
    // Without a QObject parent no other object deletes the marks; the kit has to do it when they
    // are replaced or when it goes away itself.
    QVERIFY(!s.kit->marks().at(0)->parent());

    // addMark appends and does not hand the fields on; setMarks replaces.
    s.kit->addMark(s.rect(), markInfo("IMGTGT2", "dataStream", kTwoCodes));
    QCOMPARE(s.kit->marks().size(), 3);
    QCOMPARE(qobject_cast<VXMarkDataStream *>(s.kit->marks().at(2))->overlay().fields().toHiddenString(),
             BarcodeInfoFields().toHiddenString());
    // Guarded pointer, because setMarks deletes the old marks; the plain pointers result and text
    // must not be used after it.
    QPointer<VXMarkBase> old = s.kit->marks().at(0);
    QVERIFY(s.kit->setMarks(s.rect(), {}));
    QVERIFY(s.kit->marks().isEmpty());
    QVERIFY(!old);
}

void TstBCodeMarkKit::repaintsAfterChanges()
{
    Scene s;
    QGraphicsView view(&s.scene); // updates reach a view, as on screen
    QSignalSpy changed(&s.scene, &QGraphicsScene::changed);
    // The scene collects its changes and reports them from the event loop, so the count is right
    // only after a short wait. Clearing the spy makes each call count just what happened since the
    // one before.
    auto settle = [&] {
        QTest::qWait(30);
        const int n = changed.count();
        changed.clear();
        return n;
    };
    // Drops the signals caused by setting up the scene and the view.
    settle();
    s.kit->addMark(s.rect(), markInfo("off", "string", "x", false));
    QCOMPARE(settle(), 0);
    // An unregistered type makes no mark but still asks for a repaint, while the disabled
    // description above leaves before that point.
    s.kit->addMark(s.rect(), markInfo("odd", "nosuch", "x"));
    QVERIFY(settle() > 0);
    QVERIFY(s.kit->marks().isEmpty());
    s.kit->addMark(s.rect(), markInfo("note", "string", "x"));
    QVERIFY(settle() > 0);
    s.kit->clearMarks();
    QVERIFY(settle() > 0);
    QVERIFY(s.kit->marks().isEmpty());
}

void TstBCodeMarkKit::leftReleaseReachesFirstResultMark()
{
    Scene s;
    VXMarkInfoMap infos;
    infos["a"] = {markInfo("note", "string", "x"), markInfo("first", "dataStream", kTwoCodes),
                  markInfo("second", "dataStream", kTwoCodes)};
    s.kit->setMarks(s.rect(), infos);
    auto *first = qobject_cast<VXMarkDataStream *>(s.kit->marks().at(1));
    auto *second = qobject_cast<VXMarkDataStream *>(s.kit->marks().at(2));
    // Both result marks carry the same two codes, so the second would be hit as well if the click
    // were passed on to it.
    s.kit->onLeftRelease(QPointF(20, 20)); // inside the first code only
    QVERIFY(first->overlay().selectionHit());
    QVERIFY(!second->overlay().selectionHit());
    QCOMPARE(first->overlay().selectionPoint(), QPointF(20, 20));
    // A miss also clears the hit left by the click before.
    s.kit->onLeftRelease(QPointF(190, 5)); // outside both
    QVERIFY(!first->overlay().selectionHit());

    // A confirmed choice reaches both result marks at once, and is stored.
    s.kit->setInfoFields(fieldsOf("P,M,X,D,A,Q,G"));
    QCOMPARE(first->overlay().fields().toHiddenString(), QString("P,M,X,D,A,Q,G"));
    QCOMPARE(second->overlay().fields().toHiddenString(), QString("P,M,X,D,A,Q,G"));
    QCOMPARE(storedNodraw().toString(), QString("P,M,X,D,A,Q,G"));
}

void TstBCodeMarkKit::marksDieWithKit()
{
    Scene s;
    s.kit->addMark(s.rect(), markInfo("note", "string", "x"));
    s.kit->addMark(s.rect(), markInfo("r", "dataStream", kTwoCodes));
    // Guarded pointers are taken before the delete, so they turn null if the marks really go with
    // the kit.
    QPointer<VXMarkBase> a = s.kit->marks().at(0), b = s.kit->marks().at(1);
    delete s.kit;
    QVERIFY(!a);
    QVERIFY(!b);
}

void TstBCodeMarkKit::chooserFromMenuWithoutDevice()
{
    // The case depends on no edit frame being open: the chooser then has no model and shows no
    // rows.
    QVERIFY(!VXOpenFrames::frame<BCodeEditFrame>());
    storeNodraw("T,G");
    Scene s;
    s.kit->addMark(s.rect(), markInfo("r", "dataStream", kTwoCodes));
    s.kit->setInfoFields(fieldsOf("T,G"));
    // Accepting the empty dialog changes nothing, neither does Cancel.
    for (const char *button : {"IDD_OK", "IDD_CANCEL"}) {
        // Stays false if the dialog never opens, so the check after the call also catches a
        // chooser that did not run.
        bool seen = false;
        // The answer must be arranged before the menu call, which does not return until the modal
        // dialog is closed; the lambda runs inside that call.
        rptest::answerModal<SetBarcodeInfoFieldDlg>([&](SetBarcodeInfoFieldDlg *dlg) {
            seen = dlg->rowLetters().isEmpty();
            dlg->findChild<QAbstractButton *>(QLatin1String(button))->click();
        });
        s.kit->OnContextMenuClicked(QStringLiteral("ID_SET_BARCODE_INFOFIELD"));
        QVERIFY(seen);
        QCOMPARE(storedNodraw().toString(), QString("T,G"));
        QCOMPARE(s.kit->infoFields().toHiddenString(), QString("T,G"));
    }
}

void TstBCodeMarkKit::chooserFromMenuOnLiveFrame()
{
    DeviceFixture device;
    QVERIFY(device.start(DeviceFixture::Tcp));
    QVERIFY(device.setAnswer("^", "IMGCIQ", "AG"));
    // The answer was set on the fake reader; the resync brings it into the device's stored values,
    // where the chooser looks for it.
    QVERIFY(device.resync());
    BCodeEditFrame frame;
    QVERIFY(frame.init(device.deviceId(), QVariant()));
    QCOMPARE(VXOpenFrames::frame<BCodeEditFrame>(), &frame);

    // Only contrast was chosen; the reader offers type and defaced.
    storeNodraw("T,P,M,X,D,A,Q,G");
    // Declared after the device and the frame, so it is destroyed before them, while the device
    // context handed to the scene still exists.
    Scene s;
    // The frame's image view would hold the scene.
    VXPageDeviceLink::handTo(&s.scene, frame.deviceContext());
    s.kit->addMark(s.rect(), markInfo("r", "dataStream", kTwoCodes));
    QStringList rows;
    rptest::answerModal<SetBarcodeInfoFieldDlg>([&](SetBarcodeInfoFieldDlg *dlg) {
        rows = dlg->rowLetters();
        QTest::mouseClick(dlg->fieldBox("A"), Qt::LeftButton, {}, QPoint(8, 10));
        dlg->findChild<QAbstractButton *>("IDD_OK")->click();
    });
    // An empty id opens the chooser just as the menu's own id does.
    s.kit->OnContextMenuClicked(QString());
    QCOMPARE(rows, (QStringList{"T", "A"}));
    // Only C was on. Clicking A takes it out of the hidden letters, T keeps its unticked box, and
    // C, which has no row here, stays on.
    QCOMPARE(storedNodraw().toString(), QString("T,P,M,X,D,Q,G"));
    auto *result = qobject_cast<VXMarkDataStream *>(s.kit->marks().at(0));
    QCOMPARE(result->overlay().fields().toHiddenString(), QString("T,P,M,X,D,Q,G"));
    // After a restart the kit starts from what was chosen, contrast included.
    Scene again;
    QVERIFY(again.kit->infoFields().contrast);
    QVERIFY(again.kit->infoFields().defaced);
    QVERIFY(!again.kit->infoFields().type);
}

VX_BARCODE_TEST_MAIN(TstBCodeMarkKit)
#include "tst_bcodemarkkit.moc"
