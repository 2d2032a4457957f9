#pragma once

// The blocks a parser cuts its records' nodes from. Each node carries the block it came
// from (null for a node of the heap); a block counts its nodes in use, plus one while its
// parser still cuts from it, and is freed when the count falls to zero, on whichever thread
// deletes its last node.

#include <QAtomicInt>

class LogRecordBlocks
{
public:
    LogRecordBlocks() = default;
    LogRecordBlocks(const LogRecordBlocks &) = delete;
    LogRecordBlocks &operator=(const LogRecordBlocks &) = delete;
    ~LogRecordBlocks();

    // While one lives, the records made on its thread take their nodes from these blocks.
    class Scope
    {
    public:
        explicit Scope(LogRecordBlocks &blocks);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        LogRecordBlocks *m_previous;
    };

    struct Block;

private:
    friend struct stLogData;
    // The blocks of the scope open on this thread, or null.
    static LogRecordBlocks *current();
    void *take();
    Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void refill();

    Block *m_block = nullptr;
};
