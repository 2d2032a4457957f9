// The annotation shape store with the real shape classes: histories kept as copies (the live
// object count shows what is made and freed), the ROI graphics files on real folders, the
// LabelMe shapes of an image, the training mark registry, and the annotation view answering
// from the store once the training services are registered.

#include "roistoretest.h"

#include "ocrpicdataitemsmanager.h"
#include "ocrtest.h"

#include "trainingservices.h"
#include "trainroilabelstore.h"
#include "vxannotationstore.h"
#include "vxgraphicsimageitem.h"
#include "vxgraphicsimageview.h"
#include "vxgraphicsmarkkit.h"
#include "vximageviewwidget.h"
#include "vxtrainmarkcreator.h"
#include "vxtrainmarksmnt.h"

#include <QJsonArray>

#include <memory>

// A namespace of its own: the test group builds files in batches, so nothing leaks into the next.
namespace roistoretests {
using namespace roistoretest;
using namespace trainingtest;

namespace {
// The node id the tests file their shapes under. It is also passed to makeProject and to the
// view's setNode, so a shape drawn, stored or loaded is found under one name in the ROI type's
// map.
const QString kStoreNode = QStringLiteral("OBJECT_DETECTION");

// The tool description the view test hands to setROIAttributes, so that a mouse drag on the
// picture draws a rectangle of type "ROI". That type is the key the store files the shape under.
QVariantMap storeRectTool()
{
    return {{"changedId", "zqROI"}, {"inheritVisible", false}, {"maxCount", 0}, {"roiMutex", true},
            {"roiType", "ROI"},     {"roiShape", "rect"},      {"roiText", ""}};
}
} // namespace

// The store, the image list and the label store are singletons that outlive a test, so init()
// empties them before the next one runs. The shapes a test makes, and the copies it reads back,
// belong to the test and go through releaseAll. The store frees its own copies when an image is
// rewritten, removed or cleared.
class TestRoiStore : public QObject
{
    Q_OBJECT

    TrainRoiStore *store = TrainRoiStore::instance();

private slots:
    void init()
    {
        store->clear();
        TrainImageList::instance()->clear();
        TrainRoiLabelStore::instance()->clear();
    }

    void historiesAreKeptAsCopies()
    {
        // The counter is taken before the shapes are made, so the caller's five shapes are part of
        // base. The sums below follow from that: four copies held give base + 4, and four more
        // read back give base + 8.
        LiveObjects live;
        VXRoiHistory mine{step({rect(1, 2, 30, 40, "a"), polygon({{0, 0}, {9, 0}, {9, 9}})}),
                          step({rect(5, 5, 10, 10), new VXGraphicsROICircle(nullptr)})};
        VXRoiHistory second{step({rect(7, 7, 7, 7)})};
        const long base = live.live();

        // Not held: -1, the caller's list as it was.
        VXRoiHistory out{step({})};
        // Starts at a value that is neither -1 nor a valid index here, so the compare below shows
        // that the read wrote -1 itself.
        int index = 7;
        store->readImageMarks("/p/a.png", index, out);
        QCOMPARE(index, -1);
        QCOMPARE(out.size(), 1);
        out.clear();

        store->writeImageMarks("/p/a.png", 1, &mine);
        QCOMPARE(live.live(), base + 4);
        store->readImageMarks("/p/a.png", index, out);
        QCOMPARE(index, 1);
        QCOMPARE(out.size(), 2);
        // The state must be equal while the pointer differs. Equal states alone would also hold if
        // the store handed out its own shapes, and releaseAll(out) would then free what the store
        // still holds.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(states(out.at(i)), states(mine.at(i)));
            QVERIFY(out.at(i)[QStringLiteral("ROI")][kStoreNode].first() != mine.at(i)[QStringLiteral("ROI")][kStoreNode].first());
        }
        QCOMPARE(live.live(), base + 8);
        releaseAll(out);

        // A second write frees the first copies and never the caller's shapes.
        store->writeImageMarks("/p/a.png", 0, &second);
        // The four copies read back are already released, and the second write swaps the four held
        // copies for one: base + 4 - 4 + 1.
        QCOMPARE(live.live(), base + 1);
        QCOMPARE(store->historySize("/p/a.png"), 1);
        // Reading the text through the caller's pointer shows that mine is still alive and
        // unchanged after its image was overwritten.
        QCOMPARE(mine.first()[QStringLiteral("ROI")][kStoreNode].first()->roiText(), QStringLiteral("a"));

