#pragma once

#include "studio_propertypages_global.h"

// The reader's read counters answer ("DBGCNT"): decimal numbers each followed by its tag
// letters, N the reads in total, M the good reads, T their summed decode time in ms, for
// example "1250N1200M36000T".

#include <QString>

class VXReadCounters
{
public:
    // False unless N, M and T are all there as decimal numbers.
    bool parse(const QString &answer);
    qint64 reads() const { return m_reads; }
    qint64 good() const { return m_good; }
    qint64 totalMs() const { return m_totalMs; }
    // Mean decode time of a good read in ms; 0 without good reads.
    double averageMs() const;
    // The counters in words for the user, e.g. "Reads 1250, good 1200, average 30.00 ms".
    QString words() const;

private:
    qint64 m_reads = 0;
    qint64 m_good = 0;
    qint64 m_totalMs = 0;
};
