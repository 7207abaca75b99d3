#pragma once
// What the patient card reads beyond the archive operations of the data
// module: the member types it offers.

#include "UMainDataModule.h"

#include <QString>
#include <QVector>

struct TMemberTypeChoice {
    QString HUIYUANLEIXINGHAO; // trimmed
    QString HUIYUANLEIXINGMINGCHENG; // trimmed
};

class TPatientCardData
{
public:
    explicit TPatientCardData(TMyDataModule &dm) : m_dm(dm) {}

    // The member types in use, and the patient's own type even when it is
    // no longer in use, by type number.
    QVector<TMemberTypeChoice> ReadMemberTypeChoices(const QString &currentType);

private:
    TMyDataModule &m_dm;
};
