#pragma once
// Names of tables, columns and properties as Access compares them: equal when
// they differ only in the case of ASCII letters.

#include <string_view>

namespace text {

bool sameName(std::string_view a, std::string_view b);

} // namespace text
