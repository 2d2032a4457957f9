// The training image tree on real folders of generated pictures: what adding folders and
// files lists, records and imports, loading a project's list, opening and stepping through
// images, the search, the delete command in both modes, batch labels, the marks and labels
// the annotation page reports back, the results file, and the several-folder dialog.

#include "trainingtest.h"

#include "filefilterproxymodel.h"
#include "imagepathindex.h"
#include "imagetreewidget.h"
#include "trainimagelist.h"
#include "trainroilabelstore.h"
#include "trainroistore.h"
#include "vxnotifier.h"
#include "vxscreenaudit.h"
#include "vxuihelper.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

using namespace trainingtest;

namespace {

// The counter gives each call its own parent, such as pics1/A and then pics2/B, so a test can
// reuse a name without meeting files of an earlier one. The name stays the last part of the path,
// which shown() and folderIndex() rely on, and there is no trailing slash, so callers add "/"
// themselves.
QString newFolder(const QString &name)
{
    static int n = 0;
    const QString dir = coretest::root().path() + QStringLiteral("/pics%1/").arg(++n) + name;
    QDir().mkpath(dir);
    return dir;
}

// Small real pictures; the format follows the suffix whatever its case.
QString picture(const QString &path, QRgb colour = qRgb(40, 120, 200))
{
    // Creates missing parents, so a name such as "sub/e.png" also makes the sub-folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(24, 16, QImage::Format_RGB32);
    img.fill(colour);
    // suffix() takes what follows the last dot, so "a.b.jpg" is written as JPG. "C.JpEg" goes to
    // "JPEG" here and to "JPG" below.
    QByteArray format = QFileInfo(path).suffix().toUpper().toLatin1();
    if (format == "JPEG")
        format = "JPG";
    img.save(path, format.constData());
    return path;
}

// Takes a folder without a trailing slash; the names may contain sub-folders, which picture()
// creates.
void pictures(const QString &folder, const QStringList &names)
{
    for (const QString &n : names)
        picture(folder + QLatin1Char('/') + n);
}

// Makes every file dialog asked for from now on return these paths at once, until the hook is
// replaced or init() drops it. An empty list plays the cancelled dialog. The hook keeps the
// pointer and writes through it at the time of the dialog, so the string behind kind has to live
// as long as the hook does.
void answerDialogs(const QStringList &paths, QString *kind = nullptr)
{
    VXUIHelper::setDialogHook([paths, kind](const QString &k, const QString &) {
        if (kind)
            *kind = k;
        return paths;
    });
}

// "folder text: image image | ..." of the tree as the view shows it (search applied).
QString shown(const ImageTreeWidget &tree)
{
    // The view's model, not sourceModel(), because the search filters what the view gets.
    const QAbstractItemModel *m = tree.treeView()->model();
    QStringList out;
    for (int f = 0; f < m->rowCount(); ++f) {
        const QModelIndex folder = m->index(f, 0);
        QStringList names;
        for (int r = 0; r < m->rowCount(folder); ++r)
            names << m->index(r, 0, folder).data().toString();
        // Only the last part of the folder text is kept, as the parents' numbers differ from call
        // to call. A folder without visible images still gives "a: ", so two of them read "a:  |
        // b: " with two spaces before the bar.
        out << QFileInfo(folder.data().toString()).fileName() + QStringLiteral(": ") + names.join(' ');
    }
    return out.join(QStringLiteral(" | "));
}

// Finds a row by its exact, case-sensitive name and returns an index of the view's model, ready
// for its selection model. The first folder with a match wins, so a name found in two folders
// gives the upper one. An image hidden by the search gives an invalid index. Column 0 holds the
// name, column 1 the label text or the mark. Adding, deleting or searching can outdate the index,
// so fetch it again afterwards.
QModelIndex imageIndex(const ImageTreeWidget &tree, const QString &name, int column = 0)
{
    const QAbstractItemModel *m = tree.treeView()->model();
    for (int f = 0; f < m->rowCount(); ++f) {
        const QModelIndex folder = m->index(f, 0);
        for (int r = 0; r < m->rowCount(folder); ++r)
            if (m->index(r, 0, folder).data().toString() == name)
                return m->index(r, column, folder);
    }
    return QModelIndex();
}

// Compares the end of the folder text. Passing "/a" with its slash matches the whole folder name,
// where "a" alone would also match a folder such as "data".
QModelIndex folderIndex(const ImageTreeWidget &tree, const QString &endsWith)
{
    const QAbstractItemModel *m = tree.treeView()->model();
    for (int f = 0; f < m->rowCount(); ++f)
        if (m->index(f, 0).data().toString().endsWith(endsWith))
            return m->index(f, 0);
    return QModelIndex();
}

// The mark is the decoration of column 1. A row that is not there has no icon either, so a false
// result alone does not show that the image is listed.
bool hasMarkIcon(const ImageTreeWidget &tree, const QString &name)
{
    return !imageIndex(tree, name, 1).data(Qt::DecorationRole).value<QIcon>().isNull();
}

// Makes the row current and the only selected one, through the selection model. No mouse event or
// visible window is needed. Choosing the row that is already current emits no currentChanged, so a
// test has to move away first to open the same image again.
void click(ImageTreeWidget &tree, const QString &name)
{
    tree.treeView()->selectionModel()->setCurrentIndex(
        imageIndex(tree, name), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Changes the selection but leaves the current index alone, so rows can be chosen for a command
// without going through the change of current row that click() makes. Rows selects whole rows, as
// selectedRows() counts only rows selected in all columns.
void selectOnly(ImageTreeWidget &tree, const QList<QModelIndex> &rows)
{
    QItemSelectionModel *sel = tree.treeView()->selectionModel();
    sel->clearSelection();
    for (const QModelIndex &i : rows)
        sel->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Texts of all toasts since the last clearToastCalls(), in order. init() clears them, and a test
// that checks a second step clears them again in between.
QStringList toastTexts()
{
    QStringList out;
    for (const VXNotifier::ToastCall &c : VXNotifier::toastCalls())
        out << c.text;
    return out;
}

// As the user types: every keystroke searches; an emptied field searches for everything.
void search(ImageTreeWidget &tree, const QString &text)
{
    // clear() emits textChanged but not textEdited, so emptying the field does not count as
    // typing. That is why the empty search below emits textEdited itself. Typing "cat" instead
    // gives three searches: "c", "ca" and "cat".
    tree.searchLineEdit()->clear();
    if (text.isEmpty())
        emit tree.searchLineEdit()->textEdited(QString());
    else
        QTest::keyClicks(tree.searchLineEdit(), text);
}

// Expected texts go through the same translation as the interface, so a changed wording does not
// break a test.
QString tr_(const char *key) { return VXI18nUtil::translate(QString::fromLatin1(key)); }

// Paths of the records in list order. Unlike shown(), it is untouched by the search and by how the
// tree groups its rows.
QStringList list()
{
    QStringList out;
    for (int i = 0; i < TrainImageList::instance()->count(); ++i)
        out << TrainImageList::instance()->imageAt(i).imageFilePathName;
    return out;
}

// Must be called before the action that opens the dialog: the action blocks in the dialog's own
// event loop, and the timer set here fires inside that loop. It serves one dialog. Whatever act
// captures by reference must still exist when the dialog opens.
void answerNextDialog(const std::function<void(QDialog *)> &act)
{
    QTimer::singleShot(0, [act] {
        QElapsedTimer t;
        t.start();
        // The timer may fire before the dialog has become the active modal widget, so events are
        // processed until it has. After three seconds without a dialog the wait ends and act is
        // not called; the checks that follow then show what is missing.
        while (!qobject_cast<QDialog *>(QApplication::activeModalWidget()) && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            act(dlg);
    });
}

// Writes the annotation file beside the image. completeBaseName() drops only the last suffix:
// "a.b.png" gets "a.b.json", while "a.png" and "a.jpeg" share "a.json".
void writeLabelMe(const QString &imagePath, const QJsonObject &o)
{
    const QFileInfo fi(imagePath);
    coretest::writeFile(fi.path() + '/' + fi.completeBaseName() + ".json", QJsonDocument(o).toJson());
}

} // namespace

// The tests work on process-wide objects: the image list, the two shape stores, the recorded
// toasts and the hooks. init() resets them, so no test depends on another. Where a test builds a
// tree, it calls makeProject() first, because the project type in force decides what the tree
// offers, for example the batch label action.
class TestImageTree : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. Loading a language gives tr_() and the widgets the same
    // texts to show.
    void initTestCase()
    {
        VXI18nUtil::instance()->loadLanguage(QStringLiteral("en"));
    }

    // Runs before each test and before each data row of a test.
    void init()
    {
        TrainImageList::instance()->clear();
        TrainRoiLabelStore::instance()->clear();
        TrainRoiStore::instance()->clear();
        VXNotifier::clearToastCalls();
        // Hooks left by the previous test may hold pointers or references to its local variables,
        // such as its tree. Dropping them here keeps them from being called once those are gone.
        VXUIHelper::setDialogHook({});
        ImageTreeWidget::setMenuHook({});
    }

    void addingFoldersListsOnlyTheirOwnImages()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString a = newFolder("A");
        // Four names count: suffixes match in any case. The picture in the sub-folder and the one
        // starting with a dot must stay out, as must the text file written next.
        pictures(a, {"b.PNG", "a.png", "C.JpEg", "d.bmp", "sub/e.png", ".hidden.png"});
        coretest::writeFile(a + "/notes.txt", "x");
        const QString b = newFolder("B");
        pictures(b, {"z.jpg"});
        const QString empty = newFolder("Empty");
        // Its only picture lies one level down, so this folder counts as having none.
        pictures(empty, {"sub/only.png"});
        ImageTreeWidget tree(0);
        QString kind;
        answerDialogs({a, empty, b}, &kind);
        tree.addDirButton()->click();
        QCOMPARE(kind, QStringLiteral("opendirs"));
        // Folders stand in the order the dialog returned them, and the empty one gets no row.
        // Within a folder the names sort without regard to case: C.JpEg comes between b.PNG and
        // d.bmp, where a plain comparison would put it first.
        QCOMPARE(shown(tree), QStringLiteral("A: a.png b.PNG C.JpEg d.bmp | B: z.jpg"));
        QCOMPARE(list(), QStringList({a + "/a.png", a + "/b.PNG", a + "/C.JpEg", a + "/d.bmp", b + "/z.jpg"}));
        QCOMPARE(toastTexts(), QStringList{tr_("#IDS_NoImage_In_Dir")});
        // The counter reads marked / total: none of 4 + 1 pictures is marked.
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 0 / 5");
        QCOMPARE(folderIndex(tree, "/A").data(Qt::ToolTipRole).toString(), a);
        QCOMPARE(imageIndex(tree, "d.bmp").data(Qt::ToolTipRole).toString(), a + "/d.bmp");
        // Keeps processing events until the row is expanded, so an expansion that comes only after
        // control returns to the event loop is accepted too.
        QTRY_VERIFY(tree.treeView()->isExpanded(folderIndex(tree, "/B")));

        // Again, after a picture came and one went: the row moves to the end and lists what
        // is there now; surviving images keep their records (and uuids), the gone one leaves.
        const QString uuidA = TrainImageList::instance()->uuidOf(a + "/a.png");
        QFile::remove(a + "/d.bmp");
        pictures(a, {"e.png"});
        answerDialogs({a});
        tree.addDirButton()->click();
        QCOMPARE(shown(tree), QStringLiteral("B: z.jpg | A: a.png b.PNG C.JpEg e.png"));
        // Files of the project are named by an image's uuid, as the import and delete tests show.
        // A new uuid would cut the image off from its annotations.
        QCOMPARE(TrainImageList::instance()->uuidOf(a + "/a.png"), uuidA);
        // One record of B plus four of A: d.bmp went and e.png came, so the total is unchanged.
        QCOMPARE(TrainImageList::instance()->count(), 5);
        QVERIFY(TrainImageList::instance()->uuidOf(a + "/d.bmp").isEmpty());

        // A folder emptied meanwhile keeps its row as it was.
        VXNotifier::clearToastCalls();
        QFile::remove(b + "/z.jpg");
        answerDialogs({b});
        tree.addDirButton()->click();
        // The record of z.jpg outlives its file here; adding a folder that has no pictures left
        // only reports that.
        QCOMPARE(shown(tree), QStringLiteral("B: z.jpg | A: a.png b.PNG C.JpEg e.png"));
        QCOMPARE(toastTexts(), QStringList{tr_("#IDS_NoImage_In_Dir")});

        // Cancelled: nothing.
        answerDialogs({});
        tree.addDirButton()->click();
        QCOMPARE(TrainImageList::instance()->count(), 5);
    }

    void addingFilesSkipsListedOnesAndFilesThemByFolder()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString one = newFolder("one");
        const QString two = newFolder("two");
        pictures(one, {"cat.png", "dog.png"});
        pictures(two, {"cat.png"});
        ImageTreeWidget tree(0);
        QString kind;
        answerDialogs({one + "/cat.png"}, &kind);
        tree.addImageButton()->click();
        QCOMPARE(kind, QStringLiteral("openfiles"));
        // Four answers with four outcomes: one/cat.png is listed already and skipped, dog.png
        // joins the existing row, two/cat.png has a known name but another folder and gets a row
        // of its own, and missing.png does not exist and is left out.
        answerDialogs({one + "/cat.png", one + "/dog.png", two + "/cat.png", one + "/missing.png"});
        tree.addImageButton()->click();
        QCOMPARE(shown(tree), QStringLiteral("one: cat.png dog.png | two: cat.png"));
        QCOMPARE(list(), QStringList({one + "/cat.png", one + "/dog.png", two + "/cat.png"}));
        QVERIFY(tree.treeView()->isExpanded(folderIndex(tree, "/two")));
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 0 / 3");
        // The same folder written another way is another folder.
        answerDialogs({one + "/./dog.png"});
        tree.addImageButton()->click();
        // Top-level rows of the source model are folders: one, two and "one/.", since folders are
        // told apart by the text of their path.
        QCOMPARE(tree.sourceModel()->rowCount(), 3);
    }

    void imagesSharingAnAnnotationFileAreNotBothAdded()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString dir = newFolder("same");
        // By annotation file these are three groups: a.b.json for a.b.jpg and a.b.png, a.json for
        // a.jpeg and a.png, and c.json for c.png.
        pictures(dir, {"a.png", "a.jpeg", "a.b.png", "a.b.jpg", "c.png"});
        ImageTreeWidget tree(0);
        answerDialogs({dir});
        tree.addDirButton()->click();
        // In name order the first image of each group stays: a.b.jpg before a.b.png, and a.jpeg
        // before a.png.
        QCOMPARE(shown(tree), QStringLiteral("same: a.b.jpg a.jpeg c.png"));
        // Two images were refused, yet the user sees one message for the whole folder.
        QCOMPARE(toastTexts(), QStringList{tr_("#IDS_Annotation_Name_Collision")});
        VXNotifier::clearToastCalls();
        // The check also covers images listed earlier: a.png collides with the a.jpeg already in
        // the project.
        answerDialogs({dir + "/a.png"});
        tree.addImageButton()->click();
        QCOMPARE(TrainImageList::instance()->count(), 3);
        QCOMPARE(toastTexts(), QStringList{tr_("#IDS_Annotation_Name_Collision")});
    }

