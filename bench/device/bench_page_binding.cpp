// Binding page sets to a device: 12 generated sets of 1000 items each, bound on fresh
// copies against a model of 2000 commands (the offline sample device with a generated
// table). The baseline walks the same sets doing, per item, the three answer lookups in
// hashes built beforehand from the three lists and the same value insertions: what binding
// would cost if the lookups were all it did. Goal: under 100 ms, at most twice the baseline.
#include "devicefixture.h"
#include "vxdatastreamframe.h"
#include "vxdevicecommand.h"
#include "vxdevicepages.h"
#include "vxdevicevalues.h"
#include "vxpropertyinfo.h"
#include "vxpropertyvalue.h"

#include "benchgoals.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {
// The numbers fit together: 2000 commands are 100 prefixes of 20, and a set of 1000 items makes 5
// pages of 10 groups with 20 items each.
constexpr int Commands = 2000;
constexpr int Sets = 12;
constexpr int ItemsPerSet = 1000;
constexpr int GroupsPerPage = 10;
constexpr int ItemsPerGroup = 20;

// What the device reports as allowed values goes with the control a page shows for it.
struct CommandKind
{
    const char *control;
    const char *range;
};
// Command i has kind i % 5, both in writeTable() and in pageSet(), which is how a control meets
// its matching range. A kind added here needs both of those divisors changed too.
const CommandKind kinds[] = {{"SpinBox", "0-9999"},
                             {"ComboBox", "0:Off|1:On|2:Auto"},
                             {"COMBOBOXCUSTOM", "0:White|1:Red|2-255_x"},
                             {"Button", "0"},
                             {"Ipv4", "0.0.0.0-255.255.255.255"}};

// P00S00 ... P99S19.
QString commandName(int i)
{
    // Command 47 becomes P02S07. Two digits hold up to index 1999; from 2000 on the prefix would
    // grow to three.
    return QStringLiteral("P%1S%2").arg(i / 20, 2, 10, QLatin1Char('0')).arg(i % 20, 2, 10, QLatin1Char('0'));
}

QString writeTable(const QString &dir)
{
    const QString path = dir + QStringLiteral("/table.xml");
    QFile f(path);
    // An empty path reports the failure; the fixture then stays not ready and the rows are
    // skipped.
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("<DeviceConfiguration>\n");
    for (int i = 0; i < Commands; ++i)
        f.write(QStringLiteral("<Command><CommandName>%1</CommandName><SettingsList>%2</SettingsList>"
                               "<Default>%3</Default></Command>\n")
                    .arg(commandName(i), QLatin1String(kinds[i % 5].range), QString::number(i % 3))
                    .toUtf8());
    f.write("</DeviceConfiguration>\n");
    // The file is flushed and closed as f goes out of scope, so the caller gets the path of a
    // complete table.
    return path;
}

// One page set: every tenth item names a command the device lacks and is dropped.
QDomDocument pageSet(int set)
{
    QByteArray xml = "<Pages>";
    for (int n = 0; n < ItemsPerSet; ++n) {
        // A page start closes the group and page before it, except at n = 0. At n = 200 this emits
        // both end tags, so the group step below must not close the group again; at n = 20 only
        // that step closes one.
        if (n % (GroupsPerPage * ItemsPerGroup) == 0)
            xml += (n ? "</Group></Page>" : "") + QStringLiteral("<Page Id=\"Page%1\">").arg(n).toUtf8();
        if (n % ItemsPerGroup == 0)
            xml += (n % (GroupsPerPage * ItemsPerGroup) ? "</Group>" : "")
                + QStringLiteral("<Group Id=\"Group%1\">").arg(n).toUtf8();
        // As 7 and 2000 share no factor, the 1000 steps of a set hit 1000 different commands, and
        // no id repeats within a set. Set 1, item 3 gives (1000 + 21) % 2000 = 1021, which is
        // P51S01 with a ComboBox.
        const int cmd = (set * ItemsPerSet + n * 7) % Commands;
        // Item 9 becomes X00009, which cannot be in the table because the names there begin with
        // P. That makes 100 misses in each set.
        const QString id = n % 10 == 9 ? QStringLiteral("X%1").arg(n, 5, 10, QLatin1Char('0')) : commandName(cmd);
        xml += QStringLiteral("<Item Id=\"%1\" ControlType=\"%2\" ReturnType=\"int\" Flags=\"f\""
                              " StringList=\"0:Off|1:On|2:Auto\"/>")
                   .arg(id, QLatin1String(kinds[cmd % 5].control))
                   .toUtf8();
    }
    xml += "</Group></Page></Pages>";
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

struct Fixture
{
    QTemporaryDir dir;
    DeviceFixture device;
    std::vector<QDomDocument> sets;
    bool ready = false;

    Fixture()
    {
        const QString table = writeTable(dir.path());
        // The order matters: command() is tested before it is used. Asking for the last command,
        // P99S19, checks that the device took the generated table through to its end.
        ready = !table.isEmpty() && device.start(DeviceFixture::Offline, table) && device.command()
            && device.command()->values().isCmdSupported(commandName(Commands - 1));
        for (int s = 0; s < Sets; ++s)
            sets.push_back(pageSet(s));
    }
};

// Made in main, so the device goes before the application does.
Fixture *g_fixture = nullptr;

Fixture &fixture()
{
    // Valid only while main is inside vxbench::run(); before and after that the pointer is null.
    return *g_fixture;
}

using PageSets = std::vector<std::unique_ptr<_tagVXPropertyInfo>>;

// Builds new page trees from the documents parsed once in the fixture, so no binding pass sees a
// tree that an earlier one has touched. The returned vector owns the trees.
PageSets freshCopies(const Fixture &f)
{
    PageSets sets;
    for (const QDomDocument &doc : f.sets)
        sets.emplace_back(readPropertyDocument(doc));
    return sets;
}

QHash<QString, QByteArray> ackedHash(const TagList &list)
{
    QHash<QString, QByteArray> hash;
    for (const auto &entry : list) {
        for (const _tagDataStreamSubTag &st : entry.second) {
            QByteArray value;
            const QString key = entry.first + st.name;
            // The first acknowledged answer for a key wins. An answer that is not acknowledged
            // leaves the key open for a later one, and a key already present is not parsed again.
            if (!hash.contains(key) && VXParseDataStreamResult(st.data, value) == DataResultAck)
                hash.insert(key, value);
        }
    }
    return hash;
}

// Both rows run through this loop and differ only in bind, so copying, clock handling and counting
// are the same for each.
template<typename Bind>
void run(benchmark::State &state, Bind bind)
{
    Fixture &f = fixture();
    if (!f.ready) {
        state.SkipWithError("no offline device");
        return;
    }
    qint64 bound = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PageSets sets = freshCopies(f);
        std::vector<VXPropertyValue> values(sets.size());
        state.ResumeTiming();
        for (size_t i = 0; i < sets.size(); ++i)
            bind(sets[i].get(), &values[i]);
        state.PauseTiming();
        // Counts the bound items with the clock stopped. It also lets the two rows be compared:
        // they should report the same number, at most 12 x 900 = 10,800 with every tenth item
        // dropped.
        for (const VXPropertyValue &v : values)
            for (const VXPropertyGroups &groups : v)
                for (const VXPropertyParams &params : groups)
                    bound += params.size();
        // Frees the page trees before the clock starts again; otherwise their destruction would
        // count as binding time.
        sets.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Sets * ItemsPerSet);
    state.counters["bound_per_iteration"] = double(bound) / double(state.iterations());
}

