// Writes the word table of a dictionary file through our Access engine.
#pragma once

#include "TableWriter.h"

namespace lexara::import {

class JetTableWriter : public TableWriter {
public:
    void createDictionary(const std::string& path) override;
    Count appendRows(const std::string& path, const std::vector<Row>& rows) override;
    std::size_t countRows(const std::string& path) override;
};

}  // namespace lexara::import
