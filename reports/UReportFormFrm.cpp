/*
 * Runs the common part of a report window: a sheet tab for editing one report and a list tab for
 * finding stored ones. A derived window calls SetUp with its finished sheet, which builds the
 * controls and the binder that the slots rely on. m_state says which report the sheet holds;
 * creating, loading and saving a report change it together with the sheet. Values pass from the
 * sheet through the binder to PublicHealthReportData and back, while the virtual methods supply
 * prefill, checks and wording.
 */
#include "UReportFormFrm.h"

#include "UExportPopup.h"
#include "UFrame_PRN_TuPianDaYin.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Reports.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UOperationFailed.h"
#include "UPeriodQueryKit.h"
#include "UReportFormBinder.h"
#include "UReportSheet.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

QString SheetDate(const QVariant &v)
{
    const QDate day = v.toDate();
    return day.isValid() ? day.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// Only the window itself is prepared here. The tabs and the binder come from SetUp, because they
// need the sheet that the derived class builds; until then the control pointers are not set and no
// slot may run.
TReportFormFrm::TReportFormFrm(QWidget *Owner, TmyUserSecurityData *usd, const TReportForm &form)
    : QDialog(Owner), m_pUSD(usd), m_form(form)
{
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1100, 760);
}

// Defined here and not in the header, because destroying the unique_ptr needs the full
// TReportFormBinder, which the header only declares.
TReportFormFrm::~TReportFormFrm() = default;

QString TReportFormFrm::Trimmed(const QVariant &v)
{
    return TrimBlanks(v.toString());
}

QString TReportFormFrm::DayText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
}

void TReportFormFrm::ShowSex(QRadioButton *male, QRadioButton *female, const QString &xb)
{
    (TrimBlanks(xb) == _dbFieldValue_SEX_Male ? male : female)->setChecked(true);
}

// Looks the operator up in the data module on each call and keeps nothing but the name. The number
// is narrowed to int for that lookup.
QString TReportFormFrm::AuthorName(qint64 usersn)
{
    TmyUserSecurityData author;
    MyDataModule->CaoZuoYuan_TiQuXinXi(int(usersn), &author);
    return author.UserName;
}

