#pragma once
// The row slots of a data page (table rows, long values and usage maps all
// live on such pages). Rows are packed from the end of the page downwards,
// row 0 last; each slot's offset word carries two flags.

#include "jet/format/DataPage.h"
#include "jet/format/WriteFormat.h"

#include <cstdint>
#include <vector>

namespace jet::writer::datapage {

constexpr std::uint16_t kDeleted = kRowDeleted;  // a deleted row (Access sets both bits)
constexpr std::uint16_t kPointer = kRowOverflow; // the slot holds a pointer to the row's new place
constexpr std::uint16_t kOffsetMask = kRowOffsetMask;
constexpr std::size_t kMaxRows = 255;       // a row pointer keeps the row number in one byte

struct Slot {
    std::uint16_t flags = 0;
    std::vector<std::uint8_t> bytes;
};

std::vector<Slot> slots(const std::uint8_t* page, const WriteFormat& f);
Slot slot(const std::uint8_t* page, const WriteFormat& f, std::uint32_t row); // throws an Error for the user
std::size_t rowCount(const std::uint8_t* page, const WriteFormat& f);
std::size_t freeSpace(const std::uint8_t* page);
// Whether a row of this size still goes onto the page.
bool hasRoomFor(const std::uint8_t* page, const WriteFormat& f, std::size_t size);

// Lays the slots out anew; false (page untouched) when they do not fit.
bool store(std::uint8_t* page, const WriteFormat& f, const std::vector<Slot>& slots);

// A fresh empty data page; owner is the table definition page, or 0 for LVAL pages.
void init(std::uint8_t* page, const WriteFormat& f, std::uint32_t owner, bool longValues);
std::uint32_t owner(const std::uint8_t* page);
bool isLongValuePage(const std::uint8_t* page);

} // namespace jet::writer::datapage
