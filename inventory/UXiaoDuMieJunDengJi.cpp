/*
 * Registers disinfection and sterilisation work and looks up or revokes what was registered. On
 * the entry tab each accepted input becomes a row of XDNR, which is held in the window until the
 * whole list is turned into records and passed to m_dm in one call. The query tab works on stored
 * records: it reads a period through m_query, and revoking deletes the current row through m_dm
 * and then runs the query again. MINGXIJILUHAO identifies a record on both paths, from the moment
 * an entry is added until it is revoked.
 */
#include "UXiaoDuMieJunDengJi.h"

#include "UGloResourceString_Inventory.h"
#include "UInventoryWidgets.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UQueryKitData.h"
#include "URegisterWindowParts.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Shared by both grids and both confirmation questions, so a time reads the same everywhere. It
// stops at minutes, as does the time stored for an entry.
const QString kShownTime = QStringLiteral("yyyy-MM-dd HH:mm");

// The order is binding: Button_NaRuDengJiClick appends its values by position. The method
// (XIAODUFANGSHI) comes before the object (XIAODUDUIXIANG), although the form asks for the object
// first. A field added here needs its value at the same place in that Append call.
QVector<TMemField> entryFields()
{
    return {KeyField(QStringLiteral("MINGXIJILUHAO")),  KeyField(QStringLiteral("CAOZUOYUANSN")),
            TextField(QStringLiteral("XIAODUFANGSHI")), TextField(QStringLiteral("XIAODUDUIXIANG")),
            TextField(QStringLiteral("XIAODUYINZI")),   TextField(QStringLiteral("YINZINONGDU")),
            TextField(QStringLiteral("BEIZHUXINXI")),   DateTimeField(QStringLiteral("CAOZUOSHIJIAN"), kShownTime),
            TextField(QStringLiteral("CHIXUSHIJIAN"))};
}

// MINGXIJILUHAO and CAOZUOYUANSN have no column. They are carried along in the row because saving
// needs them.
QVector<TLinkGridColumn> entryColumns()
{
    return {{QStringLiteral("消毒操作时间"), QStringLiteral("CAOZUOSHIJIAN"), 130},
            {QStringLiteral("持续时间"), QStringLiteral("CHIXUSHIJIAN"), 90},
            {QStringLiteral("消毒对象"), QStringLiteral("XIAODUDUIXIANG"), 110},
            {QStringLiteral("消毒方式"), QStringLiteral("XIAODUFANGSHI"), 190},
            {QStringLiteral("消毒因子"), QStringLiteral("XIAODUYINZI"), 90},
            {QStringLiteral("因子浓度"), QStringLiteral("YINZINONGDU"), 80},
            {QStringLiteral("备注信息"), QStringLiteral("BEIZHUXINXI"), 140}};
}

// Holds the entry fields plus CAOZUOYUANMINGCHENG, which lets the grid show the operator as text
// instead of a number. MINGXIJILUHAO is not displayed but must remain, since revoking reads it
// from the current row.
QVector<TMemField> queryFields()
{
    return {KeyField(QStringLiteral("MINGXIJILUHAO")),  DateTimeField(QStringLiteral("CAOZUOSHIJIAN"), kShownTime),
            TextField(QStringLiteral("CHIXUSHIJIAN")),  KeyField(QStringLiteral("CAOZUOYUANSN")),
            TextField(QStringLiteral("XIAODUFANGSHI")), TextField(QStringLiteral("XIAODUDUIXIANG")),
            TextField(QStringLiteral("XIAODUYINZI")),   TextField(QStringLiteral("YINZINONGDU")),
            TextField(QStringLiteral("BEIZHUXINXI")),   TextField(QStringLiteral("CAOZUOYUANMINGCHENG"))};
}

QVector<TLinkGridColumn> queryColumns()
{
    return {{QStringLiteral("消毒操作时间"), QStringLiteral("CAOZUOSHIJIAN"), 130},
            {QStringLiteral("持续时间"), QStringLiteral("CHIXUSHIJIAN"), 90},
            {QStringLiteral("操作员"), QStringLiteral("CAOZUOYUANMINGCHENG"), 80},
            {QStringLiteral("消毒对象"), QStringLiteral("XIAODUDUIXIANG"), 110},
            {QStringLiteral("消毒方式"), QStringLiteral("XIAODUFANGSHI"), 190},
            {QStringLiteral("消毒因子"), QStringLiteral("XIAODUYINZI"), 90},
            {QStringLiteral("因子浓度"), QStringLiteral("YINZINONGDU"), 80},
            {QStringLiteral("备注信息"), QStringLiteral("BEIZHUXINXI"), 140}};
}

