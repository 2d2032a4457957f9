#include "workbenchgoals.h"

void addLabelGoals(std::vector<vxbench::Goal> &goals)
{
    (void)goals;
}
