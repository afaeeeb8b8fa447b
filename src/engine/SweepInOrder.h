#pragma once
// Removing ended records from a list that must keep its order (the routine and tween lists are
// searched by id), keeping a bounded stock of the removed ones for reuse: a cascade starts and
// ends dozens of both a move, and reuse spares the heap.

#include <cstddef>
#include <memory>
#include <vector>

namespace Cordelo::Core {

/// Moves every record whose `dead` is set out of `records`, keeping the order of the rest. Up to
/// `spareLimit` of them go, after `blank(record)`, to `spares`; the others are deleted.
template <typename Record, typename Blank>
void SweepInOrder(std::vector<std::unique_ptr<Record>>& records, std::vector<std::unique_ptr<Record>>& spares,
                  std::size_t spareLimit, Blank blank)
{
    std::size_t kept = 0;
    for (std::size_t index = 0; index < records.size(); ++index) {
        std::unique_ptr<Record>& record = records[index];
        if (!record->dead) {
            if (kept != index) {
                records[kept] = std::move(record);
            }
            ++kept;
        } else if (spares.size() < spareLimit) {
            blank(*record);
            spares.push_back(std::move(record));
        } else {
            record.reset();
        }
    }
    records.resize(kept);
}

} // namespace Cordelo::Core