        // A kind without a copier is left out; its node stays, empty.
        VXRoiHistory odd{step({new Sector})};
        store->writeImageMarks("/p/b.png", 0, &odd);
        store->readImageMarks("/p/b.png", index, out);
        QCOMPARE(index, 0);
        QVERIFY(out.at(0)[QStringLiteral("ROI")].contains(kStoreNode));
        QVERIFY(out.at(0)[QStringLiteral("ROI")][kStoreNode].isEmpty());
        releaseAll(out);
        releaseAll(odd);

        // An index outside the history is brought inside it.
        store->writeImageMarks("/p/c.png", 9, &mine);
        // Index 9 on a two-step history ends up as 1, the last step.
        QCOMPARE(store->currentIndex("/p/c.png"), 1);

        store->clear();
        releaseAll(mine);
        releaseAll(second);
        // The store is empty and the caller's four shapes and one shape are gone, which takes away
        // the five that base counted.
        QCOMPARE(live.live(), base - 5);
        QVERIFY(store->imageKeys().isEmpty());
    }

    // An image written again with shapes of the same kinds in the same places keeps its held
    // shapes and gives them the new state: what is read back and what its file would hold
    // are those of a fresh copy of the same history. Another kind at a place, another step
    // count, or a kind without a copier takes the copying path.
    void rewriteMatchesAFreshCopy()
    {
        LiveObjects live;
        const QString key = QStringLiteral("/p/a.png"), fresh = QStringLiteral("/p/fresh.png");
        // Sets the ROI state and the colour on a shape and hands it back, so it can be written
        // inline in a step. The rewrite then has something to carry over besides geometry and
        // text.
        auto styled = [](VXGraphicsROIBase *shape, const QString &colour, int state) {
            shape->setROIState(state);
            shape->setColorName(colour);
            return shape;
        };
        // The starting history has a rectangle and a polygon in step 0, and a rectangle and a
        // circle in step 1. The history called same below repeats these kinds at these places with
        // other geometry, text, colours and states.
        VXRoiHistory first{step({rect(1, 2, 30, 40, "a"), polygon({{0, 0}, {9, 0}, {9, 9}})}),
                           step({rect(5, 5, 10, 10), new VXGraphicsROICircle(nullptr)})};
        store->writeImageMarks(key, 0, &first);

        // What a view paints with, beyond the saved state.
        auto looks = [](const TrainRoiSnapshot &st) {
            QStringList out;
            for (const auto &nodes : st)
                for (const auto &list : nodes)
                    for (const VXGraphicsROIBase *sh : list)
                        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                   .arg(sh->shapePen().color().name(QColor::HexArgb)).arg(sh->shapePen().widthF())
                                   .arg(sh->textPen().color().name(QColor::HexArgb)).arg(sh->markPen().color().name(QColor::HexArgb))
                                   .arg(sh->fillBrush().color().name(QColor::HexArgb)).arg(int(sh->fillBrush().style()));
            return out;
        };
        // Writes the same history to a second key and compares what the two keys give back. That
        // key is not cleared between calls, but each history checked differs from the one before
        // in a kind or in the step count, so the second key takes the copying path. Keep that in
        // mind when adding a case or changing the order.
        auto check = [&](const VXRoiHistory &written, int index, bool allCopied = true) {
            store->writeImageMarks(fresh, index, &written);
            VXRoiHistory got, want;
            int gotIndex = -1, wantIndex = -1;
            store->readImageMarks(key, gotIndex, got);
            store->readImageMarks(fresh, wantIndex, want);
            QCOMPARE(gotIndex, wantIndex);
            QCOMPARE(got.size(), written.size());
            for (int i = 0; i < written.size(); ++i) {
                // With a shape that has no copier, what is read back cannot equal what was
                // written, so the caller passes false and the two keys are compared with each
                // other instead.
                if (allCopied) {
                    QCOMPARE(states(got.at(i)), states(written.at(i)));
                    QCOMPARE(looks(got.at(i)), looks(written.at(i)));
                }
                QCOMPARE(states(got.at(i)), states(want.at(i)));
                QCOMPARE(looks(got.at(i)), looks(want.at(i)));
            }
            // Compares the LabelMe output as well, which is built from the held shapes at the
            // current step and not from the copies handed out.
            QCOMPARE(store->imageShapesJson(key), store->imageShapesJson(fresh));
            releaseAll(got);
            releaseAll(want);
        };

        VXRoiHistory same{step({styled(rect(8, 9, 3, 4, "b"), "#12ab34", 0), polygon({{1, 1}, {5, 1}, {5, 7}, {1, 7}}, "c")}),
                          step({rect(6, 6, 2, 2), styled(new VXGraphicsROICircle(nullptr), "#3456cd", 1)})};
        // Taken once the new caller shapes exist, so the rewrite is the one thing that could move
        // the count. Four shapes were held for this image and four are held afterwards.
        const long held = live.live();
        // The out-of-range index is used on the reusing path too: 9 on two steps must become 1
        // here just as it does on a first write.
        store->writeImageMarks(key, 9, &same);
        QCOMPARE(live.live(), held);
        QCOMPARE(store->currentIndex(key), 1);
        check(same, 9);
        // Held as copies still: the caller's shapes change and go, the store's stay.
        VXRoiHistory kept;
        int index = -1;
        // A copy taken before the caller's shape changes serves as the reference. The second read
        // has to match it although the text of the caller's shape is now "changed" and the shape
        // itself has been released.
        store->readImageMarks(key, index, kept);
        same.first()[QStringLiteral("ROI")][kStoreNode].first()->setROIText(QStringLiteral("changed"));
        releaseAll(same);
        VXRoiHistory after;
        store->readImageMarks(key, index, after);
        QCOMPARE(states(after.first()), states(kept.first()));
        releaseAll(after);
        releaseAll(kept);

        // Step count and list lengths match the held history, but the first place goes from
        // rectangle to circle and the last from circle to rectangle, so those held shapes cannot
        // simply take the new state.
        VXRoiHistory otherKind{step({new VXGraphicsROICircle(nullptr), polygon({{0, 0}, {4, 0}, {4, 4}})}),
                               step({rect(1, 1, 1, 1), rect(2, 2, 2, 2)})};
        store->writeImageMarks(key, 1, &otherKind);
        check(otherKind, 1);
        // One step instead of two: the index and the number of steps must both follow the new
        // history, with nothing left of the second step.
        VXRoiHistory fewer{step({rect(3, 3, 3, 3, "d")})};
        store->writeImageMarks(key, 0, &fewer);
        check(fewer, 0);
        VXRoiHistory noCopier{step({new Sector})};
        store->writeImageMarks(key, 0, &noCopier);
        // The sector has no copy in the store, so there is no shape to report and the array is
        // empty, although the image itself is held.
        QVERIFY(store->imageShapesJson(key).isEmpty());
        check(noCopier, 0, false);

        releaseAll(first);
        releaseAll(otherKind);
        releaseAll(fewer);
        releaseAll(noCopier);
    }

