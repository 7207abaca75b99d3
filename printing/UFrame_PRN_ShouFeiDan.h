#pragma once
// The charge slip: one charge document through the clinic's template of
// category "门诊收费单" (header, one row per main category, one row per
// line), and the invoice overprint: the same document drawn at fixed
// millimetre positions onto pre-printed invoice paper in one of five
// layouts, with this workstation's geometry.

#include "UMainDataModule_Charges.h"
#include "UMoney.h"
#include "UPrintFrame.h"

#include <QColor>
#include <QVector>
#include <array>

class QPrinter;

// One invoice layout as the settings window offers it.
struct _TaoDaFaPiaoYangShi {
    int fapiao_yangshi_xuhao = 0;
    QString mingcheng;
    QString fapiaodaima;
    int kuandu = 0; // mm
    int gaodu = 0;  // mm
    bool shifoukeyong = false;
    QString beizhuxinxi;
};

// What a layout draws with: this workstation's settings 400 to 410 and 420
// and the document's total and category amounts.
struct _TaoDaFaPiaoCanShu {
    int PaperWidth = 0;  // mm, setting 402
    int PaperHeight = 0; // mm, setting 403
    bool SelectPaper = false; // setting 401 = 1
    int XOffset = 0; // mm, setting 404
    int YOffset = 0; // mm, setting 405
    double TextHeight = 0; // mm, setting 408
    bool Bold = false;     // setting 409 = 1
    QColor Colour;         // setting 410, always opaque
    int LineHeight = 0;    // mm, setting 420
    int XDpi = 0;          // setting 406
    int YDpi = 0;          // setting 407
    Money Total;           // the document's dues
    // 西药, 成药, 草药, 卫材, 挂号, 诊疗, 检验, 检查, 服务, 其他
    std::array<Money, 10> Categories;
};

class TFrame_PRN_ShouFeiDan : public TPrintFrame
{
    Q_OBJECT
public:
    explicit TFrame_PRN_ShouFeiDan(QWidget *parent = nullptr);

    static const TPrintContract &FrameContract();

    // Prints charge document shoufeidanjuhao; False without a message when
    // it is not on file (also a revoked one).
    bool DaYinShouFeiDan(TmyUserSecurityData *usd, qint64 shoufeidanjuhao);
    bool SheJiShouFeiDan(TmyUserSecurityData *usd);

    // --- invoice overprint ----------------------------------------------------
    // The six layouts, style 0 standing for "no overprint format".
    static const QVector<_TaoDaFaPiaoYangShi> m_JiDaFaPiao_YangShiLieBiao;
    // The main categories of the parameter record, in its order.
    static const QStringList &TaoDaFaPiaoLeiBie();

    // Overprints charge document shoufeidanjuhao in this workstation's
    // chosen layout; True when the layout printed it completely. param is
    // accepted and not read.
    static bool TaoDaFaPiao(TmyUserSecurityData *usd, qint64 shoufeidanjuhao, TjzqParam *param);

    // Test seam: while set, the overprint draws on this printer instead of
    // the system's default printer.
    static void SetOverprintPrinter(QPrinter *printer);

private:
    static bool TaoDaFaPiao_YangShi1(TmyUserSecurityData *usd, qint64 shoufeidanjuhao, const TChargeSlipHeader &h,
                                     const _TaoDaFaPiaoCanShu &p, QPrinter &printer);
    static bool TaoDaFaPiao_YangShi2(TmyUserSecurityData *usd, qint64 shoufeidanjuhao, const TChargeSlipHeader &h,
                                     const _TaoDaFaPiaoCanShu &p, QPrinter &printer);
    static bool TaoDaFaPiao_YangShi3(TmyUserSecurityData *usd, qint64 shoufeidanjuhao, const TChargeSlipHeader &h,
                                     const _TaoDaFaPiaoCanShu &p, QPrinter &printer);
    static bool TaoDaFaPiao_YangShi4(TmyUserSecurityData *usd, qint64 shoufeidanjuhao, const TChargeSlipHeader &h,
                                     const _TaoDaFaPiaoCanShu &p, QPrinter &printer);
    static bool TaoDaFaPiao_YangShi5(TmyUserSecurityData *usd, qint64 shoufeidanjuhao, const TChargeSlipHeader &h,
                                     const _TaoDaFaPiaoCanShu &p, QPrinter &printer);
};
