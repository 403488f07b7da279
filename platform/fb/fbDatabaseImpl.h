#pragma once
// The connection's state, shared with the transactions and statements that register with it.
#include "platform/fb/fbDatabase.h"

#include <algorithm>
#include <vector>

namespace fb {

struct Database::Impl {
    QString name;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString charSet = QStringLiteral("NONE");
    Firebird::IAttachment *attachment = nullptr;
    unsigned lossesSeen = 0; // lostConnectionCount() when this connection last looked at itself
    bool broken = false;     // lost and not made again yet
    std::function<void()> prepare;
    bool preparing = false;
    std::vector<Transaction *> transactions;
    std::vector<Statement *> statements;

    template <class T>
    static void remove(std::vector<T *> &list, T *item)
    {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

} // namespace fb
