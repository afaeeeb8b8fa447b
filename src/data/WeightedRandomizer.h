#pragma once
// Picks values with probability proportional to their weights: candy colours by a level's
// weights, spin-wheel prizes by their chances.

#include "data/RandomizationProvider.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Cordelo::Randomization {

/// One entry of a randomizer: a value, its weight and its cumulative weight.
template <typename T>
class WeightedChance {
public:
    WeightedChance(T value, double weight) : value(std::move(value)), weight(weight) {}

    /// The value a draw returns.
    const T& Value() const { return value; }
    void SetValue(T newValue) { value = std::move(newValue); }
    /// The value's share of the draws.
    double Weight() const { return weight; }
    void SetWeight(double newWeight) { weight = newWeight; }
    /// Cumulative weight up to and including this entry in ascending order; 0 until computed.
    double AdjustedWeight() const { return adjustedWeight; }
    void SetAdjustedWeight(double newWeight) { adjustedWeight = newWeight; }

private:
    T value;
    double weight = 0.0;
    double adjustedWeight = 0.0;
};

/// Holds at most one entry per distinct value (compared with ==) and draws one by weight.
template <typename T>
class WeightedRandomizer {
public:
    /// Sets the weight of a value, appending it when new. A weight of exactly 0 throws
    /// std::invalid_argument("weighted value cannot have a 0% chance.") and changes nothing;
    /// every other weight, negative ones too, is taken.
    void AddOrUpdateWeight(const T& value, double weight) {
        if (weight == 0.0) {
            throw std::invalid_argument("weighted value cannot have a 0% chance.");
        }
        if (auto* entry = Find(value)) {
            entry->SetWeight(weight);
        } else {
            weights.emplace_back(value, weight);
        }
        adjusted = false;
    }

    /// Removes a value's entry and returns its weight; 0 and no change when absent.
    double RemoveWeight(const T& value) {
        const auto found = std::find_if(weights.begin(), weights.end(),
                                        [&](const WeightedChance<T>& entry) { return entry.Value() == value; });
        if (found == weights.end()) {
            return 0.0;
        }
        const double weight = found->Weight();
        weights.erase(found);
        adjusted = false;
        return weight;
    }

    /// Removes every entry.
    void ClearWeights() {
        weights.clear();
        adjusted = false;
    }

    /// The first entry, in cumulative order, whose AdjustedWeight is at least the drawn d (so
    /// a d on a boundary goes to the lower entry). Never fails: when no entry reaches d (weights
    /// adding up to less than the draw) the entry with the largest cumulative weight is
    /// returned, and an empty randomizer returns T{}; either is logged once per randomizer.
    T GetNext() {
        if (!provider) {
            provider = EngineRandomizationProvider::Default();
        }
        if (!adjusted) {
            CalculateAdjustedWeights();
        }
        const double d = provider->NextRandomValue();
        for (const auto& entry : weights) {
            if (d <= entry.AdjustedWeight()) {
                return entry.Value();
            }
        }
        if (weights.empty()) {
            ReportMissOnce("WeightedRandomizer: drawn from an empty list; returning the default value");
            return T{};
        }
        ReportMissOnce("WeightedRandomizer: no entry reaches the drawn number; returning the heaviest entry");
        const auto heaviest = std::max_element(weights.begin(), weights.end(),
            [](const WeightedChance<T>& a, const WeightedChance<T>& b) { return a.AdjustedWeight() < b.AdjustedWeight(); });
        return heaviest->Value();
    }

    /// Sum of every entry's weight.
    double GetTotalWeight() const {
        double total = 0.0;
        for (const auto& entry : weights) {
            total += entry.Weight();
        }
        return total;
    }

    /// The weight of a value, or 0 when absent.
    double GetWeight(const T& value) const {
        for (const auto& entry : weights) {
            if (entry.Value() == value) {
                return entry.Weight();
            }
        }
        return 0.0;
    }

    /// The live entry list. Callers may change the weights of present values while iterating,
    /// which never changes the list's length.
    std::vector<WeightedChance<T>>& GetItems() { return weights; }
    const std::vector<WeightedChance<T>>& GetItems() const { return weights; }

    /// The uniform source; empty until set or until the first draw sets the engine one.
    const std::shared_ptr<IRandomizationProvider>& Provider() const { return provider; }
    void SetProvider(std::shared_ptr<IRandomizationProvider> newProvider) { provider = std::move(newProvider); }

    /// True while every AdjustedWeight matches the current weights.
    bool IsAdjusted() const { return adjusted; }

private:
    WeightedChance<T>* Find(const T& value) {
        for (auto& entry : weights) {
            if (entry.Value() == value) {
                return &entry;
            }
        }
        return nullptr;
    }

    /// Stable insertion sort: the lists hold a handful of entries (colours, prizes), a draw
    /// follows almost every change, and std::stable_sort would take a buffer from the heap.
    template <typename Item, typename Less>
    static void StableSort(std::vector<Item>& items, Less less) {
        for (std::size_t i = 1; i < items.size(); ++i) {
            for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) {
                std::swap(items[j], items[j - 1]);
            }
        }
    }

    void CalculateAdjustedWeights() {
        // Stable sorts keep entries of equal weight in the order they were added, which is what
        // makes a draw on a shared boundary predictable.
        order.clear();
        for (auto& entry : weights) {
            order.push_back(&entry);
        }
        StableSort(order, [](const WeightedChance<T>* a, const WeightedChance<T>* b) { return a->Weight() < b->Weight(); });
        double total = 0.0;
        const WeightedChance<T>* previous = nullptr;
        for (auto* entry : order) {
            total += entry->Weight();
            entry->SetAdjustedWeight(previous ? entry->Weight() + previous->AdjustedWeight() : entry->Weight());
            previous = entry;
        }
        order.clear();
        if (std::abs(total - 1.0) > 0.0001) {
            Core::Log::Error("The weights of all items must add up to 1.0");
        }
        StableSort(weights, [](const WeightedChance<T>& a, const WeightedChance<T>& b) {
            return a.AdjustedWeight() < b.AdjustedWeight();
        });
        adjusted = true;
    }

    void ReportMissOnce(const char* message) {
        if (!missReported) {
            missReported = true;
            Core::Log::Warning(message);
        }
    }

    bool adjusted = false;
    bool missReported = false;
    std::vector<WeightedChance<T>> weights;
    /// Scratch of CalculateAdjustedWeights, empty between calls; kept for its capacity.
    std::vector<WeightedChance<T>*> order;
    std::shared_ptr<IRandomizationProvider> provider;
};

} // namespace Cordelo::Randomization
