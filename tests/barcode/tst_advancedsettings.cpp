// The advanced settings page on the fake reader and the offline sample: topics from the
// catalogue's layout (a topic without a page file gets no button), pages made once, the
// stream-mode report of "IPPOPM", search items and a missing layout.
#include "advancedsettingswidget.h"
#include "../common/barcodepagetest.h"
#include "bcodepropertywidget.h"
#include "bcodetoolswidget.h"
#include "listingoptions.h"
#include "toolbuttonex.h"
#include "vxconfig.h"
#include "vxdeviceconnector.h"
#include "vxi18nutil.h"
#include "vxpageitem.h"
#include "vxscreenaudit.h"

#include "vxtestregistry.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace bctest;

// Drives the settings page through its public calls and button clicks, and checks the navigator,
// the page stack and the signals that result. One logged-in fake reader is started in initTestCase
// and shared by the tests through connector(), while each test builds its own page widget on it,
// so reader state carries over between tests but widget state does not. Two tests depart from that
// setup: one also logs in a second, offline fixture, and one points the application directory at a
// temporary folder. That directory and the interface language outlive a single test, so a test
// that changes either has to put it back.
class TstAdvancedSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Also runs when initTestCase failed early; m_device is then still null and deleting it does
    // nothing.
    void cleanupTestCase() { delete m_device; }
    void topicsFromLayout();
    void topicPageMadeOnce();
    void firstTopicLikeAFreshLoad();
    void streamModeFromIppopm();
    void searchItemShowsItsTopic();
    void sameConnectorKeepsAnotherRebuilds();
    void missingLayoutGivesEmptyNavigator();
    void chineseTopicsAndOptions();

private:
    DeviceFixture *m_device = nullptr;
    QPointer<VXDeviceConnector> connector() const { return QPointer<VXDeviceConnector>(m_device->connector()); }
};

void TstAdvancedSettings::initTestCase()
{
    DeviceFixture::prepareEnvironment();
    registerControls();
    m_device = new DeviceFixture;
    // A failure here makes Qt Test skip every test function, so the tests use m_device without
    // checking it.
    QVERIFY(m_device->start(DeviceFixture::Tcp));
}

void TstAdvancedSettings::topicsFromLayout()
{
    AdvancedSettingsWidget page;
    // Both refusals come before the good init on the same widget, so a failed init must leave the
    // page able to start later.
    QVERIFY(!page.init(QPointer<VXDeviceConnector>()));
    QVERIFY(!page.init(QString("x"), QVariant()));
    QVERIFY(page.init(connector()));
    page.show();
    // The button order is part of the contract: other tests pick topics by index, for example 1
    // for scanning options, 3 for prefix and suffix, 5 for other. A topic inserted in the layout
    // shifts those indices.
    const QList<ToolButtonEx *> buttons = page.navigatorButtons();
    QStringList ids;
    for (ToolButtonEx *b : buttons)
        ids << b->objectName();
    // "Page Network" has no file: no button.
    QCOMPARE(ids, (QStringList{"Id_Topic_DeviceSettings", "Id_Topic_ScanningOptions", "Id_Topic_Interface",
                               "Id_Topic_PrefixSuffix", "Id_Topic_ImageSave", "Id_Topic_Other",
                               "Id_Topic_ReaderControls", "Id_Topic_ReaderFields"}));
    // The button text carries two leading spaces that the tooltip does not, so text comparisons
    // elsewhere have to trim.
    QCOMPARE(buttons.at(2)->text(), QString("  Interface"));
    QCOMPARE(buttons.at(2)->toolTip(), QString("Interface"));
    // This property holds the page's file name, the same string initPages takes to load that page.
    QCOMPARE(buttons.at(2)->property("propertyId").toString(), QString("Page Interface.xml"));
    QCOMPARE(buttons.at(2)->size(), QSize(248, 64));
    // The first topic is open and checked.
    QVERIFY(buttons.first()->isChecked());
    // Eight buttons but one page: a topic's page is made when it is first shown, not by init.
    QCOMPARE(page.pageStack()->count(), 1);
    auto *shown = qobject_cast<CommandPropertyWidget *>(page.pageStack()->currentWidget());
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), QString("Id_Topic_DeviceSettings"));
    QVERIFY(shown->findControl("TRGMOD"));
    QVERIFY(page.toolsBar()->button("Id_Btn_ImportCfg"));
}

void TstAdvancedSettings::topicPageMadeOnce()
{
    AdvancedSettingsWidget page;
    QVERIFY(page.init(connector()));
    ToolButtonEx *other = page.navigatorButtons().at(5);
    other->click();
    auto *first = page.pageStack()->currentWidget();
    QCOMPARE(first->objectName(), QString("Id_Topic_Other"));
    page.navigatorButtons().at(0)->click();
    other->click();
    // Comparing pointers shows that the page was reused; the count of 2, first topic plus this
    // one, shows that no duplicate was left in the stack.
    QCOMPARE(page.pageStack()->currentWidget(), first);
    QCOMPARE(page.pageStack()->count(), 2);
}

