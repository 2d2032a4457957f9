#pragma once

#include <chrono>
#include <thread>

// Polls ready() for up to budget. Putting a thread to sleep and waking it costs 10-20 us on
// a virtual machine, as much as a whole exchange on a local link; an answer or the next
// request that comes within the budget is caught without that. Callers then block as usual.
template<typename Ready>
bool vxSpinUntil(Ready ready, std::chrono::microseconds budget)
{
    const auto until = std::chrono::steady_clock::now() + budget;
    do {
        if (ready())
            return true;
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
    return ready();
}
