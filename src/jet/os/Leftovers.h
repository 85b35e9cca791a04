#pragma once
// Files that a process which died left behind it. A program that makes a
// file under a temporary name puts its process number in that name
// (PREFIX + PID + "-…"), so that a later run can tell a leftover from a file
// that a running process is still making.

#include <string>

namespace jet::os {

// Removes every file in the folder of `target` whose name is `prefix`, then a
// process number, then nothing or "-" and more, when that process no longer
// runs. Files of running processes and files named otherwise stay.
void removeLeftoversOfDeadProcesses(const std::string& target, const std::string& prefix);

} // namespace jet::os