// The first topic's page is built from the set init probed: the same controls, values,
// limits and tips as the page file loaded on its own.
void TstAdvancedSettings::firstTopicLikeAFreshLoad()
{
    AdvancedSettingsWidget page;
    QVERIFY(page.init(connector()));
    auto *shown = qobject_cast<CommandPropertyWidget *>(page.pageStack()->currentWidget());
    QVERIFY(shown);
    CommandPropertyWidget fresh;
    QVERIFY(fresh.initPages(connector()->command(),
                            page.navigatorButtons().first()->property("propertyId").toString()));
    const QMap<QString, VXControlBase *> got = shown->controlMap(), want = fresh.controlMap();
    // Without this, two empty maps would pass every comparison below.
    QVERIFY(!want.isEmpty());
    // Equal key lists also guarantee that the lookups in the loop find a control, so g is not null
    // when it is dereferenced.
    QCOMPARE(got.keys(), want.keys());
    for (auto it = want.constBegin(); it != want.constEnd(); ++it) {
        const VXControlBase *g = got.value(it.key());
        QCOMPARE(g->value(), it.value()->value());
        QCOMPARE(g->item()->limit, it.value()->item()->limit);
        QCOMPARE(g->item()->toolTip, it.value()->item()->toolTip);
    }
    QCOMPARE(shown->tabWidget()->count(), fresh.tabWidget()->count());
}

void TstAdvancedSettings::streamModeFromIppopm()
{
    AdvancedSettingsWidget page;
    QVERIFY(page.init(connector()));
    // Each takeFirst below empties the spy again, so every check reads the emission of its own
    // step.
    QSignalSpy stream(&page, &AdvancedSettingsWidget::OnSignalConfigLibStreamMode);
    // The shown page has no IPPOPM control: false; other settings say nothing.
    page.OnPropertyValueChanged("IPPOPM");
    page.OnPropertyValueChanged("TRGMOD");
    QCOMPARE(stream.count(), 1);
    QCOMPARE(stream.takeFirst().first().toBool(), false);
    // The report is taken from the page being shown, so the page that has the control must be
    // brought up first.
    CommandPropertyWidget *scanning = page.showCommandPage("Id_Topic_ScanningOptions", "Page Scanning Options.xml");
    QVERIFY(scanning && scanning->findControl("IPPOPM"));
    // "1" must report true and "0" false; running "0" second shows that the report follows the
    // control and does not stick at true.
    for (const QString value : {QString("1"), QString("0")}) {
        VXControlBase *c = scanning->findControl("IPPOPM");
        {
            // The blocker lives only for setValue and is gone before the explicit call below,
            // whose report is the one checked.
            VXNotifyBlocker block(c);
            c->setValue(value);
        }
        page.OnPropertyValueChanged("IPPOPM");
        QCOMPARE(stream.takeFirst().first().toBool(), value == "1");
    }
}

void TstAdvancedSettings::searchItemShowsItsTopic()
{
    AdvancedSettingsWidget page;
    QVERIFY(page.init(connector()));
    page.show();
    VXPageItem item;
    item.cmd = "DLPSET";
    // The item names the page without ".xml", unlike the button's propertyId "Page Scanning
    // Options.xml".
    item.pageName = "Page Scanning Options";
    item.pageId = "Scanning";
    page.refreshPages(QVariant::fromValue(item));
    QVERIFY(page.navigatorButtons().at(1)->isChecked());
    auto *shown = qobject_cast<CommandPropertyWidget *>(page.pageStack()->currentWidget());
    QCOMPARE(shown->objectName(), QString("Id_Topic_ScanningOptions"));
    // pageId selects the tab inside the topic's page, a second step after the topic itself.
    QCOMPARE(shown->currentPageId(), QString("Scanning"));
    // A page without a topic button changes nothing.
    item.pageName = "Page Network";
    page.refreshPages(QVariant::fromValue(item));
    QCOMPARE(page.pageStack()->currentWidget(), shown);
    // An empty variant carries no item and must leave the shown page alone.
    page.refreshPages(QVariant());
    QCOMPARE(page.pageStack()->currentWidget(), shown);
}

void TstAdvancedSettings::sameConnectorKeepsAnotherRebuilds()
{
    AdvancedSettingsWidget page;
    QVERIFY(page.init(connector()));
    page.navigatorButtons().at(3)->click();
    QCOMPARE(page.pageStack()->count(), 2);
    // A second init with the same connector succeeds and keeps both pages; a reset would bring the
    // count back to 1, as the other connector does below.
    QVERIFY(page.init(connector()));
    QCOMPARE(page.pageStack()->count(), 2);
    DeviceFixture offline;
    QVERIFY(offline.connect(DeviceFixture::Offline));
    QCOMPARE(offline.login(), 0);
    QVERIFY(page.init(QPointer<VXDeviceConnector>(offline.connector())));
    QCOMPARE(page.pageStack()->count(), 1);
    QVERIFY(page.navigatorButtons().first()->isChecked());
    // The offline bar: import, export, search, history.
    QVERIFY(!page.toolsBar()->button("Id_Btn_SendCmd"));
    QVERIFY(page.toolsBar()->button("Id_Btn_SearchCmd"));
}

