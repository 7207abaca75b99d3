#pragma once
// "医保目录赋码": the codes the insurance administrations give a catalogue
// item (national, provincial, city). An item picked with the catalogue
// picker panel is coded; coding it again replaces its codes and keeps the
// replaced ones in the history. The national code becomes the item's
// insurance code in the catalogue.

#include "UItemCodeData.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;
class TExportPopup;
class TFrame_3MLJianSuo;
class TLinkGridToDataSource;
class TMemDataSet;

class TYiBaoMuLuFuMaFrm : public QWidget
{
    Q_OBJECT
public:
    TYiBaoMuLuFuMaFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TYiBaoMuLuFuMaFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    TFrame_3MLJianSuo *Frame_3MLJianSuo;
    QLineEdit *Edit_MC;
    QLineEdit *Edit_GG;
    QLineEdit *Edit_DW;
    QLineEdit *Edit_SCDWDZ;
    QLineEdit *Edit_GuoJiaFuMa;
    QLineEdit *Edit_ShengJiFuMa;
    QLineEdit *Edit_ShiZhouFuMa;
    QLineEdit *Edit_BeiZhuXinXi;
    QPushButton *Button_Append; // 确认赋码
    QLineEdit *Edit_Query;
    QPushButton *CornerButton_ExportToXls;
    QPushButton *Button_Cancle;
    QTableView *StringGrid_FuMa;
    TLinkGridToDataSource *LinkGridToDataSource_FuMa;
    TMemDataSet *FDMT_FuMa; // the rows the list shows
    TInsuranceCodeListQuery &FDQuery() { return *m_query; }
    TExportPopup *Popup_DaoChu;

public slots:
    void Button_AppendClick();
    void Button_CancleClick();
    void Edit_QueryChange();
    void CornerButton_ExportToXlsClick();
    // The picker panel's pick action.
    void Frame_3MLJianSuoPicked();

private:
    void showRows(const TQueryRows &rows);

    TMyDataModule &m_dm;
    std::unique_ptr<TInsuranceCodeListQuery> m_query;
    TItemCodeData m_data;
};
