#include "identify.h"

#include <cstring>

#include "datastream.h"
#include "logging.h"
#include "package.h"
#include "scripts.h"

namespace vxds::fw {

std::atomic<bool> g_has_base_system { false };

std::string queryRequest(const char *code)
{
    std::string r("\x7E\x01"
                  "0000#",
                  7);
    r += code;
    r += ";\x03";
    return r;
}

namespace {

int read_answer(DataStream *ds, std::vector<uint8_t> &buffer)
{
    static const uint8_t tail[2] = { ';', 0x03 };
    return ds->read(buffer.data(), int(buffer.size()), 1000, 500, tail, 2, nullptr);
}

} // namespace

static int query_impl(DataStream *ds, char *answer, int size, const char *code)
{
    if (!ds || !answer || size < 0)
        return 0;
    const std::string request = queryRequest(code);
    if (!ds->write(reinterpret_cast<const uint8_t *>(request.data()), int(request.size())))
        return 0;
    std::vector<uint8_t> buffer(32 * 1024);
    int n = read_answer(ds, buffer);
    if (n <= 16)
        n = read_answer(ds, buffer);
    if (n <= 16)
        return 0;
    const uint8_t *a = buffer.data();
    if (a[n - 3] != 0x06 || a[n - 2] != ';' || a[n - 1] != 0x03)
        return 0;
    if (a[0] != 0x02 || std::memcmp(a + 1, request.data() + 1, 12) != 0)
        return 0;
    const int length = n - 16;
    if (length > size)
        return 0;
    std::memcpy(answer, a + 13, size_t(length));
    if (length < size)
        answer[length] = 0;
    return length;
}

int queryDevice(DataStream *ds, char *answer, int size, const char *code)
{
    return query_impl(ds, answer, size, code);
}

int queryDevice7(DataStream *ds, char *answer, int size)
{
    return query_impl(ds, answer, size, "INTERF*");
}

bool query(DataStream *ds, const char *code, std::string &value)
{
    std::vector<char> buffer(32 * 1024);
    const int n = queryDevice(ds, buffer.data(), int(buffer.size()), code);
    value.assign(buffer.data(), size_t(n));
    return n > 0;
}

bool probeApplication(DataStream *ds, int first_timeout, int tries)
{
    for (int i = 0; i < tries; ++i) {
        const uint8_t probe = '?';
        if (!ds->write(&probe, 1)) {
            VXLOG(3, "%s %s", "ds.write", "error");
            continue;
        }
        uint8_t c = 0;
        if (ds->read(&c, 1, first_timeout, -2, nullptr, 0, nullptr) != 1) {
            VXLOG(3, "%s", "ds.read_excatly");
            continue;
        }
        if (c == '!')
            return true;
        VXLOG(3, "%s", "expect:!");
    }
    return false;
}

bool checkConnect(DataStream *ds)
{
    std::vector<char> buffer(32 * 1024 + 1);
    const int n = queryDevice7(ds, buffer.data(), int(buffer.size()) - 1);
    if (n > 0) {
        buffer[size_t(n)] = 0;
        VXLOG(5, "%s", buffer.data());
        return true;
    }
    VXLOG(5, "%s %s", "checkConnect", "error");
    return false;
}

namespace {

std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

std::vector<AreaItem> parse_area_list(const std::string &field)
{
    std::vector<AreaItem> items;
    if (field.empty())
        return items;
    for (std::string part : split(field, '|')) {
        AreaItem item;
        const size_t dash = part.rfind('-');
        if (dash != std::string::npos && dash + 1 < part.size()
            && part.find_first_not_of("0123456789", dash + 1) == std::string::npos) {
            uint64_t number = 0;
            for (size_t i = dash + 1; i < part.size(); ++i)
                number = std::min<uint64_t>(number * 10 + uint64_t(part[i] - '0'), 0xFFFFFFFFu);
            item.number = uint32_t(number);
            part.resize(dash);
        }
        if (part.size() >= 4) {
            const char *code = part.data() + part.size() - 4;
            item.kind = block_kind(code, false);
            if (!item.kind)
                std::memcpy(&item.kind, code, 4);
            item.name = part.substr(0, part.size() - 4);
        } else {
            item.name = part;
        }
        items.push_back(item);
    }
    return items;
}

std::vector<AreaText> parse_text_list(const std::string &field, size_t first_length)
{
    std::vector<AreaText> out;
    if (field.empty())
        return out;
    for (const std::string &t : split(field, '|')) {
        AreaText a;
        a.text = t.substr(0, 23);
        a.flagged = t != "0";
        a.second = out.size() >= first_length;
        out.push_back(a);
    }
    return out;
}

std::vector<AreaValue> parse_value_list(const std::string &field)
{
    std::vector<AreaValue> out;
    if (field.empty())
        return out;
    for (const std::string &t : split(field, '|')) {
        AreaValue v;
        v.flagged = t != "0";
        v.value = uint32_t(std::strtoul(t.c_str(), nullptr, 16));
        out.push_back(v);
    }
    return out;
}

void copy_field(char *dst, size_t width, const std::string &src)
{
    copy_text(dst, width, src.data(), src.size());
}

} // namespace

AreaTable parseAreaTable(const std::string &text)
{
    AreaTable table;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            break; // text after the last line end is not a record
        const std::string line = text.substr(start, std::min<size_t>(end - start, 511));
        start = end + 2;
        std::vector<std::string> f = split(line, ',');
        for (std::string &field : f)
            if (field.size() > 511)
                field.resize(511);
        if (f.size() < 4)
            continue;
        AreaRecord r;
        copy_field(r.name, sizeof r.name, f[0]);
        copy_field(r.version, sizeof r.version, f[1]);
        std::memcpy(r.code, f[2].data(), std::min<size_t>(4, f[2].size()));
        r.first = parse_area_list(f[3]);
        const size_t commas = f.size() - 1;
        if (commas == 4) {
            r.second = parse_area_list(f[4]);
        } else if (commas == 5) {
            r.texts = parse_text_list(f[4], r.first.size());
            r.values = parse_value_list(f[5]);
        } else if (commas == 6) {
            r.second = parse_area_list(f[4]);
            r.texts = parse_text_list(f[5], r.first.size());
            r.values = parse_value_list(f[6]);
        }
        table.push_back(std::move(r));
    }
    return table;
}

