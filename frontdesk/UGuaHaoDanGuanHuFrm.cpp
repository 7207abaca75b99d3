/*
 * Shows the waiting, accepted and returned registration slips as three stacked pages, each with
 * its own in-memory list, grid link and grid. The lists stay unopened until a query button runs a
 * read of FrontDeskData, whose rows load() copies into the list. Actions take the slip number from
 * the list's current row, ask the user where the step changes the slip's state, and hand the
 * change to MyDataModule. After a successful return or give-back, the list it came from is read
 * again. MyDataModule must exist before the window is built, as the constructor dereferences it at
 * once.
 */
#include "UGuaHaoDanGuanHuFrm.h"

#include "UFrame_PRN_GuaHaoDan.h"
#include "UGloResourceString_FrontDesk.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UExportPopup.h"
#include "UInventoryWidgets.h"
#include "UMainDataModule.h"
#include "UMoney.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

// The destructor sets this back to null when it still points at the window being destroyed, so a
// non-null value never outlives that window.
TGuaHaoDanGuanHuFrm *GuaHaoDanGuanHuFrm = nullptr;

namespace {

const QString kMinute = QStringLiteral("yyyy-MM-dd HH:mm");
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The columns a list shows, by header and field.
using TColumns = QVector<QPair<QString, QString>>;

// The first columns every list shows: the slip, its person, its number text
// (under the list's own header) and its fee.
TColumns slipColumns(const QString &numberHeader)
{
    // The second text of each pair must match a column name of the read, because load() names the
    // list's fields after those columns. The number column's header is a parameter because the
    // returned list words it differently from the other two.
    return {{QStringLiteral("单据ID"), QStringLiteral("DANJUHAO")},
            {QStringLiteral("办理时间"), QStringLiteral("CAOZUOSHIJIAN")},
            {QStringLiteral("病人ID"), QStringLiteral("BINGRENSN")},
            {QStringLiteral("姓名"), QStringLiteral("AAC003")},
            {QStringLiteral("性别"), QStringLiteral("XB")},
            {QStringLiteral("预约时间"), QStringLiteral("YUYUESHIJIAN")},
            {numberHeader, QStringLiteral("BH")},
            {QStringLiteral("挂号诊查费项目"), QStringLiteral("MC")},
            {QStringLiteral("挂号费"), QStringLiteral("YINGSHOUJINE")}};
}

const QPair<QString, QString> kDoctor{QStringLiteral("预约医生"), QStringLiteral("YUYUEYISHENGXINGMING")};
const QPair<QString, QString> kDepartment{QStringLiteral("预约科室"), QStringLiteral("YUYUEKESHIMINGCHENG")};
const QPair<QString, QString> kPrintCount{QStringLiteral("打单次数"), QStringLiteral("DAYINCISHU")};
const QPair<QString, QString> kRemark{QStringLiteral("预约备注"), QStringLiteral("YUYUEBEIZHU")};
// The waiting list shows the same field under another header, so waitingColumns() spells out its
// own pair instead of using this one.
const QPair<QString, QString> kLastPrinted{QStringLiteral("最后打印时间"), QStringLiteral("ZUIHOUDAYINSHIJIAN")};

TColumns waitingColumns()
{
    return slipColumns(QStringLiteral("挂号单排序号"))
           << kDoctor << kDepartment << kPrintCount
           << qMakePair(QStringLiteral("最后打单时间"), QStringLiteral("ZUIHOUDAYINSHIJIAN")) << kRemark;
}

TColumns acceptedColumns()
{
    return slipColumns(QStringLiteral("挂号单排序号"))
           << kPrintCount << kLastPrinted << kDoctor << kDepartment
           << qMakePair(QStringLiteral("接诊时间"), QStringLiteral("JIEZHENSHIJIAN"))
           << qMakePair(QStringLiteral("接诊医生"), QStringLiteral("JIEZHENYISHENGXINGMING")) << kRemark;
}

TColumns returnedColumns()
{
    return slipColumns(QStringLiteral("挂号单排序"))
           << kDoctor << kDepartment << kPrintCount << kLastPrinted
           << qMakePair(QStringLiteral("退号时间"), QStringLiteral("TUIHAOSHIJIAN"))
           << qMakePair(QStringLiteral("退号者"), QStringLiteral("TUIHAOZHEXINGMING"))
           << qMakePair(QStringLiteral("退号备注"), QStringLiteral("TUIHAOBEIZHUXINXI")) << kRemark;
}

// Loads the rows of a read into a list, its fields named as the read's
// columns, times and money shown as the desk shows them.
void load(TMemDataSet *list, const TQueryRows &rows)
{
    // The fields are rebuilt from the read's own column names on each load, so a column added to a
    // read reaches the list without a change here. It becomes visible only when a column table
    // above names it.
    QVector<TMemField> fields;
    for (const QString &name : rows.Fields) {
        TMemField f;
        f.Name = name;
        // This test must come before the suffix test, since YUYUESHIJIAN also ends in SHIJIAN and
        // would otherwise be shown with hours and minutes. The registration window stores that
        // value at 00:00, so only its day means something. CAOZUOSHIJIAN, by contrast, falls
        // through to the suffix test and is shown to the minute.
        if (name == QLatin1String("YUYUESHIJIAN"))
            f.DisplayFormat = kDay;
        else if (name.endsWith(QLatin1String("SHIJIAN")))
            f.DisplayFormat = kMinute;
        // A NULL fee is shown as an empty cell, so it can be told from a fee of zero.
        if (name == QLatin1String("YINGSHOUJINE"))
            f.OnGetText = [](const QVariant &v) { return v.isNull() ? QString() : FormatMoney(Money::fromVariant(v)); };
        fields << f;
    }
    // The list is closed while its fields and rows are exchanged and opened again only when both
    // are in place.
    list->Close();
    list->SetFields(fields);
    list->AppendRecords(rows.Rows);
    list->Open();
    // Row numbers count from 0. A filled list starts on its first row, so a reload loses the
    // user's earlier selection; an empty list gets -1, which current() reads as no row.
    list->SetRecNo(list->RecordCount() > 0 ? 0 : -1);
}

QTableView *listGrid(QWidget *parent, const char *name, TLinkGridToDataSource *link, const TColumns &columns)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    SetUpListView(grid);
    QVector<TLinkGridColumn> c;
    // The column order in the grid is the order of the pairs, so the tables above also fix the
    // layout.
    for (const auto &[header, field] : columns)
        c.append({header, field, -1});
    link->SetColumns(c);
    link->SetGridControl(grid);
    return grid;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(100, 32);
    return b;
}

