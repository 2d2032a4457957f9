/*
 * Defaults for streams that override none of these: open succeeds without doing anything, wakes
 * are refused, and read_some becomes a read_ex whose error code is dropped.
 */
#include "idatastreamreadwrite.h"

IDataStreamReadWrite::IDataStreamReadWrite(QObject *parent) : QObject(parent) {}

IDataStreamReadWrite::~IDataStreamReadWrite() = default;

bool IDataStreamReadWrite::open()
{
    return true;
}

int IDataStreamReadWrite::read_some(QByteArray &output, unsigned timeoutMs)
{
    return read_ex(output, 0, timeoutMs, kNextTimeoutDefault, nullptr);
}

bool IDataStreamReadWrite::wakeRead()
{
    return false;
}

bool IDataStreamReadWrite::holdWake()
{
    return false;
}

void IDataStreamReadWrite::releaseWake() {}