    void labelMeShapesOfTheCurrentStep()
    {
        const QString key = QStringLiteral("/p/cat.png");
        // An image the store does not hold gives an empty array.
        QCOMPARE(store->imageShapesJson(key), QJsonArray());
        VXGraphicsROIBase *box = rect(10, 20, 30, 40);
        VXGraphicsROIBase *tri = polygon({{0, 0}, {4, 0}, {0, 3}});
        VXGraphicsROIBase *old = rect(0, 0, 1, 1);
        // "SOI" is put in before "ROI" on purpose: the result must follow the order of the type
        // names, not the order of insertion.
        TrainRoiSnapshot now;
        now[QStringLiteral("SOI")][QStringLiteral("A")] = {tri};
        now[QStringLiteral("ROI")][QStringLiteral("B")] = {box};
        VXRoiHistory history{step({old}), now};
        // Index 1 makes the second step current. The rectangle in step 0 must not show up, which
        // is why two shapes are expected below and not three.
        store->writeImageMarks(key, 1, &history);
        // The label is filed under the UUID of the caller's shape, while the store looks it up for
        // its own copy. It is found only if the copy carries the same UUID, so a copier that made
        // a new one would break the labels.
        TrainRoiLabelStore::instance()->setImageLabels(key, 0, {{{1, box->roiUUID(), QStringLiteral("猫")}}});

        // roiType order ("ROI" before "SOI"); a shape without a label entry gets "".
        const QJsonArray shapes = store->imageShapesJson(key);
        QCOMPARE(shapes.size(), 2);
        // The expected object is the shape's own LabelMe form with the label put over it, so the
        // store may add the label but change nothing else.
        QJsonObject first = box->toLabelMeShape();
        first.insert("label", QStringLiteral("猫"));
        QCOMPARE(shapes.at(0).toObject(), first);
        QCOMPARE(shapes.at(1).toObject().value("label").toString(), QString());
        QCOMPARE(shapes.at(1).toObject().value("points").toArray().size(), 3);

        // The project's annotation document takes its shapes from here once registered.
        registerTrainingServices();
        makeProject(QStringLiteral("doc"), kStoreNode);
        const QJsonObject doc = QJsonDocument::fromJson(TrainProjectInfo::instance()->annotationJson(key)).object();
        QCOMPARE(doc.value("shapes").toArray(), shapes);
        releaseAll(history);
    }

