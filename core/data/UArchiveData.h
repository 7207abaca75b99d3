#pragma once
// The archive beside the patient master record as a subject of the data
// layer: families and their members, attachments, health monitoring and
// follow-up appointments. TMyDataModule forwards these operations here;
// their statements live in the .cpp only.

#include "UMainDataModule_Family.h"
#include "UQueryRows.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class QBuffer;
class QIODevice;
class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class ArchiveData
{
public:
    explicit ArchiveData(TMyDataModule &dm);

    // Each write answers False or -1 when it refused or failed; the reason is
    // then TMyDataModule::LastFailure().
    qint64 JiaTingDangAn_ChuangJian(const QString &jiatingbianhao);
    bool JiaTingDangAn_XiuGaiChengYuan(bool bShiFouZengJia, qint64 jiatingsn, qint64 chengyuansn);

    qint64 FuJianTuPian_ZengJia(TmyUserSecurityData *usd, qint64 aac001, QIODevice *neirong,
                                const QString &guanlianleixing, const QString &yuanshiwenjianming,
                                const QString &zhaiyaoxinxi);
    bool FuJianTuPian_XiuGai(qint64 liushuisn, const QString &zhaiyaoxinxi);
    bool FuJianTuPian_ShanChu(qint64 liushuisn);
    TQueryRows ReadPatientAttachmentList(qint64 bingrensn);
    bool ReadAttachmentContent(qint64 liushuisn, QBuffer &ms);

    bool JianKangJianCe_ZengJia(TmyUserSecurityData *usd, qint64 MINGXIJILUSN, qint64 BINGRENSN,
                                const QString &JIANCEXIANGMU, const QString &JIANCEBEIZHU, double JIEGUO1,
                                double JIEGUO2, const QDateTime &jianceshijian);
    // A database failure raises EPardexaError with the statement's error text.
    bool JianKangJianCe_ShanChu(qint64 MINGXIJILUSN);

    qint64 MenZhenSuiFang_YuYueDengJi(qint64 bingrensn, qint64 usersn_k1, const QDate &yuyueriqi,
                                      const QString &suifangfangshi_k1, const QString &suifangyuanyin,
                                      const QString &yuyuebeizhu);
    bool MenZhenSuiFang_YuYueShanChu(qint64 jiluhao);
    bool MenZhenSuiFang_YuYueZhiXing(qint64 jiluhao, qint64 suifangzhesn, qint64 usersn_k2, const QDate &suifangriqi,
                                     const QString &suifangjieguo, const QString &suifangfangshi_k2);
    bool MenZhenSuiFang_YuYueCheXiaoZhiXing(qint64 jiluhao);

private:
    TSqlKit &m_kit;
};

// The refusals of these writes, in the words the windows show.
extern const QString kArchiveRefused_FamilyNumberTaken;
extern const QString kArchiveRefused_NoFamily;
extern const QString kArchiveRefused_NotInFamily;
extern const QString kArchiveRefused_AttachmentUnreadable;
extern const QString kArchiveRefused_NoAttachment;
extern const QString kArchiveRefused_NoMeasurement;
extern const QString kArchiveRefused_NotBooked;
extern const QString kArchiveRefused_NotCarriedOut;
