#pragma once
// The registration slip list ("挂号单管护"): the waiting, accepted and
// returned slips of the front desk. A waiting slip is returned with a remark
// or reprinted; an accepted one is given back to the queue; the accepted
// list is exported to a spreadsheet.

#include "UFrontDeskData.h"
#include "UGloDefinition.h"

#include <QWidget>

class QDateEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class TExportPopup;
class TFrame_PRN_GuaHaoDan;
class TLinkGridToDataSource;
class TMemDataSet;

class TGuaHaoDanGuanHuFrm : public QWidget
{
    Q_OBJECT
public:
    TGuaHaoDanGuanHuFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TGuaHaoDanGuanHuFrm() override;

    TmyUserSecurityData *m_pUSD;

    QPushButton *CornerButton_WeiJieZhen;
    QPushButton *CornerButton_YiJieZhen;
    QPushButton *CornerButton_YiTuiHao;
    QStackedWidget *TabControl1;
    QWidget *TabItem_WeiJieZhen;
    QWidget *TabItem_YiJieZhen;
    QWidget *TabItem_YiTuiHao;
    QDateEdit *DateEdit_JieZhen1;
    QDateEdit *DateEdit_JieZhen2;
    QDateEdit *DateEdit_TuiHao1;
    QDateEdit *DateEdit_TuiHao2;

    // The three lists and their grids.
    TMemDataSet *FDQuery_GuaHao_A1;
    TMemDataSet *FDQuery_GuaHao_A2_YiJieZhen;
    TMemDataSet *FDQuery_GuaHao_A2_TuiHao;
    TLinkGridToDataSource *LinkGrid_A1;
    TLinkGridToDataSource *LinkGrid_YiJieZhen;
    TLinkGridToDataSource *LinkGrid_TuiHao;
    QTableView *StringGrid_A1;
    QTableView *StringGrid_YiJieZhen;
    QTableView *StringGrid_TuiHao;

    QPushButton *Button1; // 查询
    QPushButton *Button7; // 退当前号
    QPushButton *Button5; // 重打挂号单
    QPushButton *Button8; // 设计打印样式
    QPushButton *Button4; // 执行查询 (accepted)
    QPushButton *Button3; // 回退接诊
    QPushButton *CornerButton_ExportToXls;
    QPushButton *Button6; // 执行查询 (returned)
    QPushButton *Button_Exit;
    TExportPopup *Popup_DaoChu;
    TFrame_PRN_GuaHaoDan *Frame_PRN_GuaHaoDan1;

public slots:
    void CornerButton_WeiJieZhenClick();
    void CornerButton_YiJieZhenClick();
    void CornerButton_YiTuiHaoClick();
    void Button1Click();
    void Button7Click();
    void Button5Click();
    void Button8Click();
    void Button4Click();
    void Button3Click();
    void CornerButton_ExportToXlsClick();
    void Button6Click();

private:
    void switchTo(QPushButton *button, QWidget *page);
    // The current row's value of a field; an invalid value on an empty or
    // unopened list.
    static QVariant current(TMemDataSet *list, const char *field);

    FrontDeskData m_data;
};

extern TGuaHaoDanGuanHuFrm *GuaHaoDanGuanHuFrm;
