/*
 * Declares a dialog base, a panel derived from it and a separate store; the last two offer a
 * static instance().
 */
#pragma once

class FixBase : public QDialog
{
};

class FIX_EXPORT FixPanel : public FixBase
{
public:
    static FixPanel *instance();
};

class FixStore : public QObject
{
public:
    static FixStore *instance();
};