    void graphicsFilesOnDisk()
    {
        const QString dir = makeProject(QStringLiteral("files"), kStoreNode);
        const QString typeDir = TrainProjectInfo::instance()->typeDir();
        const TrainImageInfo a = addImage(dir + "img/a.png");
        const TrainImageInfo b = addImage(dir + "img/b.png");
        const QString stray = dir + "img/c.png"; // no record: no file name of its own
        // The two steps differ in length, one shape and then two, so the file shows which step was
        // saved. With index 1 current, two graphics are expected in it.
        VXRoiHistory shapes{step({rect(1, 2, 3, 4, "x")}),
                            step({rect(1, 2, 3, 4, "x"), polygon({{1, 1}, {5, 1}, {5, 5}}, "y")})};
        for (const QString &key : {a.imageFilePathName, b.imageFilePathName, stray})
            store->writeImageMarks(key, 1, &shapes);

        // The first image's file cannot be written (a folder holds its name): it and the
        // image without a record are skipped, the other still saved.
        QVERIFY(QDir().mkpath(typeDir + a.uuid));
        // The result is false because of the failed image, yet b's file is there afterwards. A
        // false return therefore does not mean that nothing was written.
        QVERIFY(!store->save());
        QVERIFY(QFileInfo(typeDir + b.uuid).isFile());
        const QJsonObject saved = readJson(typeDir + b.uuid);
        QCOMPARE(saved.value("fileName").toString(), b.imageFilePathName);
        const QJsonArray kinds = saved.value("roiTypeArray").toArray();
        QCOMPARE(kinds.size(), 1);
        QCOMPARE(kinds.at(0).toObject().value("roiType").toString(), QStringLiteral("ROI"));
        const QJsonObject node = kinds.at(0).toObject().value("nodes").toArray().at(0).toObject();
        QCOMPARE(node.value("nodeId").toString(), kStoreNode);
        const QJsonArray graphics = node.value("graphics").toArray();
        QCOMPARE(graphics.size(), 2);
        QCOMPARE(graphics.at(0).toObject().value("shape").toString(), QStringLiteral("rect"));
        QCOMPARE(graphics.at(1).toObject().value("shape").toString(), QStringLiteral("polygon"));
        QCOMPARE(graphics.at(1).toObject().value("object").toObject(),
                 shapes.at(1)[QStringLiteral("ROI")][kStoreNode].at(1)->toJson());

        // One key: only that image's file.
        QVERIFY(QDir(typeDir + a.uuid).removeRecursively());
        VXRoiHistory one{step({rect(9, 9, 9, 9)})};
        store->writeImageMarks(b.imageFilePathName, 0, &one);
        QVERIFY(store->save(b.imageFilePathName));
        // a.png is still held at this point, so a missing file shows that saving with a key leaves
        // the other held images alone.
        QVERIFY(!QFile::exists(typeDir + a.uuid));
        QCOMPARE(readJson(typeDir + b.uuid).value("roiTypeArray").toArray().at(0).toObject()
                     .value("nodes").toArray().at(0).toObject().value("graphics").toArray().size(), 1);
        // Now a's file can be written. It holds the current step with the rectangle and the
        // polygon, and the reload further down compares against exactly that step.
        QVERIFY(store->save(a.imageFilePathName));

        // Reopening: every brace-named file, each a one-step history at index 0; other
        // names and broken files are passed over.
        coretest::writeFile(typeDir + "notes", QJsonDocument(saved).toJson());
        coretest::writeFile(typeDir + "{broken}", "{\"fileName\": ");
        // This one is valid JSON with a file name but without roiTypeArray. Its image must not
        // appear among the keys, and the load still returns true.
        coretest::writeFile(typeDir + "{nokinds}", R"({"fileName": "/elsewhere.png"})");
        QVERIFY(store->loadAllImageFiles());
        // The keys come sorted. The image without a record was put in the store above but has no
        // file, and it is not among the keys after the load.
        QCOMPARE(store->imageKeys(), (QStringList{a.imageFilePathName, b.imageFilePathName}));
        QCOMPARE(store->currentIndex(a.imageFilePathName), 0);
        // Just the current step goes to disk, so the two steps written earlier come back as one,
        // and the undo steps before it do not survive a reopen.
        QCOMPARE(store->historySize(a.imageFilePathName), 1);
        VXRoiHistory back;
        int index = -1;
        store->readImageMarks(a.imageFilePathName, index, back);
        QCOMPARE(index, 0);
        QCOMPARE(states(back.at(0)), states(shapes.at(1)));
        releaseAll(back);
        // Loading a single file reports failure by its result, both for a brace name with no file
        // behind it and for a name that leads out of the folder.
        QVERIFY(!store->loadImageFile("{missing}"));
        QVERIFY(!store->loadImageFile("../files"));
        releaseAll(shapes);
        releaseAll(one);
    }

