#pragma once
// Outpatient records as a subject of the data layer: the records (Western
// and Chinese medicine) with their deleted history, the doctors' record
// templates, the record-content presets, and the backlog the records and
// orders are put aside in. TMyDataModule forwards these operations here;
// their statements live in the .cpp only.

#include "UMainDataModule_Records.h"
#include "UQueryRows.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class RecordData
{
public:
    explicit RecordData(TMyDataModule &dm);

    // Each write answers False or -1 when it refused or failed; the reason is
    // then TMyDataModule::LastFailure().
    bool MenZhenRiZhi_ZengJiaHuoFuGai(const _MenZhenRiZhiRec &record);
    bool MenZhenRiZhi_ShanChu(TmyUserSecurityData *usd, qint64 menzhenjilusn, const QString &shanchubeizhuxinxi);
    qint64 MenZhenRiZhi_KeLong(TmyUserSecurityData *usd, qint64 menzhenjilusn);
    bool MenZhenRiZhi_ShenQian(TmyUserSecurityData *usd, qint64 menzhenjilusn, bool shifoushenqian);
    bool MenZhenRiZhiMuBan_ZengJia(const _MenZhenRiZhiMuBanRec &muban);
    std::optional<TRecordDiagnosis> ReadTodayRecordDiagnosis(qint64 bingrensn);
    QVector<TPatientRecordRow> ReadPatientRecords(qint64 bingrensn);
    TQueryRows SearchRecordTemplatePicks(int usersn, bool shifouzhongyi, const QString &text);
    TQueryRows SearchRecordPicks(qint64 bingrensn, qint64 shuxiezhesn, const QString &text);

    // --- the backlog -------------------------------------------------------
    bool DaiBan_TuiSong(qint64 gldjh, qint64 sendersn, qint64 acceptersn, const QString &lx, const QString &zhaiyao,
                        const QString &mingxi);
    bool DaiBan_CheXiao(qint64 djh, TmyUserSecurityData *usd);
    bool DaiBan_XiangYingChuLi(qint64 djh, TmyUserSecurityData *usd);
    int CountOrderBacklogItems(qint64 yizhujilusn);

    // --- record-content presets ---------------------------------------------
    TQueryRows ReadOwnRecordPresets(int usersn, const QString &kemu);
    TQueryRows ReadRecordPresetsForMenu(int usersn, const QString &kemu);
    qint64 BingLiNeiRongYuShe_ZengJia(TmyUserSecurityData *usd, const QString &kemu);
    bool BingLiNeiRongYuShe_XiuGai(qint64 liushuisn, const std::optional<bool> &gongxiang,
                                   const std::optional<QString> &dalei, const std::optional<QString> &zhonglei,
                                   const std::optional<QString> &xiaolei, const std::optional<QString> &neirong);
    bool BingLiNeiRongYuShe_ShanChu(qint64 liushuisn);

private:
    bool finishBacklogItem(const char *operation, qint64 djh, TmyUserSecurityData *usd, bool revoked);

    TMyDataModule &m_dm;
    TSqlKit &m_kit;
};

// The refusals of these writes, in the words the windows show.
extern const QString kRecordRefused_Signed;
extern const QString kRecordRefused_NotFound;
extern const QString kRecordRefused_BacklogItemStays;
extern const QString kBacklogRefused_NotOpen;
extern const QString kPresetRefused_NoSubject;
extern const QString kPresetRefused_NotFound;
