// The screen audit against small windows with one fault of each kind, and a clean one: the
// audit must name the rule and the widget, and say nothing about a good screen.
#include "vxscreenaudit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A dialog-sized window with a title, a form line, a few buttons and tabs: all readable.
std::unique_ptr<QWidget> cleanWindow()
{
    // The returned pointer owns the whole window: each widget made with a bare new below becomes a
    // child of it, directly or through its layout, and goes with it.
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QStringLiteral("clean"));
    w->setWindowTitle(QStringLiteral("Device settings"));
    auto *v = new QVBoxLayout(w.get());
    auto *title = new QLabel(QStringLiteral("Trigger mode:"));
    title->setObjectName(QStringLiteral("title"));
    v->addWidget(title);
    auto *combo = new QComboBox;
    combo->addItems(
        { QStringLiteral("Continuous"), QStringLiteral("Level"), QStringLiteral("Manual") });
    v->addWidget(combo);
    auto *check = new QCheckBox(QStringLiteral("Beep on good read"));
    // Unticked, a box is its frame: a dark one is found on the light window.
    check->setStyleSheet(QStringLiteral("QCheckBox::indicator{width:13px; height:13px; border:1px solid #505050; background:#ffffff;}"));
    v->addWidget(check);
    auto *tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("Image"));
    tabs->addTab(new QWidget, QStringLiteral("Output"));
    v->addWidget(tabs);
    auto *row = new QHBoxLayout;
    row->addWidget(new QPushButton(QStringLiteral("Export")));
    row->addWidget(new QPushButton(QStringLiteral("Import")));
    auto *tool = new QToolButton;
    // The button has an icon but no text, so the tool tip is what tells its purpose. The mute-tool
    // kind in build() is the same sort of button without the tip.
    tool->setIcon(w->style()->standardIcon(QStyle::SP_DialogHelpButton));
    tool->setToolTip(QStringLiteral("Help"));
    row->addWidget(tool);
    v->addLayout(row);
    w->resize(420, 320);
    return w;
}

// Returns only once the window is on screen, so the geometry the audit reads is that of a laid out
// window. False means it was not exposed in time.
bool show(QWidget *w)
{
    w->show();
    return QTest::qWaitForWindowExposed(w);
}

// The rules broken by the one widget with this object name; a rule appears once for each fault
// found.
QStringList rulesFor(QWidget *top, const QString &objectName)
{
    QStringList rules;
    // Only the end of the path is compared, so for "overlap" a path ending in "#overlap" counts,
    // while a fault of a widget nested inside it, whose path goes on, does not.
    for (const vxtest::ScreenFault &f : vxtest::screenFaults(top))
        if (f.path.endsWith(QLatin1Char('#') + objectName))
            rules << f.rule;
    return rules;
}

} // namespace

// Every test starts from its own cleanWindow(), so no state passes between them. As
// cleanScreenPasses shows that window to be free of faults, a fault found in another test comes
// from what that test added.
class TstScreenAudit : public QObject
{
    Q_OBJECT
private slots:
    void cleanScreenPasses()
    {
        auto w = cleanWindow();
        QVERIFY(show(w.get()));
        const QList<vxtest::ScreenFault> faults = vxtest::screenFaults(w.get());
        // Written out before the check, so that a failing run tells which widget was reported.
        for (const vxtest::ScreenFault &f : faults)
            qWarning() << f.rule << f.path << f.detail;
        QVERIFY(faults.isEmpty());
        QVERIFY(vxtest::shootScreen(w.get(), QStringLiteral("screenaudit-clean")));
    }

