#include "idatastreamreadwrite.h"

IDataStreamReadWrite::IDataStreamReadWrite(QObject *parent) : QObject(parent) {}

IDataStreamReadWrite::~IDataStreamReadWrite() = default;

bool IDataStreamReadWrite::open()
{
    return true;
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