int compareVersion(const char *a, const char *b)
{
    return std::strncmp(a, b, 8);
}

bool checkProductEFP(DataStream *ds, const char *productMod, const char *CPUMod)
{
    std::string value;
    if (query(ds, "PRNQRY", value) ? value != productMod : *productMod != 0) {
        VXLOG(5, "%s", "PRNQRY Error.");
        return false;
    }
    if (query(ds, "CPNQRY", value) ? value != CPUMod : *CPUMod != 0) {
        VXLOG(5, "%s", "CPNQRY Error.");
        return false;
    }
    return true;
}

bool checkUpdateEFP(DataStream *ds, const KernelInfo &info, AreaTable &base, AreaTable &system)
{
    base.clear();
    system.clear();
    const std::string model = info.u.efpx.productMod;
    std::string value;
    if (query(ds, "BASQSY", value)) {
        g_has_base_system = true;
        if (!query(ds, "BPIQRY", value))
            return false;
        base = parseAreaTable(value);
        if (query(ds, "HPIQRY", value)) {
            system = parseAreaTable(value);
            if (query(ds, "PRNQRY", value)) {
                if (value != model) {
                    VXLOG(5, "%s", "PRNQRY Error.");
                    return false;
                }
            } else if (query(ds, "BRNQRY", value)) {
                if (value != model) {
                    VXLOG(5, "%s", "BRNQRY Error.");
                    return false;
                }
            } else if (!model.empty()) {
                VXLOG(5, "%s", "productMod Error.");
                return false;
            }
        }
    } else {
        g_has_base_system = false;
        if (!query(ds, "HPIQRY", value))
            return false;
        system = parseAreaTable(value);
        if (query(ds, "PRNQRY", value)) {
            if (value != model) {
                VXLOG(5, "%s", "PRNQRY Error.");
                return false;
            }
        } else if (!model.empty()) {
            VXLOG(5, "%s", "productMod Error.");
            return false;
        }
    }
    const AreaRecord *record
        = !system.empty() ? &system.front() : (!base.empty() ? &base.front() : nullptr);
    if (record) {
        if (info.u.efpx.lowest[0] && compareVersion(record->version, info.u.efpx.lowest) < 0) {
            VXLOG(5, "%s", "lowest version Error.");
            return false;
        }
        if (info.u.efpx.highest[0] && compareVersion(record->version, info.u.efpx.highest) > 0) {
            VXLOG(5, "%s", "highest version Error.");
            return false;
        }
    }
    fetchDeviceScript(ds, "FWULUA");
    return true;
}

bool checkUpdateEFP2Block(const KernelEntry &entry, const AreaTable &base,
                          const AreaTable &system, int &subclass)
{
    subclass = entry.image_class[0] == 'B' ? 0 : 1;
    if (entry.base_system) {
        subclass = 2;
        g_has_base_system = true;
    }
    const AreaTable *table = nullptr;
    if (std::strcmp(entry.prefix, "s") == 0)
        table = &system;
    else if (std::strcmp(entry.prefix, "b") == 0)
        table = &base;
    if (!table || table->empty())
        return false;
    for (const AreaRecord &r : *table) {
        if (entry.version_first[0] && compareVersion(r.version, entry.version_first) < 0)
            continue;
        if (entry.version_second[0]
            && compareVersion(table->front().version, entry.version_second) < 0)
            continue;
        if (std::strncmp(r.name, entry.record, sizeof r.name) != 0)
            continue;
        bool other_flash = false;
        size_t i = 0;
        for (const auto *list : { &r.first, &r.second }) {
            for (const AreaItem &item : *list) {
                if (item.kind == entry.kind
                    && (entry.kind != VXDS_BLOCK_FLAH || item.number == entry.number)) {
                    if (!r.texts.empty() && i < r.texts.size() && r.texts[i].second
                        && r.texts[i].text == entry.area)
                        return false;
                    return !(i < r.values.size() && r.values[i].flagged
                             && r.values[i].value == entry.area_value);
                }
                if (item.kind == VXDS_BLOCK_FLAH)
                    other_flash = true;
                ++i;
            }
        }
        if (other_flash && entry.kind == VXDS_BLOCK_FLAH)
            return true;
    }
    return false;
}

} // namespace vxds::fw