// Call once, from the derived window, after the sheet has received its controls: the binder made
// here searches for them by name and throws when one is missing. The signals are connected after
// the widgets they use exist.
void TReportFormFrm::SetUp(TReportSheet *sheet, const TListSetUp &list)
{
    m_sheet = sheet;
    auto *layout = new QVBoxLayout(this);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    layout->addWidget(TabControl1);

    // The sheet tab.
    TabItem_BaoGao = new QWidget(TabControl1);
    TabItem_BaoGao->setObjectName(QStringLiteral("TabItem_BaoGao"));
    auto *sheetColumn = new QVBoxLayout(TabItem_BaoGao);
    auto *bar = new QHBoxLayout;
    Button_XuanBingRen = MakeButton(TabItem_BaoGao, QStringLiteral("Button_XuanBingRen"), QStringLiteral("创建新报告"));
    Button_Save = MakeButton(TabItem_BaoGao, QStringLiteral("Button_Save"), QStringLiteral("保存报告"));
    Button3 = MakeButton(TabItem_BaoGao, QStringLiteral("Button3"), QStringLiteral("报告转图片 "));
    Button4 = MakeButton(TabItem_BaoGao, QStringLiteral("Button4"), QStringLiteral("打印该报告"));
    Button2 = MakeButton(TabItem_BaoGao, QStringLiteral("Button2"), QStringLiteral("退出"));
    for (QPushButton *b : {Button_XuanBingRen, Button_Save, Button3, Button4})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(Button2);
    sheetColumn->addLayout(bar);
    VertScrollBox1 = new QScrollArea(TabItem_BaoGao);
    VertScrollBox1->setObjectName(QStringLiteral("VertScrollBox1"));
    // The scroll area takes ownership of the sheet, so m_sheet is a plain pointer that lives as
    // long as the tab does.
    VertScrollBox1->setWidget(sheet);
    VertScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    sheetColumn->addWidget(VertScrollBox1, 1);
    Frame_PRN_TuPianDaYin1 = new TFrame_PRN_TuPianDaYin(TabItem_BaoGao);
    Frame_PRN_TuPianDaYin1->setObjectName(QStringLiteral("Frame_PRN_TuPianDaYin1"));
    Frame_PRN_TuPianDaYin1->hide();
    m_binder = std::make_unique<TReportFormBinder>(sheet, m_form);

    // The list tab.
    TabItem_ChaXun = new QWidget(TabControl1);
    TabItem_ChaXun->setObjectName(QStringLiteral("TabItem_ChaXun"));
    auto *listColumn = new QVBoxLayout(TabItem_ChaXun);
    auto *expander = new TExpander(TabItem_ChaXun, QStringLiteral("Expander_TiaoJian"), QStringLiteral("查询组合条件"));
    auto *conditions = new QHBoxLayout(expander->Content());
    DateEdit_Dt1 = MakeDateEdit(expander->Content(), QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(expander->Content(), QStringLiteral("DateEdit_Dt2"));
    // The preset menu is handed both date edits, so they have to be created before it.
    PopupMenu_Period = new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_Period"), DateEdit_Dt1, DateEdit_Dt2);
    AddCaptioned(conditions, list.Begin, DateEdit_Dt1);
    AddCaptioned(conditions, list.End, DateEdit_Dt2);
    Edit_ChaXunBingRenXingMing =
        new TPickEdit(expander->Content(), QStringLiteral("Edit_ChaXunBingRenXingMing"),
                      QStringLiteral("CornerButton_XuanBingRen"), _dbFieldValue_Kong_DummyForQueryNone);
    Edit_ChaXunBingRenXingMing->setMinimumWidth(160);
    AddCaptioned(conditions, QStringLiteral("指定病人"), Edit_ChaXunBingRenXingMing);
    Button_ChaXun = MakeButton(expander->Content(), QStringLiteral("Button_ChaXun"), QStringLiteral("执行查询"));
    conditions->addWidget(Button_ChaXun);
    conditions->addStretch(1);
    listColumn->addWidget(expander);

    ChaXun = new TQueryResult(TabItem_ChaXun,
                              {QStringLiteral("StringGrid_ChaXun"), QStringLiteral("FDQuery_ChaXun"),
                               QStringLiteral("Edit_JieGuoZhongJianSuo"), QString(),
                               QStringLiteral("CornerButton_ExportToXls")},
                              list.Fields, list.Columns);
    ChaXun->SetFilterFields({{list.FilterField}});
    m_export = new TExportPopup(this);
    ChaXun->SetExport(m_export, m_pUSD);
    LayOutResult(listColumn, ChaXun);
    auto *listBar = new QHBoxLayout;
    listBar->addStretch(1);
    Button_ShanChu = MakeButton(TabItem_ChaXun, QStringLiteral("Button_ShanChu"), list.DeleteCaption);
    Button_DaKai = MakeButton(TabItem_ChaXun, QStringLiteral("Button_DaKai"), list.LoadCaption);
    Button1 = MakeButton(TabItem_ChaXun, QStringLiteral("Button1"), QStringLiteral("退出"));
    for (QPushButton *b : {Button_ShanChu, Button_DaKai, Button1})
        listBar->addWidget(b);
    listColumn->addLayout(listBar);

    TabControl1->addTab(TabItem_BaoGao, list.SheetTab);
    TabControl1->addTab(TabItem_ChaXun, list.ListTab);
    TabControl1->setCurrentWidget(TabItem_ChaXun);

    connect(Button_XuanBingRen, &QPushButton::clicked, this, &TReportFormFrm::Button_XuanBingRenClick);
    connect(Button_Save, &QPushButton::clicked, this, &TReportFormFrm::Button_SaveClick);
    connect(Button3, &QPushButton::clicked, this, &TReportFormFrm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TReportFormFrm::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    connect(Button_ChaXun, &QPushButton::clicked, this, &TReportFormFrm::Button_ChaXunClick);
    connect(Button_ShanChu, &QPushButton::clicked, this, &TReportFormFrm::Button_ShanChuClick);
    connect(Button_DaKai, &QPushButton::clicked, this, &TReportFormFrm::Button_DaKaiClick);
    // The picked patient is kept in the edit itself; Button_ChaXunClick reads it back through
    // Tag() as the query's patient condition.
    connect(Edit_ChaXunBingRenXingMing->Button(), &QPushButton::clicked, this,
            [this] { PickPatient(this, m_pUSD, Edit_ChaXunBingRenXingMing); });

    // Starts with an empty sheet, including whatever the derived class or the widgets had set
    // while it was being built.
    m_binder->Clear();
}

QImage TReportFormFrm::SheetPicture() const
{
    return GrabSheetPicture(m_sheet);
}

// Scrolls before setting the focus, since the field may lie outside the visible part of a long
// sheet. A null field gives the message alone.
void TReportFormFrm::RefuseAt(QWidget *field, const QString &message)
{
    TjzqFunPack::MessageBox_Error(message);
    if (field) {
        VertScrollBox1->ensureWidgetVisible(field);
        field->setFocus();
    }
}

// The returned function is bound to the row number of this moment but reads the data set when it
// is called. Use it before the list is closed or queried again; what is needed later, such as a
// key, must be copied out first. An empty function means there is no current row, so callers test
// it before use.
std::function<QVariant(const char *)> TReportFormFrm::CurrentListRow() const
{
    TMemDataSet *rows = ChaXun->DataSet;
    const int r = rows->RecNo();
    if (!ChaXun->IsOpen() || ChaXun->RecordCount() == 0 || r < 0)
        return nullptr;
    return [rows, r](const char *field) { return rows->Value(r, rows->FindField(QLatin1String(field))); };
}

// Nothing is touched until a patient is chosen, so cancelling the pick keeps the report now on the
// sheet.
void TReportFormFrm::Button_XuanBingRenClick()
{
    const auto chosen = TPick::Patient(this, m_pUSD);
    if (!chosen)
        return;
    m_binder->Clear();
    const TPatientData pd = MyDataModule->RenYuan_DuQuDangAn(chosen->AAC001, m_pUSD);
    // Key -1 and an empty GUID stand for a report that has no row yet; Button_SaveClick replaces
    // them after the first save. The operator becomes the current user, and the patient is -1 when
    // the archive gives no valid number.
    m_state = {-1, QString(), m_pUSD ? m_pUSD->UserSN : -1, pd.aac001.isValid() ? pd.aac001.toLongLong() : -1};
    // Must follow Clear, which empties the whole sheet and would wipe the prefilled texts.
    PrefillNewReport(pd);
}

// Checks run in the order the user sees them: the form's own first, then the dates, and the
// database is reached only when all have passed. The first refusal ends the save with the sheet
// unchanged.
void TReportFormFrm::Button_SaveClick()
{
    if (!CheckBeforeDates())
        return;
    const TFormValues values = m_binder->Read();
    // The dates in the order the sheet asks for them; a death date typed but
    // naming no day is refused too, not dropped.
    for (const QString &column : DatesInCheckOrder()) {
        // DatesInCheckOrder must name columns of this form only, because the field found is used
        // at once for its Required mark and its message.
        const TFormField *f = m_form.Field(column);
        // Only the state matters here, so midnight serves as the time. For example, "20200231"
        // names no day and is refused even in an optional field; an empty text is refused only
        // where the date is required.
        const TFormDateState state = ReadFormDate(values.value(column), QTime(0, 0));
        if (state == TFormDateState::Invalid || (f->Required && state != TFormDateState::Valid)) {
            RefuseAt(m_binder->Control(column), f->DateError);
            return;
        }
    }
    // The time of day is taken once and passed along for the whole save, so the dates of a row do
    // not differ by the moment each was handled.
    const auto saved =
        PublicHealthReportData(*MyDataModule).SaveReport(m_form, m_state, values, QDateTime::currentDateTime().time());
    // On failure the state and the sheet stay as they were, so the user can try again without
    // typing anything anew.
    if (!saved) {
        ShowOperationFailed();
        return;
    }
    TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    // Remembers the identity of the stored row, so another save of the same sheet passes this key
    // and GUID and not those of a new report.
    m_state.Key = saved->Key;
    m_state.Guid = saved->Guid;
}

void TReportFormFrm::Button3Click()
{
    SaveSheetPicture(SheetPicture(), ProposedPictureName());
}

void TReportFormFrm::Button4Click()
{
    const QImage picture = SheetPicture();
    Frame_PRN_TuPianDaYin1->DaYinTuPian(m_pUSD, QString(), QString(), &picture);
}

// Also called after a delete to refresh the list. The old result is closed and the search text
// emptied first, so the new rows do not start out under an earlier search.
void TReportFormFrm::Button_ChaXunClick()
{
    ChaXun->Close();
    ChaXun->FilterEdit->clear();
    ChaXun->Show(TReportListQuery(*MyDataModule, m_form)
                     .Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2), Edit_ChaXunBingRenXingMing->Tag()));
}

