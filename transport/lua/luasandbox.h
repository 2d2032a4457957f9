#pragma once
// A Lua 5.4 state for scripts that come from devices and packages: no file, process or
// native-module access, text chunks only, an instruction budget and a memory cap.
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace vxlua {

struct Limits
{
    uint64_t instructions = 100000000; // counted in steps of 1000
    size_t memory = size_t(64) << 20;
};

class Sandbox
{
public:
    explicit Sandbox(const Limits &limits = Limits());
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    lua_State *state() const { return m_state; }
    // Loads a text chunk (binary chunks are refused) and runs it.
    bool run(const char *source, size_t length, const char *chunk_name, std::string *error);
    // lua_pcall under the budget; false with the error text (the error value is popped).
    bool call(int nargs, int nresults, std::string *error);
    // A cap ended the last failed call: "instruction limit" or "memory limit", else null.
    const char *limit_hit() const { return m_limit; }

    // internal, for the C callbacks
    void *allocate(void *ptr, size_t old_size, size_t new_size);
    void count_step();
    bool dead() const { return m_limit != nullptr; }

private:
    lua_State *m_state = nullptr;
    Limits m_limits;
    size_t m_used = 0;
    uint64_t m_steps = 0;
    const char *m_limit = nullptr;
};

} // namespace vxlua
