// The alphabetical key of a headword: lower case without accents, so that
// "école" sorts among the e's; ties keep the accented form after.
#pragma once

#include <string>
#include <string_view>

namespace lexara::pivot {

std::string sortKey(std::string_view text);

}  // namespace lexara::pivot
