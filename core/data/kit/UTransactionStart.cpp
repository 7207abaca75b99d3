#include "UTransactionStart.h"

// The client library declares isc_start_transaction with a `short` before
// its variable arguments; va_start after a parameter that is promoted is
// undefined, so ours takes the count as an int (the low 16 bits are the
// caller's short) and the library's declaration is kept out of the way.
#define isc_start_transaction pardexa_client_isc_start_transaction
#include <ibase.h>
#undef isc_start_transaction

extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS *status, isc_tr_handle *transaction,
                                                              int countArgument, ...);

#include <cstdarg>
#include <dlfcn.h>
#include <mutex>

namespace {

thread_local TTransactionKind t_kind = TTransactionKind::AsAsked;
thread_local long t_readOnlyStarts = 0;

// The parameter blocks of the two kinds of read.
const char kReadOnlyCommitted[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_wait};
const char kReadOnlySnapshot[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};

// One database of a start, as the client library's isc_start_multiple
// takes it.
struct TTeb {
    isc_db_handle *Database;
    int TpbLength;
    const char *Tpb;
};

using TStartMultiple = ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *, short, void *);

// The client library's own isc_start_multiple: the library is loaded by the
// time the driver starts a transaction (the driver links it, the embedded
// edition loads the program's copy first), found by its soname.
TStartMultiple clientStartMultiple()
{
    static TStartMultiple found = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const char *name : {"libfbclient.so.2", "libfbclient.so"}) {
            if (void *library = ::dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
                found = reinterpret_cast<TStartMultiple>(::dlsym(library, "isc_start_multiple"));
                ::dlclose(library); // it stays loaded: the driver holds it
                if (found)
                    return;
            }
        }
        found = reinterpret_cast<TStartMultiple>(::dlsym(RTLD_NEXT, "isc_start_multiple"));
    });
    return found;
}

} // namespace

TTransactionStartScope::TTransactionStartScope(TTransactionKind kind) : m_before(t_kind)
{
    t_kind = kind;
}

TTransactionStartScope::~TTransactionStartScope()
{
    t_kind = m_before;
}

long ReadOnlyTransactionStarts()
{
    return t_readOnlyStarts;
}

bool TransactionStartsInterposed()
{
    // The name the driver binds to is ours when the executable exports it.
    void *bound = ::dlsym(RTLD_DEFAULT, "isc_start_transaction");
    return bound == reinterpret_cast<void *>(&isc_start_transaction);
}

// The client library's isc_start_transaction, as the driver calls it (one
// database, no parameter block of its own): the same start through
// isc_start_multiple, with the read-only parameters when the kit marked the
// start as a read's. Anything else goes on exactly as asked.
extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS *status, isc_tr_handle *transaction,
                                                              int countArgument, ...)
{
    const short count = short(countArgument);
    constexpr short kMaxDatabases = 16;
    TTeb tebs[kMaxDatabases];
    if (count < 1 || count > kMaxDatabases) {
        status[0] = isc_arg_gds;
        status[1] = isc_bad_teb_form;
        status[2] = isc_arg_end;
        return status[1];
    }
    va_list args;
    va_start(args, countArgument);
    for (short i = 0; i < count; ++i) {
        tebs[i].Database = va_arg(args, isc_db_handle *);
        tebs[i].TpbLength = va_arg(args, int);
        tebs[i].Tpb = va_arg(args, const char *);
    }
    va_end(args);

    if (count == 1 && tebs[0].TpbLength == 0 && t_kind != TTransactionKind::AsAsked) {
        const bool committed = t_kind == TTransactionKind::ReadOnlyCommitted;
        tebs[0].Tpb = committed ? kReadOnlyCommitted : kReadOnlySnapshot;
        tebs[0].TpbLength = committed ? int(sizeof kReadOnlyCommitted) : int(sizeof kReadOnlySnapshot);
        ++t_readOnlyStarts;
    }
    const TStartMultiple start = clientStartMultiple();
    if (!start) {
        status[0] = isc_arg_gds;
        status[1] = isc_bad_teb_form;
        status[2] = isc_arg_end;
        return status[1];
    }
    return start(status, transaction, count, tebs);
}
