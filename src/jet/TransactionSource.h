#pragma once
// The pages of a write transaction as the reader's page source, so that the
// reader's checked code reads exactly what the writer sees and is about to
// change (the transaction's own changes included).

#include "jet/PageSource.h"

#include <string>

namespace jet::writer {

class PageTransaction;

class TransactionSource final : public PageSource {
public:
    TransactionSource(PageTransaction& tx, std::string name) : tx_(tx), name_(std::move(name)) {}
    const std::string& name() const override { return name_; }
    std::uint64_t size() const override;
    void read(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    PageTransaction& tx_;
    std::string name_;
};

} // namespace jet::writer
