#pragma once
// The record list of the visit window: every outpatient record of the
// patient on display, newest visit first, the current one as text beside the
// list, and every operation on a record: writing a Western or a
// Chinese-medicine record, a new record from the current one, changing,
// deleting with a remark, signing and undoing a signature, pushing to the
// backlog, printing and designing the print template.

#include "UGloDefinition.h"
#include "UVisitRecordData.h"

#include <QVector>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TFrame_PRN_MenZhenRiZhi;
class TLinkGridToDataSource;
class TMemDataSet;

class TFrame_MenZhenRiZhi : public QWidget
{
    Q_OBJECT
public:
    explicit TFrame_MenZhenRiZhi(QWidget *Owner = nullptr);
    ~TFrame_MenZhenRiZhi() override;

    // Shows the patient's records (called whenever the visit window shows a
    // patient). The frame keeps the session and a copy of the patient.
    void AttachToData(TmyUserSecurityData *usd, const TPatientData &pd);

    TmyUserSecurityData *m_pUSD = nullptr;
    TPatientData m_CurrentPatientData;

    QLabel *Label_BiaoTi = nullptr;
    QPushButton *Button_ShuXieRiZhi = nullptr;
    QPushButton *Button_MenZhenRiZhiGuanLi = nullptr;
    QTableView *StringGrid_MZRZ = nullptr;
    QPlainTextEdit *Memo_MZRZ_NeiRong = nullptr;
    TMemDataSet *FDQuery_MZRZ = nullptr;
    TFrame_PRN_MenZhenRiZhi *Frame_PRN_MenZhenRiZhi1 = nullptr;

    QMenu *PopupMenu_ShuXieRiZhi = nullptr;
    QAction *MenuItem_XiYi = nullptr;
    QAction *MenuItem_ZhongYi = nullptr;
    QAction *MenuItem7 = nullptr;
    QMenu *PopupMenu_MZRZ = nullptr;
    QAction *MenuItem5 = nullptr;
    QAction *MenuItem11 = nullptr;
    QAction *MenuItem12 = nullptr;
    QAction *MenuItem2 = nullptr;
    QAction *MenuItem_DaYinRiZhi = nullptr;
    QAction *MenuItem_DaYinSheJi = nullptr;
    QAction *MenuItem9 = nullptr;
    QAction *MenuItem_ShanChuRiZhi = nullptr;

    // The record of the current row (none while the list is empty).
    const TRecordListRow *CurrentRecord() const;

public slots:
    void Button_ShuXieRiZhiClick();
    void Button_MenZhenRiZhiGuanLiClick();
    void MenuItem_XiYiClick();
    void MenuItem_ZhongYiClick();
    void MenuItem7Click();
    void MenuItem5Click();
    void MenuItem11Click();
    void MenuItem12Click();
    void MenuItem2Click();
    void MenuItem_DaYinRiZhiClick();
    void MenuItem_DaYinSheJiClick();
    void MenuItem9Click();
    void MenuItem_ShanChuRiZhiClick();
    void BindSourceDB_MZRZSubDataSourceDataChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hasRows() const;
    bool patientSet() const;
    bool isSigned(qint64 menzhenjilusn);
    QString summaryText(const QString &pattern) const;
    int openWritingWindow(qint64 menzhenjilusn, bool zhongyi);
    void newRecord(bool zhongyi);
    // Reads the list again and stands on the record, or on the first row.
    void refresh(qint64 standOn = -1);

    QVector<TRecordListRow> m_rows;
    TLinkGridToDataSource *m_link = nullptr;
};
