/*
 * Builds the window where planned follow-ups are recorded as done and, on a second page, taken
 * back or exported. The constructor builds both pages first, because it then fills the date edits
 * and the doctor box they create. Each page has a read method that fetches the rows of a
 * remembered period into a member vector and shows them through a data set; the action handlers
 * find the current row through that pair, so both must be refreshed together. After a write,
 * successful or not, the handler reads its own page again for the remembered period, while the
 * other page keeps its rows until it is queried itself.
 */
#include "UMenZhenSuiFangZhiXingFrm.h"

#include "UExportPopup.h"
#include "UFollowUpLists.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UOperationFailed.h"
#include "UOrderWindowParts.h"
#include "UPeriodQueryKit.h"
#include "UTextFormat.h"
#include "UVisitLists.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The value is ARGB, so the leading FF is the alpha: opaque gold.
constexpr QRgb kGold = 0xFFFFD700;
// Limits in characters for the free text of the two editable boxes on page one.
constexpr int kMethodLength = 20;
constexpr int kResultLength = 100;

// The format only governs what is displayed; the handlers take the value as a QDate, so changing
// it here does not alter what is stored or queried.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *d = Named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

// Makes a combo box whose list is only a set of suggestions: the operator may type other text, and
// the handlers therefore read the text, not the index.
QComboBox *comboEdit(QWidget *parent, const char *name, const QStringList &items, int maxLength)
{
    auto *c = Named(new QComboBox(parent), name);
    c->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list for as long as the window
    // lives.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    // lineEdit() is null until setEditable(true) has run, so the limit has to be set after it.
    c->lineEdit()->setMaxLength(maxLength);
    return c;
}

// The plan's columns as both pages show them after the follow-up's own.
const QVector<TLinkGridColumn> &planColumns()
{
    // Built on the first call and then shared. Callers join it with + into a new vector, so the
    // shared one is never changed.
    static const QVector<TLinkGridColumn> columns{
        {QStringLiteral("预约日期"), QStringLiteral("YUYUERIQI"), 90},
        {QStringLiteral("预约随访方式"), QStringLiteral("SUIFANGFANGSHI_K1"), 90},
        {QStringLiteral("预约随访原因"), QStringLiteral("SIUFANGYUANYIN"), 110},
        {QStringLiteral("预约备注"), QStringLiteral("YUYUEBEIZHU"), 140}};
    return columns;
}

// The eight leading columns of both grids. Only the heading over AAC002 differs between the pages,
// hence the parameter. The age column has no field of its own: it is bound to CSRQ.
QVector<TLinkGridColumn> personColumns(const QString &idHeader)
{
    return {{QStringLiteral("随访ID"), QStringLiteral("SUIFANGJILUHAO"), 70},
            {QStringLiteral("人员ID"), QStringLiteral("AAC001"), 70},
            {idHeader, QStringLiteral("AAC002"), 150},
            {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
            {QStringLiteral("性别"), QStringLiteral("XB"), 40},
            {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 80},
            {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 160},
            {QStringLiteral("电话"), QStringLiteral("LXDH"), 100}};
}

} // namespace

