#pragma once
// Typed picking for new code: each call empties the shared block, sets the
// picker's inputs, runs its launcher and, only on a result of 1, reads the
// outputs at once into a value of its own. A cancelled pick answers nothing,
// so no caller can take a value an earlier pick left in the block.

#include "UGloDefinition.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

struct TPatientChoice {
    int AAC001 = 0;
    QString AAC003;
    QDateTime CSRQ;
    QString XB;
};

struct TItemChoice {
    int MLSN = 0;
    QString MC;
    QString GG;
    QString DW;
    QString LB_3MDLB;
};

struct TSupplierChoice {
    int GONGHUOSHANGSN = 0;
    QString MINGCHENG;
};

struct TProvenPrescriptionChoice {
    int LIUSHUISN = 0;
    QString MINGCHENG;
    QString YONGFA;
    int USERSN = 0;
};

struct TCollectedOrderChoice {
    int YIZHUJILUSN = 0;
    QString MINGCHENG;
    QString ZIDINGFENLEI;
    int USERSN = 0;
};

struct TOrderChoice {
    int YIZHUJILUSN = 0;
    int YIZHUZHESN = 0;
    int BINGRENSN = 0;
    QDateTime YIZHUSHIJIAN;
};

struct TRecordTemplateChoice {
    int LIUSHUISN = 0;
    int USERSN = 0;
    QString MINGCHENG;
};

struct TRecordChoice {
    int MENZHENJILUSN = 0;
    int AAC001 = 0;
    int SHUXIEZHESN = 0;
    QDateTime MENZHENSHIJIAN;
    QString ZHUSHU;
    QString MENZHENZHENDUAN; // leading blanks kept
    bool SHIFOUZHONGYI = false;
    QString BINGSHI;         // leading blanks kept
};

struct TIcdChoice {
    QString ICD10BIANMA;
    QString MINGCHENG;
};

struct TPrintTemplateChoice {
    QByteArray MUBANNEIRONG;
    QString printerName; // trimmed; empty: the default printer
};

class TPick
{
public:
    static std::optional<TPatientChoice> Patient(QWidget *owner, TmyUserSecurityData *usd,
                                                 const QString &heading = QString(), bool sealedToo = false);
    static std::optional<TItemChoice> Item(QWidget *owner, TmyUserSecurityData *usd, const QString &heading = QString(),
                                           bool delistedToo = false, const QString &lb3mdlb = QString());
    static std::optional<TSupplierChoice> Supplier(TmyUserSecurityData *usd);
    static std::optional<TProvenPrescriptionChoice> ProvenPrescription(TmyUserSecurityData *usd);
    static std::optional<TCollectedOrderChoice> CollectedOrder(TmyUserSecurityData *usd);
    static std::optional<TOrderChoice> Order(TmyUserSecurityData *usd, qint64 bingrensn, bool unchargedOnly);
    static std::optional<TRecordTemplateChoice> RecordTemplate(TmyUserSecurityData *usd, bool shifouzhongyi);
    // Filters apply when above 0.
    static std::optional<TRecordChoice> Record(TmyUserSecurityData *usd, qint64 bingrensn = 0, qint64 shuxiezhesn = 0);
    static std::optional<TIcdChoice> IcdCode(TmyUserSecurityData *usd);
    static std::optional<TPrintTemplateChoice> PrintTemplate(TmyUserSecurityData *usd, const QString &fenlei,
                                                             bool usePreferred = true);
};
