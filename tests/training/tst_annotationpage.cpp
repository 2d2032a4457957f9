// The annotation page on the real annotation view: switching images saves the one left (stores
// first, then its annotation file), the label rows follow the shapes through undo and redo,
// the used labels reach "hislabel", and the two kinds of label row report what the user did.

#include "annotationtest.h"

#include "imagelabels.h"
#include "imageroilabelcombobox.h"
#include "imageroilabels.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

// A namespace of its own: the test group builds files in batches, so nothing leaks into the next.
namespace annotationpagetests {
using namespace annotationtest;

namespace {

// A missing file, broken JSON or a document that is not an object all read as an empty object, so
// the comparison in the calling test is what fails.
QJsonObject readPageJson(const QString &path)
{
    return QJsonDocument::fromJson(coretest::readFile(path)).object();
}

// Gives each row as number, colon and label: "1:cat", or "1:" for a row without a label. One
// comparison of such a list checks the count, order, numbering and text of the rows together.
QStringList pageRowTexts(ImageOperWidget *page)
{
    QStringList out;
    for (ImageROILabels *row : page->labelRows())
        out << row->no() + QLatin1Char(':') + row->labelText();
    return out;
}

// Keeps the order in which the box shows its choices, because the tests rely on the newest label
// coming first.
QStringList boxChoices(ImageROILabelComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Looks the uuid up at the time of the call, so the image must be in the image list by then. The
// graphics file below has the same name in another folder.
QString pageLabelFileOf(const QString &image)
{
    return TrainProjectInfo::instance()->imageRoiLabelDir() + TrainImageList::instance()->uuidOf(image);
}

QString pageGraphicsFileOf(const QString &image)
{
    return TrainProjectInfo::instance()->typeDir() + TrainImageList::instance()->uuidOf(image);
}

// A page of the project type, shown at its form size.
std::unique_ptr<ImageOperWidget> shownAnnotationPage(int height = 701)
{
    // The project has to exist before this call, because the page takes its layout from the train
    // type. Activating the window and waiting for it to be exposed matters as the tests go on to
    // send mouse, key and focus events.
    auto page = std::make_unique<ImageOperWidget>();
    page->resize(963, height);
    page->show();
    QApplication::setActiveWindow(page.get());
    QTest::qWaitForWindowExposed(page.get());
    return page;
}

// Types text into a row's label box and ends the edit with Return.
void typePageLabel(ImageROILabels *row, const QString &text)
{
    // The old text is cleared first; otherwise the typed characters would be added to it. The row
    // may report the edit on Return, so callers can check the page directly afterwards.
    row->comboBox()->setFocus();
    row->comboBox()->lineEdit()->clear();
    QTest::keyClicks(row->comboBox(), text);
    QTest::keyClick(row->comboBox(), Qt::Key_Return);
}

// The shape store as the view sees it, telling each read before it answers.
class WatchedPageStore : public VXAnnotationStore
{
public:
    // Puts itself in place as the global annotation store, and the destructor puts TrainRoiStore
    // back. It must therefore be destroyed before the page that reads through it: declared after
    // the page, it goes first and the page ends with the real store.
    explicit WatchedPageStore(std::function<void(const QString &)> onRead) : m_onRead(std::move(onRead))
    {
        VXAnnotationStore::setInstance(this);
    }
    ~WatchedPageStore() override { VXAnnotationStore::setInstance(TrainRoiStore::instance()); }
    void readImageMarks(const QString &imagePath, int &index, VXRoiHistory &history) override
    {
        // The callback comes before the forwarded read, so it sees the disk exactly as it was when
        // the view asked for the next image's shapes.
        m_onRead(imagePath);
        TrainRoiStore::instance()->readImageMarks(imagePath, index, history);
    }
    void writeImageMarks(const QString &imagePath, int index, const VXRoiHistory *history) override
    {
        TrainRoiStore::instance()->writeImageMarks(imagePath, index, history);
    }

private:
    std::function<void(const QString &)> m_onRead;
};

} // namespace

// The tests climb from single label rows to the whole page. Page tests set up a project and
// pictures, build the page, drive it by mouse, keys or slots, and then compare what has to stay in
// step: the rows, the shapes in the view's kit, the label history and the files on disk.
class TestAnnotationPage : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of all tests. The English texts loaded by fastPolling are needed because
    // captions and messages such as "Image label" and "Saving failed." are compared literally, and
    // the variable is set before any page exists so that VXNotifier's toast calls can be counted.
    void initTestCase()
    {
        trainingtest::fastPolling();
        qputenv("VX_RECORD_TOASTS", "1");
    }

    // ---- the label rows ----------------------------------------------------------------

    void roiRowChoicesAndSetters()
    {
        ImageROILabels row;
        row.setUuid(QStringLiteral("u1"));
        QSignalSpy changed(&row, &ImageROILabels::currTextChanged);
        // The text is set before the choices, so filling the box must leave "dog" alone although
        // it is not among them. The choices appear newest first, a, b, c becoming c, b, a, and a
        // second list replaces the first. None of these setters may emit, or loading a row would
        // look like an edit by the user.
        row.setLabelText(QStringLiteral("dog"));
        row.setLabelList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QCOMPARE(boxChoices(row.comboBox()), (QStringList{"c", "b", "a"}));
        QCOMPARE(row.labelText(), QStringLiteral("dog"));
        row.setLabelList({QStringLiteral("x")});
        QCOMPARE(boxChoices(row.comboBox()), QStringList{"x"});
        QCOMPARE(row.labelText(), QStringLiteral("dog"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!row.isSelected());
    }

    void roiRowEdits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("emitted");
        QTest::addColumn<QString>("sent");
        // The text sent is trimmed, so "  cat  " arrives as "cat". Three blanks ended with Return
        // still count as an edit and send an empty label, while a field that is cleared and then
        // left sends nothing.
        QTest::newRow("blanks around") << "  cat  " << true << "cat";
        QTest::newRow("cleared") << "" << false << "";
        QTest::newRow("blanks only") << "   " << true << "";
    }