    // The kind column is used twice: build() picks the widget to make by it, and gives it to the
    // faulty widget as object name, by which rulesFor() finds it again.
    void faultIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("rule");
        QTest::newRow("key left as label") << "key-label"
                                           << "untranslated";
        QTest::newRow("key as combo item") << "key-combo"
                                           << "untranslated";
        QTest::newRow("key as tool tip") << "key-tooltip"
                                         << "untranslated";
        QTest::newRow("button without caption or icon") << "blank-button"
                                                        << "untranslated";
        QTest::newRow("label wider than its box") << "narrow-label"
                                                  << "clipped";
        QTest::newRow("button squashed") << "narrow-button"
                                         << "clipped";
        QTest::newRow("check box cut") << "narrow-check"
                                       << "clipped";
        QTest::newRow("combo text cut") << "narrow-combo"
                                        << "clipped";
        QTest::newRow("child outside its parent") << "outside"
                                                  << "clipped";
        QTest::newRow("siblings overlap") << "overlap"
                                          << "overlap";
        QTest::newRow("black on navy") << "dark-title"
                                       << "contrast";
        QTest::newRow("grey on grey") << "grey-text"
                                      << "contrast";
        QTest::newRow("icon button without tool tip") << "mute-tool"
                                                      << "reachability";
        QTest::newRow("unticked box in a pale frame") << "pale-box"
                                                      << "contrast";
    }

    // Builds one faulty widget into the clean window and expects the audit to report the rule
    // against that very widget, not just somewhere on the screen.
    void faultIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, rule);
        auto w = cleanWindow();
        QWidget *victim = build(w.get(), kind);
        QVERIFY(show(w.get()));
        // Lets pending layout work finish first, since placeByHand() reckons from the width the
        // box has by then.
        QCoreApplication::processEvents();
        if (kind == QLatin1String("outside") || kind == QLatin1String("overlap"))
            placeByHand(victim, kind);
        const QStringList rules = rulesFor(w.get(), kind);
        // Looks for the expected rule among those found, as one widget may break several; on
        // failure the message lists what was reported instead.
        QVERIFY2(rules.contains(rule), qPrintable(rules.join(QLatin1Char(','))));
        // The verdict on the whole screen has to be false as well, not only the list of faults
        // filled.
        QVERIFY(!vxtest::auditScreen(w.get()));
    }

    void elidedWithWholeTextAsTipIsAllowed()
    {
        auto w = cleanWindow();
        auto *label = new QLabel(QStringLiteral("A rather long device name that does not fit"));
        label->setObjectName(QStringLiteral("elided"));
        label->setFixedWidth(60);
        w->layout()->addWidget(label);
        QVERIFY(show(w.get()));
        // Shows first that the label really is clipped at 60 px. Without this the last check would
        // also pass for a label that fits.
        QVERIFY(rulesFor(w.get(), QStringLiteral("elided")).contains(QStringLiteral("clipped")));
        label->setToolTip(label->text());
        QVERIFY(!rulesFor(w.get(), QStringLiteral("elided")).contains(QStringLiteral("clipped")));
    }

    void floatingOverlayIsNoOverlap()
    {
        auto w = cleanWindow();
        QWidget *overlay = build(w.get(), QStringLiteral("overlap"));
        // The buttons are built and placed just as in the overlap row of faultIsNamed, so this
        // property is the only reason for a different result.
        overlay->setProperty("vxFloating", true);
        QVERIFY(show(w.get()));
        placeByHand(overlay, QStringLiteral("overlap"));
        QVERIFY(!rulesFor(w.get(), QStringLiteral("overlap")).contains(QStringLiteral("overlap")));
    }

    // A dialog open over the window is audited on its own, not against the window's picture.
    void childWindowIsNotPartOfTheScreen()
    {
        auto w = cleanWindow();
        QVERIFY(show(w.get()));
        // With the Dialog flag the widget is a window of its own and yet a child object of w, so a
        // plain walk over the children of w would meet its button.
        auto *dialog = new QWidget(w.get(), Qt::Dialog);
        auto *v = new QVBoxLayout(dialog);
        auto *ok = new QPushButton(QStringLiteral("OK"));
        ok->setObjectName(QStringLiteral("dialogOk"));
        v->addWidget(ok);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(rulesFor(w.get(), QStringLiteral("dialogOk")).isEmpty());
        QVERIFY(vxtest::screenFaults(dialog).isEmpty());
    }

    // A message box the screen raised (a window of its own, no parent) is read with it: a
    // footer button left as a key is the screen's fault. A ticked box needs no frame rule.
    void raisedBoxIsRead()
    {
        auto w = cleanWindow();
        QVERIFY(show(w.get()));
        QWidget box;
        // Set before show(), because Qt does not apply a change of modality to a window already
        // visible.
        box.setWindowModality(Qt::ApplicationModal);
        auto *v = new QVBoxLayout(&box);
        v->addWidget(new QLabel(QStringLiteral("Upgrade anyway?")));
        auto *ok = new QPushButton(QStringLiteral("#IDS_OK"));
        ok->setObjectName(QStringLiteral("raisedOk"));
        v->addWidget(ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Compares the whole list: exactly one fault, so the button may not be reported twice or
        // under a second rule.
        QCOMPARE(rulesFor(w.get(), QStringLiteral("raisedOk")), QStringList { QStringLiteral("untranslated") });
        ok->setText(QStringLiteral("OK"));
        QVERIFY(rulesFor(w.get(), QStringLiteral("raisedOk")).isEmpty());
        // Takes the box off the screen, so the rest of the test concerns the window alone.
        box.hide();

        // The window is already visible here. A layout shows a widget added late through a queued
        // call, so the events must run before the audit can see the box.
        QWidget *pale = build(w.get(), QStringLiteral("pale-box"));
        QCoreApplication::processEvents();
        QVERIFY(rulesFor(w.get(), QStringLiteral("pale-box")).contains(QStringLiteral("contrast")));
        // The cast holds because build() makes a QCheckBox for this kind. Only the tick changes
        // between the two checks.
        static_cast<QCheckBox *>(pale)->setChecked(true);
        QVERIFY(!rulesFor(w.get(), QStringLiteral("pale-box")).contains(QStringLiteral("contrast")));
    }

    // A full window is looked at in both sizes a user's screen has, and left as it was.
    void fullWindowAtBothSizes()
    {
        auto w = cleanWindow();
        // Fits 1600 px, not 1366.
        auto *wide = new QLabel;
        QString text;
        // Grows by one W at a time, so the text ends at 1450 px or at most one letter more: wider
        // than a 1366 px window, yet with room to spare in 1600 px.
        while (wide->fontMetrics().horizontalAdvance(text) < 1450)
            text += QLatin1Char('W');
        wide->setText(text);
        wide->setObjectName(QStringLiteral("wide"));
        // Ignored keeps the long text out of the window's minimum width; otherwise the layout
        // would hold the window at more than 1450 px and it could not shrink to 1366.
        wide->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        w->layout()->addWidget(wide);
        w->resize(1600, 1000);
        QVERIFY(show(w.get()));
        QVERIFY(rulesFor(w.get(), QStringLiteral("wide")).isEmpty());
        // Must be registered before the audit runs. QTest fails the test if the message never
        // comes, so this also checks that the fault is reported for the smaller size.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("clipped: .*#wide: .*at 1366x768")));
        QVERIFY(!vxtest::auditScreen(w.get()));
        // The audit resized the window to look at it, and has to put the first size back.
        QCOMPARE(w->size(), QSize(1600, 1000));
    }

private:
    // Adds the faulty widget for kind to the window's layout and returns it, named after kind. A
    // new row in faultIsNamed_data needs a branch here, since made starts null and only a matching
    // branch fills it.
    static QWidget *build(QWidget *top, const QString &kind)
    {
        QLayout *v = top->layout();
        QWidget *made = nullptr;
        if (kind == QLatin1String("key-label")) {
            made = new QLabel(QStringLiteral("#IDS_TRIGGER_MODE"));
        } else if (kind == QLatin1String("key-combo")) {
            auto *c = new QComboBox;
            // The key is the second item while the combo displays "On", so the row passes only if
            // the audit reads the items that are not showing.
            c->addItems({ QStringLiteral("On"), QStringLiteral("#IDS_OFF") });
            made = c;
        } else if (kind == QLatin1String("key-tooltip")) {
            made = new QPushButton(QStringLiteral("Apply"));
            made->setToolTip(QStringLiteral("#ID_APPLY_TIP"));
        } else if (kind == QLatin1String("blank-button")) {
            made = new QPushButton;
            // A tip is given on purpose: it does not stand in for the missing caption.
            made->setToolTip(QStringLiteral("Clear all data formats"));
        } else if (kind == QLatin1String("narrow-label")) {
            made = new QLabel(QStringLiteral("Exposure time (µs):"));
            made->setFixedWidth(40);
        } else if (kind == QLatin1String("narrow-button")) {
            made = new QPushButton(QStringLiteral("Export"));
            made->setFixedWidth(24);
        } else if (kind == QLatin1String("narrow-check")) {
            made = new QCheckBox(QStringLiteral("Transmit code on good read"));
            made->setFixedWidth(50);
        } else if (kind == QLatin1String("narrow-combo")) {
            auto *c = new QComboBox;
            c->addItem(QStringLiteral("Continuous trigger"));
            c->setFixedWidth(60);
            made = c;
        } else if (kind == QLatin1String("outside") || kind == QLatin1String("overlap")) {
            // Two buttons in a row whose parent is narrower than they need; placed by hand
            // after the layout ran (see placeByHand).
            auto *box = new QWidget;
            box->setObjectName(QStringLiteral("box"));
            auto *h = new QHBoxLayout(box);
            auto *a = new QPushButton(QStringLiteral("Exp"));
            // The name goes to the button expected in the report, the first for an overlap and the
            // second for one outside. The other gets a neutral name, and the named one is
            // returned.
            a->setObjectName(kind == QLatin1String("overlap") ? kind : QStringLiteral("first"));
            auto *b = new QPushButton(QStringLiteral("Imp"));
            b->setObjectName(kind == QLatin1String("outside") ? kind : QStringLiteral("second"));
            h->addWidget(a);
            h->addWidget(b);
            v->addWidget(box);
            return kind == QLatin1String("overlap") ? a : b;
        } else if (kind == QLatin1String("dark-title")) {
            auto *bar = new QWidget;
            // A plain child widget does not paint its palette's Window colour by itself; without
            // this the black text would lie on the light window and be readable.
            bar->setAutoFillBackground(true);
            QPalette p = bar->palette();
            p.setColor(QPalette::Window, QColor(0x1b, 0x2a, 0x4a));
            bar->setPalette(p);
            auto *h = new QHBoxLayout(bar);
            auto *t = new QLabel(QStringLiteral("Save the changed settings?"));
            // The label carries the name and is returned, not the bar, because the fault belongs
            // to the text. Hence this branch returns early and skips the naming at the end.
            t->setObjectName(kind);
            QPalette tp = t->palette();
            tp.setColor(QPalette::WindowText, Qt::black);
            t->setPalette(tp);
            h->addWidget(t);
            v->addWidget(bar);
            return t;
        } else if (kind == QLatin1String("grey-text")) {
            auto *l = new QLabel(QStringLiteral("15.7 ms"));
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, QColor(0xa8, 0xa8, 0xa8));
            l->setPalette(p);
            made = l;
        } else if (kind == QLatin1String("pale-box")) {
            // The frame a light grey row gave Qt's own box: not found by the eye.
            auto *c = new QCheckBox;
            c->setStyleSheet(QStringLiteral("QCheckBox::indicator{width:16px; height:16px; border:1px solid #d0d0d0; background:#f4f4f4;}"));
            made = c;
        } else if (kind == QLatin1String("mute-tool")) {
            auto *t = new QToolButton;
            t->setIcon(top->style()->standardIcon(QStyle::SP_TrashIcon));
            made = t;
        }
        made->setObjectName(kind);
        v->addWidget(made);
        return made;
    }

    // A layout that has run keeps siblings apart; these faults come from code that moves its
    // children itself, so the fixture does too.
    static void placeByHand(QWidget *button, const QString &kind)
    {
        QWidget *box = button->parentWidget();
        // Switched off before the buttons are moved, or the next layout pass would put them side
        // by side again.
        box->layout()->setEnabled(false);
        // Children are listed in the order they were added to the box, so index 0 is the button
        // build() added first.
        auto *first = box->findChildren<QPushButton *>().at(0);
        auto *second = box->findChildren<QPushButton *>().at(1);
        first->setGeometry(0, 0, 80, 24);
        // The first button covers x from 0 to 80. For an overlap the second starts at 40, so they
        // share 40 px. Otherwise it starts 30 px before the right edge: in a box 400 px wide it
        // runs from 370 to 450, 50 px too far, and stays clear of the first.
        if (kind == QLatin1String("overlap"))
            second->setGeometry(40, 0, 80, 24);
        else
            second->setGeometry(box->width() - 30, 0, 80, 24);
    }
};

#include "vxtestregistry.h"
VX_TEST_MAIN(TstScreenAudit)
#include "tst_screenaudit.moc"