void BM_PageBinding(benchmark::State &state)
{
    run(state, [](_tagVXPropertyInfo *info, VXPropertyValue *values) {
        fixture().device.command()->pages().bindPropertyInfo(info, values);
    });
}
BENCHMARK(BM_PageBinding)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageBindingBaseline(benchmark::State &state)
{
    // Read before run() has checked ready, so model may be null here. The hashes are then empty
    // and run() skips the row without calling the lambda.
    VXDeviceCommand *model = fixture().device.command();
    const QHash<QString, QByteArray> current
        = model ? ackedHash(model->values().currentTags()) : QHash<QString, QByteArray>();
    const QHash<QString, QByteArray> range
        = model ? ackedHash(model->values().rangeTags()) : QHash<QString, QByteArray>();
    const QHash<QString, QByteArray> def
        = model ? ackedHash(model->values().defaultTags()) : QHash<QString, QByteArray>();
    run(state, [&](_tagVXPropertyInfo *info, VXPropertyValue *values) {
        // Pages, groups and items are walked from last to first. Nothing is removed on the way, so
        // the direction would only matter for an id repeated in a group, where replace() leaves
        // the value of the earliest item.
        for (int p = info->pages.size() - 1; p >= 0; --p) {
            const _tagVXPropertyPage *page = info->pages.at(p);
            VXPropertyGroups pageValues;
            for (int g = page->groups.size() - 1; g >= 0; --g) {
                const _tagVXPropertyGroup *group = page->groups.at(g);
                VXPropertyParams groupValues;
                for (int i = group->items.size() - 1; i >= 0; --i) {
                    const _tagVXPropertyItem *item = group->items.at(i);
                    const auto r = range.constFind(item->id), d = def.constFind(item->id);
                    const auto c = current.constFind(item->id);
                    // An item is dropped only if all three lists lack it. One known just by its
                    // range or default stays, with an empty value.
                    if (r == range.constEnd() && d == def.constEnd() && c == current.constEnd())
                        continue;
                    _tagVXPropertyParam param;
                    param.value = c == current.constEnd() ? QString() : QString::fromUtf8(c.value());
                    param.type = item->returnType;
                    param.flags = item->flags;
                    groupValues.replace(item->id, param);
                }
                // Groups and pages left without items get no entry, so values holds no empty
                // containers.
                if (!groupValues.isEmpty())
                    pageValues.insert(group->id, groupValues);
            }
            if (!pageValues.isEmpty())
                values->insert(page->id, pageValues);
        }
    });
}
BENCHMARK(BM_PageBindingBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QCoreApplication app(argc, argv);
    DeviceFixture::prepareEnvironment();
    vxbench::Goal binding{"BM_PageBinding", "BM_PageBindingBaseline", vxbench::Time, 2.0};
    binding.boundMs = 100;
    // Built after prepareEnvironment(), because its constructor already starts the device.
    Fixture f;
    g_fixture = &f;
    const int code = vxbench::run(argc, argv, {binding});
    // Cleared while f still lives, so the pointer never refers to a destroyed fixture.
    g_fixture = nullptr;
    return code;
}
