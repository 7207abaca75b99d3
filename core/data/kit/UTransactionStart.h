#pragma once
// How the next transaction the Firebird driver starts on this thread is
// parameterised. Qt's driver starts every transaction with the engine's
// default parameters (snapshot, read-write, wait): right for a write, but a
// read-write transaction's end is a forced write of the transaction
// inventory to disk, so a stand-alone read paid for a disk write. The kit
// marks the starts it makes for reads; UTransactionStart.cpp passes such a
// start on to the client library as read-only, and every other start
// (every write) exactly as the driver asked.

#include "UKitSeal.h"

enum class TTransactionKind {
    AsAsked,             // the driver's own parameters (writes)
    ReadOnlyCommitted,   // a stand-alone read: read only, read committed
    ReadOnlySnapshot,    // a grouped read: read only, one snapshot
};

// Marks the transaction starts made on this thread while it lives.
class TTransactionStartScope
{
public:
    explicit TTransactionStartScope(TTransactionKind kind);
    ~TTransactionStartScope();
    TTransactionStartScope(const TTransactionStartScope &) = delete;
    TTransactionStartScope &operator=(const TTransactionStartScope &) = delete;

private:
    TTransactionKind m_before;
};

// How many starts on this thread were passed on as read-only (tests).
long ReadOnlyTransactionStarts();
// Whether the transaction starts of this program go through the kit (the
// executable exports the kit's isc_start_transaction; see CMakeLists.txt).
bool TransactionStartsInterposed();
