#pragma once

#include "register/fb/Transaction.h"

#include <cstddef>

// Writes the items one at a time, committing after every rowsPerCommit rows (starting the
// transaction again while items remain) and once more at the end when the transaction is active.
template <typename Items, typename Write>
void CommitInBatches(fb::Transaction &transaction, const Items &items, int rowsPerCommit, Write write)
{
    std::size_t written = 0;
    for (const auto &item : items) {
        write(item);
        if (++written % static_cast<std::size_t>(rowsPerCommit) == 0) {
            transaction.Commit();
            if (written < items.size())
                transaction.Start();
        }
    }
    if (transaction.Active())
        transaction.Commit();
}