    // The project-open worker fills the store while the GUI thread waits; the copies the view
    // gets afterwards belong to the GUI thread, and clearing there frees the worker's shapes.
    void loadingOnTheOpenWorker()
    {
        // The image path need not exist on disk: the image's record supplies the UUID that names
        // the graphics file.
        makeProject(QStringLiteral("worker"), kStoreNode);
        const TrainImageInfo a = addImage("/p/a.png");
        VXRoiHistory shapes{step({rect(1, 1, 5, 5), polygon({{0, 0}, {3, 0}, {0, 3}})})};
        store->writeImageMarks(a.imageFilePathName, 0, &shapes);
        QVERIFY(store->save());
        // Emptied between saving and loading, so what is read back below can only have come from
        // the file.
        store->clear();
        QScopedPointer<QThread> worker(QThread::create([this] { store->loadAllImageFiles(); }));
        // Counting starts after the caller's two shapes were made and before the worker runs. The
        // 2 below is therefore what the worker created, and the 0 at the end shows that clear()
        // freed it on this thread.
        LiveObjects live;
        worker->start();
        QVERIFY(worker->wait(10000));
        QCOMPARE(live.live(), 2L);
        VXRoiHistory back;
        int index = -1;
        store->readImageMarks(a.imageFilePathName, index, back);
        QCOMPARE(states(back.at(0)), states(shapes.at(0)));
        // A QObject belongs to the thread that created it. The held shapes were made on a worker
        // that has finished by now, so the view needs copies made here, on the thread that reads
        // them.
        for (const VXGraphicsROIBase *s : back.at(0)[QStringLiteral("ROI")][kStoreNode])
            QCOMPARE(s->thread(), QThread::currentThread());
        releaseAll(back);
        store->clear();
        QCOMPARE(live.live(), 0L);
        releaseAll(shapes);
    }

