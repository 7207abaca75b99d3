#pragma once
// The patient and family archive lists of the query windows: the sealed
// archives (with who sealed and who created them), the archives in use, and
// the members of family archives. Read only; every typed text is a bound
// pattern, so quotes and wildcards are plain characters.

#include "UMainDataModule.h"
#include "UQueryRows.h"

class TArchiveQueryData
{
public:
    explicit TArchiveQueryData(TMyDataModule &dm);

    // Sealed archives whose identity number, name, social-security or
    // member card, or one of the two own codes contains the text, or whose
    // search code contains it upper-cased; every sealed archive for an empty
    // text. Columns AAC001, AAC002, AAC003, XB, CSRQ, LXDZ_TXDZ, ISLOCKED,
    // LOCKUSERSN, JSM, BM1, BM2, CREATEDATE, FENGCUNZHE, JIANDANGZHE.
    TQueryRows SealedArchives(const QString &text);
    // Archives in use whose name contains the text (all for an empty text),
    // with the 27 columns of the basic-data list.
    TQueryRows ArchivesInUse(const QString &name);
    // Members in use of family archives: those whose name contains the text
    // or of the family whose number is exactly the text (all for an empty
    // text), by family number and family.
    TQueryRows FamilyMembers(const QString &text);

private:
    TMyDataModule &m_dm;
};
