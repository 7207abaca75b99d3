#pragma once
// The exam and lab request print dialog ("检查检验申请单打印"): the ticked
// groups of exams and tests with what they cost, and the history summary,
// which the print stores on the order.

#include "UGroupedSheetPrintDialog.h"

class QPlainTextEdit;
class TFrame_PRN_JianChaJianYanDan;

class TJianChaJianYanShenQingDanDaYinFrm : public TGroupedSheetPrintDialog
{
    Q_OBJECT
public:
    TJianChaJianYanShenQingDanDaYinFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd,
                                       qint64 chushijiluhao, bool bXianShiYiZhuLieBiao);

    // The summary column holds this many characters: the memo takes no more,
    // so that storing it cannot fail on its length.
    static constexpr int kBingShiZhaiYaoMax = 300;

    TFrame_PRN_JianChaJianYanDan *Frame_PRN_JianChaJianYanDan1;
    QPlainTextEdit *Memo_BingShiZhaiYao;
    QLabel *Label7;

public slots:
    // Takes the complaint and history of one of the patient's visit records.
    void Label7Click();

protected:
    void PrintSheet(qint64 yizhujilusn, const TGroupedSheetPrint &print) override;
    void DesignSheet() override;
    void BeforePrint(qint64 yizhujilusn) override;
    void CurrentOrderChanged(const TPrintableOrderRow &row) override;

private:
    void limitMemo();
};