QDateEdit *dateEdit(QWidget *parent, const char *name, const QDate &day)
{
    auto *e = new QDateEdit(day, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDisplayFormat(kDay);
    e->setCalendarPopup(true);
    return e;
}

} // namespace

TGuaHaoDanGuanHuFrm::TGuaHaoDanGuanHuFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_data(*MyDataModule)
{
    setObjectName(QStringLiteral("GuaHaoDanGuanHuFrm"));
    // Closing the window deletes it together with its child lists, links and frames, so a pointer
    // to it must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("挂号单管护"));
    // The day comes from the database server, so the date boxes open on the server's day even when
    // the workstation clock is wrong.
    const QDate today = MyDataModule->DBExecProc_GetDBServerDateTime().date();
    auto *root = new QVBoxLayout(this);

    FDQuery_GuaHao_A1 = new TMemDataSet(this);
    FDQuery_GuaHao_A2_YiJieZhen = new TMemDataSet(this);
    FDQuery_GuaHao_A2_TuiHao = new TMemDataSet(this);
    LinkGrid_A1 = new TLinkGridToDataSource(this);
    LinkGrid_YiJieZhen = new TLinkGridToDataSource(this);
    LinkGrid_TuiHao = new TLinkGridToDataSource(this);
    // Each link is tied to its list here and to its grid later in listGrid(). load() therefore
    // only has to fill the list and never touches the grid.
    LinkGrid_A1->SetDataSource(FDQuery_GuaHao_A1);
    LinkGrid_YiJieZhen->SetDataSource(FDQuery_GuaHao_A2_YiJieZhen);
    LinkGrid_TuiHao->SetDataSource(FDQuery_GuaHao_A2_TuiHao);

    TabControl1 = new QStackedWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    // Waiting slips.
    TabItem_WeiJieZhen = new QWidget(TabControl1);
    auto *waiting = new QVBoxLayout(TabItem_WeiJieZhen);
    auto *waitingBar = new QHBoxLayout;
    Button1 = button(TabItem_WeiJieZhen, "Button1", QStringLiteral("查询"));
    Button7 = button(TabItem_WeiJieZhen, "Button7", QStringLiteral("退当前号"));
    Button5 = button(TabItem_WeiJieZhen, "Button5", QStringLiteral("重打挂号单"));
    Button8 = button(TabItem_WeiJieZhen, "Button8", QStringLiteral("设计打印样式"));
    for (QPushButton *b : {Button1, Button7, Button5, Button8})
        waitingBar->addWidget(b);
    waitingBar->addStretch();
    waiting->addLayout(waitingBar);
    StringGrid_A1 = listGrid(TabItem_WeiJieZhen, "StringGrid_A1", LinkGrid_A1, waitingColumns());
    waiting->addWidget(StringGrid_A1, 1);
    // Accepted slips.
    TabItem_YiJieZhen = new QWidget(TabControl1);
    auto *accepted = new QVBoxLayout(TabItem_YiJieZhen);
    auto *acceptedBar = new QHBoxLayout;
    // Both ends of the period start on the same day. The read covers the first day's start to the
    // second day's last instant, so an unchanged pair gives the slips of the whole of today.
    DateEdit_JieZhen1 = dateEdit(TabItem_YiJieZhen, "DateEdit_JieZhen1", today);
    DateEdit_JieZhen2 = dateEdit(TabItem_YiJieZhen, "DateEdit_JieZhen2", today);
    Button4 = button(TabItem_YiJieZhen, "Button4", QStringLiteral("执行查询"));
    Button3 = button(TabItem_YiJieZhen, "Button3", QStringLiteral("回退接诊"));
    CornerButton_ExportToXls = button(TabItem_YiJieZhen, "CornerButton_ExportToXls", QStringLiteral("导出Excel表"));
    acceptedBar->addWidget(new QLabel(QStringLiteral("接诊起始日期"), TabItem_YiJieZhen));
    acceptedBar->addWidget(DateEdit_JieZhen1);
    acceptedBar->addWidget(new QLabel(QStringLiteral("接诊截止日期"), TabItem_YiJieZhen));
    acceptedBar->addWidget(DateEdit_JieZhen2);
    for (QPushButton *b : {Button4, Button3, CornerButton_ExportToXls})
        acceptedBar->addWidget(b);
    acceptedBar->addStretch();
    accepted->addLayout(acceptedBar);
    StringGrid_YiJieZhen = listGrid(TabItem_YiJieZhen, "StringGrid_YiJieZhen", LinkGrid_YiJieZhen, acceptedColumns());
    accepted->addWidget(StringGrid_YiJieZhen, 1);
    // Returned slips.
    TabItem_YiTuiHao = new QWidget(TabControl1);
    auto *returned = new QVBoxLayout(TabItem_YiTuiHao);
    auto *returnedBar = new QHBoxLayout;
    DateEdit_TuiHao1 = dateEdit(TabItem_YiTuiHao, "DateEdit_TuiHao1", today);
    DateEdit_TuiHao2 = dateEdit(TabItem_YiTuiHao, "DateEdit_TuiHao2", today);
    Button6 = button(TabItem_YiTuiHao, "Button6", QStringLiteral("执行查询"));
    returnedBar->addWidget(new QLabel(QStringLiteral("退号起始日期"), TabItem_YiTuiHao));
    returnedBar->addWidget(DateEdit_TuiHao1);
    returnedBar->addWidget(new QLabel(QStringLiteral("退号截止日期"), TabItem_YiTuiHao));
    returnedBar->addWidget(DateEdit_TuiHao2);
    returnedBar->addWidget(Button6);
    returnedBar->addStretch();
    returned->addLayout(returnedBar);
    StringGrid_TuiHao = listGrid(TabItem_YiTuiHao, "StringGrid_TuiHao", LinkGrid_TuiHao, returnedColumns());
    returned->addWidget(StringGrid_TuiHao, 1);
    // QStackedWidget shows the first page added to it, so the waiting page must come first to
    // agree with the button checked below.
    TabControl1->addWidget(TabItem_WeiJieZhen);
    TabControl1->addWidget(TabItem_YiJieZhen);
    TabControl1->addWidget(TabItem_YiTuiHao);
    root->addWidget(TabControl1, 1);

    // The page buttons at the bottom, one pressed at a time.
    auto *pages = new QHBoxLayout;
    CornerButton_WeiJieZhen = button(this, "CornerButton_WeiJieZhen", QStringLiteral("未接诊挂号单"));
    CornerButton_YiJieZhen = button(this, "CornerButton_YiJieZhen", QStringLiteral("已接诊挂号单"));
    CornerButton_YiTuiHao = button(this, "CornerButton_YiTuiHao", QStringLiteral("已退号挂号单"));
    for (QPushButton *b : {CornerButton_WeiJieZhen, CornerButton_YiJieZhen, CornerButton_YiTuiHao}) {
        // No button group ties these three together; switchTo() is what keeps exactly one of them
        // pressed.
        b->setCheckable(true);
        pages->addWidget(b);
    }
    pages->addStretch();
    Button_Exit = button(this, "Button_Exit", QStringLiteral("退出"));
    pages->addWidget(Button_Exit);
    root->addLayout(pages);
    // setChecked() does not emit clicked(), so this only sets the look of the button and runs no
    // page switch.
    CornerButton_WeiJieZhen->setChecked(true);

    Popup_DaoChu = new TExportPopup(this);
    Frame_PRN_GuaHaoDan1 = new TFrame_PRN_GuaHaoDan(this);
    Frame_PRN_GuaHaoDan1->setObjectName(QStringLiteral("Frame_PRN_GuaHaoDan1"));
    // The frame is kept hidden and serves only as the worker for printing slips and designing
    // their layout.
    Frame_PRN_GuaHaoDan1->hide();

    connect(CornerButton_WeiJieZhen, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::CornerButton_WeiJieZhenClick);
    connect(CornerButton_YiJieZhen, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::CornerButton_YiJieZhenClick);
    connect(CornerButton_YiTuiHao, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::CornerButton_YiTuiHaoClick);
    connect(Button1, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::Button1Click);
    connect(Button7, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::Button7Click);
    connect(Button5, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::Button5Click);
    connect(Button8, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::Button8Click);
    connect(Button4, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::Button3Click);
    connect(CornerButton_ExportToXls, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::CornerButton_ExportToXlsClick);
    connect(Button6, &QPushButton::clicked, this, &TGuaHaoDanGuanHuFrm::Button6Click);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    resize(1200, 640);
}

