#pragma once
// What the two public-health report windows share: the sheet tab with the
// paper form in a scroll box and its buttons, the window's state of the
// report on the sheet, creating a report for a chosen patient, the save with
// its checks, the sheet as a picture file or a print, and the list tab with
// its period, patient, filter and export, from which a report is loaded or
// deleted.

#include "UGloDefinition.h"
#include "UPublicHealthReportData.h"
#include "UReportForm.h"

#include <QDialog>
#include <QImage>
#include <memory>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class TExportPopup;
class TFrame_PRN_TuPianDaYin;
class TPeriodPresetMenu;
class TPickEdit;
class TQueryResult;
class TReportFormBinder;
class TReportSheet;
struct TLinkGridColumn;
struct TMemField;

class TReportFormFrm : public QDialog
{
    Q_OBJECT
public:
    ~TReportFormFrm() override;

    TmyUserSecurityData *m_pUSD; // not owned

    QTabWidget *TabControl1;
    QWidget *TabItem_BaoGao; // the sheet tab
    QWidget *TabItem_ChaXun; // the list tab
    QScrollArea *VertScrollBox1;
    QPushButton *Button_XuanBingRen; // "创建新报告"
    QPushButton *Button_Save;        // "保存报告"
    QPushButton *Button3;            // "报告转图片 "
    QPushButton *Button4;            // "打印该报告"
    QPushButton *Button2;            // "退出"
    TFrame_PRN_TuPianDaYin *Frame_PRN_TuPianDaYin1;

    QDateEdit *DateEdit_Dt1;
    QDateEdit *DateEdit_Dt2;
    TPeriodPresetMenu *PopupMenu_Period;
    TPickEdit *Edit_ChaXunBingRenXingMing;
    QPushButton *Button_ChaXun;
    TQueryResult *ChaXun; // the list: FDQuery_ChaXun, its grid, filter and export
    QPushButton *Button_ShanChu; // delete the list's current report
    QPushButton *Button_DaKai;   // load it into the sheet
    QPushButton *Button1;        // "退出"

    // The window's state of the report on the sheet.
    const TReportFormState &State() const { return m_state; }

    const TReportForm &Form() const { return m_form; }
    TReportFormBinder &Binder() const { return *m_binder; }
    TReportSheet *Sheet() const { return m_sheet; }
    // The sheet's current content as a picture.
    QImage SheetPicture() const;
    // The name the picture is proposed under (".JPG" included).
    virtual QString ProposedPictureName() const = 0;

public slots:
    void Button_XuanBingRenClick();
    void Button_SaveClick();
    void Button3Click();
    void Button4Click();
    void Button_ChaXunClick();
    void Button_ShanChuClick();
    void Button_DaKaiClick();

protected:
    TReportFormFrm(QWidget *Owner, TmyUserSecurityData *usd, const TReportForm &form);

    struct TListSetUp {
        QString SheetTab, ListTab, Begin, End, DeleteCaption, LoadCaption;
        QVector<TMemField> Fields;
        QVector<TLinkGridColumn> Columns;
        QString FilterField;
    };
    // Builds both tabs around the sheet.
    void SetUp(TReportSheet *sheet, const TListSetUp &list);

    // --- what each form does its own way --------------------------------------
    // After the sheet was cleared for a new report: the prefill from the
    // chosen archive, the clinic and the operator.
    virtual void PrefillNewReport(const TPatientData &pd) = 0;
    // After the sheet was cleared to load a report: what the sheet shows of
    // the list row beside the stored columns (the row's fields by name).
    virtual void ShowListRow(const std::function<QVariant(const char *)> &row) = 0;
    // The form's checks before its dates (patient, name), each with its
    // message; false ends the save.
    virtual bool CheckBeforeDates() = 0;
    // The date columns in the order the form checks them.
    virtual QStringList DatesInCheckOrder() const = 0;
    // The question before a delete, filled from the list row.
    virtual QString DeleteQuestion(const std::function<QVariant(const char *)> &row) const = 0;

    void SetState(const TReportFormState &state) { m_state = state; }
    // Shows a refused check: the message, and the field marked.
    void RefuseAt(QWidget *field, const QString &message);
    // The value of a field of the list's current row; none without a row.
    std::function<QVariant(const char *)> CurrentListRow() const;

    static QString Trimmed(const QVariant &v);
    // A moment as the lists show its day (yyyy-MM-dd); empty for none.
    static QString DayText(const QVariant &v);
    // The sex radios: "男" for the archive's male text, "女" otherwise.
    static void ShowSex(QRadioButton *male, QRadioButton *female, const QString &xb);
    // The name of the operator who created a report.
    static QString AuthorName(qint64 usersn);

private:
    const TReportForm &m_form;
    TReportSheet *m_sheet = nullptr;
    std::unique_ptr<TReportFormBinder> m_binder;
    TExportPopup *m_export = nullptr;
    TReportFormState m_state;
};

// A date as the sheet's date edits show it: eight digits.
QString SheetDate(const QVariant &v);
