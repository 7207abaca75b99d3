#pragma once
// The clinic's small registers as a subject of the data layer: medical
// certificates (G_YXZMWS), the destruction of used consumables (G_YLYP_HSDJ)
// and disinfection (G_XDMJDJ). Records only: they move no stock.
// TMyDataModule forwards its register operations here; their statements
// live in the .cpp only.

#include "UMainDataModule_Registers.h"

#include <QString>
#include <QVector>
#include <optional>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class RegisterData
{
public:
    explicit RegisterData(TMyDataModule &dm);

    // Each write answers False (-1 for a certificate) when it refused or
    // failed; the reason is then TMyDataModule::LastFailure().
    qint64 YiXueWenShu_ZengJia(TmyUserSecurityData *usd, const _YiXueWenShuRec &wenshushuju);
    bool YiXueWenShu_ShanChu(TmyUserSecurityData *usd, qint64 wenshujiluhao);
    bool YiLiaoYongPinHuiSunDengJi_ZengJia(TmyUserSecurityData *usd,
                                           const QVector<_YiLiaoYongPinHuiSunDengJiRec> &shujubiao);
    bool YiLiaoYongPinHuiSunDengJi_ShanChu(TmyUserSecurityData *usd, qint64 mingxijilusn);
    bool XiaoDuMieJun_ZengJia(TmyUserSecurityData *usd, const QVector<_XiaoDuMieJunRec> &shujubiao);
    bool XiaoDuMieJun_ShanChu(TmyUserSecurityData *usd, qint64 mingxijilusn);

    // The certificate as its print frame reads it; no value when it is not
    // on file. Database errors raise.
    std::optional<TPrintCertificate> ReadPrintCertificate(qint64 wenshujiluhao);

private:
    TSqlKit &m_kit;
};

// The refusals of register writes, in the words the windows show.
extern const QString kRegisterRefused_NoRecords;
extern const QString kRegisterRefused_DestructionValues;
extern const QString kRegisterRefused_DisinfectionTime;
