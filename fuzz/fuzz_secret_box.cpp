// The settings secret box: a stored value of any content is opened or
// refused, never crashes; and every text comes back from its protected form.
#include "FuzzApp.h"
#include "USecretBox.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The key comes from a machine id of the run's own, not this machine's.
    static const bool machineIdSet = (SecretBox::SetMachineIdForTests("fuzz-workstation"), true);
    (void)machineIdSet;
    const QString stored = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    SecretBox::IsProtected(stored);
    SecretBox::Unprotect(stored);
    const std::optional<QString> back = SecretBox::Unprotect(SecretBox::Protect(stored));
    if (!back || *back != stored)
        FuzzFail("a protected value did not open to its text");
    return 0;
}
