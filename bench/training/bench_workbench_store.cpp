#include "workbenchgoals.h"

void addStoreGoals(std::vector<vxbench::Goal> &goals)
{
    (void)goals;
}