    void projectListFillsTheTreeFolderByFolder_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("classification") << "IMAGE_CLASSIFICATION";
        QTest::newRow("detection") << "OBJECT_DETECTION";
    }
    // The list is filled before the tree exists, as when a project is opened, and the tree's
    // constructor builds the rows from it.
    void projectListFillsTheTreeFolderByFolder()
    {
        QFETCH(QString, type);
        makeProject(QStringLiteral("p"), type);
        const QString a = newFolder("A");
        const QString b = newFolder("B");
        int n = 0;
        // The folders alternate, A, B, A, so the tree has to collect 1.png and 3.png under one row
        // although 2.png lies between them in the list.
        for (const QString &path : {a + "/1.png", b + "/2.png", a + "/3.png"}) {
            TrainImageInfo info;
            info.imageFilePathName = picture(path);
            info.imageFilePath = QFileInfo(path).path();
            info.imageFileName = QFileInfo(path).fileName();
            // The counter is raised here and read by the next two lines, so these must stay in
            // this order. Only the third image, 3.png, gets a label, the mark and the check.
            info.imageLabel = ++n == 3 ? QStringLiteral("<b>dog</b>") : QString();
            info.bIsMarked = n == 3;
            info.bIsChecked = n == 3;
            TrainImageList::instance()->addImage(info);
        }
        ImageTreeWidget tree(0);
        QCOMPARE(shown(tree), QStringLiteral("A: 1.png 3.png | B: 2.png"));
        QVERIFY(tree.treeView()->isExpanded(folderIndex(tree, "/B")));
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 1 / 3");
        // Column 1 depends on the project type: classification shows the label as text and no
        // icon, detection shows the icon and leaves the text empty.
        if (type == QLatin1String("IMAGE_CLASSIFICATION")) {
            QCOMPARE(imageIndex(tree, "3.png", 1).data().toString(), QStringLiteral("<b>dog</b>"));
            // A label is never markup in its tool tip.
            QVERIFY(!imageIndex(tree, "3.png", 1).data(Qt::ToolTipRole).toString().contains("<b>"));
            QVERIFY(!hasMarkIcon(tree, "3.png"));
            QVERIFY(tree.batchAnnotationAction());
        } else {
            QVERIFY(imageIndex(tree, "3.png", 1).data().toString().isEmpty());
            QVERIFY(hasMarkIcon(tree, "3.png") && !hasMarkIcon(tree, "1.png"));
            QVERIFY(!tree.batchAnnotationAction());
        }
        // The delete test picks the last menu entry to delete, so this order matters to it as
        // well.
        QCOMPARE(tree.contextMenu()->actions().last(), tree.deleteImageAction());
    }

    void annotationFilesBesideAddedImagesAreImported()
    {
        const QString project = makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString dir = newFolder("labelled");
        pictures(dir, {"a.png", "b.png", "c.png"});
        // One rectangle given by two opposite corners, which is enough for the image to count as
        // marked.
        writeLabelMe(dir + "/a.png", QJsonObject{{"shapes", QJsonArray{QJsonObject{
            {"label", "cat"}, {"shape_type", "rectangle"}, {"points", QJsonArray{QJsonArray{1, 2}, QJsonArray{9, 8}}}}}}});
        // An unreadable annotation file must not stop the import: c.png is listed but stays
        // unmarked.
        coretest::writeFile(dir + "/c.json", "not json");
        ImageTreeWidget tree(0);
        answerDialogs({dir});
        tree.addDirButton()->click();
        QVERIFY(hasMarkIcon(tree, "a.png"));
        QVERIFY(!hasMarkIcon(tree, "b.png") && !hasMarkIcon(tree, "c.png"));
        QVERIFY(TrainImageList::instance()->isChecked(dir + "/a.png"));
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 1 / 3");
        const QJsonArray shapes = TrainRoiStore::instance()->imageShapesJson(dir + "/a.png");
        QCOMPARE(shapes.size(), 1);
        QCOMPARE(shapes.at(0).toObject().value("label").toString(), QStringLiteral("cat"));
        // The path is built while the image is still listed, because uuidOf() returns an empty
        // string once the record is gone.
        const QString graphics = project + "objectDetection/" + TrainImageList::instance()->uuidOf(dir + "/a.png");
        QVERIFY(QFile::exists(graphics));
        // Deleted from the project: its shapes and their file go with it.
        selectOnly(tree, {imageIndex(tree, "a.png")});
        tree.removeImageButton()->click();
        QVERIFY(!QFile::exists(graphics));
        QVERIFY(!TrainRoiStore::instance()->contains(dir + "/a.png"));
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 0 / 2");

        makeProject(QStringLiteral("q"), QStringLiteral("IMAGE_CLASSIFICATION"));
        // The new tree takes its rows from this list, so b.png and c.png of the first project must
        // not still be in it; the total expected below is 2.
        TrainImageList::instance()->clear();
        const QString cls = newFolder("classes");
        pictures(cls, {"x.png", "y.png"});
        // A classification project reads the imageLabel of the file, where the detection project
        // above read its shapes.
        writeLabelMe(cls + "/x.png", QJsonObject{{"imageLabel", "dog"}});
        ImageTreeWidget classes(0);
        answerDialogs({cls});
        classes.addDirButton()->click();
        QCOMPARE(imageIndex(classes, "x.png", 1).data().toString(), QStringLiteral("dog"));
        QVERIFY(imageIndex(classes, "y.png", 1).data().toString().isEmpty());
        QCOMPARE(classes.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 1 / 2");
    }

    void openingAndSteppingThroughImages()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("IMAGE_CLASSIFICATION"));
        const QString f1 = newFolder("f1");
        const QString f2 = newFolder("f2");
        const QString f3 = newFolder("f3");
        const QString f4 = newFolder("f4");
        // The names are chosen for the search further down: "x" leaves f1 and f3 with images and
        // hides everything in f2 and f4.
        pictures(f1, {"x1.png", "x2.png"});
        pictures(f2, {"y1.png"});
        pictures(f3, {"x3.png"});
        pictures(f4, {"y2.png"});
        ImageTreeWidget tree(0);
        answerDialogs({f1, f2, f3, f4});
        tree.addDirButton()->click();
        // Created after the folders were added, so it counts only the images opened from here on.
        QSignalSpy opened(&tree, SIGNAL(selectImageFile(QString, QString)));
        auto last = [&]() { return opened.isEmpty() ? QString() : opened.last().at(0).toString(); };

        tree.prevImage(); // nothing opened yet
        QVERIFY(opened.isEmpty());
        click(tree, "x1.png");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.last(), (QList<QVariant>{f1 + "/x1.png", QString()}));
        // Folder rows and label cells open nothing.
        tree.treeView()->setCurrentIndex(folderIndex(tree, "/f2"));
        QCOMPARE(opened.size(), 1);
        tree.prevImage(); // the first image of the first folder
        QCOMPARE(opened.size(), 1);

        // Stepping starts from the open image, not from the view's current row: f2 was made
        // current above, yet the first step must give x2.png, the one after x1.png.
        const QStringList forward{f1 + "/x2.png", f2 + "/y1.png", f3 + "/x3.png", f4 + "/y2.png"};
        for (const QString &p : forward) {
            const int before = opened.size();
            tree.nextImage();
            QCOMPARE(opened.size(), before + 1); // once per step
            QCOMPARE(last(), p);
            QCOMPARE(tree.currentImage(), p);
        }
        tree.nextImage(); // the last image of the last folder
        // One click and four steps make five; at the end stepping neither wraps round nor opens
        // the last image again.
        QCOMPARE(opened.size(), 5);
        // Each step has to replace the selection. If it only added to it, a later delete would
        // take every image passed on the way.
        QCOMPARE(tree.treeView()->selectionModel()->selectedRows().size(), 1);

        // Folders whose images the search hides are stepped over, both ways; the last and
        // first folders are reached.
        search(tree, "x");
        // A search changes which image is open, so each round of stepping first clicks its own
        // starting point.
        click(tree, "x2.png");
        tree.nextImage();
        QCOMPARE(last(), f3 + "/x3.png");
        tree.prevImage();
        QCOMPARE(last(), f1 + "/x2.png");
        search(tree, QString());
        click(tree, "x3.png");
        tree.nextImage();
        QCOMPARE(last(), f4 + "/y2.png");
        tree.prevImage();
        tree.prevImage();
        // From y2.png the two steps back give x3.png and then y1.png: with the search emptied, f2
        // is no longer skipped.
        QCOMPARE(last(), f2 + "/y1.png");
        QCOMPARE(tree.treeView()->selectionModel()->selectedRows().size(), 1);
    }

    void anImageDeletedOutsideLeavesTheProjectWhenOpened()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString a = newFolder("a");
        const QString b = newFolder("b");
        pictures(a, {"1.png", "2.png"});
        pictures(b, {"3.png"});
        ImageTreeWidget tree(0);
        answerDialogs({a, b});
        tree.addDirButton()->click();
        QSignalSpy opened(&tree, SIGNAL(selectImageFile(QString, QString)));
        // Both files go only after they were listed, so the tree learns of it when the rows are
        // clicked.
        QFile::remove(a + "/2.png");
        QFile::remove(b + "/3.png");
        click(tree, "2.png");
        QVERIFY(opened.isEmpty());
        QCOMPARE(toastTexts(), QStringList{tr_("#IDS_Image_Is_Not_Exist")});
        // Only the clicked image leaves. 3.png is missing on disk too but keeps its row until
        // someone tries to open it.
        QCOMPARE(shown(tree), QStringLiteral("a: 1.png | b: 3.png"));
        click(tree, "3.png");
        QVERIFY(opened.isEmpty());
        // Its last image gone, folder b loses its row as well.
        QCOMPARE(shown(tree), QStringLiteral("a: 1.png"));
        QCOMPARE(list(), QStringList{a + "/1.png"});
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 0 / 1");
        // No image is open, so there is nothing to step from and the remaining 1.png is not opened
        // by itself.
        tree.nextImage();
        QVERIFY(opened.isEmpty());
        click(tree, "1.png");
        QCOMPARE(opened.size(), 1);
    }

    void deletingInTheAnnotationTree()
    {
        const QString project = makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString a = newFolder("a");
        const QString b = newFolder("b");
        pictures(a, {"1.png", "2.png", "3.png"});
        pictures(b, {"4.png", "5.png"});
        ImageTreeWidget tree(0);
        answerDialogs({a, b});
        tree.addDirButton()->click();
        // A label file of the project for an image that goes.
        const QString labelFile = project + "objectDetection/imageRoiLabel/"
                                  + TrainImageList::instance()->uuidOf(b + "/4.png");
        // The content does not matter; the file only has to exist, so that its removal can be seen
        // later.
        coretest::writeFile(labelFile, "{}");
        QSignalSpy removed(&tree, &ImageTreeWidget::removedFiles);

        // Nothing chosen: nothing goes, the signal still comes.
        tree.removeImageButton()->click();
        QCOMPARE(removed.size(), 1);
        QVERIFY(removed.last().at(0).value<QList<QString>>().isEmpty());

        // A folder row and one of its own images: only that image.
        selectOnly(tree, {folderIndex(tree, "/a"), imageIndex(tree, "2.png")});
        // If the folder row counted here, 1.png and 3.png would be deleted along with the image
        // the user picked.
        tree.removeImageButton()->click();
        QCOMPARE(removed.last().at(0).value<QList<QString>>(), QList<QString>{a + "/2.png"});
        QCOMPARE(shown(tree), QStringLiteral("a: 1.png 3.png | b: 4.png 5.png"));

        // A folder row alone: all its images and the row, through the context menu.
        selectOnly(tree, {folderIndex(tree, "/b")});
        // The hook takes the place of the user's choice in the menu and returns the chosen entry;
        // the last one is the delete command.
        ImageTreeWidget::setMenuHook([&](QMenu *menu, const QPoint &) {
            return menu->actions().last();
        });
        emit tree.treeView()->customContextMenuRequested(QPoint(5, 5));
        // Rows are removed from the bottom up, so that the numbers of those still to go stay
        // valid. That is why 5.png is reported before 4.png.
        QCOMPARE(removed.last().at(0).value<QList<QString>>(), (QList<QString>{b + "/5.png", b + "/4.png"}));
        QCOMPARE(shown(tree), QStringLiteral("a: 1.png 3.png"));
        QCOMPARE(list(), QStringList({a + "/1.png", a + "/3.png"}));
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 0 / 2");
        QVERIFY(!QFile::exists(labelFile));
        // The pictures themselves stay.
        QVERIFY(QFile::exists(b + "/4.png") && QFile::exists(a + "/2.png"));
        QVERIFY(!tree.hasCurrentImage());

        // A dismissed menu does nothing.
        ImageTreeWidget::setMenuHook([](QMenu *, const QPoint &) { return nullptr; });
        selectOnly(tree, {imageIndex(tree, "1.png")});
        // Deleting with nothing to delete would still emit the signal, so an unchanged count shows
        // that the command did not run at all.
        const int signals_ = removed.size();
        emit tree.treeView()->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(removed.size(), signals_);
        QCOMPARE(TrainImageList::instance()->count(), 2);
    }

    void deletingAugmentationResultsAsksAndRemovesOnlyCopies()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString root = newFolder("result");
        // Folder and file prefix need not agree: copies in "rotate" start with "rotation". The
        // last name has hyphens of its own before the number, and the second one another suffix.
        const QStringList copies{"translation/translation-0.png", "rotate/rotation-1.jpeg",
                                 "noise/noise-salt-and-pepper-2.png"};
        for (const QString &c : copies) {
            picture(root + '/' + c);
            writeLabelMe(root + '/' + c, QJsonObject{{"shapes", QJsonArray()}});
        }
        // A picture that lies in one of the result folders but does not have the name of a copy.
        picture(root + "/translation/holiday.png");
        writeLabelMe(root + "/translation/holiday.png", QJsonObject());
        // The reverse case: the name of a copy, in a folder that is none of the result folders.
        picture(root + "/Other/translation-5.png");
        ImageTreeWidget tree(1);
        QVERIFY(tree.addDirButton()->isHidden() && tree.addImageButton()->isHidden());
        QVERIFY(tree.markedCountLabel()->isHidden());
        QVERIFY(!tree.batchAnnotationAction());
        // The hidden counter belongs to the annotation tree; loading results must not change its
        // text.
        const QString before = tree.markedCountLabel()->text();
        tree.addDataEnhanceResult(root + '/');
        QCOMPARE(shown(tree), QStringLiteral("noise: noise-salt-and-pepper-2.png | Other: translation-5.png"
                                             " | rotate: rotation-1.jpeg | translation: holiday.png translation-0.png"));
        QCOMPARE(tree.resultEntries().size(), 5);
        // Entries follow the order of the rows: noise is 0, Other is 1 and rotate is 2. Folders
        // sort without regard to case, which puts Other between noise and rotate.
        QCOMPARE(tree.resultEntries().at(2).imageFilePathName, root + "/rotate/rotation-1.jpeg");
        QCOMPARE(folderIndex(tree, "rotate").data(Qt::ToolTipRole).toString(), root + "/rotate");
        QCOMPARE(tree.markedCountLabel()->text(), before);
        // isNull() asks for no value at all, which is stricter than an empty label text.
        QVERIFY(imageIndex(tree, "holiday.png", 1).data().isNull()); // no label cell

        // In a QTreeView selectAll() reaches only the rows of expanded folders, so without this
        // the images would not be selected themselves.
        tree.treeView()->expandAll();
        tree.treeView()->selectAll();
        // First the question is refused: entries and files must both stay.
        answerNextDialog([](QDialog *d) { d->reject(); });
        tree.removeImageButton()->click();
        QCOMPARE(tree.resultEntries().size(), 5);
        QVERIFY(QFile::exists(root + "/translation/translation-0.png"));

        tree.treeView()->selectAll();
        answerNextDialog([](QDialog *d) { d->accept(); });
        tree.removeImageButton()->click();
        // All five rows leave the tree, although two of the pictures stay on disk.
        QVERIFY(tree.resultEntries().isEmpty());
        QCOMPARE(tree.sourceModel()->rowCount(), 0);
        for (const QString &c : copies) {
            QVERIFY2(!QFile::exists(root + '/' + c), qPrintable(c));
            // The annotation file of a copy goes with it; its name is built the same way as in
            // writeLabelMe().
            QVERIFY(!QFile::exists(root + '/' + QFileInfo(c).path() + '/' + QFileInfo(c).completeBaseName() + ".json"));
        }
        // Not the library's: a foreign picture, and a copy's name outside its sub-folders.
        QVERIFY(QFile::exists(root + "/translation/holiday.png"));
        QVERIFY(QFile::exists(root + "/translation/holiday.json"));
        QVERIFY(QFile::exists(root + "/Other/translation-5.png"));
    }

    void resultsFileFollowsWhatIsShown()
    {
        const QString project = makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString root = newFolder("res");
        picture(root + "/brightness/brightness-0.png");
        picture(root + "/contrast/contrast-1.png");
        ImageTreeWidget tree(1);
        tree.addDataEnhanceResult(root); // without the trailing "/" too
        QVERIFY(tree.saveDataEnhanceResult());
        const QString file = project + "objectDetection/dataenhance/imagelist";
        QJsonArray saved = QJsonDocument::fromJson(coretest::readFile(file)).array();
        QCOMPARE(saved.size(), 2);
        const QJsonObject first = saved.at(0).toObject();
        QCOMPARE(first.value("imageFilePathName").toString(), root + "/brightness/brightness-0.png");
        QCOMPARE(first.value("imageFilePath").toString(), root + "/brightness");
        // QJsonObject returns its keys sorted, so this compares the complete set: a key added to
        // or dropped from the file fails here.
        QCOMPARE(QStringList(first.keys()), QStringList({"bIsChecked", "bIsMarked", "imageFileName", "imageFilePath",
                                                         "imageFilePathName", "imageLabel", "uuid"}));
        // Reads the file back through the list, which shows that both sides agree on its place and
        // form.
        QCOMPARE(TrainImageList::instance()->dataEnhanceImagePaths().size(), 2);

        // The last results deleted: an empty list, so nothing deleted is trained on.
        tree.treeView()->selectAll();
        answerNextDialog([](QDialog *d) { d->accept(); });
        tree.removeImageButton()->click();
        QVERIFY(tree.saveDataEnhanceResult());
        // array() is empty for a broken or missing document too, so isArray() is needed to show
        // that a real empty list was written.
        QVERIFY(QJsonDocument::fromJson(coretest::readFile(file)).isArray());
        QVERIFY(QJsonDocument::fromJson(coretest::readFile(file)).array().isEmpty());
        QVERIFY(TrainImageList::instance()->dataEnhanceImagePaths().isEmpty());
        // A missing result folder: an empty tree. The annotation tree writes no results.
        tree.addDataEnhanceResult(root + "/nowhere/");
        QCOMPARE(tree.sourceModel()->rowCount(), 0);
        ImageTreeWidget annotation(0);
        // The return value tells the caller that nothing was saved in this mode.
        QVERIFY(!annotation.saveDataEnhanceResult());
    }

    void searchKeepsFoldersAndOpensTheLastAnnotatedMatch()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("IMAGE_CLASSIFICATION"));
        const QString a = newFolder("a");
        const QString b = newFolder("b");
        pictures(a, {"cat1.png", "cat2.png", "dog1.png"});
        pictures(b, {"cat3.png", "owl.png"});
        ImageTreeWidget tree(0);
        answerDialogs({a, b});
        tree.addDirButton()->click();
        // The labels go straight into the list after the rows were built, so the search must take
        // the annotated state from there.
        TrainImageList::instance()->setLabel(a + "/cat2.png", "tabby");
        TrainImageList::instance()->setLabel(b + "/owl.png", "bird");
        QSignalSpy opened(&tree, SIGNAL(selectImageFile(QString, QString)));
        struct Case
        {
            QString text;
            QString shown;
            QString file;
        };
        // Each search opens the last visible image that has a label. "cat" shows three, but
        // cat3.png has no label, so cat2.png opens; "o" matches dog1.png and owl.png, and owl.png
        // opens. "Cat" finds nothing because case counts. Without a labelled match an empty path
        // is sent, and no image is current any more.
        const QList<Case> cases{
            {"cat", "a: cat1.png cat2.png | b: cat3.png", a + "/cat2.png"},
            {"o", "a: dog1.png | b: owl.png", b + "/owl.png"},
            {"Cat", "a:  | b: ", QString()},
            {"cat1", "a: cat1.png | b: ", QString()}, // a match, but not annotated
            {"", "a: cat1.png cat2.png dog1.png | b: cat3.png owl.png", b + "/owl.png"},
        };
        for (const Case &c : cases) {
            search(tree, c.text);
            QCOMPARE(shown(tree), c.shown);
            // Typing sends a signal for every keystroke, so only the last one belongs to the
            // complete text.
            QCOMPARE(opened.last().at(0).toString(), c.file);
            QCOMPARE(tree.hasCurrentImage(), !c.file.isEmpty());
        }
        // Changes made by the program do not search.
        const int n = opened.size();
        // setText() emits textChanged but not textEdited, and the search listens only to the
        // latter.
        tree.searchLineEdit()->setText("zzz");
        QCOMPARE(opened.size(), n);
    }

    void batchLabelsForTheChosenRows()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("IMAGE_CLASSIFICATION"));
        const QString a = newFolder("a");
        const QString b = newFolder("b");
        pictures(a, {"1.png", "2.png", "3.png"});
        pictures(b, {"4.png"});
        ImageTreeWidget tree(0);
        answerDialogs({a, b});
        tree.addDirButton()->click();
        QVERIFY(tree.batchAnnotationAction());
        QSignalSpy changed(&tree, &ImageTreeWidget::changeImageLabel);
        // The signal has overloads for one path and for a list; the written signature picks the
        // list.
        QSignalSpy saved(&tree, SIGNAL(saveSettingImageLabel(QStringList)));
        ImageTreeWidget::setMenuHook([&](QMenu *, const QPoint &) { return tree.batchAnnotationAction(); });
        // The answer is set up first, because the menu request does not return until the label
        // dialog has closed. The dialog's first line edit receives the text, then the dialog is
        // accepted or rejected.
        auto label = [&](const QString &text, bool accept) {
            answerNextDialog([text, accept](QDialog *d) {
                if (auto *edit = d->findChild<QLineEdit *>())
                    edit->setText(text);
                accept ? d->accept() : d->reject();
            });
            emit tree.treeView()->customContextMenuRequested(QPoint(3, 3));
        };

        selectOnly(tree, {imageIndex(tree, "4.png")});
        label("cat", true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.last().at(0).toString(), QStringLiteral("cat"));
        // The tree reports the paths it labelled, so the receiver can save exactly these.
        QCOMPARE(saved.last().at(0).toStringList(), QStringList{b + "/4.png"});
        QCOMPARE(imageIndex(tree, "4.png", 1).data().toString(), QStringLiteral("cat"));
        QCOMPARE(TrainImageList::instance()->labelOf(b + "/4.png"), QStringLiteral("cat"));
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 1 / 4");

        // A folder row: its visible images only.
        search(tree, "3");
        selectOnly(tree, {folderIndex(tree, "/a")});
        changed.clear();
        label("dog", true);
        // The new label is announced once per command, not once per image.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(saved.last().at(0).toStringList(), QStringList{a + "/3.png"});
        QCOMPARE(TrainImageList::instance()->labelOf(a + "/3.png"), QStringLiteral("dog"));
        QVERIFY(TrainImageList::instance()->labelOf(a + "/1.png").isEmpty());

        // Cancelled, or a dismissed menu: nothing.
        selectOnly(tree, {imageIndex(tree, "3.png")});
        changed.clear();
        const int savedBefore = saved.size();
        // The text is typed before the dialog is rejected, so a label that slips through in spite
        // of the cancel would show up in the checks.
        label("owl", false);
        ImageTreeWidget::setMenuHook([](QMenu *, const QPoint &) { return nullptr; });
        emit tree.treeView()->customContextMenuRequested(QPoint(3, 3));
        QVERIFY(changed.isEmpty());
        // This spy was not cleared as changed was, so it is compared with its count from before.
        QCOMPARE(saved.size(), savedBefore);
        QCOMPARE(TrainImageList::instance()->labelOf(a + "/3.png"), QStringLiteral("dog"));
    }

    void marksAndLabelsReportedByThePage()
    {
        makeProject(QStringLiteral("p"), QStringLiteral("OBJECT_DETECTION"));
        const QString a = newFolder("a");
        pictures(a, {"1.png", "2.png"});
        ImageTreeWidget tree(0);
        answerDialogs({a});
        tree.addDirButton()->click();
        click(tree, "1.png");
        tree.showMarkIcon(a + "/1.png", true);
        QVERIFY(hasMarkIcon(tree, "1.png"));
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 1 / 2");
        // After a switch the page reports on the image it left: that image's row changes.
        click(tree, "2.png");
        tree.showMarkIcon(a + "/1.png", false);
        // Both rows are checked, so a change that went to the open image by mistake would be
        // noticed.
        QVERIFY(!hasMarkIcon(tree, "1.png") && !hasMarkIcon(tree, "2.png"));
        QCOMPARE(tree.markedCountLabel()->text(), tr_("#IDS_Marked") + ": 0 / 2");

        // Here the written signature picks the overload with a single path.
        QSignalSpy saved(&tree, SIGNAL(saveSettingImageLabel(QString)));
        // Unlike showMarkIcon(), showImageLabel() acts only on the open image: a late report on
        // 1.png is dropped and changes neither the list nor the row.
        tree.showImageLabel(a + "/1.png", "cat"); // not the current image
        QVERIFY(saved.isEmpty());
        QVERIFY(TrainImageList::instance()->labelOf(a + "/1.png").isEmpty());
        tree.showImageLabel(a + "/2.png", "cat");
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.last().at(0).toString(), a + "/2.png");
        QCOMPARE(imageIndex(tree, "2.png", 1).data().toString(), QStringLiteral("cat"));
        QCOMPARE(TrainImageList::instance()->labelOf(a + "/2.png"), QStringLiteral("cat"));
    }

    // The tree deletes from the end of the list; the path index must stay right whatever
    // the order, duplicates included.
    void imageListFindsFirstRecordsAfterAnyRemoval()
    {
        TrainImageList *list = TrainImageList::instance();
        // A few paths many times over, and enough for the index to grow and its probes to
        // run into each other.
        for (const QPair<int, int> &shape : {qMakePair(40, 13), qMakePair(381, 127)}) {
            // A shape is the number of records and the number of different paths. With 40 and 13,
            // path 0 occurs four times and each of the others three times; with 381 and 127 each
            // occurs three times.
            const int distinct = shape.second;
            QList<TrainImageInfo> naive;
            for (int i = 0; i < shape.first; ++i) {
                TrainImageInfo info;
                info.imageFilePathName = QStringLiteral("/i/%1.png").arg(i % distinct);
                list->addImage(info);
                naive << info;
            }
            // A fixed seed gives the same removals on each run, so a failure can be repeated.
            quint32 seed = 7;
            while (!naive.isEmpty()) {
                // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The low
                // eight bits are dropped when the value is used, because they repeat after a short
                // cycle.
                seed = seed * 1103515245u + 12345u;
                const QString path = naive.at(int((seed >> 8) % quint32(naive.size()))).imageFilePathName;
                list->removeImage(path);
                // removeImage() takes out the first record of the path, so the plain list has to
                // drop its first match as well. The next duplicate then becomes the one both must
                // find.
                for (int i = 0; i < naive.size(); ++i)
                    if (naive.at(i).imageFilePathName == path) {
                        naive.removeAt(i);
                        break;
                    }
                QCOMPARE(list->count(), naive.size());
                // Checks every path after each removal, not just the removed one, since the
                // positions of all later records have moved. A path with no record left expects an
                // empty uuid.
                for (int k = 0; k < distinct; ++k) {
                    const QString p = QStringLiteral("/i/%1.png").arg(k);
                    QString expected;
                    for (const TrainImageInfo &info : naive)
                        if (info.imageFilePathName == p) {
                            expected = info.uuid;
                            break;
                        }
                    QCOMPARE(list->uuidOf(p), expected);
                }
            }
            QVERIFY(list->uuidOf(QStringLiteral("/i/0.png")).isEmpty());
        }
    }

    // The index alone against a hash, through inserts and removals that leave holes in the
    // middle of its probe runs and make it grow.
    void pathIndexAgainstAHash()
    {
        // Declared outside the loop over the key counts, so each round goes on with new numbers
        // while the whole run stays repeatable.
        quint32 seed = 11;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        // Few keys make the same ones come and go again and again; many keys make the index grow.
        for (int keys : {5, 60, 300}) {
            ImagePathIndex index;
            QHash<QString, int> expected;
            for (int op = 0; op < 3000; ++op) {
                const QString key = QStringLiteral("/k/%1.png").arg(next() % quint32(keys));
                // Two of three operations insert, so the index fills up while removals keep
                // opening gaps. The key and the operation use separate numbers.
                if (next() % 3 < 2) {
                    // The value is the number of the operation, which shows which insertion is
                    // stored. An existing key must keep its first value, and the hash needs the
                    // contains() check for that because its insert() overwrites.
                    index.insertIfAbsent(key, op);
                    if (!expected.contains(key))
                        expected.insert(key, op);
                } else {
                    index.remove(key);
                    expected.remove(key);
                }
                // Comparing all keys each time would be slow, so it happens at every 97th
                // operation, from 0 to 2910. Absent keys are compared too: value() must give -1
                // and find() a null pointer.
                if (op % 97 == 0) {
                    for (int k = 0; k < keys; ++k) {
                        const QString q = QStringLiteral("/k/%1.png").arg(k);
                        QCOMPARE(index.value(q), expected.value(q, -1));
                        QCOMPARE(index.find(q) != nullptr, expected.contains(q));
                    }
                }
            }
            QCOMPARE(index.size(), expected.size());
            QVERIFY(!expected.isEmpty());
            // find() points at the stored value itself, so writing through it must change what
            // value() returns.
            if (int *first = index.find(expected.constBegin().key()))
                *first = 0;
            QCOMPARE(index.value(expected.constBegin().key()), 0);
            index.clear();
            // The hash still holds the key, which makes it a known former entry to ask the emptied
            // index for.
            QCOMPARE(index.value(expected.constBegin().key()), -1);
        }
    }

    void severalFoldersChosenInOneDialog()
    {
        // Three folders, of which two are chosen: "two" must not turn up in the result.
        const QString base = newFolder("parent");
        QDir().mkpath(base + "/one");
        QDir().mkpath(base + "/two");
        QDir().mkpath(base + "/three");
        bool nonNative = false;
        int extendedViews = 0;
        // init() has dropped the dialog hook, so showFileDialog() opens a real dialog and this
        // callback plays the user.
        answerNextDialog([&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            // Any other dialog is closed at once, as an open one would block the test.
            if (!dialog)
                return d->reject();
            nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
            // These are the object names Qt gives to the two views of its file dialog. Both have
            // to allow several rows, because the user can switch between list and details.
            for (const char *name : {"listView", "treeView"})
                if (auto *v = dialog->findChild<QAbstractItemView *>(name))
                    extendedViews += v->selectionMode() == QAbstractItemView::ExtendedSelection ? 1 : 0;
            // Several names in this field are each put in quotes.
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText("\"one\" \"three\"");
            // QFileDialog declares accept() protected while QDialog has it public. The call
            // through the base class compiles and, being virtual, still runs the file dialog's own
            // version.
            static_cast<QDialog *>(dialog)->accept();
        });
        const QStringList chosen = VXUIHelper::showFileDialog("opendirs", "pick", QString(), nullptr, base);
        QVERIFY(nonNative);
        QCOMPARE(extendedViews, 2);
        // The order of the chosen folders is not part of the check, so they are sorted first.
        QStringList sorted = chosen;
        sorted.sort();
        QCOMPARE(sorted, QStringList({base + "/one", base + "/three"}));
    }

    void treeShownAndAudited_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("detection") << "OBJECT_DETECTION" << "imagetree";
        QTest::newRow("classification") << "IMAGE_CLASSIFICATION" << "imagetree_classification";
    }
    // Builds the same tree for both project types, inside a window of its own, and saves a picture
    // of each under the name from the data row.
    void treeShownAndAudited()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        makeProject(QStringLiteral("p"), type);
        const QString a = newFolder("cats");
        const QString b = newFolder("dogs");
        pictures(a, {"cat 01.png", "cat 02.png", "cat 03.png"});
        pictures(b, {"dog 01.jpg", "dog 02.jpg"});
        // The file has both a label and a shape, so either project type finds something to show:
        // the first as text, the second as a mark.
        writeLabelMe(a + "/cat 02.png", QJsonObject{{"imageLabel", "tabby"}, {"shapes", QJsonArray{QJsonObject{
            {"label", "cat"}, {"shape_type", "rectangle"}, {"points", QJsonArray{QJsonArray{1, 2}, QJsonArray{9, 8}}}}}}});
        writeLabelMe(b + "/dog 01.jpg", QJsonObject{{"imageLabel", "terrier"}});
        QWidget top;
        top.setObjectName("imageTreeShot");
        top.setWindowTitle("Images");
        top.resize(347, 520);
        auto *layout = new QVBoxLayout(&top);
        // The window is the parent and deletes the tree, so it is not deleted here.
        auto *tree = new ImageTreeWidget(0, &top);
        layout->addWidget(tree);
        answerDialogs({a, b});
        tree->addDirButton()->click();
        top.show();
        // Nothing may be grabbed before the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        tree->treeView()->expandAll();
        click(*tree, "cat 01.png");
        // Widgets without a text property give an empty string and pass. A remaining "#ID" means
        // that a text key was shown without being translated.
        for (QWidget *w : top.findChildren<QWidget *>()) {
            const QString text = w->property("text").toString();
            QVERIFY2(!text.contains("#ID"), qPrintable(text));
        }
        QVERIFY(vxtest::shootScreen(&top, name));
        const QImage shot = top.grab().toImage();
        // Guards against an empty picture: the pixel near the corner has to differ from the centre
        // or from a point near the lower left. In a picture of one colour all three would be
        // equal.
        QVERIFY(shot.pixel(10, 10) != shot.pixel(shot.width() / 2, shot.height() / 2)
                || shot.pixel(10, 10) != shot.pixel(20, shot.height() - 30));
        top.close();
    }
};

// The class uses Q_OBJECT in a .cpp file, so the matching moc file is included below it; without
// that its meta-object code would be missing at link time.
VX_CORE_TEST_MAIN(TestImageTree)
#include "tst_imagetree.moc"