// Qt::Window makes this a separate top-level window even when an Owner is given; the Owner still
// deletes it as its child.
TMenZhenSuiFangZhiXingFrm::TMenZhenSuiFangZhiXingFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("MenZhenSuiFangZhiXingFrm"));
    setWindowTitle(QStringLiteral("门诊随访执行处理"));
    resize(1280, 780);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *title = Named(new QLabel(QStringLiteral("门诊随访执行处理"), this), "Label_BiaoTi");
    QFont f = title->font();
    // Relative to the inherited font, so the title follows the application's size: 9 points become
    // 15.
    f.setPointSizeF(f.pointSizeF() + 6);
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);
    top->addStretch(1);
    CornerButton_JiaoNa = Named(new QPushButton(QStringLiteral("随访执行登记"), this), "CornerButton_JiaoNa");
    CornerButton_KouKuan = Named(new QPushButton(QStringLiteral("已执行随访查询"), this), "CornerButton_KouKuan");
    Button_Exit = Named(new QPushButton(QStringLiteral("退出"), this), "Button_Exit");
    top->addWidget(CornerButton_JiaoNa);
    top->addWidget(CornerButton_KouKuan);
    top->addWidget(Button_Exit);
    layout->addLayout(top);

    TabControl1 = Named(new QTabWidget(this), "TabControl1");
    // With the bar hidden, the two corner buttons are the operator's way to change pages.
    TabControl1->tabBar()->hide();
    // The builders parent their pages to TabControl1, so it must already exist.
    TabItem_SuiFangDengJi = buildAppointmentsPage();
    TabItem_YiDengJiChaXunJiChuLi = buildExecutedPage();
    TabControl1->addTab(TabItem_SuiFangDengJi, QStringLiteral("预约待随访列表"));
    TabControl1->addTab(TabItem_YiDengJiChaXunJiChuLi, QStringLiteral("已随访登记列表"));
    layout->addWidget(TabControl1, 1);
    Popup_DaoChuShuJu = Named(new TExportPopup(this), "Popup_DaoChuShuJu");

    // Both buttons only change the visible page; neither handler queries anything.
    connect(CornerButton_JiaoNa, &QPushButton::clicked, this,
            [this] { TjzqFunPack::SwitchToTabWithTransition(TabControl1, TabItem_SuiFangDengJi); });
    connect(CornerButton_KouKuan, &QPushButton::clicked, this,
            [this] { TjzqFunPack::SwitchToTabWithTransition(TabControl1, TabItem_YiDengJiChaXunJiChuLi); });
    connect(Button_Exit, &QPushButton::clicked, this, &TMenZhenSuiFangZhiXingFrm::Button_ExitClick);

    // The workstation's own date; neither list is read yet.
    const QDate today = QDate::currentDate();
    // Only starting values for the operator to change. The appointment query does not use them; it
    // asks the server for the date.
    DateEdit_SuiFangRiQi->setDate(today);
    DateEdit_Dt1->setDate(today);
    DateEdit_Dt2->setDate(today);
    // The doctors as they are now: operators locked or added later appear
    // when the window opens again.
    for (const TFollowUpDoctor &d : TFollowUpData(*MyDataModule).ReadDoctors())
        ComboBox_YiShengXinXi->addItem(d.MC_A0.trimmed(), d.USERSN);
    // Each entry carries USERSN as its data, read back on registration. With no doctors the index
    // is -1, and Button_JieDaiClick then registers nothing.
    ComboBox_YiShengXinXi->setCurrentIndex(ComboBox_YiShengXinXi->count() > 0 ? 0 : -1);
}

