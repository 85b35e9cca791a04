// What the importers' fuzz targets share: the input cut into the files of
// one dictionary and written into a scratch folder of the process's own,
// and a sink that fits every entry to the table's columns as an import does.
#pragma once

#include "dictionary/import/Importer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fuzzfiles {

// /dev/shm when there is one, so that the files cost no disk.
inline const std::filesystem::path& scratchFolder()
{
    static const std::filesystem::path folder = [] {
        const char* shm = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::filesystem::path p = std::string(shm) + "/lexara-import-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// The input cut at each separator into at most `parts` pieces; the last
// piece holds the rest, separators and all.
inline std::vector<std::string_view> splitInput(const std::uint8_t* data, std::size_t size, std::string_view separator,
                                                std::size_t parts)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < parts) {
        const auto at = rest.find(separator);
        if (at == std::string_view::npos)
            break;
        pieces.push_back(rest.substr(0, at));
        rest.remove_prefix(at + separator.size());
    }
    pieces.push_back(rest);
    pieces.resize(parts);
    return pieces;
}

// Writes the file afresh (or removes it when bytes is null), so that no
// file of an earlier input is left to be found beside it.
inline std::string writeFile(const std::string& name, const std::string_view* bytes)
{
    const std::filesystem::path path = scratchFolder() / name;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    }
    return path.string();
}

// Takes the rows and drops them: the fitting is what is under test.
struct DropRows : lexara::import::RowSink {
    void add(const lexara::import::Row&) override {}
};

}  // namespace fuzzfiles
