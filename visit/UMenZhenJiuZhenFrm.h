#pragma once
// The visit window "门诊就诊处理": the doctor's workplace for one patient at
// a time. Left, the patient archive: the patient card and the searchable
// old-patient list, "新人就诊", "存盘" and "接挂号单", which opens the
// drawer of the day's registration queue (calling a number by the built-in
// voice, the system's speech or the TV display apps; accepting a slip,
// opening its patient, giving a slip back). Right, the patient's records and
// orders, account, attachments and health monitoring, and the family
// archive in a callout over the card. Every call of the main window opens a
// window of its own, so several patients may be open side by side.

#include "UFrame_YiZhu.h"
#include "UGloDefinition.h"
#include "UVisitPatientData.h"
#include "UVisitQueueData.h"

#include <QFrame>
#include <QVector>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class TFrame_FuJianZiLiao;
class TFrame_GeRenZhangWu;
class TFrame_JiaTingDangAn;
class TFrame_JianKangJianCe;
class TFrame_MenZhenRiZhi;
class TLinkGridToDataSource;
class TMemDataSet;
class TPatientCard;

// The callout of the family archive: the order list's growing panel, in
// the window's own colours, over the card.
class TFamilyCallout : public TPrintAndChargePanel
{
    Q_OBJECT
public:
    explicit TFamilyCallout(QWidget *parent);
};

// The queue-call channels: the menu item's Tag picks one.
enum TQueueCallChannel { kCallByVoice = 0, kCallBySpeech = 1, kCallByTV = 2 };

class TMenZhenJiuZhenFrm : public QWidget
{
    Q_OBJECT
public:
    // bingrensn > 0 opens the window on that patient.
    TMenZhenJiuZhenFrm(QWidget *Owner, TmyUserSecurityData *usd, qint64 bingrensn = -1);
    ~TMenZhenJiuZhenFrm() override;

    // Shows m_CurrentPatientData: the card, the caption, the member type,
    // the photo, the six frames attached in their order.
    void XianShiBingRenDangAn();
    // Sets the queue's parameters and reads it again.
    void ShuaXinGuaHaoLieBiao();

    // Called with each frame's name as the frames are attached, in order
    // (a test's view of the order; none by default).
    using TAttachObserver = std::function<void(const QString &frame)>;
    static void SetAttachObserver(TAttachObserver observer);

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;

    // --- the patient archive (left) ----------------------------------------
    QTabWidget *TabControl_DangAn = nullptr;
    QWidget *TabItem_DangAn = nullptr;
    QWidget *TabItem_LaoBingRen = nullptr;
    TPatientCard *PatientCard = nullptr;
    QPushButton *CornerButton_JiaTingDangAn = nullptr;
    QLineEdit *Edit_JianSuoBingRen = nullptr;
    QTableView *StringGrid_PatientList = nullptr;
    TMemDataSet *FDQuery_PatientList = nullptr;
    QPushButton *Button_XinBingRenJiuZhen = nullptr;
    QPushButton *Button_Save = nullptr;
    QPushButton *Button_JieGuaHaoDan = nullptr;
    TFamilyCallout *Callout_JiaTingDangAn = nullptr;
    QPushButton *Button_GuanBiJiaTingDangAn = nullptr;
    TFrame_JiaTingDangAn *Frame_JiaTingDangAn1 = nullptr;

    // --- the patient's frames (right) ----------------------------------------
    QTabWidget *TabControl_ChuLi = nullptr;
    QWidget *TabItem_MenZhenYiZhu = nullptr;
    QWidget *TabItem_ZhangDan = nullptr;
    QWidget *TabItem_FuJian = nullptr;
    QWidget *TabItem_JianKang = nullptr;
    QSplitter *Splitter_MenZhenYiZhu = nullptr;
    TFrame_MenZhenRiZhi *Frame_MenZhenRiZhi1 = nullptr;
    TFrame_YiZhu *Frame_YiZhu1 = nullptr;
    TFrame_GeRenZhangWu *Frame_GeRenZhangWu1 = nullptr;
    TFrame_FuJianZiLiao *Frame_FuJianZiLiao1 = nullptr;
    TFrame_JianKangJianCe *Frame_JianKangJianCe1 = nullptr;
    QWidget *Layout_TabButtons = nullptr;
    QPushButton *SpeedButton_MenZhenYiZhu = nullptr;
    QPushButton *SpeedButton_ZhangDan = nullptr;
    QPushButton *SpeedButton_FuJian = nullptr;
    QPushButton *SpeedButton_JianKang = nullptr;
    QPushButton *Button_Exit = nullptr;