TGuaHaoDanGuanHuFrm::~TGuaHaoDanGuanHuFrm()
{
    // The pointer may already name a newer window, and then it must be left alone.
    if (GuaHaoDanGuanHuFrm == this)
        GuaHaoDanGuanHuFrm = nullptr;
}

void TGuaHaoDanGuanHuFrm::switchTo(QPushButton *button, QWidget *page)
{
    // A checkable button toggles itself before clicked() arrives, so pressing the active page's
    // button would release it. Setting all three states here presses it again and releases the
    // others.
    for (QPushButton *b : {CornerButton_WeiJieZhen, CornerButton_YiJieZhen, CornerButton_YiTuiHao})
        b->setChecked(b == button);
    TjzqFunPack::SwitchToTabWithTransition(TabControl1, page);
}

void TGuaHaoDanGuanHuFrm::CornerButton_WeiJieZhenClick()
{
    switchTo(CornerButton_WeiJieZhen, TabItem_WeiJieZhen);
}

void TGuaHaoDanGuanHuFrm::CornerButton_YiJieZhenClick()
{
    switchTo(CornerButton_YiJieZhen, TabItem_YiJieZhen);
}

void TGuaHaoDanGuanHuFrm::CornerButton_YiTuiHaoClick()
{
    switchTo(CornerButton_YiTuiHao, TabItem_YiTuiHao);
}

