#include "usbtables.h"

namespace vxds {

namespace {

UsbIdentity id(uint16_t vendor, uint16_t mask, uint16_t product, uint8_t type,
               uint16_t high = 0, int interface_number = -1)
{
    UsbIdentity d {};
    d.vendor = vendor;
    d.product_mask = mask;
    d.product = product;
    d.type = type;
    d.product_high = high;
    d.interface_number = interface_number < 0 ? 0 : uint8_t(interface_number);
    d.has_interface = interface_number < 0 ? 0 : 1;
    return d;
}

std::vector<UsbIdentity> make(int group)
{
    std::vector<UsbIdentity> g;
    switch (group) {
    case 0: // the maker's own devices
        g = { id(k_maker_vendor_id, 0x00FF, 0x0001, 1), id(k_maker_vendor_id, 0x00FF, 0x0002, 6),
              id(k_maker_vendor_id, 0x00FF, 0x0003, 5), id(k_maker_vendor_id, 0x00FF, 0x0006, 7),
              id(k_maker_vendor_id, 0x00FF, 0x0010, 2),
              id(k_maker_vendor_id, 0x00FF, 0x0022, 3, 0, 1) };
        break;
    case 1: // 32 products of the first partner, four kinds in turn
        for (int i = 0; i < 32; ++i) {
            static const uint8_t kinds[] = { 1, 2, 3, 4 };
            const uint8_t k = kinds[i % 4];
            g.push_back(id(0x4A10, 0xFFFF, uint16_t(0x0100 + i), k, 0, k == 3 ? 1 : -1));
        }
        break;
    case 2: // 28 products of the second partner
        for (int i = 0; i < 28; ++i)
            g.push_back(id(0x4B20, 0xFFFF, uint16_t(0x0200 + i), i % 2 ? 1 : 2));
        break;
    case 3:
        g = { id(0x4C30, 0xFFFF, 0x0300, 2) };
        break;
    case 4:
        g = { id(0x4D40, 0xFFFF, 0x0400, 2, 0x04FF) };
        break;
    case 5:
        g = { id(0x4E50, 0xFFFF, 0x0500, 1), id(0x4E50, 0xFFFF, 0x0501, 2),
              id(0x4E50, 0xFFFF, 0x0502, 3, 0, 0), id(0x4E50, 0xFFFF, 0x0503, 5) };
        break;
    default:
        break;
    }
    return g;
}

} // namespace

const std::vector<UsbIdentity> &usb_identity_group(int group)
{
    static const std::vector<UsbIdentity> groups[6] = { make(0), make(1), make(2),
                                                        make(3), make(4), make(5) };
    static const std::vector<UsbIdentity> none;
    return group >= 0 && group < 6 ? groups[group] : none;
}

} // namespace vxds
