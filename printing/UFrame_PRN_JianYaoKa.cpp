/*
 * Prints the decoction card of one order and opens its template for design. The order header
 * supplies the patient and order fields, and the caller supplies the two counts, all in row 0 of
 * F_A.
 */
#include "UFrame_PRN_JianYaoKa.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintOrderHeader.h"

TFrame_PRN_JianYaoKa::TFrame_PRN_JianYaoKa(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

// OrderPatientFields and OrderFields are shared lists, so a change to either reaches this card
// too. DAYINRIQI is given a pattern here that includes hours and minutes.
const TPrintContract &TFrame_PRN_JianYaoKa::FrameContract()
{
    using namespace PrintField;
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_JianYaoKa"),
        _dbFieldValue_DaYinMuBanFenLei_JianYaoKa,
        {{QStringLiteral("F_A"),
          QVector<TPrintField>{JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI()} + OrderPatientFields()
              + QVector<TPrintField>{Text(QStringLiteral("SHEBAOKAHAO"), 50, QStringLiteral("社保卡号"))} + OrderFields()
              + QVector<TPrintField>{DAYINRIQI(QStringLiteral("yyyy-MM-dd HH:mm")),
                                     Integer(QStringLiteral("TianShu"), QStringLiteral("中药天数")),
                                     Integer(QStringLiteral("DaiShu"), QStringLiteral("煎药袋数"))}}}};
    return contract;
}

bool TFrame_PRN_JianYaoKa::DaYinJianYaoKa(TmyUserSecurityData *usd, qint64 yizhujilusn, const TPatientData &,
                                          int tianshu, int daishu)
{
    return RunPrint(usd, [&] {
        const std::optional<TPrintOrderHeader> order = MyDataModule->ReadPrintOrderHeader(yizhujilusn);
        if (!order)
            return false;
        // Runs only once the order is known to exist, since dereferencing an empty optional is
        // undefined.
        FillOrderHeader(FR_MT_A, *order, yizhujilusn);
        // Both counts are written without a range check, so a zero or negative number would be
        // passed on as it is.
        FR_MT_A.SetValue(0, QStringLiteral("TianShu"), tianshu);
        FR_MT_A.SetValue(0, QStringLiteral("DaiShu"), daishu);
        return true;
    });
}

bool TFrame_PRN_JianYaoKa::SheJiJianYaoKa(TmyUserSecurityData *usd)
{
    return RunDesign(usd);
}