    void graphicsFileForms_data()
    {
        QTest::addColumn<QByteArray>("kinds");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("shapesPerStep");

        // The shape serves only to produce a valid rectangle object for the rows. The unique_ptr
        // frees it when the data function ends.
        const std::unique_ptr<VXGraphicsROIBase> box(rect(1, 1, 5, 5));
        const QByteArray rectObject = QJsonDocument(box->toJson()).toJson(QJsonDocument::Compact);
        const QByteArray one = R"({"roiType": "ROI", "nodes": [{"nodeId": "OBJECT_DETECTION", "graphics": [)"
                               R"({"shape": "rect", "object": )" + rectObject + "}]}]}";
        // Every kind of the table, in the states the shape classes write.
        const QJsonObject every = QJsonDocument::fromJson(coretest::readFile(
            VX_SOURCE_DIR "/tests/fuzz/training/corpus/fuzz_training_roi_graphics/every-shape")).object();
        QTest::newRow("every kind") << QJsonDocument(every.value("roiTypeArray").toArray()).toJson() << 1 << 0
                                    << QList<int>{9};
        // Both entries have the same roiType and node, and they load as two steps with one shape
        // each rather than as one step with two shapes.
        QTest::newRow("two kinds, two steps") << ("[" + one + "," + one + "]") << 2 << 0 << QList<int>{1, 1};
        // No step at all: held with nothing to restore, handed out as not held.
        QTest::newRow("empty kinds") << QByteArray("[]") << 0 << -1 << QList<int>{};
        // Four graphics go in and one comes out: the unknown kind, the rectangle with just one of
        // its values and the empty kind are dropped, and the complete rectangle after them is
        // still loaded.
        QTest::newRow("unknown and unreadable shapes")
            << QByteArray(R"([{"roiType": "ROI", "nodes": [{"nodeId": "N", "graphics": [)"
                          R"({"shape": "sector", "object": {}}, {"shape": "rect", "object": {"rectItemX": 1}},)"
                          R"({"shape": "", "object": {}}, {"shape": "rect", "object": )" + rectObject + "}]}]}]")
            << 1 << 0 << QList<int>{1};
    }

    void graphicsFileForms()
    {
        QFETCH(QByteArray, kinds);
        QFETCH(int, steps);
        QFETCH(int, index);
        QFETCH(QList<int>, shapesPerStep);
        makeProject(QStringLiteral("forms"), kStoreNode);
        const QString name = TrainImageInfo::newUuid();
        coretest::writeFile(TrainProjectInfo::instance()->typeDir() + name,
                            R"({"fileName": "/p/x.png", "roiTypeArray": )" + kinds + "}");
        QVERIFY(store->loadImageFile(name));
        QCOMPARE(store->historySize("/p/x.png"), steps);
        VXRoiHistory out;
        // Starts at 5, which no row expects, so the -1 of the empty row must have been written by
        // the read.
        int got = 5;
        store->readImageMarks("/p/x.png", got, out);
        QCOMPARE(got, index);
        // This compare has to stay ahead of the loop. It ends the test when the sizes differ, so
        // shapesPerStep.at(i) stays in range.
        QCOMPARE(out.size(), shapesPerStep.size());
        for (int i = 0; i < out.size(); ++i) {
            int n = 0;
            for (const auto &nodes : out.at(i))
                for (const auto &list : nodes)
                    n += list.size();
            QCOMPARE(n, shapesPerStep.at(i));
        }
        releaseAll(out);
    }

    void emptyStepsAndRemoval()
    {
        makeProject(QStringLiteral("removal"), kStoreNode);
        const QString typeDir = TrainProjectInfo::instance()->typeDir();
        const TrainImageInfo a = addImage("/p/a.png");
        const TrainImageInfo b = addImage("/p/b.png");
        const TrainImageInfo c = addImage("/p/c.png");
        for (const TrainImageInfo &i : {a, b, c})
            coretest::writeFile(typeDir + i.uuid, "old");

        // No roiType in the current step: the file goes; an empty history leaves it.
        VXRoiHistory none{TrainRoiSnapshot()};
        VXRoiHistory empty;
        store->writeImageMarks(a.imageFilePathName, 0, &none);
        store->writeImageMarks(b.imageFilePathName, -1, &empty);
        QVERIFY(store->save());
        QVERIFY(!QFile::exists(typeDir + a.uuid));
        QCOMPARE(coretest::readFile(typeDir + b.uuid), QByteArray("old"));

        // Removing frees the image's shapes and deletes its file; an image not held keeps it.
        LiveObjects live;
        VXRoiHistory shapes{step({rect(1, 1, 2, 2), rect(3, 3, 2, 2)})};
        store->writeImageMarks(b.imageFilePathName, 0, &shapes);
        // Two caller shapes and two held copies make 4. Both removing the image and the later
        // clear() bring the count back to 2, the caller's own.
        const long held = live.live();
        store->removeImage(b.imageFilePathName);
        QCOMPARE(live.live(), held - 2);
        QVERIFY(!store->contains(b.imageFilePathName));
        QVERIFY(!QFile::exists(typeDir + b.uuid));
        store->removeImage(c.imageFilePathName);
        QVERIFY(QFile::exists(typeDir + c.uuid));

        // Clearing frees everything and touches no file.
        store->writeImageMarks(c.imageFilePathName, 0, &shapes);
        store->clear();
        QCOMPARE(live.live(), held - 2);
        QVERIFY(QFile::exists(typeDir + c.uuid));
        releaseAll(shapes);
    }

