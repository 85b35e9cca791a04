#pragma once
// The user database's tables, version by version: schemaSteps(n) turns a
// file of version n - 1 into one of version n.

#include <vector>

namespace userdata {

std::vector<const char*> schemaSteps(int toVersion);

} // namespace userdata
