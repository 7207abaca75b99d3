/*
 * Prints the infusion sheet of one order from two tables, F_A for the order and F_B for the
 * groups. The host calls NewGroupRows, then AddGroupRow for each group, and then DaYinShuYeDan;
 * the inherited FR_MT_B carries the rows between these calls. DaYinShuYeDan looks up the order,
 * copies the rows and gives RunPrint a callback that fills both tables.
 */
#include "UFrame_PRN_ShuYeDan.h"

#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UPrintOrderHeader.h"
#include "UTextFormat.h"

TFrame_PRN_ShuYeDan::TFrame_PRN_ShuYeDan(QWidget *parent) : TPrintFrame(parent, FrameContract()) {}

const TPrintContract &TFrame_PRN_ShuYeDan::FrameContract()
{
    using namespace PrintField;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. SetValue finds fields by these names, so a renamed field must change in the
    // fill code too.
    static const TPrintContract contract{
        QStringLiteral("TFrame_PRN_ShuYeDan"),
        _dbFieldValue_DaYinMuBanFenLei_ShuYeDan,
        {{QStringLiteral("F_A"),
          QVector<TPrintField>{JIGOUMINGCHENG(), JIGOUDIANHUA(), JIGOUDIZHI()} + OrderPatientFields()
              + QVector<TPrintField>{Text(QStringLiteral("ALLERGYDRUG"), 200, QStringLiteral("过敏史")),
                                     Text(QStringLiteral("PASTILLNESS"), 200, QStringLiteral("既往病史")),
                                     Text(QStringLiteral("SHEBAOKAHAO"), 50, QStringLiteral("社保卡号"))}
              + OrderFields()
              + QVector<TPrintField>{DAYINRIQI(),
                                     Text(QStringLiteral("YeTiZuNeiRong"), 1000, QStringLiteral("所有液体组内容"))}},
         {QStringLiteral("F_B"),
          {Text(QStringLiteral("FenZuNeiRong"), 500, QStringLiteral("分组内容")),
           Integer(QStringLiteral("FenZuShunXuHao"), QStringLiteral("组顺序号")),
           Text(QStringLiteral("FenZuYongFa"), 50, QStringLiteral("组用法")),
           Integer(QStringLiteral("FenZuTianShu"), QStringLiteral("组使用天数"))}}}};
    return contract;
}

void TFrame_PRN_ShuYeDan::NewGroupRows()
{
    // The columns come from the same contract entry that describes F_B, so the host's rows match
    // the fields declared for it.
    FR_MT_B.CreateDataSet(Contract().Table(QStringLiteral("F_B"))->ReportFields());
}

void TFrame_PRN_ShuYeDan::AddGroupRow(const QString &fenzuneirong, int fenzushunxuhao, const QString &fenzuyongfa,
                                      int fenzutianshu)
{
    // The SetValue calls below name no row; they write to the one appended here.
    FR_MT_B.Append();
    FR_MT_B.SetValue(QStringLiteral("FenZuNeiRong"), fenzuneirong);
    FR_MT_B.SetValue(QStringLiteral("FenZuShunXuHao"), fenzushunxuhao);
    FR_MT_B.SetValue(QStringLiteral("FenZuYongFa"), fenzuyongfa);
    FR_MT_B.SetValue(QStringLiteral("FenZuTianShu"), fenzutianshu);
}

bool TFrame_PRN_ShuYeDan::DaYinShuYeDan(TmyUserSecurityData *usd, qint64 yizhujilusn, const TPatientData &,
                                        const QString &suoyoufenzuneirong)
{
    const std::optional<TPrintOrderHeader> order = MyDataModule->ReadPrintOrderHeader(yizhujilusn);
    if (!order)
        return false;
    // The rows are the host's: the print rebuilds its tables, so it keeps
    // them aside and puts them back.
    const TReportTable groups = FR_MT_B;
    // The callback captures the locals by reference and must not outlive this call.
    return RunPrint(usd, [&] {
        FillOrderHeader(FR_MT_A, *order, yizhujilusn);
        FR_MT_A.SetValue(0, QStringLiteral("YeTiZuNeiRong"), TrimBlanks(suoyoufenzuneirong));
        // This must happen inside the callback: rows put back before RunPrint would be lost when
        // it rebuilds the tables.
        FR_MT_B = groups;
        return true;
    });
}

bool TFrame_PRN_ShuYeDan::SheJiShuYeDan(TmyUserSecurityData *usd)
{
    return RunDesign(usd);
}
