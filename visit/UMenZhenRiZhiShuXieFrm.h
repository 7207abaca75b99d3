#pragma once
// The record-writing window: one outpatient record written or changed in
// the record editor of its kind, the patient's key data in the status bar,
// the attachment pictures and the earlier orders and records at hand.
// Shown modally; its result is 1 (saved), 4 (saved and pushed to the
// backlog) or 2 (cancelled: "取消", Escape or the close button).

#include "UEarlierTreatmentPopup.h"
#include "UGloDefinition.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class TFrame_MenZhenRiZhi_ShuXie;
class TFrame_MenZhenRiZhi_ShuXieXY;
class TFrame_MenZhenRiZhi_ShuXieZhongYi;
class TMemDataSet;

class TMenZhenRiZhiShuXieFrm : public QDialog
{
    Q_OBJECT
public:
    // menzhenjilusn -1 asks for a new record; IsZhongYi for a Chinese-medicine one.
    TMenZhenRiZhiShuXieFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd, qint64 menzhenjilusn,
                           bool IsZhongYi);
    ~TMenZhenRiZhiShuXieFrm() override;

    static constexpr int mrSaved = 1;  // mrOk
    static constexpr int mrPushed = 4; // mrRetry
    static constexpr int mrCancelled = 2;

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;
    qint64 m_menzhenjilusn = -1;
    bool m_ShiFouZhongYi = false;

    // Shows the window modally and answers its result; while a test has set
    // a runner, the runner shows and answers it instead.
    int ShowModalWindow();
    using TModalRunner = std::function<int(TMenZhenRiZhiShuXieFrm *window)>;
    static void SetModalRunner(TModalRunner runner);

    // The editor that is attached, shown and enabled.
    TFrame_MenZhenRiZhi_ShuXie *Editor() const;

    QScrollArea *VertScrollBox_Editors = nullptr;
    TFrame_MenZhenRiZhi_ShuXieXY *Frame_MenZhenRiZhi_ShuXieXY1 = nullptr;
    TFrame_MenZhenRiZhi_ShuXieZhongYi *Frame_MenZhenRiZhi_ShuXieZhongYi1 = nullptr;
    QLabel *Label_MainTitle = nullptr;
    QLabel *Label_XingMing = nullptr;
    QLabel *Label_XingBie = nullptr;
    QLabel *Label_NianLing = nullptr;
    QLabel *Label_TongXunDiZhi = nullptr;
    QLabel *Label_JiWangShi = nullptr;
    QLabel *Label_GuoMinShi = nullptr;
    QPushButton *Button_PushBacklog = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_Cancel = nullptr;
    QPushButton *Button_KanFuJianTu = nullptr;
    QPushButton *Button_JiWangZhenLiao = nullptr;

    // The earlier orders and records, with their grids and texts.
    TEarlierTreatmentPopup *Popup_JiWangZhenLiao = nullptr;

public slots:
    void Button_SaveClick();
    void Button_PushBacklogClick();
    void Button_CancelClick();
    void Button_KanFuJianTuClick();
    void Button_JiWangZhenLiaoClick();
    // Escape and the close button cancel: nothing is written, and a push is
    // never the answer to a key pressed by mistake.
    void reject() override;

private:
    void end(bool push);
};
