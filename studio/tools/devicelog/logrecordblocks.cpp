#include "logrecordblocks.h"

#include "stlogdata.h"

#include <cstdlib>
#include <new>

struct LogRecordBlocks::Block
{
    QAtomicInt live;
    int used = 0;
};

namespace {
// 512 nodes of 32 bytes: a block is small enough that a few records kept for long hold
// little, large enough that a burst asks the heap once per 512 records.
constexpr int kNodes = 512;
constexpr std::size_t kHead = sizeof(void *);
constexpr std::size_t kNode = kHead + sizeof(stLogData);
constexpr std::size_t kBlockHead = (sizeof(LogRecordBlocks::Block) + alignof(stLogData) - 1) / alignof(stLogData)
                                   * alignof(stLogData);
static_assert(kHead % alignof(stLogData) == 0 && kNode % alignof(stLogData) == 0, "nodes stay aligned");

// Every record's node looks it up: the library is linked, never opened late, so the slot is
// one of the program's own rather than asked of the loader on each use.
thread_local LogRecordBlocks *tCurrent __attribute__((tls_model("initial-exec"))) = nullptr;

void release(LogRecordBlocks::Block *block, int count = 1)
{
    if (block && block->live.fetchAndAddOrdered(-count) == count) {
        block->~Block();
        std::free(block);
    }
}

// A block starts counting every node it has plus the parser's hold, so cutting a node
// touches no shared count; the parser gives back the nodes it never cut with its hold.
void letGo(LogRecordBlocks::Block *block)
{
    if (block)
        release(block, kNodes - block->used + 1);
}
} // namespace

LogRecordBlocks::~LogRecordBlocks()
{
    letGo(m_block);
}

LogRecordBlocks::Scope::Scope(LogRecordBlocks &blocks)
    : m_previous(tCurrent)
{
    tCurrent = &blocks;
}

LogRecordBlocks::Scope::~Scope()
{
    tCurrent = m_previous;
}

LogRecordBlocks *LogRecordBlocks::current()
{
    return tCurrent;
}

void *LogRecordBlocks::take()
{
    if (Q_UNLIKELY(!m_block || m_block->used == kNodes))
        refill();
    char *node = reinterpret_cast<char *>(m_block) + kBlockHead + std::size_t(m_block->used++) * kNode;
    *reinterpret_cast<Block **>(node) = m_block;
    return node + kHead;
}

// Out of the way of the records' own path, which then saves no registers.
void LogRecordBlocks::refill()
{
    void *memory = std::malloc(kBlockHead + kNodes * kNode);
    if (!memory)
        throw std::bad_alloc();
    Block *fresh = new (memory) Block;
    fresh->live.storeRelaxed(kNodes + 1);
    letGo(m_block);
    m_block = fresh;
}

void *stLogData::operator new(std::size_t size)
{
    LogRecordBlocks *blocks = LogRecordBlocks::current();
    if (blocks && size == sizeof(stLogData))
        return blocks->take();
    auto *head = static_cast<LogRecordBlocks::Block **>(::operator new(kHead + size));
    *head = nullptr;
    return reinterpret_cast<char *>(head) + kHead;
}

void stLogData::operator delete(void *node) noexcept
{
    if (!node)
        return;
    auto *head = reinterpret_cast<LogRecordBlocks::Block **>(static_cast<char *>(node) - kHead);
    if (*head)
        release(*head);
    else
        ::operator delete(head);
}
