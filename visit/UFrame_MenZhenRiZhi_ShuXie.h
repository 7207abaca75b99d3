#pragma once
// The outpatient record editor: one record (a row of G_MR_A1) of one
// patient, its visit, onset, outcome, four vital signs and the text sections
// of a Western or a Chinese-medicine record. One editor class, driven by the
// description of its kind; TFrame_MenZhenRiZhi_ShuXieXY and
// TFrame_MenZhenRiZhi_ShuXieZhongYi are its two kinds. The editor also
// offers the record templates and the content presets of its sections.

#include "UGloDefinition.h"
#include "UQueryRows.h"

#include <QDateTime>
#include <QPointer>
#include <QVector>
#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QPropertyAnimation;
class QTimeEdit;
class TMyDataModule;

// One text section of a kind of record.
struct TRecordSection {
    const char *label;         // the section's label on screen
    const char *control;       // Edit_… (one line) or Memo_…
    const char *column;        // the G_MR_A1 / G_GERENDINGZHI_A3 column
    bool oneLine;              // one-line edit (replaced by a preset) or memo (appended to)
    const char *presetButton;  // the quick-pick button "快选"
    const char *presetSubject; // the presets' subject (G_GERENDINGZHI_A1.DINGZHIKEMU)
};

// What makes a Western editor or a Chinese-medicine editor.
struct TRecordEditorKind {
    const char *className;
    bool shifouZhongYi;
    QVector<TRecordSection> sections; // in screen order
    const char *diagnosisControl;     // carries the ICD code
    const char *prescriptionControl;  // receives an order's prescription text
    const char *prescriptionLabel;    // the clickable "提医嘱处方"
    bool orderTextTrimmedBothEnds;    // else trailing blanks only
    const char *templateSubmenuCaption;
    int designWidth;
    int designHeight;

    static const TRecordEditorKind &Western();
    static const TRecordEditorKind &Chinese();
};

class TFrame_MenZhenRiZhi_ShuXie : public QWidget
{
    Q_OBJECT
public:
    TFrame_MenZhenRiZhi_ShuXie(const TRecordEditorKind &kind, QWidget *parent = nullptr);
    ~TFrame_MenZhenRiZhi_ShuXie() override;

    const TRecordEditorKind &Kind() const { return m_kind; }

    // --- what the host calls ------------------------------------------------
    // Once, before the frame is shown: 0 or less opens an empty new record,
    // a larger number that stored record (-1 when it is not found).
    void AttachToData(TmyUserSecurityData *usd, const TPatientData &pd, qint64 menzhenjilusn);
    // Checks and writes the record (a save), or writes it unchecked as
    // pending with its backlog item (a push). False when a check refused the
    // input (the input is marked) or nothing could be stored.
    bool SaveToDB(bool bPushToBacklog);

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;
    qint64 m_menzhenjilusn = -1;


    // --- controls -----------------------------------------------------------
    QComboBox *ComboBox_MenZhenLeiXing = nullptr;
    QComboBox *ComboBox_ChuZhenFuZhen = nullptr;
    QComboBox *ComboEdit_ZhiLiaoXiaoGuo = nullptr;
    QDateEdit *DateEdit_JiuZhenShiJian_RiQi = nullptr;
    QTimeEdit *TimeEdit_JiuZhenShiJian_ShiJian = nullptr;
    QDateEdit *DateEdit_FABINGSHIJIAN = nullptr;
    QLineEdit *Edit_TiWen = nullptr;
    QLineEdit *Edit_XueYa1 = nullptr;
    QLineEdit *Edit_XueYa2 = nullptr;
    QLineEdit *Edit_XueTang = nullptr;
    QLineEdit *Edit_TiZhong = nullptr;
    QLineEdit *Edit_ZhuSu = nullptr;
    QLineEdit *Edit_MenZhenYiZhu = nullptr;
    QPushButton *CornerButton1 = nullptr; // "提ICD"
    QPushButton *PrescriptionLabel = nullptr; // Label12 / Label22, "提医嘱处方"
    QWidget *Viewport3D_MuBan = nullptr;
    QLabel *Text3D_MuBan = nullptr;
    QMenu *PopupMenu_MuBan = nullptr;
    QAction *MenuItem_ShouCangMoBan = nullptr;
    QAction *MenuItem_JianSuoMuBan = nullptr;
    QMenu *MenuItem_DiaoYongMuBan = nullptr;
    QMenu *PupupMenu_KuaiJieXuanZe = nullptr;

    // A section's control: QLineEdit or QPlainTextEdit.
    QWidget *SectionControl(const QString &column) const;
    QString SectionText(const QString &column) const;
    void SetSectionText(const QString &column, const QString &text);
    // The diagnosis section's ICD code (its tag text).
    QString ICDCode() const;
    void SetICDCode(const QString &code);
    // Whether a vital-sign edit shows its value as raised.
    static bool ShowsRaised(const QLineEdit *edit);

public slots:
    void OnTiWen_XueYa_XueTang_BianHuaTiXing();
    void CornerButton1Click();
    void PrescriptionLabelClick();
    void Text3D_MuBanClick();
    void MenuItem_ShouCangMoBanClick();
    void MenuItem_JianSuoMuBanClick();
    // Applies the template whose number the sender (a menu item) carries.
    void TaoYongMuBan(QAction *sender);
    // The preset popup of a section.
    void ShowBingLiYuShePopupMenu(QPushButton *button, const QString &column, const QString &subject);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ChuShiHuaXinRiZhi();
    void loadRecord();
    void refuse(QWidget *control, const QString &message);
    void pickPreset(const QString &column, const QString &text);
    void limitMemo(QPlainTextEdit *memo, int maxChars);

    const TRecordEditorKind &m_kind;
    QVector<QWidget *> m_sectionControls;
    TQueryRows m_templates;
    QPropertyAnimation *m_wordAnimation = nullptr;
};

// The Western-medicine record editor.
class TFrame_MenZhenRiZhi_ShuXieXY : public TFrame_MenZhenRiZhi_ShuXie
{
    Q_OBJECT
public:
    explicit TFrame_MenZhenRiZhi_ShuXieXY(QWidget *parent = nullptr)
        : TFrame_MenZhenRiZhi_ShuXie(TRecordEditorKind::Western(), parent)
    {
    }
};

// The Chinese-medicine record editor.
class TFrame_MenZhenRiZhi_ShuXieZhongYi : public TFrame_MenZhenRiZhi_ShuXie
{
    Q_OBJECT
public:
    explicit TFrame_MenZhenRiZhi_ShuXieZhongYi(QWidget *parent = nullptr)
        : TFrame_MenZhenRiZhi_ShuXie(TRecordEditorKind::Chinese(), parent)
    {
    }
};
