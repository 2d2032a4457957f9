#pragma once
// The workbench's benchmarks live an area a file; each adds its goal rows here.

#include "benchgoals.h"

#include <vector>

void addTreeGoals(std::vector<vxbench::Goal> &goals);
void addStoreGoals(std::vector<vxbench::Goal> &goals);
void addLabelGoals(std::vector<vxbench::Goal> &goals);
