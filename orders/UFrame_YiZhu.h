#pragma once
// The patient's order list: every order of the patient, newest first, with
// the lines of the current one beside it; the doctor's way to write, copy,
// view, change, delete, push, print, collect and charge an order. The visit
// window embeds it and attaches it to the patient it shows.

#include "UGloDefinition.h"
#include "UMainDataModule_Orders.h"

#include <QFrame>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableView;
class TFrame_PRN_JianYaoKa;
class TFrame_PRN_ShouFeiDan;
class TFrame_PRN_YiZhu;
class TLinkGridToDataSource;
class TMemDataSet;

// The print-and-charge panel: a rounded, shaded panel over the lists that
// grows into place from its centre when it is called up.
class TPrintAndChargePanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(double ScaleX READ ScaleX WRITE SetScaleX)
    Q_PROPERTY(double ScaleY READ ScaleY WRITE SetScaleY)
public:
    explicit TPrintAndChargePanel(QWidget *parent);
    double ScaleX() const { return m_scaleX; }
    double ScaleY() const { return m_scaleY; }
    void SetScaleX(double s);
    void SetScaleY(double s);
    // The panel's full size and the centre it stands on in its parent.
    void SetHome(const QRect &home);

private:
    void place();
    QRect m_home;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
};

class TFrame_YiZhu : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame_YiZhu(QWidget *parent = nullptr);
    ~TFrame_YiZhu() override;

    // Shows the patient's orders; the frame keeps the session and a copy of
    // the patient record.
    void AttachToData(TmyUserSecurityData *usd, const TPatientData &pd);

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;

    QLabel *Label_BiaoTi = nullptr;
    QPushButton *Button_KaiYiZhu = nullptr;
    QPushButton *Button_YiZhuGuanLi = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTableView *StringGrid_YZ = nullptr;
    QTableView *StringGrid_MingXI = nullptr;

    // The orders of the patient (sorted "YIZHUSHIJIAN:D") and the lines of
    // the current order.
    qint64 SQLBINGRENSN = -1;
    TMemDataSet *FDQuery_YZ = nullptr;
    qint64 SQLYIZHUJILUSN = -1;
    TMemDataSet *FDQuery_YiZhuMingXi = nullptr;

    QMenu *PopupMenu_KaiYiZhu = nullptr;
    QAction *MenuItem_ZhiJieXinKaiYiZhu = nullptr;
    QAction *MenuItem_KaiYiZhu_KeLongDangQianYiZhu = nullptr;
    QAction *MenuItem27 = nullptr;
    QMenu *PopupMenu_YiZhuGuanLi = nullptr;
    QAction *MenuItem5 = nullptr;
    QAction *MenuItem3 = nullptr;
    QAction *MenuItem11 = nullptr;
    QAction *MenuItem2 = nullptr;
    QAction *MenuItem_ShanChuYiZhu = nullptr;
    QAction *MenuItem1 = nullptr;
    QAction *MenuItem23 = nullptr;
    QAction *MenuItem25 = nullptr;

    TPrintAndChargePanel *Rectangle_DaYinHeShouFei = nullptr;
    QLabel *Label_YiZhuShiJian = nullptr;
    QLabel *Label_YiZhuZhe = nullptr;
    QLabel *Label_YiZhuZhenDuan = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;
    QPushButton *Button9 = nullptr;
    QPushButton *Button10 = nullptr;
    QPushButton *Button11 = nullptr;
    QPushButton *Button12 = nullptr;

    TFrame_PRN_YiZhu *Frame_PRN_YiZhu1 = nullptr;
    TFrame_PRN_JianYaoKa *Frame_PRN_JianYaoKa1 = nullptr;
    TFrame_PRN_ShouFeiDan *Frame_PRN_ShouFeiDan1 = nullptr;

    // The current order's number; -1 when the list is closed or empty.
    qint64 CurrentOrder() const;
    bool PanelShown() const;

public slots:
    void Button_KaiYiZhuClick();
    void Button_YiZhuGuanLiClick();
    void MenuItem_ZhiJieXinKaiYiZhuClick();
    void MenuItem_KaiYiZhu_KeLongDangQianYiZhuClick();
    void MenuItem27Click();
    void MenuItem5Click();
    void MenuItem3Click();
    void MenuItem11Click();
    void MenuItem2Click();
    void MenuItem_ShanChuYiZhuClick();
    void MenuItem30Click();
    void MenuItem23Click();
    void MenuItem25Click();
    void StringGrid_YZCellDblClick();
    void MenuItem10Click();
    void MenuItem1Click();
    void MenuItem18Click();
    void MenuItem_DaYinShuYeDanClick();
    void MenuItem20Click();
    void MenuItem21Click();
    void Button7Click();
    void Button12Click();
    void BindSourceDB_YZSubDataSourceDataChange();
    // One-click charging of the current order; pressed on Button8 it issues
    // the stock-out with it, on any other button it only charges.
    void MenuItem_YiZhuShouFei_ChuKuClick();
    void MenuItem_CheXiaoShouFeiDanClick();
    void MenuItem_DaYinShouFeiDanClick();

    // The doses of an order's herbal prescription as the prescription prints
    // them ("中药共取 %d 副"), which the decoction card carries: the days of its
    // herb lines, 0 without herbs. The lines in the order the sheet keeps them.
    static int HerbDoseCount(const QVector<_YiZhuMingXiRec> &lines);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The confirmation's handler of a push to the backlog.
    void TuiSongYiZhuDaiBan();
    // A field of the current order (invalid when there is none).
    QVariant current(const char *field) const;
    bool listHasRows() const;
    // Refuses (with the right's refusal text) when the operator lacks it.
    bool refusedWithout(int right);
    // Re-reads the orders and makes the order with that number current (the
    // first row when it is not there).
    void refreshOrders(qint64 locate);
    // Opens the order writing window modally: its result.
    int openWritingWindow(qint64 yizhujilusn, bool browse);
    void copyCurrentOrder(bool atOldPrices);
    void chargeCurrentOrder(bool withStockOut);
    void collect(bool herbsOnly);
    void showPanel();
    void hidePanel();
    void placePanel();

    TLinkGridToDataSource *m_ordersLink = nullptr;
    TLinkGridToDataSource *m_linesLink = nullptr;
};