void TReportFormFrm::Button_DaKaiClick()
{
    const auto row = CurrentListRow();
    if (!row)
        return;
    const qint64 key = row("LIUSHUISN").toLongLong();
    // Loaded before anything is cleared: if the report cannot be read, the sheet and m_state still
    // belong together and show the earlier report.
    const auto stored = PublicHealthReportData(*MyDataModule).LoadReport(m_form, key);
    if (!stored) {
        TjzqFunPack::MessageBox_Error(_ucsvT_CaoZuo_ShiBai);
        return;
    }
    m_binder->Clear();
    // Operator and patient come from the list row, not from the current user, so a loaded report
    // keeps the operator recorded in it.
    m_state = {key, Trimmed(stored->value(QStringLiteral("R_GUID"))), row("USERSN").toLongLong(),
               row("BINGRENSN").toLongLong()};
    // Goes before the stored values: where both fill the same control, the stored column wins. The
    // state is already set, so an override can use State().
    ShowListRow(row);
    m_binder->Show(*stored);
    TjzqFunPack::SwitchToTabWithTransition(TabControl1, TabItem_BaoGao);
}

void TReportFormFrm::Button_ShanChuClick()
{
    const auto row = CurrentListRow();
    if (!row)
        return;
    // Copied now because the answer arrives in a callback, when the list's current row may be
    // another one.
    const qint64 key = row("LIUSHUISN").toLongLong();
    // The window may be gone by the time the question is answered; the guarded pointer is then
    // null and the callback does nothing.
    const QPointer<TReportFormFrm> self(this);
    TjzqFunPack::MessageBox_Confirm(DeleteQuestion(row), [self, key](int answer) {
        if (!self || answer != mrYes)
            return;
        if (!PublicHealthReportData(*MyDataModule).DeleteReport(self->m_form, key))
            ShowOperationFailed();
        // Runs after a failed delete as well, so the list shows what the database really holds.
        self->Button_ChaXunClick();
    });
}