// Makes a box whose choices are suggestions: other text of up to 50 characters can be typed as
// well. Callers therefore read currentText() and not the index, which does not tell what was
// typed.
QComboBox *choiceEdit(QWidget *parent, const char *name, const QStringList &choices)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Without this, pressing Enter would add the typed text to the list of choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(choices);
    // Adding items to an empty box selects the first one. Going back to -1 leaves the input blank,
    // so that a forgotten object or method is noticed and not registered as the first choice.
    box->setCurrentIndex(-1);
    // lineEdit() is null unless the box is editable, so this has to come after setEditable(true).
    box->lineEdit()->setMaxLength(50);
    return box;
}

} // namespace

// m_data and m_query are built from m_dm. Members are initialised in the order the class declares
// them, so m_dm must stay declared ahead of both. As on other windows, *MyDataModule has to exist
// by now.
TXiaoDuMieJunDengJi::TXiaoDuMieJunDengJi(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_dm(*MyDataModule), m_data(m_dm), m_query(m_dm)
{
    setObjectName(QStringLiteral("XiaoDuMieJunDengJi"));
    setWindowTitle(QStringLiteral("消毒灭菌登记"));
    const TRegisterTabs tabs = MakeRegisterTabs(this, QStringLiteral("消毒灭菌登记"), QStringLiteral("消毒灭菌登记"),
                                                QStringLiteral("消毒灭菌查询"));
    TabControl1 = tabs.TabControl1;
    TabItem_DengJi = tabs.TabItem_DengJi;
    TabItem_ChaXun = tabs.TabItem_ChaXun;
    // Needs TabItem_DengJi, which becomes the parent of the inputs, so the tab pointers are
    // assigned first.
    buildEntryTab();

    ChaXun = new TRegisterQueryTab(TabItem_ChaXun, m_pUSD, QStringLiteral("操作起始日期"), QStringLiteral("操作截至日期"),
                                   nullptr, QString(), queryFields(), queryColumns(), QStringLiteral("CAOZUOSHIJIAN:A"),
                                   QStringLiteral("XIAODUDUIXIANG"));
    // The query tab supplies the widgets, while this class supplies the query and the deletion
    // behind its buttons.
    connect(ChaXun->Button_ChaXun, &QPushButton::clicked, this, &TXiaoDuMieJunDengJi::Button_ChaXunClick);
    connect(ChaXun->Button_CheXiaoDengJi, &QPushButton::clicked, this, &TXiaoDuMieJunDengJi::Button_CheXiaoDengJiClick);
    connect(ChaXun->Button_ChaXun_Exit, &QPushButton::clicked, this, &QWidget::close);

    resize(1240, 720);
}

void TXiaoDuMieJunDengJi::buildEntryTab()
{
    QWidget *tab = TabItem_DengJi;
    auto *inputs = new QWidget(tab);
    inputs->setFixedWidth(360);
    ComboBox_CaoZuoYuan = new QComboBox(inputs);
    ComboBox_CaoZuoYuan->setObjectName(QStringLiteral("ComboBox_CaoZuoYuan"));
    // The box shows MC_A0 and keeps USERSN as the key, which KeyOf later returns for the entry.
    // The list is read once, while the window is being built, so later changes to it do not appear
    // in a window that is already open.
    FillKeyedList(ComboBox_CaoZuoYuan, TQueryKitData(m_dm).ReadDoctorList(), QStringLiteral("USERSN"),
                  QStringLiteral("MC_A0"));
    ComboEdit_XiaoDuDuiXiang = choiceEdit(inputs, "ComboEdit_XiaoDuDuiXiang",
                                          {QStringLiteral("手术器械"), QStringLiteral("手术布类"), QStringLiteral("注射器"),
                                           QStringLiteral("体温计"), QStringLiteral("治疗室"), QStringLiteral("诊断室"),
                                           QStringLiteral("观察室"), QStringLiteral("病房")});
    ComboEdit_XiaoDuFangShi = choiceEdit(
        inputs, "ComboEdit_XiaoDuFangShi",
        {QStringLiteral("送县医院供应中心统一消毒灭菌"), QStringLiteral("压力蒸汽灭菌"), QStringLiteral("干热灭菌"),
         QStringLiteral("环氧乙烷"), QStringLiteral("低温蒸汽甲醛气体消毒"), QStringLiteral("灭菌剂"),
         QStringLiteral("紫外线消毒器近距离照射"), QStringLiteral("液体消毒剂擦拭"), QStringLiteral("喷雾消毒法")});
    ComboEdit_XiaoDuYinZi = choiceEdit(inputs, "ComboEdit_XiaoDuYinZi",
                                       {QStringLiteral("紫外线"), QStringLiteral("环氧乙烷"), QStringLiteral("甲醛气体"),
                                        QStringLiteral("酒精"), QStringLiteral("碘伏"), QStringLiteral("84消毒液"),
                                        QStringLiteral("来苏尔"), QStringLiteral("洗必泰")});
    Edit_YinZiNongDu = MakeTextEdit(inputs, "Edit_YinZiNongDu", 50);
    Edit_ChiXuShiJian = MakeTextEdit(inputs, "Edit_ChiXuShiJian", 100);
    Edit_BeiZhuXinXi = MakeTextEdit(inputs, "Edit_BeiZhuXinXi", 50);
    const QDateTime now = QueryKit::WorkstationNow();
    DateEdit_XiaoDuShiJian_RiQi = MakeDateEdit(inputs, QStringLiteral("DateEdit_XiaoDuShiJian_RiQi"));
    TimeEdit_XiaoDuShiJian_ShiJian = new QTimeEdit(inputs);
    TimeEdit_XiaoDuShiJian_ShiJian->setObjectName(QStringLiteral("TimeEdit_XiaoDuShiJian_ShiJian"));
    TimeEdit_XiaoDuShiJian_ShiJian->setDisplayFormat(QStringLiteral("HH:mm"));
    // Starts at the current time with the seconds dropped: 14:35:48 becomes 14:35:00. The hidden
    // seconds would otherwise stay in the value behind the HH:mm display.
    TimeEdit_XiaoDuShiJian_ShiJian->setTime(QTime(now.time().hour(), now.time().minute()));
    auto *when = new QHBoxLayout;
    when->addWidget(DateEdit_XiaoDuShiJian_RiQi);
    when->addWidget(TimeEdit_XiaoDuShiJian_ShiJian);
    Button_NaRuDengJi = MakeButton(inputs, QStringLiteral("Button_NaRuDengJi"), QStringLiteral("纳入登记"));

    auto *form = new QFormLayout(inputs);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow(QStringLiteral("操作者"), ComboBox_CaoZuoYuan);
    form->addRow(QStringLiteral("消毒操作时间"), when);
    form->addRow(QStringLiteral("消毒对象"), ComboEdit_XiaoDuDuiXiang);
    form->addRow(QStringLiteral("消毒方式"), ComboEdit_XiaoDuFangShi);
    form->addRow(QStringLiteral("消毒因子"), ComboEdit_XiaoDuYinZi);
    form->addRow(QStringLiteral("因子浓度"), Edit_YinZiNongDu);
    form->addRow(QStringLiteral("持续时间"), Edit_ChiXuShiJian);
    form->addRow(QStringLiteral("备注信息"), Edit_BeiZhuXinXi);
    form->addRow(Button_NaRuDengJi);

    XDNR = new TEntryList(tab, QStringLiteral("StringGrid_XDNR"), QStringLiteral("FDMemTable_XDNR"), entryFields(),
                          entryColumns(), QStringLiteral("MINGXIJILUHAO"));
    Button_TiChuXiangMu = MakeButton(tab, QStringLiteral("Button_TiChuXiangMu"), QStringLiteral("剔除项目"));
    Button_BenDanCunPan = MakeButton(tab, QStringLiteral("Button_BenDanCunPan"), QStringLiteral("本单存盘"));
    Button_Exit = MakeButton(tab, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("本单消毒灭菌登记:"), tab));
    buttons->addStretch(1);
    buttons->addWidget(Button_TiChuXiangMu);
    buttons->addWidget(Button_BenDanCunPan);
    buttons->addWidget(Button_Exit);
    auto *right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(XDNR->Grid, 1);
    auto *row = new QHBoxLayout(tab);
    row->addWidget(inputs, 0, Qt::AlignTop);
    row->addLayout(right, 1);

    connect(Button_NaRuDengJi, &QPushButton::clicked, this, &TXiaoDuMieJunDengJi::Button_NaRuDengJiClick);
    connect(Button_TiChuXiangMu, &QPushButton::clicked, this, &TXiaoDuMieJunDengJi::Button_TiChuXiangMuClick);
    connect(Button_BenDanCunPan, &QPushButton::clicked, this, &TXiaoDuMieJunDengJi::Button_BenDanCunPanClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
}

// Checks the two required inputs, adds one row to XDNR and clears what differs from entry to
// entry. Nothing is stored in the register yet; that happens in Button_BenDanCunPanClick.
void TXiaoDuMieJunDengJi::Button_NaRuDengJiClick()
{
    const QString object = TrimBlanks(ComboEdit_XiaoDuDuiXiang->currentText());
    const QString method = TrimBlanks(ComboEdit_XiaoDuFangShi->currentText());
    // Values are tested after trimming, so an input holding just blanks counts as empty. The
    // object is tested first: if both are empty, the object is marked and gets the focus, and the
    // method is reported on the next attempt. Returning here leaves all inputs as they were.
    for (const auto &[value, input] :
         {std::pair<QString, QComboBox *>{object, ComboEdit_XiaoDuDuiXiang}, {method, ComboEdit_XiaoDuFangShi}})
        if (value.isEmpty()) {
            MarkInput(this, input, _ucsvXiaoDuMieJunDengJi_XiaoDuDuiXiangHeFangShi_Error, 3);
            input->setFocus();
            return;
        }
    const QTime time = TimeEdit_XiaoDuShiJian_ShiJian->time();
    // The values follow entryFields() by position, so method stands before object. The record
    // number is drawn now and not at saving, which gives each row its key while it is still in the
    // list. The time is rebuilt from hour and minute, so seconds are zero here too.
    XDNR->Append({m_data.NewRegisterLineId(),
                  KeyOf(ComboBox_CaoZuoYuan),
                  method,
                  object,
                  TrimBlanks(ComboEdit_XiaoDuYinZi->currentText()),
                  TrimBlanks(Edit_YinZiNongDu->text()),
                  TrimBlanks(Edit_BeiZhuXinXi->text()),
                  TjzqFunPack::MixDateWithTimeToNewDateTime(DateEdit_XiaoDuShiJian_RiQi->date(),
                                                            QTime(time.hour(), time.minute())),
                  TrimBlanks(Edit_ChiXuShiJian->text())});
    // The agent, concentration, remark, operator and time stay for the next entry.
    ComboEdit_XiaoDuDuiXiang->setCurrentIndex(-1);
    // An editable box keeps its index and its text separately. Clearing the text alone would leave
    // the index on the old choice, so both are reset. The next entry then has to state its object
    // and method again to pass the check above.
    ComboEdit_XiaoDuDuiXiang->clearEditText();
    ComboEdit_XiaoDuFangShi->setCurrentIndex(-1);
    ComboEdit_XiaoDuFangShi->clearEditText();
    Edit_ChiXuShiJian->clear();
}

// Takes the current entry out of the list after a confirmation that names its object, method and
// time. It makes no call to m_dm, so stored records are not touched; those are revoked on the
// query tab.
void TXiaoDuMieJunDengJi::Button_TiChuXiangMuClick()
{
    // An empty list has no current entry to describe in the question.
    if (XDNR->IsEmpty())
        return;
    const QString question =
        FormatText(_ucsvXiaoDuMieJunDengJi_TiChu_TiShi,
                   {TrimBlanks(XDNR->Current(QStringLiteral("XIAODUDUIXIANG")).toString()),
                    TrimBlanks(XDNR->Current(QStringLiteral("XIAODUFANGSHI")).toString()),
                    XDNR->Current(QStringLiteral("CAOZUOSHIJIAN")).toDateTime().toString(kShownTime)});
    // The answer arrives in the callback, so whatever depends on it belongs inside. Any answer
    // other than mrYes leaves the list unchanged.
    TjzqFunPack::MessageBox_Confirm(question, [this](int answer) {
        if (answer == mrYes)
            XDNR->RemoveCurrent();
    });
}

// Hands the list, the prompt text and the actual saving step to SaveEntryList. The saving step
// copies every entry into a record and returns the result of the m_dm call to the helper.
void TXiaoDuMieJunDengJi::Button_BenDanCunPanClick()
{
    SaveEntryList(*XDNR, _ucsvXiaoDuMieJunDengJi_CunPan_TiShi, [this] {
        QVector<_XiaoDuMieJunRec> records;
        // Looks fields up by name, so this part does not depend on the order in entryFields(). The
        // names must match exactly, though: QVector::value returns an empty QVariant for an index
        // outside the row, which would become 0 or an empty text without any error.
        auto f = [this](const char *name) { return XDNR->FieldIndex(QString::fromLatin1(name)); };
        for (const QVector<QVariant> &e : XDNR->Entries()) {
            _XiaoDuMieJunRec r;
            r.MINGXIJILUHAO = e.value(f("MINGXIJILUHAO")).toLongLong();
            r.CAOZUOSHIJIAN = e.value(f("CAOZUOSHIJIAN")).toDateTime();
            r.CAOZUOYUANSN = e.value(f("CAOZUOYUANSN")).toLongLong();
            r.XIAODUFANGSHI = e.value(f("XIAODUFANGSHI")).toString();
            r.XIAODUDUIXIANG = e.value(f("XIAODUDUIXIANG")).toString();
            r.XIAODUYINZI = e.value(f("XIAODUYINZI")).toString();
            r.YINZINONGDU = e.value(f("YINZINONGDU")).toString();
            r.BEIZHUXINXI = e.value(f("BEIZHUXINXI")).toString();
            r.CHIXUSHIJIAN = e.value(f("CHIXUSHIJIAN")).toString();
            records << r;
        }
        // All entries go in a single call instead of one call per row, so there is one result for
        // the whole list.
        return m_dm.XiaoDuMieJun_ZengJia(m_pUSD, records);
    });
}

// The outer ChaXun is the query tab, the inner one its result view. This also runs after a
// revocation, reading the period from the date edits again, so the refreshed list follows the
// dates set at that moment.
void TXiaoDuMieJunDengJi::Button_ChaXunClick()
{
    // The old rows are dropped before the new query runs, so they are not left standing as the
    // answer for a different period.
    ChaXun->ChaXun->Close();
    ChaXun->ChaXun->Show(m_query.Run(PeriodOf(ChaXun->DateEdit_Dt1, ChaXun->DateEdit_Dt2)));
}

// Supplies RevokeResultRow with three steps: the text of the question, the deletion by
// MINGXIJILUHAO, and the repeated query that brings the grid back in line with the stored records.
void TXiaoDuMieJunDengJi::Button_CheXiaoDengJiClick()
{
    TMemDataSet &rows = *ChaXun->ChaXun->DataSet;
    // Reads RecNo() at each call and not once in advance, so the question and the deletion both
    // refer to the row that is current when they run.
    auto current = [&rows](const char *field) {
        return rows.Value(rows.RecNo(), rows.FindField(QString::fromLatin1(field)));
    };
    RevokeResultRow(
        *ChaXun->ChaXun,
        [&] {
            return FormatText(_ucsvXiaoDuMieJunDengJi_CheXiaoDengJi_QueRen,
                              {TrimBlanks(current("XIAODUDUIXIANG").toString()),
                               TrimBlanks(current("XIAODUFANGSHI").toString()),
                               current("CAOZUOSHIJIAN").toDateTime().toString(kShownTime)});
        },
        [&] { return m_dm.XiaoDuMieJun_ShanChu(m_pUSD, current("MINGXIJILUHAO").toLongLong()); },
        [this] { Button_ChaXunClick(); });
}