void TstAdvancedSettings::missingLayoutGivesEmptyNavigator()
{
    // A catalogue copy without the layout file.
    QTemporaryDir dir;
    const QString models = dir.path() + "/models/barcodesetting";
    QVERIFY(QDir().mkpath(models));
    const QString source = QString(VX_SOURCE_DIR "/data");
    QVERIFY(QFile::copy(source + "/models/barcodesetting/UILayout.xml", models + "/UILayout.xml"));
    VXConfig::setAppDirOverride(dir.path());
    QFile::remove(models + "/UILayout.xml");
    AdvancedSettingsWidget page;
    const bool ok = page.init(connector());
    // Restored before any check on the result, because a failing QVERIFY returns at once and would
    // leave later tests on the temporary directory. That is why init's answer is kept in ok.
    VXConfig::setAppDirOverride(source);
    // A missing layout is not an init failure: the page starts, with no topics.
    QVERIFY(ok);
    QVERIFY(page.navigatorButtons().isEmpty());
    QCOMPARE(page.pageStack()->count(), 0);
}

// English texts that the Chinese table translates: whole entries and, for option lists
// ("0:Level|1:Pulse"), each option's text.
static QSet<QString> englishWithChinese()
{
    QHash<QString, QString> en, zh;
    const QString dir = VXConfig::resourcesDir() + QStringLiteral("/i18n/");
    // If either table fails to load the set is empty; the caller notices by looking for "Manual".
    if (!VXI18nUtil::loadTable(dir + "en.xml", &en) || !VXI18nUtil::loadTable(dir + "zh_cn.xml", &zh))
        return {};
    const QRegularExpression cjk(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    QSet<QString> out;
    for (auto it = en.cbegin(); it != en.cend(); ++it) {
        const QString chinese = zh.value(it.key());
        // A key absent from the Chinese table gives an empty string and is skipped here, as is a
        // translation without Chinese characters, such as a name kept in Latin letters.
        if (!chinese.contains(cjk))
            continue;
        out.insert(it.value());
        const QStringList english = it.value().split('|'), local = chinese.split('|');
        // Options are paired by position, up to the shorter list. For "0:Level" the colon is at 1,
        // so mid(2) adds "Level"; an option with no colon, or nothing before it, adds nothing.
        for (int i = 0; i < english.size() && i < local.size(); ++i) {
            const int colon = english.at(i).indexOf(':');
            if (colon > 0 && local.at(i).contains(cjk))
                out.insert(english.at(i).mid(colon + 1));
        }
    }
    return out;
}

void TstAdvancedSettings::chineseTopicsAndOptions()
{
    const QSet<QString> translatable = englishWithChinese();
    QVERIFY(translatable.contains("Manual"));
    QVERIFY(VXI18nUtil::instance()->loadLanguage(QStringLiteral("zh_cn")));
    // Runs on every way out, including a failed check, so later tests get English again. It is
    // declared before the page, so the page is destroyed first.
    auto restore = qScopeGuard([] { VXI18nUtil::instance()->loadLanguage(QStringLiteral("en")); });
    const QRegularExpression asciiOnly(QStringLiteral("^[\\x{0}-\\x{7f}]*$"));
    QStringList english;
    auto check = [&](const QString &where, const QString &text) {
        const QString t = text.trimmed();
        // Both conditions are needed: plain numbers are ASCII but not in the set, so only a text
        // that has a Chinese form and still shows in English is collected.
        if (t.contains(asciiOnly) && translatable.contains(t))
            english << where + ": " + t;
    };
    AdvancedSettingsWidget page;
    QVERIFY(page.init(connector()));
    page.show();
    int combos = 0;
    for (ToolButtonEx *b : page.navigatorButtons()) {
        check("topic " + b->objectName(), b->text());
        // The click makes the topic's page current, so the combos searched below belong to this
        // topic, including those on tabs not in front.
        b->click();
        QWidget *shown = page.pageStack()->currentWidget();
        QVERIFY(shown);
        for (QComboBox *c : shown->findChildren<QComboBox *>()) {
            ++combos;
            for (int i = 0; i < c->count(); ++i)
                check(b->objectName() + " " + c->objectName(), c->itemText(i));
        }
    }
    // Guards against a pass that looked at no option lists.
    QVERIFY(combos >= 3);
    // The device settings topic as the user sees it in Chinese.
    page.resize(1100, 700);
    page.navigatorButtons().first()->click();
    QTest::qWait(50);
    QVERIFY(vxtest::shootScreen(&page, "advancedsettings-zh"));
    // Checked last, so the screenshot exists even when texts are left over, and the message lists
    // all of them at once.
    QVERIFY2(english.isEmpty(), qPrintable(english.join("\n")));
}

VX_TEST_MAIN(TstAdvancedSettings)
#include "tst_advancedsettings.moc"
