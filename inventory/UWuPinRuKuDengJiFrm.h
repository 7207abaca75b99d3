#pragma once
// "品目进货登记": one stock-in document: its type, supplier and time, and
// its lines, each an item of the stock classes received as one batch with
// its quantity, prices, batch number and dates. The lines stay in the
// window until the document is posted as a whole; a posted document can be
// printed here but no longer changed (corrections are the stock-in query's).

#include "UGloDefinition.h"
#include "UStockDocumentData.h"

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TFrame_3MLJianSuo;
class TFrame_PRN_RUKUDAN;
class TItemEntryPanel;
class TLinkGridToDataSource;
class TMemDataSet;
class TStockDocumentLines;

class TWuPinRuKuDengJiFrm : public QWidget
{
    Q_OBJECT
public:
    TWuPinRuKuDengJiFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TWuPinRuKuDengJiFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned
    // -1 while the document is not posted, its number afterwards.
    qint64 CurrentRuKuDanJuHao() const;
    // The chosen supplier (the supplier edit's Tag): -1 for none.
    qint64 GongHuoShangTag() const { return m_gongHuoShangSN; }
    void SetGongHuoShang(qint64 gonghuoshangsn, const QString &name);

    // --- header -----------------------------------------------------------------
    QComboBox *ComboBox_RuKuDanLeiXing;
    QLineEdit *Edit_GongHuoShang;
    QPushButton *CornerButton2; // 快选: the supplier menu
    QMenu *PopupMenu_GongHuoShang;
    QDateTimeEdit *DateEdit_JinHuoRiQi;
    QLabel *Label_ZongJi;

    // --- line inputs ------------------------------------------------------------
    TItemEntryPanel *EntryPanel;
    TFrame_3MLJianSuo *Frame_3MLJianSuo;
    QLineEdit *Edit_MC;
    QLineEdit *Edit_GG;
    QLineEdit *Edit_DW;
    QLineEdit *Edit_SCDWDZ;
    QLineEdit *Edit_DJ_JJ;
    QLineEdit *Edit_DJ_SJ;
    QLineEdit *Edit_SL;
    QLineEdit *Edit_SCRQ;
    QLineEdit *Edit_YXRQ;
    QLineEdit *Edit_ChanPinPiHao;
    QPushButton *Button_NaRuDengJi; // 纳入登记
    QPushButton *CornerButton1;     // 目录管理
    QPushButton *CornerButton_LiShiRuKu; // 既往入库

    // --- lines and document -----------------------------------------------------
    TStockDocumentLines *RKNR; // StringGrid_RKNR on FDMemTable_RKNR
    QPushButton *Button_TiChuTiaoMu;  // 剔除品目
    QPushButton *Button_DanJuCunPan;  // 本单存盘
    QPushButton *Button_DaYinGuanLi;  // 打进货单
    QMenu *PopupMenu_DaYin;
    QPushButton *Button_Exit;
    TFrame_PRN_RUKUDAN *Frame_PRN_RUKUDAN1;

    // --- the modify panel -------------------------------------------------------
    QFrame *CalloutRectangle_XiuGai;
    QLineEdit *Edit_XG_MC;
    QLineEdit *Edit_XG_GG;
    QLineEdit *Edit_XG_DW;
    QLineEdit *Edit_XG_DJ_JJ;
    QLineEdit *Edit_XG_DJ_SJ;
    QLineEdit *Edit_XG_SL;
    QLineEdit *Edit_XG_SCRQ;
    QLineEdit *Edit_XG_YXRQ;
    QLineEdit *Edit_XG_ChanPinPiHao;
    QPushButton *Button_XiuGaiCunPan; // 确认修改
    QPushButton *Button_GuanBiXiuGai; // 关闭修改

    // --- the history panel ------------------------------------------------------
    QFrame *CalloutRectangle_LiShiRuKuXinXi;
    QTableView *StringGrid_LiShiRuKu;
    TMemDataSet *FDQuery_LiShiRuKu;
    TLinkGridToDataSource *Link_LiShiRuKu;
    QPushButton *Button_GuanBiLiShi; // 关闭显示

public slots:
    void Frame_3MLJianSuoPicked();
    void Button_NaRuDengJiClick();
    void Button_TiChuTiaoMuClick();
    void StringGrid_RKNRCellDblClick();
    void Button_XiuGaiCunPanClick();
    void Button_DanJuCunPanClick();
    void DaYinRuKuDanClick();
    void SheJiRuKuDanClick();
    void CornerButton2Click();
    void JianSuoGongHuoShangClick();
    void CornerButton1Click();
    void CornerButton_LiShiRuKuClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildHeader(QWidget *box);
    void buildModifyPanel();
    void buildHistoryPanel();
    void refreshSummary();
    void post();
    void setHeaderEnabled(bool enabled);

    TMyDataModule &m_dm;
    TStockDocumentData m_data;
    qint64 m_gongHuoShangSN = -1;
};
