// Discovery answers as the library's own unit receives them. The first byte picks the
// sender's loopback address and whether a network-settings request is outstanding; the
// rest is the datagram, fed twice into one list so updates meet their own entries.
#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>

#include "upnp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    using namespace vxds::upnp;
    const uint32_t source = htonl(0x7f000000u | (data[0] & 0x7f));
    Expected expected;
    if (data[0] & 0x80)
        expected = { true, u"S1", u"M1" };
    UPnPDeviceList list {};
    vxds_upnp_list_init(&list);
    for (int i = 0; i < 2; ++i)
        handle_answer(data + 1, size - 1, source, list, expected);
    size_t walked = 0;
    for (UPnPDeviceNode *n = list.head->next; n != list.head; n = n->next)
        ++walked;
    if (walked != list.count)
        __builtin_trap();
    vxds_upnp_list_free(&list);
    return 0;
}
