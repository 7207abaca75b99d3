#pragma once
// "三大目录条形码管护": the barcodes of the stock items. An item picked with
// the catalogue picker panel gets one barcode and the quantity one scan
// stands for; configuring it again replaces both. The list shows the
// configured items and searches them by name, search code and barcode.

#include "UItemCodeData.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class TFrame_3MLJianSuo;
class TLinkGridToDataSource;
class TMemDataSet;

class TTiaoXingMaGuanLi : public QWidget
{
    Q_OBJECT
public:
    TTiaoXingMaGuanLi(QWidget *Owner, TmyUserSecurityData *usd);
    ~TTiaoXingMaGuanLi() override;

    TmyUserSecurityData *m_pUSD; // not owned

    TFrame_3MLJianSuo *Frame_3MLJianSuo;
    QLineEdit *Edit_MC;
    QLineEdit *Edit_GG;
    QLineEdit *Edit_DW;
    QLineEdit *Edit_SCDWDZ;
    QLineEdit *Edit_TiaoXingMa;
    QSpinBox *SpinBox_ShuLiang;
    QPushButton *Button_Append;
    QLineEdit *Edit_Query;
    QTableView *StringGrid_TiaoMa;
    TLinkGridToDataSource *LinkGridToDataSource_TiaoMa;
    TMemDataSet *FDMT_TiaoMa; // the rows the list shows
    TBarcodeListQuery &FDQuery() { return *m_query; }
    QPushButton *Button1; // 剔除配置
    QPushButton *Button_Cancle;

    // The longest barcode the list keeps.
    static constexpr int kBarcodeMax = 100;

public slots:
    void Button_AppendClick();
    void Button1Click();
    void Button_CancleClick();
    void Edit_QueryChange();
    // The picker panel's pick action.
    void Frame_3MLJianSuoPicked();

private:
    void showRows(const TQueryRows &rows);

    TMyDataModule &m_dm;
    std::unique_ptr<TBarcodeListQuery> m_query;
    TItemCodeData m_data;
};