QVariant TGuaHaoDanGuanHuFrm::current(TMemDataSet *list, const char *field)
{
    // All three tests are needed: a list is not active before its first query, has no rows after
    // an empty result, and may have no current row. Callers test the slip number with isValid()
    // and leave quietly when there is none.
    if (!list->Active() || list->RecordCount() == 0 || list->RecNo() < 0)
        return QVariant();
    return list->Value(list->RecNo(), list->FindField(QString::fromLatin1(field)));
}

void TGuaHaoDanGuanHuFrm::Button1Click()
{
    // This is also the refresh step after a slip has been returned in Button7Click().
    load(FDQuery_GuaHao_A1, m_data.ReadWaitingSlips());
}

void TGuaHaoDanGuanHuFrm::Button4Click()
{
    // Button3Click() calls this too, so the refresh uses whatever dates stand in the boxes at that
    // moment, not those of the earlier query.
    load(FDQuery_GuaHao_A2_YiJieZhen, m_data.ReadAcceptedSlips(DateEdit_JieZhen1->date(), DateEdit_JieZhen2->date()));
}

void TGuaHaoDanGuanHuFrm::Button6Click()
{
    load(FDQuery_GuaHao_A2_TuiHao, m_data.ReadReturnedSlips(DateEdit_TuiHao1->date(), DateEdit_TuiHao2->date()));
}

