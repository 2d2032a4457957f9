#pragma once
// Cross-process registry of opened devices: a path table (one key per open stream) and a
// record table (one strucCorvathCmd per opened device), shared by every process of the user.
#include "vxds.h"

class VXDS_EXPORT CShareMemoryCtrl
{
public:
    CShareMemoryCtrl();
    explicit CShareMemoryCtrl(bool prune);
    ~CShareMemoryCtrl();
    CShareMemoryCtrl(const CShareMemoryCtrl &) = delete;
    CShareMemoryCtrl &operator=(const CShareMemoryCtrl &) = delete;

    int cmpShareMemory(const char16_t *key);
    int writeShareMemory(const char16_t *key);
    int deleteShareMemory(const char16_t *key);
    // text receives at most 259 characters and a NUL
    int showShareMemory(int slot, char16_t *text);
    int updateShareMemory(int *count, int list_only);
    int cleanShareMemoryAll();

private:
    bool m_prune = false;
    bool m_held[64] = {};
};

class VXDS_EXPORT CShareMemoryCmd
{
public:
    CShareMemoryCmd();
    ~CShareMemoryCmd();
    CShareMemoryCmd(const CShareMemoryCmd &) = delete;
    CShareMemoryCmd &operator=(const CShareMemoryCmd &) = delete;

    int writeShareMemoryCmd(const strucCorvathCmd *record);
    int appendShareMemoryCmd(const strucCorvathCmd *record);
    int deleteShareMemoryCmd(const strucCorvathCmd *record);
    int findShareMemoryCmd(const strucCorvathCmd *record);
    int getShareMemoryCmd(strucCorvathCmd *record);
    int readBuffer(strucCorvathCmd *record, int which);
    int writeBuffer(const strucCorvathCmd *record, int which);
    int showShareMemoryCmd(int index, strucCorvathCmd *record);
    int cleanShareMemoryCmdAll();
    int findDevice(const strucCorvathCmd *a, const strucCorvathCmd *b);
    int matchDevice(const strucCorvathCmd *a, const strucCorvathCmd *b);
    int updateDevice(const strucCorvathCmd *from, strucCorvathCmd *to);
};
