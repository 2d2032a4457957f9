// A second process for the registry and stream tests.
//   regtool register KEY   register a key and exit (the key stays)
//   regtool stay KEY       register a key, print "ready", wait to be killed
//   regtool has KEY        exit 0 when the key is registered, 1 when not
//   regtool hold           take the cross-process lock, print "locked", wait to be killed
//   regtool opentcp HOST PORT   open a TCP client stream, print "<result> <err>", wait
//   regtool signal NAME    set the named global event and exit
//   regtool reset NAME     reset the named global event and exit
//   regtool wait NAME      open the named global event, print "ready", then wait on it,
//                          printing "woken" and resetting it each time it is set
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "vxds.h"
#include "vxdsregistry.h"
#include "vxdssupport.h"

static std::u16string widen(const char *s)
{
    std::u16string out;
    for (; *s; ++s)
        out += char16_t(static_cast<unsigned char>(*s));
    return out;
}

static void waitForever()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const std::string cmd = argv[1];
    if ((cmd == "register" || cmd == "stay" || cmd == "has") && argc >= 3) {
        CShareMemoryCtrl ctrl;
        const std::u16string key = widen(argv[2]);
        if (cmd == "has")
            return ctrl.cmpShareMemory(key.c_str()) ? 0 : 1;
        if (!ctrl.writeShareMemory(key.c_str()))
            return 1;
        if (cmd == "register")
            return 0;
        std::printf("ready\n");
        std::fflush(stdout);
        waitForever();
    }
    if (cmd == "hold") {
        SharedMemory lock;
        if (!lock.Lock(-1))
            return 1;
        std::printf("locked\n");
        std::fflush(stdout);
        waitForever();
    }
    if (cmd == "opentcp" && argc >= 4) {
        DeviceEntry e {};
        const std::u16string host = widen(argv[2]);
        std::memcpy(e.path, host.data(), host.size() * 2);
        e.type = VXDS_TYPE_TCP_CLIENT;
        e.tcp_port = uint16_t(std::atoi(argv[3]));
        vxds_handle h = vxds_create();
        int err = -1;
        const int ok = vxds_open_usb(h, &e, 3, &err);
        std::printf("%d %d\n", ok, err);
        std::fflush(stdout);
        waitForever();
    }
    if ((cmd == "signal" || cmd == "reset") && argc >= 3) {
        GlobalEvent event(widen(argv[2]).c_str());
        return (cmd == "signal" ? event.set() : event.reset()) ? 0 : 1;
    }
    if (cmd == "wait" && argc >= 3) {
        GlobalEvent event(widen(argv[2]).c_str());
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) {
            if (event.wait()) {
                event.reset();
                std::printf("woken\n");
                std::fflush(stdout);
            }
        }
    }
    return 2;
}