// Lays out page one from top to bottom: the day count and query button, the grid of pending
// appointments, and the panel that describes the follow-up being recorded.
QWidget *TMenZhenSuiFangZhiXingFrm::buildAppointmentsPage()
{
    auto *page = Named(new QWidget(TabControl1), "TabItem_SuiFangDengJi");
    auto *layout = new QVBoxLayout(page);
    auto *days = new QHBoxLayout;
    NumberBox_YuYueZuiJinTianShu = Named(new QSpinBox(page), "NumberBox_YuYueZuiJinTianShu");
    // The count is applied in both directions from today, so the smallest value still covers
    // yesterday to tomorrow.
    NumberBox_YuYueZuiJinTianShu->setRange(1, 180);
    NumberBox_YuYueZuiJinTianShu->setSingleStep(1);
    NumberBox_YuYueZuiJinTianShu->setValue(3);
    Button_XianShiYuYue = Named(new QPushButton(QStringLiteral("提预约表"), page), "Button_XianShiYuYue");
    days->addWidget(new QLabel(QStringLiteral("提取最近"), page));
    days->addWidget(NumberBox_YuYueZuiJinTianShu);
    days->addWidget(new QLabel(QStringLiteral("天需要随访的预约计划"), page));
    days->addWidget(Button_XianShiYuYue);
    days->addStretch(1);
    layout->addLayout(days);
    layout->addWidget(new QLabel(QStringLiteral("可执行的门诊随访预约计划表:"), page));

    FDQuery_YuYueDengJi = FollowUpDataSet(this, "FDQuery_YuYueDengJi");
    StringGrid_YuYue = ListGrid(page, "StringGrid_YuYue");
    // The link is not kept in a member, because nothing on this page needs it later; page two
    // keeps its link for the export.
    LinkGrid(this, "LinkGridToDataSource_YuYue", FDQuery_YuYueDengJi,
             personColumns(QStringLiteral("身份证号")) + planColumns()
             + QVector<TLinkGridColumn>{{QStringLiteral("预约登记人"), QStringLiteral("NIDINGZHEXINGMING"), 80}},
             StringGrid_YuYue);
    layout->addWidget(StringGrid_YuYue, 1);

    auto *panel = new QGridLayout;
    DateEdit_SuiFangRiQi = dateEdit(page, "DateEdit_SuiFangRiQi");
    ComboEdit_SuiFangFangShi_K2 = comboEdit(page, "ComboEdit_SuiFangFangShi_K2",
                                            {QStringLiteral("门诊随访"), QStringLiteral("电话随访"),
                                             QStringLiteral("远程随访"), QStringLiteral("入户随访")},
                                            kMethodLength);
    // On an editable box this sets the text and leaves the index alone. Registration reads the
    // text, so this is the effective default.
    ComboEdit_SuiFangFangShi_K2->setCurrentText(QStringLiteral("电话随访"));
    // The blank entries can be chosen like the others and give an empty result; registration only
    // insists on a current row and a doctor.
    ComboEdit_SuiFangJieGuo = comboEdit(page, "ComboEdit_SuiFangJieGuo",
                                        {QString(), QStringLiteral("坚持服药"), QStringLiteral("症状改善"),
                                         QStringLiteral("病情稳定"), QStringLiteral("血压平稳"), QStringLiteral("血糖平稳"),
                                         QString(), QStringLiteral("已转上级医疗机构继续治疗"),
                                         QStringLiteral("服药依从性差"), QStringLiteral("不遵医嘱"),
                                         QStringLiteral("病情加重")},
                                        kResultLength);
    // The list has eleven entries, so it opens in full without scrolling.
    ComboEdit_SuiFangJieGuo->setMaxVisibleItems(12);
    // Filling an empty box selects its first entry; the index and the text are reset so that no
    // result is preselected.
    ComboEdit_SuiFangJieGuo->setCurrentIndex(-1);
    ComboEdit_SuiFangJieGuo->setEditText(QString());
    // Not editable, unlike its neighbours: a typed name would have no USERSN behind it.
    ComboBox_YiShengXinXi = Named(new QComboBox(page), "ComboBox_YiShengXinXi");
    ComboBox_YiShengXinXi->setMaxVisibleItems(12);
    ComboBox_YiShengXinXi->setMinimumContentsLength(14);
    Button_JieDai = Named(new QPushButton(QStringLiteral("随访执行登记"), page), "Button_JieDai");
    panel->addWidget(new QLabel(QStringLiteral("随访日期"), page), 0, 0);
    panel->addWidget(DateEdit_SuiFangRiQi, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("随访处理方式"), page), 0, 2);
    panel->addWidget(ComboEdit_SuiFangFangShi_K2, 0, 3);
    panel->addWidget(new QLabel(QStringLiteral("随访结果"), page), 0, 4);
    panel->addWidget(ComboEdit_SuiFangJieGuo, 0, 5);
    panel->addWidget(new QLabel(QStringLiteral("随访医生"), page), 0, 6);
    panel->addWidget(ComboBox_YiShengXinXi, 0, 7);
    panel->addWidget(Button_JieDai, 0, 8);
    // The result column takes the spare width, as it holds the longest text.
    panel->setColumnStretch(5, 1);
    layout->addLayout(panel);

    connect(Button_XianShiYuYue, &QPushButton::clicked, this, &TMenZhenSuiFangZhiXingFrm::Button_XianShiYuYueClick);
    connect(Button_JieDai, &QPushButton::clicked, this, &TMenZhenSuiFangZhiXingFrm::Button_JieDaiClick);
    return page;
}

