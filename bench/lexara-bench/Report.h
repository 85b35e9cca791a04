#pragma once
// The benchmark's table: each figure beside its peer's and their ratio
// (ours divided by the peer's), as aligned text or as CSV.

#include "Stats.h"

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Figure {
    std::string name;
    Summary ours;
    std::optional<Summary> peer;
    std::string unit;
    std::string peerName; // who the peer is, for the text table
};

// Header line, one line per figure; peer and ratio empty without a peer.
void printCsv(const std::vector<Figure>& figures);
void printTable(const std::vector<Figure>& figures);

} // namespace bench