    void marksOfOcrPictures()
    {
        VXRoiHistory earlier{step({rect(0, 0, 1, 1)})};
        // Put in so that the key list below can show that adding the OCR marks replaces what the
        // store held: this path must be gone from it.
        store->writeImageMarks("/p/earlier.png", 0, &earlier);
        // Can be released at once, since the store keeps its own copies.
        releaseAll(earlier);
        using namespace ocrtest;
        // Three regions for three outcomes: four corners of an upright box become a rectangle, a
        // trapezoid stays a polygon, and a line is left out. The second picture has just a line,
        // so it ends up without shapes.
        const QJsonArray regions{shape({{2, 3}, {12, 3}, {12, 8}, {2, 8}}, "polygon", "A"),
                                 shape({{0, 0}, {10, 0}, {8, 5}, {2, 5}}, "polygon", QStringLiteral("乙")),
                                 shape({{1, 1}, {4, 4}}, "line", "C")};
        QVERIFY(OCRPicDataItemsManager::instance()->loadUnprocessed(text(
            {group({picture(20, 10, 1, regions), picture(8, 4, 2, {shape({{1, 1}, {2, 2}}, "line", "D")})})})));
        const QVector<OCRPicDataItem> items = OCRPicDataItemsManager::instance()->items();
        QCOMPARE(items.size(), 2);
        // The marks are read back further down under a node with this same name.
        TrainProjectInfo::instance()->setTrainType(QStringLiteral("OCR_ANNOTATION"));

        QVERIFY(store->addOcrItemMarks());
        QStringList uuids{items.at(0).uuid(), items.at(1).uuid()};
        uuids.sort();
        QCOMPARE(store->imageKeys(), uuids);
        VXRoiHistory out;
        int index = -1;
        store->readImageMarks(items.at(0).uuid(), index, out);
        QCOMPARE(index, 0);
        QCOMPARE(out.size(), 1);
        const QList<VXGraphicsROIBase *> shapes = out.at(0)[QStringLiteral("ROI")][QStringLiteral("OCR_ANNOTATION")];
        QCOMPARE(shapes.size(), 2);
        auto *box = dynamic_cast<VXGraphicsROIRect *>(shapes.at(0));
        QVERIFY(box);
        // The corners run from (2, 3) to (12, 8), which gives a width of 10 and a height of 5.
        QCOMPARE(box->rect(), QRectF(2, 3, 10, 5));
        auto *trapezoid = dynamic_cast<VXGraphicsROIPolygon *>(shapes.at(1));
        QVERIFY(trapezoid);
        QCOMPARE(trapezoid->points().size(), 4);
        QCOMPARE(box->roiText(), QStringLiteral("A"));
        QCOMPARE(trapezoid->roiText(), QStringLiteral("乙"));
        for (const VXGraphicsROIBase *s : shapes)
            QCOMPARE(s->borderColor(), QStringLiteral("#FFFF00"));
        releaseAll(out);
        // A picture with no region it can draw still has its step, with an empty node.
        store->readImageMarks(items.at(1).uuid(), index, out);
        QCOMPARE(index, 0);
        QVERIFY(out.at(0)[QStringLiteral("ROI")].contains(QStringLiteral("OCR_ANNOTATION")));
        QVERIFY(out.at(0)[QStringLiteral("ROI")][QStringLiteral("OCR_ANNOTATION")].isEmpty());
        releaseAll(out);
    }