// Lays out page two: the period and its query button, the bar with undo and export, and the grid
// of follow-ups carried out.
QWidget *TMenZhenSuiFangZhiXingFrm::buildExecutedPage()
{
    auto *page = Named(new QWidget(TabControl1), "TabItem_YiDengJiChaXunJiChuLi");
    auto *layout = new QVBoxLayout(page);
    auto *period = new QHBoxLayout;
    DateEdit_Dt1 = dateEdit(page, "DateEdit_Dt1");
    DateEdit_Dt2 = dateEdit(page, "DateEdit_Dt2");
    // The preset menu is handed both date edits, so they have to be created before it.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    Button3 = Named(new QPushButton(QStringLiteral("提取执行表"), page), "Button3");
    period->addWidget(new QLabel(QStringLiteral("执行起始日期"), page));
    period->addWidget(DateEdit_Dt1);
    period->addWidget(new QLabel(QStringLiteral("执行截至日期"), page));
    period->addWidget(DateEdit_Dt2);
    period->addWidget(Button3);
    period->addStretch(1);
    layout->addLayout(period);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("门诊随访已接待执行登记表:"), page));
    bar->addStretch(1);
    Button_TiChuTiaoMu = Named(new QPushButton(QStringLiteral("撤销回访执行"), page), "Button_TiChuTiaoMu");
    CornerButton2 = Named(new QPushButton(QStringLiteral("导出Excel表"), page), "CornerButton2");
    CornerButton2->setToolTip(QStringLiteral("将表格当前内容导出为电子表格文件以备使用"));
    bar->addWidget(Button_TiChuTiaoMu);
    bar->addWidget(CornerButton2);
    layout->addLayout(bar);

    FDQuery_SuiFangJieGuo = FollowUpDataSet(this, "FDQuery_SuiFangJieGuo");
    StringGrid_SuiFangJieGuo = ListGrid(page, "StringGrid_SuiFangJieGuo");
    // What was actually done; these columns stand between the person and the original plan, so
    // plan and execution can be compared in one row.
    const QVector<TLinkGridColumn> execution{
        {QStringLiteral("执行日期"), QStringLiteral("SUIFANGRIQI"), 90},
        {QStringLiteral("随访结果"), QStringLiteral("SUIFANGCHULIJIEGUO"), 120},
        {QStringLiteral("实际随访方式"), QStringLiteral("SUIFANGFANGSHI_K2"), 90},
        {QStringLiteral("随访医生"), QStringLiteral("SUIFANGYISHENGXINGMING"), 80},
        {QStringLiteral("执行登记人"), QStringLiteral("SUIFANGDENGJIZHEXINGMING"), 80}};
    // Kept in a member because CornerButton2Click passes it to the export popup.
    LinkGridToDataSource_SuiFangJieGuo =
        LinkGrid(this, "LinkGridToDataSource_SuiFangJieGuo", FDQuery_SuiFangJieGuo,
                 personColumns(QStringLiteral("身份证")) + execution + planColumns()
                     + QVector<TLinkGridColumn>{{QStringLiteral("预约登记人"), QStringLiteral("NIDINGZHEXINGMING"), 80}},
                 StringGrid_SuiFangJieGuo);
    layout->addWidget(StringGrid_SuiFangJieGuo, 1);

    connect(Button3, &QPushButton::clicked, this, &TMenZhenSuiFangZhiXingFrm::Button3Click);
    connect(Button_TiChuTiaoMu, &QPushButton::clicked, this, &TMenZhenSuiFangZhiXingFrm::Button_TiChuTiaoMuClick);
    connect(CornerButton2, &QPushButton::clicked, this, &TMenZhenSuiFangZhiXingFrm::CornerButton2Click);
    return page;
}

void TMenZhenSuiFangZhiXingFrm::readAppointments()
{
    // Uses the period last set by Button_XianShiYuYueClick. Replacing the vector invalidates every
    // row pointer taken from it earlier, which is why the handlers copy what they need first.
    m_appointments = TFollowUpData(*MyDataModule).ReadAppointments(m_from, m_to);
    ShowFollowUps(FDQuery_YuYueDengJi, m_appointments);
}

void TMenZhenSuiFangZhiXingFrm::readExecuted()
{
    // The counterpart for page two, with the period last set by Button3Click; row pointers into
    // m_executed end here as well.
    m_executed = TFollowUpData(*MyDataModule).ReadExecuted(m_executedFrom, m_executedTo);
    ShowFollowUps(FDQuery_SuiFangJieGuo, m_executed);
}

