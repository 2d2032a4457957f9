/*
 * Adds one to whatever low() returns, so its value depends on the low module.
 */
#include "high.h"
#include "low.h"

int high()
{
    return low() + 1;
}
