#pragma once
// What the clinic's TV screens show: the queue table with its texts, columns,
// fonts and colours, the scrolling texts or the scrolling pictures, and the
// TV app's upgrade package. The settings are written by "存盘发送"; pictures,
// texts and the package are written at once by their own buttons.

#include "UMainDataModule_TV.h"

#include <QPixmap>
#include <QVector>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class TComboColorBox;
class TmyUserSecurityData;

class TAnZhuoTVZhanShiPingGuanHuFrm : public QWidget
{
    Q_OBJECT
public:
    TAnZhuoTVZhanShiPingGuanHuFrm(QWidget *Owner, TmyUserSecurityData *usd);
    ~TAnZhuoTVZhanShiPingGuanHuFrm() override;

    TmyUserSecurityData *m_pUSD;

    // What the screens show.
    QRadioButton *RadioButton_ZhanShiPing_GuaHaoPaiDui;
    QRadioButton *RadioButton_ZhanShiPing_WenZi;
    QRadioButton *RadioButton_ZhanShiPing_TuPian;
    QStackedWidget *TabControl_ZhanShiPing;
    QWidget *TabItem_GuaHaoPaiDui;
    QWidget *TabItem_WenZi;
    QWidget *TabItem_TuPian;
    // The queue table.
    QLineEdit *Edit_ZhanShiPing_JIaoHao_1;
    QLineEdit *Edit_ZhanShiPing_JIaoHao_2;
    QRadioButton *RadioButton_XingMing_XianShi;
    QRadioButton *RadioButton_XingMing_MoHu;
    QSpinBox *NumberBox_JiaoHao_ZiHao;
    TComboColorBox *ComboColorBox_JiaoHao_YanSe;
    QSpinBox *NumberBox_JiaoHao_ZuiJinHuJiaoTiXingShuLiang;
    QCheckBox *CheckBox_JiaoHaoBiao_XingMing;
    QCheckBox *CheckBox_JiaoHaoBiao_YiShengKeShi;
    QCheckBox *CheckBox_JiaoHaoBiao_ZhenDuanShi;
    QCheckBox *CheckBox_JiaoHaoBiao_TouXiang;
    QCheckBox *CheckBox_JiaoHaoBiao_DiSeJiaoTi;
    // The scrolling texts.
    QSpinBox *NumberBox_ZhanShiPing_WenZi_ZiHao;
    TComboColorBox *ComboColorBox_WenZi_BeiJingYanSe;
    TComboColorBox *ComboColorBox_WenZi_WenZiYanSe;
    QTableWidget *StringGrid_WenZi;
    QPlainTextEdit *Memo_WenZi;
    QPushButton *Button_JiaRuWenZi;
    QPushButton *Button_TiChuWenZi;
    // The scrolling pictures.
    QTableWidget *StringGrid_TuPian;
    QLabel *Image_TuPian;
    QPushButton *Button_JiaRuTuPian;
    QPushButton *Button_TiChuTuPian;
    // The TV picture's margins.
    QSpinBox *NumberBox_ZuoKongBai;
    QSpinBox *NumberBox_YouKongBai;
    // The TV app's upgrade package.
    QLineEdit *Edit_APPFile;
    QPushButton *Button_XuanQu;
    QPushButton *Button_ShangChuan;
    QPushButton *Button_QingChu;
    QPushButton *Button_CunPan;
    QPushButton *Button_TuiChu;

    // The lists as last read.
    QVector<TTVDisplayListRow> FDQuery_TuPian;
    QVector<TTVDisplayListRow> FDQuery_WenZi;

    // The longest scrolling text.
    static constexpr int kMaxTextLength = 200;

public slots:
    void Button_CunPanClick();
    void Button_JiaRuTuPianClick();
    void Button_TiChuTuPianClick();
    void Button_JiaRuWenZiClick();
    void Button_TiChuWenZiClick();
    void Button_XuanQuClick();
    void Button_ShangChuanClick();
    void Button_QingChuClick();
    void Button_TuiChuClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void readSettings();
    void showMode(QRadioButton *button);
    void updatePreview();
    void refreshPictures(qint64 locate);
    void refreshTexts(qint64 locate);
    void showPicture();
    void fitPicture();
    void showText();
    // Saves the text typed over the selected row; false when it could not be
    // saved (the operator has been told why).
    bool saveTypedText();

    QPixmap m_picture; // the selected picture as stored
    QButtonGroup *m_mode;
    QButtonGroup *m_names;
    // The row whose text the text box holds, and whether it was changed.
    qint64 m_textRow = -1;
    bool m_textChanged = false;
    bool m_showingText = false;
};
