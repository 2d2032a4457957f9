#pragma once
// SIGTERM (a session's log-out, `kill`) and SIGINT (Ctrl-C) as a request to shut down in
// order. The handler itself only writes one byte to a socket pair and sets a flag; the
// callback runs later from the event loop of the thread that installed it. A second signal
// of either kind, before the program has ended, ends it at once with the signal's default
// action: a shut-down that hangs never keeps the process alive.

#include <functional>

class VXSignalQuit
{
public:
    // Installs the handlers; onFirstSignal receives the signal number. Call once, from the
    // main thread, after the application object exists. Returns false if the socket pair
    // or a handler could not be set up (the signals then keep their default action).
    static bool install(std::function<void(int)> onFirstSignal);

    // True once a first signal has arrived: for work that runs outside an event loop and
    // checks between its steps whether to stop.
    static bool requested();

    // The signal that arrived first, 0 when none has.
    static int firstSignal();
};