    void markRegistryMakesNothing()
    {
        registerTrainingServices();
        // The cast to the base class is needed for the compare, since the two instance() calls
        // return different pointer types. It shows that registering the services made the registry
        // the creator that others ask.
        QCOMPARE(VXTrainMarkCreator::instance(), static_cast<VXTrainMarkCreator *>(VXTrainMarksMnt::instance()));
        QCOMPARE(VXTrainMarksMnt::instance(), VXTrainMarksMnt::instance());
        QCOMPARE(VXTrainMarksMnt::instance()->count(), 0);
        for (const QString &name : {QString(), QStringLiteral(""), QStringLiteral("text"), QStringLiteral("string"),
                                    QStringLiteral("rect")})
            QVERIFY(!VXTrainMarkCreator::instance()->createMark(name, QStringLiteral("m"), 1, this));

        // The annotation picture's mark kit therefore adds none.
        VXGraphicsMarkKit kit(nullptr);
        VXMarkInfo text;
        text.id = QStringLiteral("t1");
        text.type = QStringLiteral("text");
        text.data = "hello";
        VXMarkInfo result;
        result.id = QStringLiteral("result");
        result.data = "1";
        // setMarks still returns true when no mark could be made for its entries, so the list of
        // marks has to be checked separately.
        QVERIFY(kit.setMarks(QRectF(0, 0, 10, 10), {{QStringLiteral("g"), {result, text}}}));
        QVERIFY(kit.marks().isEmpty());
    }

    void annotationViewKeepsHistoryAcrossImages()
    {
        registerTrainingServices();
        // The view reaches the store through this interface, so the history checks below depend on
        // the services being registered first.
        QCOMPARE(VXAnnotationStore::instance(), static_cast<VXAnnotationStore *>(store));
        const QString dir = makeProject(QStringLiteral("view"), kStoreNode);
        const QString a = noisyImage(dir + "img/a.png", 320, 240, 1);
        const QString b = noisyImage(dir + "img/b.png", 320, 240, 2);

        VXImageViewWidget view;
        view.resize(500, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        VXGraphicsROIKit *kit = view.item()->roiKit();
        const Mouse mouse{view.view(), view.item()};
        // The order matters: the marks of the image on screen are saved before another file is
        // loaded, and the new image's marks are fetched once it is there. Node and tool are set
        // again after each change, and the events are processed so that the view has settled
        // before a drag.
        auto showImage = [&](const QString &path) {
            view.saveImageROIs();
            view.loadImageFile(path);
            view.loadImageROIs();
            view.setNode(kStoreNode);
            view.setROIAttributes(storeRectTool());
            view.zoom(4);
            QApplication::processEvents();
        };

        showImage(a);
        mouse.drag({20, 20}, {120, 90});
        mouse.drag({150, 100}, {200, 160});
        QCOMPARE(kit->currentROIs().size(), 2);
        showImage(b);
        QCOMPARE(kit->currentROIs().size(), 0);
        // Its start and one step per rectangle.
        QCOMPARE(store->historySize(a), 3);
        showImage(a);
        QCOMPARE(kit->currentROIs().size(), 2);
        // The undo steps came back with the image.
        kit->backwardOper();
        // One step back from two rectangles leaves the first. Its width is 100, from x 20 to 120,
        // while the second was 50 wide, so the value tells which one stayed.
        QCOMPARE(kit->currentROIs().size(), 1);
        QCOMPARE(kit->currentROIs().first()->toJson().value("rectItemW").toDouble(), 100.0);

        // A file with no step: the view starts the image afresh.
        const QString name = TrainImageInfo::newUuid();
        coretest::writeFile(TrainProjectInfo::instance()->typeDir() + name,
                            QJsonDocument(QJsonObject{{"fileName", b}, {"roiTypeArray", QJsonArray()}}).toJson());
        // Loading this file replaces b's held history with one of no steps. The store then answers
        // -1, and the view begins with a single empty step at index 0.
        QVERIFY(store->loadImageFile(name));
        view.loadImageFile(b);
        view.loadImageROIs();
        QCOMPARE(kit->historyIndex(), 0);
        QCOMPARE(kit->history().size(), 1);
        QCOMPARE(kit->currentROIs().size(), 0);
        view.close();
    }
};

VX_CORE_TEST_MAIN(TestRoiStore)
} // namespace roistoretests

#include "tst_roistore.moc"
