#pragma once
// The barcode scan dialog ("条码扫描"): the charging desk's bill lines are
// collected with a hand-held scanner. Each scan (the code and Enter) adds the
// item's units per scan; repeated scans of an item add up on its line at the
// price of its first scan. On "确认" the lines are written back into the
// caller's list; "放弃" or Escape leave it as it was.

#include "UChargeBill.h"
#include "UFrontDeskData.h"
#include "UGloDefinition.h"

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TTiaoMaSaoMiaoFrm : public QDialog
{
    Q_OBJECT
public:
    TTiaoMaSaoMiaoFrm(QWidget *Owner, TmyUserSecurityData *usd, QVector<_TSaoMiaoJieGuoRec> &pList);

    TmyUserSecurityData *m_pUSD;
    QVector<_TSaoMiaoJieGuoRec> &m_pList;
    TScanLines FDMemTable_MXNR;

    QLineEdit *Edit_TiaoMaLuRu;
    QLineEdit *Edit_DangQianPinMu;
    QLineEdit *Edit_XiangMuShuLiang;
    QLineEdit *Edit_HeJiShuLiang;
    QLineEdit *Edit_HeJiJinE;
    QTableWidget *StringGrid_DengJi;
    QFrame *Popup_3ML;
    QTableWidget *StringGrid_3MLJianSuo;
    QPushButton *Button_TiChuTiaoMu;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

    // The candidates of the last scan that found several items.
    QVector<TBarcodeHit> FDQuery_3ML;

    void XianShiSaoMiaoHeJi();

public slots:
    void Edit_TiaoMaLuRuKeyUp(int key);
    void StringGrid_3MLJianSuoCellDblClick(int row);
    void Button_TiChuTiaoMuClick();
    void Button_OKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void addHit(const TBarcodeHit &hit);
    void showLines();

    FrontDeskData m_data;
};
