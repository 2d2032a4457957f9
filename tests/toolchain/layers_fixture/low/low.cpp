// A low module that reaches up: the one include the layer check must name.
#include "low.h"
#include "high.h"

int low()
{
    return high() - 1;
}