    void roiRowEdits()
    {
        QFETCH(QString, typed);
        QFETCH(bool, emitted);
        QFETCH(QString, sent);
        QWidget top;
        auto *row = new ImageROILabels(&top);
        // A second field gives the focus somewhere to go, which is how the cleared case leaves the
        // label box without Return.
        auto *other = new QLineEdit(&top);
        other->move(0, 60);
        row->setUuid(QStringLiteral("u7"));
        row->setLabelText(QStringLiteral("old"));
        top.show();
        QApplication::setActiveWindow(&top);
        QVERIFY(QTest::qWaitForWindowActive(&top));
        QSignalSpy changed(row, &ImageROILabels::currTextChanged);
        row->comboBox()->setFocus();
        row->comboBox()->lineEdit()->clear();
        QTest::keyClicks(row->comboBox(), typed);
        if (typed.isEmpty())
            other->setFocus(); // leaving the field
        else
            QTest::keyClick(row->comboBox(), Qt::Key_Return);
        // The spy is only asked whether something came, and the last signal is the one read below,
        // so an edit reported more than once would also pass. The row counts as selected exactly
        // when an edit was reported.
        QCOMPARE(!changed.isEmpty(), emitted);
        QCOMPARE(row->isSelected(), emitted);
        if (emitted) {
            QCOMPARE(changed.last().at(0).toString(), QStringLiteral("u7"));
            QCOMPARE(changed.last().at(1).toString(), sent);
            QVERIFY(!row->comboBox()->hasFocus()); // Return ended the edit
        }
    }

    void roiRowPickDeleteAndFocus()
    {
        QWidget top;
        auto *row = new ImageROILabels(&top);
        auto *image = new ImageLabels(&top);
        image->move(0, 60);
        auto *holder = new QLineEdit(&top);
        holder->move(0, 140);
        row->setUuid(QStringLiteral("u3"));
        row->setLabelList({QStringLiteral(" bird "), QStringLiteral("cat")});
        top.show();
        QApplication::setActiveWindow(&top);
        QVERIFY(QTest::qWaitForWindowActive(&top));
        // The focus starts in another field, so the click on the label box is a real change of
        // focus; with the box focused already there would be no focus-in to report.
        holder->setFocus();
        QSignalSpy changed(row, &ImageROILabels::currTextChanged);
        QSignalSpy focused(row, &ImageROILabels::roiLabelFocusIn);
        QSignalSpy deleted(row, &ImageROILabels::deleteSelf);
        QSignalSpy imageLabel(image, &ImageLabels::setImageLabel);

        QTest::mouseClick(row->comboBox()->lineEdit(), Qt::LeftButton);
        QCOMPARE(focused.count(), 1);
        QCOMPARE(focused.first().at(0).value<ImageROILabels *>(), row);
        // The choices are shown newest first, so index 0 is "cat" and index 1 is " bird ". The
        // signal carries the trimmed name.
        row->comboBox()->setCurrentIndex(1); // what picking from the list does
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first(), (QList<QVariant>{"u3", "bird"}));
        QVERIFY(row->isSelected());
        QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.first().at(0).toString(), QStringLiteral("u3"));

