#pragma once
// A day's lines in the order of real time. A day that holds more than one offset (the clock going back, a change
// of the time-zone setting met on that day) has minutes of the day twice; its lines are put in the order they
// happened. Any other day keeps the order it was read in.
#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

struct LineClock {
    int from = 0; // minute of the day
    int zone = 0; // offset in hours
    bool hasZone = false;
    int to = 0; // minute of the day the line ends (1440 at midnight)
};

// The indexes of the lines in real-time order; the identity where a line has no offset or all share one.
inline std::vector<int> RealTimeOrder(const std::vector<LineClock> &lines)
{
    std::vector<int> order(lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::set<int> zones;
    for (const LineClock &l : lines) {
        if (!l.hasZone)
            return order;
        zones.insert(l.zone);
    }
    if (zones.size() < 2)
        return order;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return lines[size_t(a)].from - lines[size_t(a)].zone * 60 < lines[size_t(b)].from - lines[size_t(b)].zone * 60;
    });
    return order;
}

// The items in the given order.
template <typename List>
List InOrder(const List &items, const std::vector<int> &order)
{
    List out;
    for (const int i : order)
        out.push_back(items[i]);
    return out;
}
