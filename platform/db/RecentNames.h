// Field places by name for rows read field by field: a long read asks for the same few names on
// every row, so a name asked for lately is found by its length and a few of its letters
// before the full look-up. Names are kept as the caller wrote them; the full look-up decides
// what a name means (case and all).
#pragma once

#include <array>
#include <utility>

#include <QString>

namespace db {

class RecentNames {
public:
    RecentNames() { clear(); }

    // The place remembered for `name`, -1 when none.
    int find(const QString& name) const
    {
        const auto& [known, place] = slots_[slot(name)];
        return place >= 0 && known == name ? place : -1;
    }
    void remember(const QString& name, int place) { slots_[slot(name)] = {name, place}; }
    void clear() { slots_.fill({QString(), -1}); }

private:
    static std::size_t slot(const QString& name)
    {
        const qsizetype n = name.size();
        if (n == 0)
            return 0;
        return std::size_t(n * 131 + name.front().unicode() * 31 + name.at(n / 2).unicode() * 7 + name.back().unicode())
             & (kSlots - 1);
    }

    static constexpr std::size_t kSlots = 64;
    std::array<std::pair<QString, int>, kSlots> slots_;
};

} // namespace db
