/*
 * Prints the figures as CSV or as an aligned text table. number chooses the decimal places from
 * the size of the value, and withSpread adds the low-high range only when there was more than one
 * run. csvField quotes text fields. Both printers show a ratio only when the peer exists and its
 * median is positive, which avoids dividing by zero.
 */
#include "Report.h"

#include <cstdio>

namespace bench {
namespace {

std::string number(double v)
{
    char buf[32];
    // Fewer decimals for bigger values: 123.4 gives "123", 12.34 gives "12.3", 1.234 gives "1.23",
    // 0.01234 gives "0.012".
    std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : v >= 1 ? "%.2f" : "%.3f", v);
    return buf;
}

std::string withSpread(const Summary& s)
{
    if (s.runs <= 1)
        return number(s.median);
    return number(s.median) + " (" + number(s.low) + "-" + number(s.high) + ")";
}

std::string csvField(const std::string& s)
{
    // A field holding a comma, quote or newline is wrapped in quotes, with inner quotes doubled:
    // a"b becomes "a""b".
    if (s.find_first_of(",\"\n") == std::string::npos)
        return s;
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

} // namespace

void printCsv(const std::vector<Figure>& figures)
{
    std::printf("figure,ours,peer,unit,ratio\n");
    for (const auto& f : figures) {
        std::printf("%s,%g,", csvField(f.name).c_str(), f.ours.median);
        if (f.peer)
            std::printf("%g", f.peer->median);
        std::printf(",%s,", csvField(f.unit).c_str());
        if (f.peer && f.peer->median > 0)
            std::printf("%.3f", f.ours.median / f.peer->median);
        std::printf("\n");
    }
}

void printTable(const std::vector<Figure>& figures)
{
    std::printf("%-38s %-26s %-26s %-14s %-7s %s\n", "figure", "ours: median (spread)", "peer: median (spread)",
                "peer", "unit", "ratio");
    for (const auto& f : figures) {
        std::string ratio;
        if (f.peer && f.peer->median > 0)
            ratio = number(f.ours.median / f.peer->median);
        // The c_str of withSpread's temporary result stays valid until printf returns, because the
        // temporary lives to the end of the full expression.
        std::printf("%-38s %-26s %-26s %-14s %-7s %s\n", f.name.c_str(), withSpread(f.ours).c_str(),
                    f.peer ? withSpread(*f.peer).c_str() : "", f.peer ? f.peerName.c_str() : "", f.unit.c_str(),
                    ratio.c_str());
    }
}

} // namespace bench
