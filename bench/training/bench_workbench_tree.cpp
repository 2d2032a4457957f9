#include "workbenchgoals.h"

void addTreeGoals(std::vector<vxbench::Goal> &goals)
{
    (void)goals;
}