        // The image row's box has no focus report of its own.
        holder->setFocus();
        QTest::mouseClick(image->comboBox()->lineEdit(), Qt::LeftButton);
        QVERIFY(image->comboBox()->hasFocus());
        QCOMPARE(focused.count(), 1);
        // Giving the box the focus is not a choice, so no label may be sent.
        QCOMPARE(imageLabel.count(), 0);
    }

    void imageRowLabels()
    {
        QWidget top;
        auto *image = new ImageLabels(&top);
        top.show();
        QApplication::setActiveWindow(&top);
        QVERIFY(QTest::qWaitForWindowActive(&top));
        QCOMPARE(image->caption()->text(), QStringLiteral("Image label"));
        QSignalSpy sent(image, &ImageLabels::setImageLabel);
        // Works like a user's edit: focus, empty the field, type, Return. Each call is expected to
        // send the trimmed text.
        auto enter = [&](const QString &text) {
            image->comboBox()->setFocus();
            image->comboBox()->lineEdit()->clear();
            QTest::keyClicks(image->comboBox(), text);
            QTest::keyClick(image->comboBox(), Qt::Key_Return);
        };
        enter(QStringLiteral(" cat "));
        QCOMPARE(image->labels(), QStringList{"cat"});
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.last().at(0).toString(), QStringLiteral("cat"));
        enter(QStringLiteral("dog"));
        enter(QStringLiteral("cat"));
        // "dog" was put in front of "cat", giving dog, cat. Entering "cat" again adds no duplicate
        // and does not move it to the front, yet it is still sent as the image's label.
        QCOMPARE(image->labels(), (QStringList{"dog", "cat"}));
        QCOMPARE(sent.last().at(0).toString(), QStringLiteral("cat"));
        const int before = sent.count();

        // These calls stand for labels that come from outside the row. An empty one blanks the
        // text and adds no choice; an unknown one such as "fox" goes to the front and becomes
        // current. The count taken before must not move, as a signal here would send the label
        // back to where it came from.
        image->updateImageLabel(QString());
        QCOMPARE(image->currentLabel(), QString());
        QCOMPARE(image->labels(), (QStringList{"dog", "cat"}));
        image->updateImageLabel(QStringLiteral("fox"));
        QCOMPARE(image->labels(), (QStringList{"fox", "dog", "cat"}));
        QCOMPARE(image->currentLabel(), QStringLiteral("fox"));
        image->setCurrentLabel(QStringLiteral("dog"));
        QCOMPARE(sent.count(), before);
        // Picking a choice afterwards is reported as usual.
        image->comboBox()->setCurrentIndex(1);
        // Index 1 in fox, dog, cat is "dog", which is already the current label. Picking it is
        // reported all the same.
        QCOMPARE(sent.count(), before + 1);
        QCOMPARE(sent.last().at(0).toString(), QStringLiteral("dog"));
    }

    // ---- the page's layout by train type -----------------------------------------------

    void toolBarByType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("visible");
        // The order matters as well as the names: toolBarByType collects the visible buttons in
        // the order of the page's children and compares the whole list.
        const QStringList detection{"toolButtonMouse", "toolButtonLine", "toolButtonRect", "toolButtonPolygon",
                                    "toolButtonBackward", "toolButtonForward", "toolButtonClean", "toolButtonOriSize"};
        QTest::newRow("classification") << "IMAGE_CLASSIFICATION" << QStringList{"toolButtonOriSize"};
        QTest::newRow("detection") << "OBJECT_DETECTION" << detection;
        QTest::newRow("rotated") << "ROTATED_OBJ_DETECTION" << detection;
        QTest::newRow("other type: the image only") << "OCR_ANNOTATION" << QStringList{"toolButtonOriSize"};
    }

    void toolBarByType()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, visible);
        freshProject(type);
        auto page = shownAnnotationPage();
        QStringList shown;
        // Searching direct children only keeps out tool buttons that belong to nested widgets,
        // such as those inside the tabs.
        for (QToolButton *b : page->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
            if (b->isVisible())
                shown << b->objectName();
        QCOMPARE(shown, visible);
        // The separating line goes with the drawing tools, so it is hidden when the size button
        // stands alone.
        QCOMPARE(page->findChild<QFrame *>("line")->isVisible(), visible.size() > 1);
        // For this type the page is a plain viewer: the picture loads, 400 pixels wide, but there
        // is no tab, and an explicit save must write no annotation file.
        if (type == QLatin1String("OCR_ANNOTATION")) {
            QVERIFY(!page->tabWidget()->isVisible());
            const QString a = addPicture(coretest::root().path() + "/other/A.png");
            page->showImage(a, QString());
            QCOMPARE(page->imageView()->item()->pixmap().width(), 400);
            page->saveSettingSlot();
            QVERIFY(!QFile::exists(coretest::root().path() + "/other/A.json"));
            return;
        }
        // Both classification and detection get a single tab, and the view's kit takes the train
        // type as its node id, the key under which shapes are kept.
        QCOMPARE(page->tabWidget()->count(), 1);
        QCOMPARE(page->tabWidget()->tabText(0), QStringLiteral("Annotation"));
        QCOMPARE(kitOf(page.get())->nodeId(), type);
    }

    void noImageChangesNothing()
    {
        freshProject(QStringLiteral("OBJECT_DETECTION"));
        auto page = shownAnnotationPage();
        // The chosen tool is shown through a colour in its style sheet, so keeping this text and
        // comparing it after the clicks tells whether the choice moved. With no image shown, no
        // click may change the tool, start a shape or send an undo, redo or clean signal.
        const QString mouseLook = page->toolButton("toolButtonMouse")->styleSheet();
        QVERIFY(mouseLook.contains("rgb(12, 52, 132)"));
        QSignalSpy undo(page.get(), &ImageOperWidget::backwardOper);
        QSignalSpy redo(page.get(), &ImageOperWidget::forwardOper);
        QSignalSpy clean(page.get(), &ImageOperWidget::cleanAllROI);
        for (const char *name : {"toolButtonRect", "toolButtonLine", "toolButtonPolygon", "toolButtonBackward",
                                 "toolButtonForward", "toolButtonClean"})
            clickTool(page.get(), name);
        QCOMPARE(undo.count() + redo.count() + clean.count(), 0);
        QCOMPARE(page->toolButton("toolButtonMouse")->styleSheet(), mouseLook);
        QCOMPARE(kitOf(page.get())->roiShape(), QString());
        page->onToolButtonOriSizeCliecked(); // the empty path passes
        QCOMPARE(page->currentImageFile(), QString());
    }

    // ---- saving on a switch --------------------------------------------------------------

    void switchSavesTheImageLeftFirst()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        const QString a = addPicture(dir + "pics/A.png");
        const QString b = addPicture(dir + "pics/B.png");
        // A's file from another tool: its other keys stay.
        QJsonObject old{{"version", "5.0.1"}, {"flags", QJsonObject{{"k", 1}}}, {"imagePath", "A.png"},
                        {"custom", 7}, {"shapes", QJsonArray{}}};
        coretest::writeFile(dir + "pics/A.json", QJsonDocument(old).toJson());
        auto page = shownAnnotationPage();
        VXNotifier::clearToastCalls();
        // B is shown and labelled first, so that by the time A is left both images have shapes.
        // Its "bird" row has to come back later, which proves that leaving B saved it too.
        page->showImage(b, QString());
        drawRect(page.get(), 50, 60, 150, 160);
        QCOMPARE(page->labelRows().size(), 1);
        typePageLabel(page->labelRows().first(), QStringLiteral("bird"));

        page->showImage(a, QString());
        QCOMPARE(page->currentImageFile(), a);
        QCOMPARE(page->labelRows().size(), 0);
        drawRect(page.get(), 20, 30, 120, 90);
        drawRect(page.get(), 200, 100, 300, 200);
        QCOMPARE(page->labelRows().size(), 2);
        typePageLabel(page->labelRows().at(0), QStringLiteral("cat"));
        typePageLabel(page->labelRows().at(1), QStringLiteral("dog"));
        // A label typed in a row also has to reach the text of the shape drawn in the view.
        QCOMPARE(kitOf(page.get())->currentROIs().first()->roiText(), QStringLiteral("cat"));

        // When the view asks for B's shapes, everything of A is on disk already.
        bool checked = false;
        QStringList shapesSeen;
        // This runs inside showImage(b), at the moment the view reads B's shapes. Once A's files
        // have been found, checked turns true and later reads are ignored, so A's labels are
        // gathered a single time.
        WatchedPageStore watch([&](const QString &path) {
            if (path != b || checked)
                return;
            checked = QFile::exists(pageGraphicsFileOf(a)) && QFile::exists(pageLabelFileOf(a));
            for (const QJsonValue &v : readPageJson(dir + "pics/A.json").value("shapes").toArray())
                shapesSeen << v.toObject().value("label").toString();
        });
        page->showImage(b, QString());
        QVERIFY(checked);
        // The annotation file is built from the stores, so finding both labels in it at this
        // moment shows that the stores were updated, then the file was written, and only then was
        // the next image read.
        QCOMPARE(shapesSeen, (QStringList{"cat", "dog"}));
        QCOMPARE(pageRowTexts(page.get()), QStringList{"1:bird"});

        const QJsonObject saved = readPageJson(dir + "pics/A.json");
        QCOMPARE(saved.value("custom").toInt(), 7);
        QCOMPARE(saved.value("version").toString(), QStringLiteral("5.0.1"));
        QCOMPARE(saved.value("flags").toObject().value("k").toInt(), 1);
        const QJsonObject labels = readPageJson(pageLabelFileOf(a));
        QCOMPARE(labels.value("image").toString(), a);
        QCOMPARE(labels.value("info").toArray().size(), 2);
        QCOMPARE(readPageJson(pageGraphicsFileOf(a)).value("fileName").toString(), a);
        QCOMPARE(VXNotifier::toastCalls().size(), 0); // nothing failed, nothing told

        // Back on A: shapes, rows and labels as they were left.
        page->showImage(a, QString());
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:dog"}));
        QCOMPARE(kitOf(page.get())->currentROIs().size(), 2);
        // Showing the same image again saves nothing.
        QFile::remove(dir + "pics/A.json");
        page->showImage(a, QString());
        QVERIFY(!QFile::exists(dir + "pics/A.json"));
        // An empty path leaves the image: saved, view empty, rows kept as they were.
        page->showImage(QString(), QString());
        QVERIFY(QFile::exists(dir + "pics/A.json"));
        QCOMPARE(page->currentImageFile(), QString());
        QVERIFY(page->imageView()->item()->pixmap().isNull());
    }

    void annotationFileNames_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("annotation");
        // The first two rows differ only between the dots. Replacing just the last suffix keeps
        // photo.front.json and photo.back.json apart, where cutting at the first dot would make
        // both images share photo.json.
        QTest::newRow("two dots") << "photo.front.png" << "photo.front.json";
        QTest::newRow("other one") << "photo.back.png" << "photo.back.json";
        QTest::newRow("upper case") << "IMG_1.PNG" << "IMG_1.json";
        QTest::newRow("no extension") << "plain" << "plain.json";
    }

    void annotationFileNames()
    {
        QFETCH(QString, image);
        QFETCH(QString, annotation);
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        const QString path = dir + "names/" + image;
        // The name is checked twice: here from the path function alone, and below by saving and
        // reading the file at the expected place.
        QCOMPARE(ImageOperWidget::annotationFilePath(path), dir + "names/" + annotation);
        addPicture(path);
        auto page = shownAnnotationPage();
        page->showImage(path, QString());
        drawRect(page.get(), 10, 10, 60, 60);
        // Saves the image on show without switching away. The width of 400 found in the file is
        // that of the picture made by addPicture.
        page->saveSettingSlot();
        const QJsonObject doc = readPageJson(dir + "names/" + annotation);
        QCOMPARE(doc.value("shapes").toArray().size(), 1);
        QCOMPARE(doc.value("imageWidth").toInt(), 400);
    }

    void unwritableAnnotationKeepsTheDrawing()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        const QString a = addPicture(dir + "ro/A.png");
        const QString b = addPicture(dir + "ro/B.png");
        const QString c = addPicture(dir + "ro/C.png");
        QDir().mkpath(dir + "ro/A.json"); // a folder where the file would go
        coretest::writeFile(dir + "ro/C.json", "[1, 2]\n"); // not an object: not ours to replace
        auto page = shownAnnotationPage();
        VXNotifier::clearToastCalls();
        page->showImage(a, QString());
        drawRect(page.get(), 30, 30, 130, 130);
        typePageLabel(page->labelRows().first(), QStringLiteral("nut"));
        page->showImage(c, QString());
        drawRect(page.get(), 30, 30, 90, 90);
        page->showImage(b, QString());
        // One message comes from leaving A, whose target is a folder, and one from leaving C,
        // whose file holds an array. The first showImage leaves no image, so it adds none.
        QCOMPARE(VXNotifier::toastCalls().size(), 2);
        QCOMPARE(VXNotifier::toastCalls().first().text, QStringLiteral("Saving failed."));
        QCOMPARE(coretest::readFile(dir + "ro/C.json"), QByteArray("[1, 2]\n"));
        // The stores hold both drawings and their files were written.
        QVERIFY(QFile::exists(pageGraphicsFileOf(a)));
        QVERIFY(QFile::exists(pageLabelFileOf(a)));
        QVERIFY(QFile::exists(pageGraphicsFileOf(c)));
        // The drawing has to survive the failed annotation file: shapes and label come back
        // because the stores were updated whatever happened to that file.
        page->showImage(a, QString());
        QCOMPARE(kitOf(page.get())->currentROIs().size(), 1);
        QCOMPARE(pageRowTexts(page.get()), QStringList{"1:nut"});

        // A graphics file that cannot be written is told too, though the annotation file is.
        QDir().mkpath(pageGraphicsFileOf(b));
        VXNotifier::clearToastCalls();
        page->showImage(b, QString());
        drawRect(page.get(), 30, 30, 90, 90);
        page->showImage(c, QString());
        // Leaving A (its folder) and leaving B (its graphics file).
        QCOMPARE(VXNotifier::toastCalls().size(), 2);
        QCOMPARE(VXNotifier::toastCalls().last().text, QStringLiteral("Saving failed."));
        // The two kinds of file are written independently: B's annotation file holds its shape
        // although the graphics file could not be written.
        QCOMPARE(readPageJson(dir + "ro/B.json").value("shapes").toArray().size(), 1);
    }

    void unreadablePictureShowsNothing()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        const QString a = addPicture(dir + "bad/A.png");
        const QString broken = dir + "bad/B.png";
        coretest::writeFile(broken, "not a picture");
        auto page = shownAnnotationPage();
        page->showImage(a, QString());
        QVERIFY(!page->imageView()->item()->pixmap().isNull());
        // The page takes the path as its current image even though the picture cannot be decoded,
        // so it shows an empty view and not the picture of A.
        page->showImage(broken, QString());
        QCOMPARE(page->currentImageFile(), broken);
        QVERIFY(page->imageView()->item()->pixmap().isNull());
        // Still the image shown: it is saved when left.
        page->showImage(a, QString());
        QVERIFY(QFile::exists(dir + "bad/B.json"));
    }

    void removedImages()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        const QString a = addPicture(dir + "rm/A.png");
        const QString b = addPicture(dir + "rm/B.png");
        auto page = shownAnnotationPage();
        page->showImage(a, QString());
        drawRect(page.get(), 30, 30, 130, 130);
        // The shown image is not in this list, so its drawing stays as it is.
        page->isRemoveFile({b});
        QCOMPARE(page->currentImageFile(), a);
        QCOMPARE(page->labelRows().size(), 1);
        // Now the shown image is among the removed ones. The page resets without the usual save on
        // leaving, so neither file of A may appear; saving here would write files for an image
        // that is gone. The label history falls back to a single step at index 0.
        page->isRemoveFile({b, a});
        QCOMPARE(page->currentImageFile(), QString());
        QCOMPARE(page->labelRows().size(), 0);
        QCOMPARE(page->labelHistory().size(), 1);
        QCOMPARE(page->labelHistoryIndex(), 0);
        QCOMPARE(kitOf(page.get())->shapeCount(), 0);
        QVERIFY(!QFile::exists(dir + "rm/A.json"));
        QVERIFY(!QFile::exists(pageGraphicsFileOf(a)));
    }

    // ---- the label list and its undo history ---------------------------------------------

    void undoRedoTable()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        const QString a = addPicture(dir + "u/A.png", 600, 900);
        const QString b = addPicture(dir + "u/B.png");
        auto page = shownAnnotationPage(420); // a short list, so it scrolls
        page->showImage(a, QString());
        VXGraphicsROIKit *kit = kitOf(page.get());
        // The squares are 100 wide and start 150 apart, at x 40, 190 and 340. The gaps of 50 keep
        // each drag from starting on a shape already drawn.
        for (int i = 0; i < 3; ++i)
            drawRect(page.get(), 40.0 + 150 * i, 40, 140.0 + 150 * i, 140);
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:", "2:", "3:"}));
        QScrollBar *bar = page->labelScrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // After each new shape the list has to scroll to the end, so that the newest row is in
        // sight.
        QCOMPARE(bar->value(), bar->maximum());

        // Delete row 2 by its button: one label step, the shape gone too.
        const QString second = page->labelRows().at(1)->uuid();
        const int steps = page->labelHistory().size();
        QTest::mouseClick(page->labelRows().at(1)->deleteButton(), Qt::LeftButton);
        // The numbers are positions and not identities: the third shape's row moves up and now
        // reads 2.
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:", "2:"}));
        QCOMPARE(page->labelHistory().size(), steps + 1);
        QVERIFY(!kit->findROI(second));
        QCOMPARE(kit->shapeCount(), 2);

        // A label survives the undo and redo of a later shape's creation.
        typePageLabel(page->labelRows().at(0), QStringLiteral("cat"));
        drawRect(page.get(), 40, 300, 140, 400);
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:"}));
        clickTool(page.get(), "toolButtonBackward");
        // Undoing the new shape removes its row but keeps "cat", although that label was typed
        // after the row's own shape was made.
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:"}));
        clickTool(page.get(), "toolButtonForward");
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:"}));
        // Redo at the newest step does nothing.
        const int at = page->labelHistoryIndex();
        clickTool(page.get(), "toolButtonForward");
        QCOMPARE(page->labelHistoryIndex(), at);

        // Two undos, then a new shape: the redo steps are gone.
        clickTool(page.get(), "toolButtonBackward");
        clickTool(page.get(), "toolButtonBackward");
        // The first undo takes back the last drawing, the second the deletion of row 2, which is
        // why three rows are back. Typing "cat" made no step of its own, and the label also shows
        // in this older step; a history that kept labels per step would read "1:" here.
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:"}));
        drawRect(page.get(), 300, 300, 400, 400);
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:", "4:"}));
        const int newest = page->labelHistoryIndex();
        // The new shape cuts off the steps that had been undone and becomes the last one, so the
        // index must equal the size minus one and the redo below has nothing to do.
        QCOMPARE(newest, page->labelHistory().size() - 1);
        clickTool(page.get(), "toolButtonForward");
        QCOMPARE(page->labelHistoryIndex(), newest);
        QCOMPARE(kit->shapeCount(), 4);

        // Undo down to the oldest step, and once more: nothing.
        for (int i = 0; i < 20; ++i)
            clickTool(page.get(), "toolButtonBackward");
        QCOMPARE(page->labelHistoryIndex(), 0);
        QCOMPARE(page->labelRows().size(), 0);
        QCOMPARE(kit->shapeCount(), 0);
        for (int i = 0; i < 20; ++i)
            clickTool(page.get(), "toolButtonForward");
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:", "4:"}));

        // The image shown again comes back with its rows and its undo position.
        const int position = page->labelHistoryIndex();
        page->showImage(b, QString());
        QCOMPARE(page->labelRows().size(), 0);
        // Coming back to A restores the history position as well as the rows, so the undo below
        // must take away the fourth shape just as it would have before the switch.
        page->showImage(a, QString());
        QCOMPARE(page->labelHistoryIndex(), position);
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:", "4:"}));
        clickTool(page.get(), "toolButtonBackward");
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:"}));
        QCOMPARE(kit->shapeCount(), 3);
        // Returns to the newest step, so that the step added next goes at the end and cuts nothing
        // off.
        clickTool(page.get(), "toolButtonForward");

        // Unknown uuids still make a step equal to the current one.
        const auto before = page->labelHistory().size();
        // Taken by value, since the call below adds to the history.
        const auto current = page->labelHistory().at(page->labelHistoryIndex());
        const QStringList unknown{QStringLiteral("nope")};
        // The slot is called by name, so the returned bool also fails the test if no slot with
        // this name and a string list argument exists.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "removeImageROILabelsSlot", Q_ARG(QStringList, unknown)));
        QCOMPARE(page->labelHistory().size(), before + 1);
        QCOMPARE(page->labelHistory().last().size(), current.size());

        // Clean: every row goes, and one undo brings them back.
        clickTool(page.get(), "toolButtonClean");
        QCOMPARE(page->labelRows().size(), 0);
        // Cleaning counts as one step however many rows it removes, so a single undo has to bring
        // back all four.
        clickTool(page.get(), "toolButtonBackward");
        QCOMPARE(page->labelRows().size(), 4);
    }

    void selectionMarksRows()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        const QString a = addPicture(dir + "s/A.png");
        auto page = shownAnnotationPage();
        page->showImage(a, QString());
        // The squares run from x 20 to 100, 140 to 220 and 260 to 340, all between y 40 and 120;
        // the click further down relies on these numbers.
        for (int i = 0; i < 3; ++i)
            drawRect(page.get(), 20.0 + 120 * i, 40, 100.0 + 120 * i, 120);
        // These row pointers are used again further down, so nothing in between may rebuild the
        // rows.
        const QList<ImageROILabels *> rows = page->labelRows();
        auto marks = [&]() {
            QList<bool> out;
            for (ImageROILabels *r : page->labelRows())
                out << r->isSelected();
            return out;
        };
        const QStringList both{rows.at(0)->uuid(), rows.at(2)->uuid()};
        // Marks are replaced and not added: exactly the rows named in the list are marked, here
        // the first and the third.
        QVERIFY(QMetaObject::invokeMethod(page.get(), "scrollToROILabelsSlot", Q_ARG(QStringList, both)));
        QCOMPARE(marks(), (QList<bool>{true, false, true}));
        // One shape picked with the mouse in the view: only its row stays marked.
        clickTool(page.get(), "toolButtonMouse");
        // 260,80 lies on the left edge of the third square, which starts at 20 + 120 * 2 = 260.
        ViewMouse{page->imageView()}.click({260, 80});
        QCOMPARE(marks(), (QList<bool>{false, false, true}));
        // Focus into row 1: it is marked and its shape selected in the view.
        QTest::mouseClick(rows.at(0)->comboBox()->lineEdit(), Qt::LeftButton);
        QCOMPARE(marks(), (QList<bool>{true, false, false}));
        // The view draws a selected shape with a red pen, so the pen's colour tells whether the
        // selection went from the row to its shape.
        auto picked = [&](ImageROILabels *row) {
            return kitOf(page.get())->findROI(row->uuid())->shapePen().color() == QColor(Qt::red);
        };
        QVERIFY(picked(rows.at(0)));
        QVERIFY(!picked(rows.at(2)));
    }

    void copyAndDeleteInTheView()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        const QString a = addPicture(dir + "cp/A.png");
        auto page = shownAnnotationPage();
        page->showImage(a, QString());
        drawRect(page.get(), 20, 40, 100, 120);
        drawRect(page.get(), 140, 40, 220, 120);
        typePageLabel(page->labelRows().at(0), QStringLiteral("cat"));
        // Select the first shape, copy it with Ctrl+C: one step, the copy keeps its label.
        clickTool(page.get(), "toolButtonMouse");
        // 60,80 is the middle of the first square, which spans 20 to 100 across and 40 to 120
        // down.
        ViewMouse{page->imageView()}.click({60, 80});
        const int steps = page->labelHistory().size();
        page->imageView()->setFocus();
        QTest::keyClick(page->imageView(), Qt::Key_C, Qt::ControlModifier);
        // The copy gets a row of its own at the end, with the label of its source. Shape, row and
        // label have to arrive as one step, or a single undo would leave a copy without its label.
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:cat"}));
        QCOMPARE(page->labelHistory().size(), steps + 1);
        // The copy is selected: Delete in the view removes it and its row.
        const QString copy = page->labelRows().at(2)->uuid();
        // Deleting in the view has to remove the row as well, the opposite direction to the row's
        // own delete button. The uuid was read beforehand because the copy's row is gone
        // afterwards.
        QTest::keyClick(page->imageView(), Qt::Key_Delete);
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:"}));
        QVERIFY(!kitOf(page.get())->findROI(copy));
        // Undo brings the copy and its label back.
        clickTool(page.get(), "toolButtonBackward");
        QCOMPARE(pageRowTexts(page.get()), (QStringList{"1:cat", "2:", "3:cat"}));
    }

    void usedLabels()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        // Written before the page is made, so the page must start with this label and not with an
        // empty list.
        TrainRoiLabelStore::instance()->writeLabelHistory({QStringLiteral("old")});
        const QString a = addPicture(dir + "h/A.png");
        auto page = shownAnnotationPage();
        QCOMPARE(page->historyLabels(), QStringList{"old"});
        page->showImage(a, QString());
        drawRect(page.get(), 20, 20, 80, 80);
        drawRect(page.get(), 120, 20, 180, 80);
        const QString hislabel = TrainProjectInfo::instance()->imageRoiLabelDir() + "hislabel";
        // Labels are told apart by case, so "Cat" and "cat" are both added. "old" is known already
        // and neither repeats nor moves, which leaves old, Cat, cat in the order of first use.
        typePageLabel(page->labelRows().at(0), QStringLiteral("Cat"));
        typePageLabel(page->labelRows().at(1), QStringLiteral("cat"));
        typePageLabel(page->labelRows().at(0), QStringLiteral("old"));
        QCOMPARE(page->historyLabels(), (QStringList{"old", "Cat", "cat"}));
        // The labels are joined by a backquote with none at the end. The file has to be up to date
        // straight after the edits, without a switch of image.
        QCOMPARE(QString::fromUtf8(coretest::readFile(hislabel)), QStringLiteral("old`Cat`cat"));
        // Every row's box is refreshed when a label is used, not just the one that was edited, and
        // it shows the list from newest to oldest.
        for (ImageROILabels *row : page->labelRows())
            QCOMPARE(boxChoices(row->comboBox()), (QStringList{"cat", "Cat", "old"}));
        // The labels reach the shapes, and rows made later offer every label.
        QCOMPARE(kitOf(page.get())->currentROIs().at(1)->roiText(), QStringLiteral("cat"));
        drawRect(page.get(), 220, 20, 280, 80);
        QCOMPARE(boxChoices(page->labelRows().at(2)->comboBox()), (QStringList{"cat", "Cat", "old"}));
    }

    void shortcutsInTheList()
    {
        freshProject(QStringLiteral("OBJECT_DETECTION"));
        auto page = shownAnnotationPage();
        QSignalSpy prev(page.get(), &ImageOperWidget::prevImage);
        QSignalSpy next(page.get(), &ImageOperWidget::nextImage);
        page->labelScrollArea()->setFocus();
        // Ctrl+D asks for the next image and Ctrl+A for the previous one. The page sends these
        // signals even with no image shown, as here.
        QTest::keyClick(page->labelScrollArea(), Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(page->labelScrollArea(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(next.count(), 1);
        QCOMPARE(prev.count(), 1);
        // From a label box too, and a label typed but not yet ended is kept first.
        const QString a = addPicture(coretest::root().path() + "/keys/A.png");
        page->showImage(a, QString());
        drawRect(page.get(), 20, 20, 80, 80);
        ImageROILabels *row = page->labelRows().first();
        row->comboBox()->setFocus();
        // Typed without Return, so the text is still an open edit when the shortcut comes.
        QTest::keyClicks(row->comboBox(), "cat");
        QTest::keyClick(row->comboBox(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(next.count(), 2);
        QCOMPARE(row->labelText(), QStringLiteral("cat"));
        // The text must have reached the current history step and the shape, besides the row
        // itself, before anyone acts on the signal. A switch of image would otherwise save the old
        // label and lose the typed one.
        QCOMPARE(page->labelHistory().at(page->labelHistoryIndex()).first().label, QStringLiteral("cat"));
        QCOMPARE(kitOf(page.get())->currentROIs().first()->roiText(), QStringLiteral("cat"));
        row->comboBox()->setFocus();
        // In a plain line edit Ctrl+A selects all the text. Here it must reach the page as
        // "previous image" and leave the label as it is.
        QTest::keyClick(row->comboBox(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(prev.count(), 2);
        QCOMPARE(row->labelText(), QStringLiteral("cat"));
        // The view's own keys are passed on as well.
        page->imageView()->setFocus();
        QTest::keyClick(page->imageView(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(next.count(), 3);
    }

    // ---- image classification ------------------------------------------------------------

    void classificationLabel()
    {
        const QString dir = freshProject(QStringLiteral("IMAGE_CLASSIFICATION"));
        const QString a = addPicture(dir + "c/A.png");
        const QString b = addPicture(dir + "c/B.png");
        // B starts with a file that has a key of its own and no shapes, to show later what a label
        // save touches.
        coretest::writeFile(dir + "c/B.json", QJsonDocument(QJsonObject{{"imageLabel", "x"}, {"mine", true}}).toJson());
        auto page = shownAnnotationPage();
        // The label row stays hidden until an image is shown, as there is nothing yet that a label
        // could belong to.
        QVERIFY(!page->imageLabels()->isVisible());
        page->showImage(a, QStringLiteral("cat"));
        QVERIFY(page->imageLabels()->isVisible());
        QCOMPARE(page->imageLabels()->currentLabel(), QStringLiteral("cat"));
        QSignalSpy label(page.get(), &ImageOperWidget::setImageLabel);
        // The tree's answer to setImageLabel, as the main dialog wires it.
        connect(page.get(), &ImageOperWidget::setImageLabel, [&](const QString &file, const QString &text) {
            TrainImageList::instance()->setLabel(file, text);
            page->saveSettingSlot(file);
        });
        QLineEdit *edit = page->imageLabels()->comboBox()->lineEdit();
        page->imageLabels()->comboBox()->setFocus();
        edit->clear();
        QTest::keyClicks(page->imageLabels()->comboBox(), "dog");
        QTest::keyClick(page->imageLabels()->comboBox(), Qt::Key_Return);
        QCOMPARE(label.count(), 1);
        QCOMPARE(label.first(), (QList<QVariant>{a, "dog"}));
        // A new file holds the whole document.
        const QJsonObject doc = readPageJson(dir + "c/A.json");
        // Comparing parsed objects leaves key order and white space out of it: the new file has to
        // hold exactly what annotationJson builds for this image.
        QCOMPARE(doc, QJsonDocument::fromJson(TrainProjectInfo::instance()->annotationJson(a)).object());
        QCOMPARE(doc.value("imageLabel").toString(), QStringLiteral("dog"));
        QCOMPARE(doc.value("imageWidth").toInt(), 400);

        // A label given by the tree, and a batch save of another image's file.
        page->changeImageLabel(QStringLiteral("owl"));
        QCOMPARE(page->imageLabels()->currentLabel(), QStringLiteral("owl"));
        QCOMPARE(label.count(), 1);
        // The list gets the label first, as the batch save is given paths and no texts. B is not
        // the image on show, so its file must be saved without the page switching to it.
        TrainImageList::instance()->setLabel(b, QStringLiteral("owl"));
        page->saveSettingImageLabelSlot({b});
        const QJsonObject bDoc = readPageJson(dir + "c/B.json");
        QCOMPARE(bDoc.value("imageLabel").toString(), QStringLiteral("owl"));
        // An existing file has its label replaced and nothing else: its own key stays and no
        // "shapes" key is added.
        QVERIFY(bDoc.value("mine").toBool());
        QVERIFY(!bDoc.contains("shapes"));
        // No shape tools: a drag on the view draws nothing.
        ViewMouse{page->imageView()}.drag({20, 20}, {200, 200});
        QCOMPARE(kitOf(page.get())->shapeCount(), 0);
    }

    // ---- the picture ---------------------------------------------------------------------

    void screenshot()
    {
        const QString dir = freshProject(QStringLiteral("OBJECT_DETECTION"));
        // Both labels are known before the page is made, so they can be offered in the rows when
        // the picture is taken.
        TrainRoiLabelStore::instance()->writeLabelHistory({QStringLiteral("bolt"), QStringLiteral("nut")});
        const QString a = addPicture(dir + "shot/A.png", 800, 600);
        VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
        auto page = shownAnnotationPage();
        page->showImage(a, QString());
        drawRect(page.get(), 160, 150, 360, 350);
        drawRect(page.get(), 400, 200, 660, 400);
        typePageLabel(page->labelRows().at(0), QStringLiteral("nut"));
        typePageLabel(page->labelRows().at(1), QStringLiteral("bolt"));
        clickTool(page.get(), "toolButtonRect");
        // Looks through the text property of every child widget for a leftover "#ID". Widgets
        // without such a property give an empty string and pass.
        for (QWidget *w : page->findChildren<QWidget *>()) {
            const QString text = w->property("text").toString();
            QVERIFY2(!text.contains("#ID"), qPrintable(text));
        }
        QVERIFY(vxtest::shootScreen(page.get(), "annotationpage"));
        const QImage shot = page->grab().toImage();
        // Compares a pixel near the corner with one inside the page, so a grab filled with a
        // single colour fails.
        QVERIFY(shot.pixel(5, 5) != shot.pixel(shot.width() / 2, shot.height() / 3));
        page->close();
    }

    void screenshotClassification()
    {
        const QString dir = freshProject(QStringLiteral("IMAGE_CLASSIFICATION"));
        const QString a = addPicture(dir + "shot/A.png", 800, 600);
        auto page = shownAnnotationPage();
        page->showImage(a, QStringLiteral("bolt"));
        // The label goes to another value and back, so the picture shows a row that has been
        // updated twice and ends on the label it began with.
        page->changeImageLabel(QStringLiteral("nut"));
        page->changeImageLabel(QStringLiteral("bolt"));
        QVERIFY(vxtest::shootScreen(page.get(), "annotationpage_classification"));
        page->close();
    }
};

// Stands inside the namespace so that the class can be named without a prefix. The moc include
// after it is needed because the class is declared in this .cpp file.
VX_CORE_TEST_MAIN(TestAnnotationPage)
} // namespace annotationpagetests

#include "tst_annotationpage.moc"