    // --- the registration queue drawer ---------------------------------------
    QFrame *MultiView_GuaHaoJieZhen = nullptr;
    QCheckBox *Switch_XianShiYiJie = nullptr;
    QWidget *Layout_DayButtons = nullptr;
    QPushButton *SpeedButton_QianRi = nullptr;
    QPushButton *SpeedButton_ZuoRi = nullptr;
    QPushButton *SpeedButton_JinRi = nullptr;
    QPushButton *SpeedButton_MingRi = nullptr;
    QPushButton *SpeedButton_HouRi = nullptr;
    QLabel *Label_GuaHaoRiQi = nullptr;
    QTableView *StringGrid_GuaHao = nullptr;
    TMemDataSet *FDQuery_GuaHao = nullptr;
    QMenu *PopupMenu_GuaHao = nullptr;
    QAction *MenuItem_GuaHao_HuJiaoGuaHao_BenDi = nullptr;
    QAction *MenuItem_GuaHao_HuJiaoGuaHao_BenDiTTS = nullptr;
    QAction *MenuItem_GuaHao_HuJiaoGuaHao_TVAPP = nullptr;
    QAction *MenuItem_GuaHao_QueRenJieZhen = nullptr;
    QAction *MenuItem_GuaHao_DaKaiDangAn = nullptr;
    QAction *MenuItem_GuaHao_TuiHaoGeiBingRen = nullptr;

    // The rows on display.
    const QVector<TVisitPatientRow> &PatientRows() const { return m_patients; }
    const QVector<TQueueSlipRow> &QueueRows() const { return m_queue; }
    // The slip of the queue's current row (none while it is closed or empty).
    const TQueueSlipRow *CurrentSlip() const;
    // The day the queue was last read for.
    QDate QueueDay() const { return m_queueDay; }
    bool QueueOpen() const;

public slots:
    void Edit_JianSuoBingRenChangeTracking();
    void StringGrid_PatientListCellDblClick();
    void Button_XinBingRenJiuZhenClick();
    void Button_SaveClick();
    void Button_JieGuaHaoDanClick();
    void CornerButton_JiaTingDangAnClick();
    void Button_GuanBiJiaTingDangAnClick();
    void TabButtonClick();
    void MultiView_GuaHaoJieZhenShown();
    void DayButtonClick();
    void Switch_XianShiYiJieSwitch();
    void PopupMenu_GuaHaoPopup();
    void MenuItem_GuaHao_QueRenJieZhenClick();
    void MenuItem_GuaHao_DaKaiDangAnClick();
    void MenuItem_GuaHao_HuJiaoGuaHao_BenDiClick();
    void MenuItem_GuaHao_TuiHaoGeiBingRenClick();
    void Button_ExitClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildArchive(QWidget *left);
    void buildFrames(QWidget *right);
    void buildDrawer();
    // A row of checkable buttons that act as one group of tabs (the pressed
    // one stays pressed), each connected to the slot.
    struct TGroupButton {
        QPushButton **button;
        const char *name;
        QString caption;
    };
    QWidget *buttonGroup(QWidget *parent, const char *name, std::initializer_list<TGroupButton> buttons,
                         void (TMenZhenJiuZhenFrm::*clicked)());
    bool patientOnDisplay() const;
    // Fills the old-patient list with the rows.
    void showPatientList(const QVector<TVisitPatientRow> &rows);
    // Reads the archive into m_CurrentPatientData; false when nothing came back.
    bool readPatient(qint64 aac001);
    // The card tab, the records-and-orders tab with its button pressed.
    void showCardAndRecords();
    void hideFamilyCallout();
    void placeCallout();
    // The queue read again with the same parameters, standing on the slip.
    void refreshQueue(qint64 danjuhao);
    // Opens the slip's patient after accepting or without accepting.
    void openSlipPatient(qint64 danjuhao, qint64 bingrensn);
    bool slipOfAnotherDoctor(const TQueueSlipRow &slip) const;
    void resetQueueCaptions();

    QVector<TVisitPatientRow> m_patients;
    QVector<TQueueSlipRow> m_queue;
    TQueueQuery m_queueQuery;
    QDate m_queueDay;
    bool m_queueRead = false;
    TLinkGridToDataSource *m_patientLink = nullptr;
    TLinkGridToDataSource *m_queueLink = nullptr;
    QVector<QAction *> m_queueItems;
    QStringList m_queueCaptions;
};