void TMenZhenSuiFangZhiXingFrm::Button_XianShiYuYueClick()
{
    const int days = NumberBox_YuYueZuiJinTianShu->value();
    // The server's date, not the workstation's, so a wrong local clock does not shift the period.
    const QDate today = MyDataModule->DBExecProc_GetDBServerDateTime().date();
    // With 3 days and a server date of 10 May, the period runs from 7 May to 13 May. It is
    // remembered so that registering a follow-up can refresh the same list.
    m_from = today.addDays(-days);
    m_to = today.addDays(days);
    readAppointments();
}

void TMenZhenSuiFangZhiXingFrm::Button_JieDaiClick()
{
    // The pointer leads into m_appointments and is valid only until readAppointments replaces the
    // vector.
    const TFollowUpRow *row = CurrentFollowUp(FDQuery_YuYueDengJi, m_appointments);
    if (!row) {
        // Without a current row the operator is pointed to the button that fetches the list.
        TjzqFunPack::AppendGlowEffect(Button_XianShiYuYue, 6, kGold);
        TjzqFunPack::BaloonPopup(this, Button_XianShiYuYue, _ucsvMenZhenSuiFangJieDai_XianShiYuYue, TPlacement::Right);
        return;
    }
    // No doctor selected, for instance because none was found when the window opened: stop before
    // asking.
    if (ComboBox_YiShengXinXi->currentIndex() < 0)
        return;
    // Key, day and method are taken before the question, so the day and method written are those
    // the operator confirmed.
    const qint64 key = row->SUIFANGJILUHAO;
    const QDate day = DateEdit_SuiFangRiQi->date();
    const QString method = ComboEdit_SuiFangFangShi_K2->currentText().trimmed();
    // Stays false for every answer but mrYes. The callback writes to this local and the test
    // follows at once, so the answer has to arrive before MessageBox_Confirm returns.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvMenZhenSuiFangJieDai_QueRenJieDai,
                                               {row->AAC003.trimmed(), day.toString(QStringLiteral("yyyy-MM-dd")), method,
                                                ComboBox_YiShengXinXi->currentText()}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // The doctor is passed as the USERSN behind the entry, separately from the registering user,
    // who is -1 when there is no user data.
    if (MyDataModule->MenZhenSuiFang_YuYueZhiXing(m_pUSD, key, ComboBox_YiShengXinXi->currentData().toLongLong(),
                                                  m_pUSD ? m_pUSD->UserSN : -1, day,
                                                  ComboEdit_SuiFangJieGuo->currentText().trimmed(), method))
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        ShowOperationFailed();
    // The panel keeps its values for the next appointment.
    readAppointments();
}

void TMenZhenSuiFangZhiXingFrm::Button3Click()
{
    // The dates are copied, so the refresh after an undo repeats this query even if the edits have
    // been changed since.
    m_executedFrom = DateEdit_Dt1->date();
    m_executedTo = DateEdit_Dt2->date();
    readExecuted();
}

void TMenZhenSuiFangZhiXingFrm::Button_TiChuTiaoMuClick()
{
    // Points into m_executed; with no current row there is nothing to undo.
    const TFollowUpRow *row = CurrentFollowUp(FDQuery_SuiFangJieGuo, m_executed);
    if (!row)
        return;
    // The key alone identifies the record to undo; person, date and doctor only serve the
    // question.
    const qint64 key = row->SUIFANGJILUHAO;
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvMenZhenSuiFangJieDai_HuiTuiJieDai_TiShi,
                                               {row->AAC003.trimmed(), row->SUIFANGRIQI.toString(QStringLiteral("yyyy-MM-dd")),
                                                row->SUIFANGYISHENGXINGMING.trimmed()}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    if (MyDataModule->MenZhenSuiFang_YuYueCheXiaoZhiXing(m_pUSD, key))
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        ShowOperationFailed();
    // Also after a failure, so that the grid shows the stored state and not what was attempted.
    readExecuted();
}

void TMenZhenSuiFangZhiXingFrm::CornerButton2Click()
{
    // Exports from the link of page two, whichever page the operator queried last.
    Popup_DaoChuShuJu->Popup(CornerButton2, m_pUSD, LinkGridToDataSource_SuiFangJieGuo);
}

void TMenZhenSuiFangZhiXingFrm::Button_ExitClick()
{
    // Hides the window. The object is destroyed here only if Qt::WA_DeleteOnClose is set, which
    // this class does not do itself.
    close();
}
