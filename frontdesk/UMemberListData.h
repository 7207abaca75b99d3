#pragma once
// The member list's reads: the memberships of unsealed persons with their
// type, points and registering operator, searched by a typed text, and the
// member types in use. Read only; the membership writes are the data
// module's own operations.

#include "UMainDataModule.h"
#include "UQueryRows.h"

#include <QString>
#include <QVector>

struct TMemberTypeChoice {
    QString Number; // HUIYUANLEIXINGHAO, trimmed
    QString Name;   // HUIYUANLEIXINGMINGCHENG, trimmed
};

class TMemberListData
{
public:
    explicit TMemberListData(TMyDataModule &dm);

    // The memberships whose person's identity number, name, social-security
    // or member card or one of the two own codes contains the text, or whose
    // search code contains it regardless of case (all for a blank text),
    // active first, then by person number; at most `limit` rows (0: all).
    // A membership of a sealed person, or whose person row is missing, is
    // not listed. Columns AAC001, AAC002, AAC003, XB, CSRQ, LXDZ_TXDZ, JSM,
    // BM1, BM2, LXDH, CARD_HYK, HUIYUANZHUANGTAI, DENGJISHIJIAN, DENGJIRENSN,
    // HUIYUANLEIXINGHAO, DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN,
    // BEIZHUXINXI, SHANGCILEIJIJIFEN, DENGJIRENXINGMING,
    // HUIYUANLEIXINGMINGCHENG.
    TQueryRows Members(const QString &text, int limit);

    // The member types in use, by type number.
    QVector<TMemberTypeChoice> TypesInUse();

private:
    TMyDataModule &m_dm;
};
