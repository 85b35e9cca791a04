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

// A database file is made under the name PATH + kCreatingMark + "-" + PID +
// "-" + N, then linked to PATH and that name removed.
inline constexpr const char* kCreatingMark = ".creating";
// Removes what creators of path that died left beside it: their half-made
// files and the journals beside those (and PATH.creating, the name used
// before the process number was added). A creator killed between its link
// and its unlink leaves the finished file with a second name; removing that
// name gives it back its one name. Files of a creator still running are kept.
void removeLeftoversOfDeadCreators(const std::string& path);

} // namespace jet::os
