// Field places by name for rows read field by field: a long read asks for the same few names on
// every row, so a name asked for lately is found by its length and first and last letters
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
        return n == 0 ? 0 : std::size_t(n * 7 + name.front().unicode() + name.back().unicode()) & 15;
    }

    std::array<std::pair<QString, int>, 16> slots_;
};

} // namespace db
