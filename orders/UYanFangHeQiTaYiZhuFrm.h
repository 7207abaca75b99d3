#pragma once
// The order templates window: the operator's proven herbal prescriptions,
// common order items and collected whole orders, each on a page of its own,
// each shareable with the other operators. Every change goes to the
// database at once and the lists are read again.

#include "UGloDefinition.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class TComboEdit;
class TLinkGridToDataSource;
class TMemDataSet;

class TYanFangHeQiTaYiZhuFrm : public QWidget
{
    Q_OBJECT
public:
    TYanFangHeQiTaYiZhuFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TYanFangHeQiTaYiZhuFrm() override;

    TmyUserSecurityData *m_pUSD = nullptr;

    QPushButton *CornerButton_YanFang = nullptr;
    QPushButton *CornerButton_ChangYongYiZhu = nullptr;
    QPushButton *CornerButton_ZhengDanYiZhu = nullptr;
    QPushButton *Button_Exit = nullptr;
    QStackedWidget *TabControl1 = nullptr;
    QWidget *TabItem_YanFang = nullptr;
    QWidget *TabItem_ChangYongYiZhu = nullptr;
    QWidget *TabItem_ZhengDanYiZhu = nullptr;
    // The preparations a herb may get; the first stands for none.
    TComboEdit *ComboEdit_CaoYaoPaoZhi = nullptr;

    // Proven prescriptions.
    QLineEdit *Edit_YanFangJianSuo = nullptr;
    QPushButton *Button_JianLiYanFang = nullptr;
    QPushButton *Button_YanFangGuanHu = nullptr;
    QMenu *PopupMenu_YanFangGuanHu = nullptr;
    QAction *MenuItem_YanFang_XiuGaiMingCheng = nullptr;
    QAction *MenuItem_YanFang_XiuGaiFenLei = nullptr;
    QAction *MenuItem_YanFang_XiuGaiYongFa = nullptr;
    QAction *MenuItem_YanFang_XiuGaiBeiZhuXinXi = nullptr;
    QAction *MenuItem_YanFang_GongXiang = nullptr;
    QAction *MenuItem_ShanChuYanFang = nullptr;
    QTableView *StringGrid_YanFang = nullptr;
    QLineEdit *Edit_YanFangMingCheng = nullptr;
    QLineEdit *Edit_YanFangFenLei = nullptr;
    QPlainTextEdit *Memo_YanFangBeiZhu = nullptr;
    QTableView *StringGrid_YanFangYaoPin = nullptr;
    QPushButton *Button_YanFang_JiaYaoPin = nullptr;
    QPushButton *Button_YanFang_ShanChuYaoPin = nullptr;
    QPushButton *Button1 = nullptr;
    TMemDataSet *FDQuery_YanFang = nullptr;
    TMemDataSet *FDQuery_YanFangYaoPin = nullptr;

    // Common order items.
    QLineEdit *Edit_ChangYongYaoJianSuo = nullptr;
    QTableView *StringGrid_ChangYongYao = nullptr;
    QPushButton *Button_ChangYongYao_XuanYaoPin = nullptr;
    QLineEdit *Edit_MC = nullptr;
    QLineEdit *Edit_GG = nullptr;
    QLineEdit *Edit_DW = nullptr;
    QLineEdit *Edit_YL = nullptr;
    QLineEdit *Edit_YF = nullptr;
    QLineEdit *Edit_FL = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button2 = nullptr;
    TMemDataSet *FDQuery_ChangYongYao = nullptr;

    // Collected whole orders.
    QLineEdit *Edit_ZhengDanYiZhuJianSuo = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button_ZhengDanYiZhuGuanHu = nullptr;
    QMenu *PopupMenu_ZhengDanYiZhuXiuGai = nullptr;
    QAction *MenuItem5 = nullptr;
    QAction *MenuItem7 = nullptr;
    QAction *MenuItem11 = nullptr;
    QAction *MenuItem13 = nullptr;
    QAction *MenuItem_ShanChuZhengDanYiZhu = nullptr;
    QTableView *StringGrid_ZhengDanYiZhu = nullptr;
    QLineEdit *Edit_ZhengDanYiZhuMingCheng = nullptr;
    QLineEdit *Edit_ZhengDanYiZhuFenLei = nullptr;
    QPlainTextEdit *Memo_ZhengDanYiZhuBeiZhu = nullptr;
    QTableView *StringGrid_ZhengDanYiZhuMingXi = nullptr;
    TMemDataSet *FDQuery_ZhengDanYiZhu = nullptr;
    TMemDataSet *FDQuery_YiZhuMingXi = nullptr;

    // The current rows' keys (-1 when there is none).
    qint64 CurrentYanFang() const;
    qint64 CurrentZhengDanYiZhu() const;

public slots:
    void CornerButton_YanFangClick();
    void CornerButton_ChangYongYiZhuClick();
    void CornerButton_ZhengDanYiZhuClick();
    void Button_ExitClick();

    void Button_JianLiYanFangClick();
    void Edit_YanFangJianSuoChangeTracking();
    void BindSourceDB_YanFangSubDataSourceDataChange();
    void Button_YanFangGuanHuClick();
    void MenuItem_YanFang_XiuGaiMingChengClick();
    void MenuItem_YanFang_XiuGaiFenLeiClick();
    void MenuItem_YanFang_XiuGaiYongFaClick();
    void MenuItem_YanFang_XiuGaiBeiZhuXinXiClick();
    void MenuItem_YanFang_GongXiangClick();
    void MenuItem_ShanChuYanFangClick();
    void Button_YanFang_JiaYaoPinClick();
    void Button_YanFang_ShanChuYaoPinClick();
    void Button1Click();

    void Edit_ChangYongYaoJianSuoChangeTracking();
    void Button_ChangYongYao_XuanYaoPinClick();
    void Button4Click();
    void Button2Click();

    void Button3Click();
    void Edit_ZhengDanYiZhuJianSuoChangeTracking();
    void BindSourceDB_ZhengDanYiZhuSubDataSourceDataChange();
    void Button_ZhengDanYiZhuGuanHuClick();
    void MenuItem5Click();
    void MenuItem7Click();
    void MenuItem11Click();
    void MenuItem13Click();
    void MenuItem_ShanChuZhengDanYiZhuClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPrescriptionPage();
    QWidget *buildCommonItemPage();
    QWidget *buildCollectionPage();
    void switchTo(QWidget *page, QPushButton *button);

    // Re-read a list, then move to the row with that key (-1: the first).
    void refreshYanFang(qint64 locate);
    void refreshYanFangYaoPin();
    void refreshChangYongYao(qint64 locateLine);
    void refreshZhengDanYiZhu(qint64 locate);
    // The common-item editor back to no item.
    void clearCommonItemEditor();
    // A refusal beside the control that needs the user's attention.
    void refuseAt(QWidget *control, const QString &message);
    // Asks a text for a template's value; false when cancelled or refused.
    bool askText(const QString &prompt, const QString &current, bool required, const QString &refusal, QString &value);

    TLinkGridToDataSource *m_yanFangLink = nullptr;
    TLinkGridToDataSource *m_yaoPinLink = nullptr;
    TLinkGridToDataSource *m_changYongLink = nullptr;
    TLinkGridToDataSource *m_zhengDanLink = nullptr;
    TLinkGridToDataSource *m_mingXiLink = nullptr;
};

extern TYanFangHeQiTaYiZhuFrm *YanFangHeQiTaYiZhuFrm;
