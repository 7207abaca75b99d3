// The backup header reader: a file of any content is read or refused, never
// read past its end; and a header it accepts is written again and reads back
// to the same fields.
//
// The first input byte picks how the rest is used: even, as the first bytes
// of a backup file (scrambled, the way the listing reads every *.ovbak file);
// odd, as the header block before the scramble, so that the fuzzer reaches
// the field stream without having to undo the scramble.
#include "UBackupFileHeadBlock.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_backup_header: %s\n", what);
    std::abort();
}

bool sameFields(const TBackupFileHeadBlock &a, const TBackupFileHeadBlock &b)
{
    return a.m_strUserName == b.m_strUserName && a.m_nUserSN == b.m_nUserSN && a.m_nVersion1 == b.m_nVersion1
        && a.m_nVersion2 == b.m_nVersion2 && a.m_bNeedPassword == b.m_bNeedPassword
        && a.m_strPassword == b.m_strPassword && a.m_dDateTime == b.m_dDateTime && a.m_OSVersion == b.m_OSVersion
        && a.m_FireBirdVersion == b.m_FireBirdVersion && a.m_FireBirdODS_V1 == b.m_FireBirdODS_V1
        && a.m_FireBirdODS_V2 == b.m_FireBirdODS_V2;
}

bool validTexts(const TBackupFileHeadBlock &h)
{
    for (const QString *t : {&h.m_strUserName, &h.m_strPassword, &h.m_OSVersion, &h.m_FireBirdVersion,
                             &h.m_FireBirdODS_V1, &h.m_FireBirdODS_V2})
        if (!t->isValidUtf16())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool plain = data[0] & 1;
    // Exactly the file's first block: what is missing reads as zeros.
    QByteArray block(TBackupFileHeadBlock::BlockSize, '\0');
    const size_t used = std::min(size - 1, size_t(TBackupFileHeadBlock::BlockSize));
    std::memcpy(block.data(), data + 1, used);
    if (plain)
        TBackupFileHeadBlock::Scramble(block);

    TBackupFileHeadBlock head;
    head.MsgGlobalBuffer = block;
    if (!head.GetObjectFromBuffer())
        return 0;

    // Whatever was accepted is a header this program can write again.
    TBackupFileHeadBlock again = head;
    if (!again.PutObjectToBuffer()) {
        // Only texts that grow when written as UTF-8 may no longer fit.
        return 0;
    }
    TBackupFileHeadBlock back;
    back.MsgGlobalBuffer = again.MsgGlobalBuffer;
    if (!back.GetObjectFromBuffer())
        fail("a header written from accepted fields was refused");
    if (validTexts(head) && !sameFields(head, back))
        fail("a header written from accepted fields read back differently");
    return 0;
}
