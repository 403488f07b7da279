#pragma once
// Programs of an office starting together on one database take turns at its upgrade: each holds the turn while its
// steps run, so no two ever run a step at once (two programs splitting the same names, or naming the same index,
// refuse each other's writes); one that finds the turn held waits for it, and then finds nothing left to do.
//
// The turn is a transaction that reserves a table kept for it (UPGRADE_TURN, made by the first program that
// needs it) for protected write: no record is written, and the engine lets it go with the connection.
#include "platform/fb/fbTransaction.h"

#include <functional>

class UpgradeTurn {
public:
    explicit UpgradeTurn(fb::Database &database);
    ~UpgradeTurn();
    UpgradeTurn(const UpgradeTurn &) = delete;
    UpgradeTurn &operator=(const UpgradeTurn &) = delete;

    // Takes the turn, waiting up to waitMs for another program holding it; waiting is told once when that wait
    // lasts. False when the wait ran out. Throws fb::Error (a trouble the user can act on, or the table could not
    // be made).
    bool take(int waitMs, const std::function<void()> &waiting);

private:
    void makeTable();
    fb::Database &database_;
    fb::Transaction turn_;
};
