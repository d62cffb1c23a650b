#pragma once

#include <QString>

#include <optional>

// The notes column of an open-tab row split into free notes and the delivery block.
struct DecodedTabNotes {
    std::optional<QString> notes;
    std::optional<QString> phone;
    std::optional<QString> address;
    double fee = 0;
    std::optional<QString> driver;
    std::optional<QString> source;
    bool serviceChargeWaived = false;
    std::optional<QString> linkedRepairOrderId;
    std::optional<QString> linkedCakeOrderId;
};

// The stored form of a tab's notes: the free text, then, when the tab has delivery details,
// a waived service charge or a linked order, a line with a marker and a JSON block. Every
// writer of a tab row (the cart, the delivery platforms' orders) and every reader use it, so
// the two sides never disagree.
namespace TabNotes {

// Free text keeps the marker escaped, so a typed or relayed note can neither forge a block
// nor hide the real one. None when there are no notes and nothing for the block.
std::optional<QString> encode(const DecodedTabNotes& parts);
// Tolerant: a block that cannot be read leaves only the free notes.
DecodedTabNotes decode(const std::optional<QString>& storedNotes);

} // namespace TabNotes
