#pragma once
// Charge documents as a subject of the data layer: writing a document
// (G_AE23_A1 header, G_AE23_A2 lines) with its links to what it paid for,
// revoking it into the history tables with everything it caused, the
// arrears of the patient's share with their write-off and repayment, and
// the document as its slip prints it. The posting of a bill is
// ChargePosting's, the order list's one-click charge OneClickChargeData's.
// TMyDataModule forwards its charge-document operations here; their
// statements live in the .cpp only.

#include "UMainDataModule_Charges.h"
#include "UMainDataModule_Print.h"
#include "UMoney.h"

#include <QString>
#include <QVector>
#include <optional>

class TMyDataModule;
class TSqlKit;
class TmyUserSecurityData;

class ChargeDocumentData
{
public:
    explicit ChargeDocumentData(TMyDataModule &dm);

    // Each write answers False when it refused or failed; the reason is then
    // TMyDataModule::LastFailure().
    bool ShouFeiDan_XieShouFeiDan(const _TShouFeiDanJuTempRec &djrec, const TShouFeiDanMingXiDic &mxdic,
                                  qint64 guanlian_chukudanjuhao, qint64 guanlian_yizhujiluhao,
                                  qint64 guanlian_kouyufufeimingxijiluhao);
    bool ShouFeiDan_CheXiaoShouFeiDan(TmyUserSecurityData *usd, int shoufeidanjuhao, const QString &beizhuxinxi);
    bool ShouFeiDan_GeRenQianFeiHeXiao(TmyUserSecurityData *usd, int shoufeidanjuhao, Money hexiaojine);
    bool ShouFeiDan_GeRenQianFeiHuiKuan(TmyUserSecurityData *usd, int bingrensn, int shoufeidanjuhao,
                                        Money yuanqianfeijine, Money huikuanjine, const QString &jiaofeifangshi);

    // The document as printed: no value (or no rows) for one that is not on
    // file; database errors raise.
    std::optional<TChargeSlipHeader> ReadChargeSlipHeader(qint64 shoufeidanjuhao);
    TPrintSubtotals ReadChargeSlipSubtotals(qint64 shoufeidanjuhao);
    QVector<TChargeSlipCategory> ReadChargeSlipCategories(qint64 shoufeidanjuhao);
    QVector<TChargeSlipLine> ReadChargeSlipLines(qint64 shoufeidanjuhao);

private:
    TSqlKit &m_kit;
};

// The refusals of charge-document writes, in the words the desk shows.
extern const QString kChargeRefused_DocumentNumber;
extern const QString kChargeRefused_DocumentMoney;
extern const QString kChargeRefused_LineNumbers;
extern const QString kChargeRefused_NoPayer;
extern const QString kChargeRefused_StockOutLink;
extern const QString kChargeRefused_OrderLink;
extern const QString kChargeRefused_DeductionLink;
extern const QString kChargeRefused_NoDocument;
extern const QString kChargeRefused_StockNotReturned;
extern const QString kChargeRefused_PrepaymentNotReturned;
extern const QString kChargeRefused_WriteOffAmount;
extern const QString kChargeRefused_WriteOffArrears;
extern const QString kChargeRefused_RepaymentAmount;
extern const QString kChargeRefused_RepaymentArrears;
extern const QString kChargeRefused_RepaymentPrepayment;
