#include "idatastreamreadwrite.h"

IDataStreamReadWrite::IDataStreamReadWrite(QObject *parent) : QObject(parent) {}

IDataStreamReadWrite::~IDataStreamReadWrite() = default;

bool IDataStreamReadWrite::open()
{
    return true;
}

void IDataStreamReadWrite::wakeRead() {}
