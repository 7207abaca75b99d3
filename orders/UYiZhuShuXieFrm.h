#pragma once
// The order writing window: one outpatient order written, changed or viewed
// in the order-writing frame, with the patient's key data below it and the
// patient's earlier orders and records at hand. Shown modally; its result
// is 1 (saved), 4 (saved and pushed to the backlog) or 2 (cancelled).

#include "UEarlierTreatmentPopup.h"
#include "UGloDefinition.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class TFrame_YiZhuShuXie;
class TLinkGridToDataSource;
class TMemDataSet;


class TYiZhuShuXieFrm : public QDialog
{
    Q_OBJECT
public:
    // yizhujilusn below 1 asks for a new order; liulanmoshi for a read-only view.
    TYiZhuShuXieFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd, qint64 yizhujilusn,
                    bool liulanmoshi);
    ~TYiZhuShuXieFrm() override;

    static constexpr int kSaved = 1;
    static constexpr int kSavedAndPushed = 4;
    static constexpr int kCancelled = 2;

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;
    qint64 m_YiZHuJiLuSN = -1;
    bool m_IfBrowseMode = false;

    QWidget *Layout_TopTitle = nullptr;
    QLabel *Label_MainTitle = nullptr;
    QWidget *Layout4 = nullptr;
    QPushButton *Button_JiWangZhenLiao = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_PushBacklog = nullptr;
    QPushButton *Button_Cancel = nullptr;
    TFrame_YiZhuShuXie *Frame_YiZhuShuXie1 = nullptr;
    QWidget *MainStatusBar = nullptr;
    QLabel *Label_XingMing = nullptr;
    QLabel *Label_XingBie = nullptr;
    QLabel *Label_NianLing = nullptr;
    QLabel *Label_HuiYuan = nullptr;
    QLabel *Label_TongXunDiZhi = nullptr;
    QLabel *Label_JiWangShi = nullptr;
    QLabel *Label_GuoMinShi = nullptr;

    // The earlier orders and records, with their grids and texts.
    TEarlierTreatmentPopup *Popup_JiWangZhenLiao = nullptr;

public slots:
    void Button_SaveClick();
    void Button_PushBacklogClick();
    void Button_CancelClick();
    void Button_JiWangZhenLiaoClick();
    // Closing the window cancels.
    void reject() override;

protected:
    // Escape is not a cancel here: it closes the sheet's lists and menus, and
    // one press too many would throw the order away with the window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void save(bool push);
};