void TGuaHaoDanGuanHuFrm::Button7Click()
{
    // The slip number is taken once, before any dialog opens, and the same value is used for the
    // posting.
    const QVariant slip = current(FDQuery_GuaHao_A1, "DANJUHAO");
    if (!slip.isValid())
        return;
    // The answer starts as no and only mrYes changes it, so closing the box in another way returns
    // nothing. The lambda writes to this local by reference and the value is tested right after
    // the call, so the box must have been answered by the time MessageBox_Confirm comes back.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvGuaHaoDanGuanHu_TuiHao_TiShi,
                                               {current(FDQuery_GuaHao_A1, "AAC003").toString().trimmed(),
                                                current(FDQuery_GuaHao_A1, "XB").toString().trimmed(),
                                                current(FDQuery_GuaHao_A1, "BH").toString()}),
                                    [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // jzqUParam is a holder shared outside this window. Emptying it first keeps a value left by an
    // earlier input box from turning up as this slip's remark.
    jzqUParam->EmptyValue();
    QString remark;
    // Leaving the remark box without OK does not stop the return; the slip is then returned with
    // an empty remark. The question before it is the only point where the user can back out.
    if (TjzqFunPack::DoInputBox(eIT_Text, QString(), QVariant(), _ucsvGuaHaoDanGuanHu_TuiHao_BeiZhuTiShi, jzqUParam)
        == mrOk)
        remark = jzqUParam->val1.toString().trimmed();
    // The list is read again only after success, which makes the returned slip drop out of the
    // waiting rows. On failure the rows and the selection stay as they were, so the user can try
    // again.
    if (MyDataModule->GuaHaoDan_TuiHaoTuiFei(slip.toInt(), m_pUSD, remark))
        Button1Click();
    else
        TjzqFunPack::MessageBox_Error(_ucsvGuaHaoDanGuanHu_TuiHao_Error);
}

void TGuaHaoDanGuanHuFrm::Button3Click()
{
    // Works like Button7Click() but on the accepted list, and asks for no remark.
    const QVariant slip = current(FDQuery_GuaHao_A2_YiJieZhen, "DANJUHAO");
    if (!slip.isValid())
        return;
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_QueRen,
                                               {current(FDQuery_GuaHao_A2_YiJieZhen, "AAC003").toString().trimmed(),
                                                current(FDQuery_GuaHao_A2_YiJieZhen, "XB").toString().trimmed(),
                                                current(FDQuery_GuaHao_A2_YiJieZhen, "BH").toString()}),
                                    [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // Only the accepted list is refreshed after success. The waiting list keeps its old rows until
    // it is queried again, so a slip given back does not show there at once.
    if (MyDataModule->GuaHaoDan_CheXiaoJieZhen(slip.toInt()))
        Button4Click();
    else
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_Error2);
}

void TGuaHaoDanGuanHuFrm::Button5Click()
{
    // Reprinting works on the waiting list only. That list is not reloaded afterwards, so its
    // print count and last print time show the old values until the next query.
    const QVariant slip = current(FDQuery_GuaHao_A1, "DANJUHAO");
    if (!slip.isValid())
        return;
    // The count is raised first: a slip printed counts even if the printer fails.
    MyDataModule->GuaHaoDan_ZengJiaDaYinCiShu(slip.toInt(), m_pUSD);
    Frame_PRN_GuaHaoDan1->DaYinGuaHaoDan(m_pUSD, slip.toLongLong());
}

void TGuaHaoDanGuanHuFrm::Button8Click()
{
    // Designing the layout concerns no particular slip, so it needs no current row and works
    // before any query.
    Frame_PRN_GuaHaoDan1->SheJiGuaHaoDan(m_pUSD);
}

void TGuaHaoDanGuanHuFrm::CornerButton_ExportToXlsClick()
{
    // The export is given the grid link rather than the list, and it is always the accepted one,
    // since the button sits on that page. The button is passed along with it as the control the
    // popup belongs to.
    Popup_DaoChu->Popup(CornerButton_ExportToXls, m_pUSD, LinkGrid_YiJieZhen);
}
