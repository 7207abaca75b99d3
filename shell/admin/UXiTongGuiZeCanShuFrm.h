#pragma once
// The clinic's business rules and institution data, the print options of
// this workstation, the clinic's QR pictures and the member types. The rules
// are read from the database when the window opens and stored whenever it
// closes.

#include "UMainDataModule.h"

#include <QDialog>
#include <QVector>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TImageControl;

class TXiTongGuiZeCanShuFrm : public QDialog
{
    Q_OBJECT
public:
    TXiTongGuiZeCanShuFrm(QWidget *Owner, TmyUserSecurityData *usd);

    TmyUserSecurityData *m_pUSD;

    QTabWidget *TabControl1;
    QPushButton *Button_Exit;

    // 基本信息设置
    QLineEdit *Edit_JIGOUMINGCHENG;
    QComboBox *ComboBox_QIYONGQUANXIANKONGZHI;
    QLineEdit *Edit_JIGOUDIZHI;
    QLineEdit *Edit_JIGOUDIANHUA;
    QLineEdit *Edit_JIGOUXINYONGDAIMA;
    QLineEdit *Edit_JIGOUZHIYEXUKEZHENGHAOMA;
    QLineEdit *Edit_BEIJINGTUPIANLUJING;
    QPushButton *CornerButton11;
    QComboBox *ComboBox_ShouFeiDanMoRenChuKuFangShi;
    QCheckBox *Switch_ZhuJieMian3DDaoHang;
    TImageControl *ImageControl_FuWuErWeiMa;
    TImageControl *ImageControl_WeiXin;
    TImageControl *ImageControl_ZhiFuBao;
    TImageControl *ImageControl_QiTa;
    QPushButton *Button_FuWuErWeiMa;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
    QPushButton *Button6;
    QPushButton *Button7;

    // 打印控制规则
    QSpinBox *NumberBox_CAOYAOCHUFANG_HANGSHULIANG;
    QSpinBox *NumberBox_CAOYAOCHUFANG_DUIQIHANZISHU;
    QCheckBox *Switch_CAOYAOCHUFANG_BAIFANGWEIZHI;
    QCheckBox *Switch_DANYAOCHUFANG_BAIFANGWEIZHI;
    QCheckBox *Switch_ChuFangJieWeiKongBaiTiShi;
    QCheckBox *Switch_DaYin_ShiFouXianShiYuLan;
    QCheckBox *Switch_DaYin_ShiFouXianShiDaYinJiXuanZe;

    // 单据撤销规则
    QSpinBox *NumberBox_TS_CHEXIAOSHOUFEIDAN;
    QSpinBox *NumberBox_TS_CHEXIAORUKUDAN;
    QSpinBox *NumberBox_TS_CHEXIAOCHUKUDAN;
    QSpinBox *NumberBox_TS_CHEXIAOPANDIAN;
    QSpinBox *NumberBox_TS_CHEXIAOMENZHENRIZHISHENQIAN;

    // 会员控制规则
    QTableWidget *StringGrid_HuiYuanLeiXing;
    QPushButton *Button8;
    QPushButton *Button9;
    QPushButton *Button10;
    QVector<TMemberTypeRow> FDQuery_HuiYuanLeiXing;

    // 库存数据清空
    QPushButton *Button12;

    // The backup offered before stock clearing. The program sets both when
    // it has a backup window: whether it can be opened now, and opening it
    // (the program opens it after this window has closed).
    static std::function<bool()> BackupWindowAvailable;
    static std::function<void()> OpenBackupWindow;
    const TMemberTypeRow *CurrentMemberType() const;
    // The ratio as the grid shows it ("%8.2f %%").
    static QString FDQuery_HuiYuanLeiXingSHOUFEIBILIGetText(Money ratio);

public slots:
    void CornerButton11Click();
    void Button_FuWuErWeiMaClick();
    void Button2Click();
    void Button4Click();
    void Button6Click();
    void Button1Click();
    void Button3Click();
    void Button5Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button12Click();
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildBasicTab();
    QWidget *buildPrintTab();
    QWidget *buildRevocationTab();
    QWidget *buildMemberTab();
    QWidget *buildStockTab();
    void loadControls(const _TXiTongGuiZeCanShuRecord &rec);
    _TXiTongGuiZeCanShuRecord controlsRecord() const;
    void FormClose();
    TImageControl *pictureControl(TRulePicture which) const;
    void importPicture(TRulePicture which);
    void clearPicture(TRulePicture which);
    void reloadPictures();
    void refreshMemberTypes(const QString &locate);
    void changeMemberType(const std::optional<bool> &inUse, const std::optional<QString> &name,
                          const std::optional<Money> &ratio);

    bool m_stored = false;
};
