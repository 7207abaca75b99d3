/*
 * Shows an operator's backlog list, with the details of the current row and ways to delete an item
 * or take it up. A query reads the items into m_rows and copies their columns into the data set
 * behind the grid. Each record's hidden ROW field leads back to its item, and moving to another
 * record refreshes the details. Deleting and taking up first ask for confirmation, then change the
 * item through MyDataModule. The list is read again after a successful deletion and after every
 * take-up question, whatever its answer.
 */
#include "UBacklogProcessDlg.h"

#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UMenZhenRiZhiShuXieFrm.h"
#include "UOrderWindowParts.h"
#include "UTextFormat.h"
#include "UYiZhuShuXieFrm.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A null value becomes an empty text. Both the grid's time column and the details panel format
// through here, so they show the same time alike.
QString dateTimeText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QLineEdit *readOnly(QWidget *parent, const char *name)
{
    auto *e = Named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    return e;
}

// A grid column as wide as the given number of characters.
int chars(int n)
{
    return n * 8;
}

} // namespace

TBacklogProcessDlg::TBacklogProcessDlg(QWidget *Owner, TmyUserSecurityData *usd) : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("BacklogProcessDlg"));
    setWindowTitle(QStringLiteral("待办事项处理"));
    // Qt::Window makes the dialog an ordinary top-level window, which lets it carry minimize and
    // maximize buttons.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1080, 620);
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(QStringLiteral("待办事项处理"), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("待办类型"), this));
    ComboBox_DaiBanLeiXing = Named(new QComboBox(this), "ComboBox_DaiBanLeiXing");
    // Filled before its handler is connected: the first choice queries nothing.
    ComboBox_DaiBanLeiXing->addItems({_dbFieldValue_SuoYou_DummyForQueryAll, _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X,
                                      _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu});
    ComboBox_DaiBanLeiXing->setCurrentIndex(0);
    ComboBox_DaiBanLeiXing->setMinimumWidth(160);
    filter->addWidget(ComboBox_DaiBanLeiXing);
    Button_Query = Named(new QPushButton(QStringLiteral("查询待办"), this), "Button_Query");
    filter->addWidget(Button_Query);
    filter->addStretch(1);
    Button_Exit = Named(new QPushButton(QStringLiteral("退出"), this), "Button_Exit");
    filter->addWidget(Button_Exit);
    layout->addLayout(filter);

    layout->addWidget(new QLabel(QStringLiteral("我的待办事项查询结果:(双击处理)"), this));
    FDQuery_Backlog = Named(new TMemDataSet(this), "FDQuery_Backlog");
    // ROW holds the item's index in m_rows. It is left out of the grid columns below and serves
    // CurrentItem alone. Button_QueryClick appends its values by position, so the order of the
    // fields here and there must stay the same.
    FDQuery_Backlog->SetFields({{QStringLiteral("DANJUHAO"), QMetaType::LongLong},
                                {QStringLiteral("DANJUSHIJIAN"), QMetaType::QDateTime, QString(), dateTimeText},
                                {QStringLiteral("FASONGZHE")},
                                {QStringLiteral("LEIXING")},
                                {QStringLiteral("JIESHOUZHE")},
                                {QStringLiteral("ZHAIYAO")},
                                {QStringLiteral("ROW"), QMetaType::Int}});
    StringGrid_Backlog = ListGrid(this, "StringGrid_Backlog");
    m_link = new TLinkGridToDataSource(this);
    m_link->SetDataSource(FDQuery_Backlog);
    m_link->SetColumns({{QStringLiteral("待办流水ID"), QStringLiteral("DANJUHAO"), chars(15)},
                        {QStringLiteral("推送时间"), QStringLiteral("DANJUSHIJIAN"), chars(20)},
                        {QStringLiteral("推送者"), QStringLiteral("FASONGZHE"), chars(15)},
                        {QStringLiteral("待办类型"), QStringLiteral("LEIXING"), chars(25)},
                        {QStringLiteral("接收者"), QStringLiteral("JIESHOUZHE"), chars(15)},
                        {QStringLiteral("待办摘要信息"), QStringLiteral("ZHAIYAO"), chars(100)}});
    m_link->SetGridControl(StringGrid_Backlog);
    // The summary column is wide: its title stays readable at its left end.
    StringGrid_Backlog->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(StringGrid_Backlog, 1);

    Rectangle_ChuLiDaiBan = Named(new QWidget(this), "Rectangle_ChuLiDaiBan");
    Rectangle_ChuLiDaiBan->setAutoFillBackground(true);
    QPalette panel = Rectangle_ChuLiDaiBan->palette();
    panel.setColor(QPalette::Window, QColor(0xFF, 0xF8, 0xDC));
    Rectangle_ChuLiDaiBan->setPalette(panel);
    auto *pl = new QVBoxLayout(Rectangle_ChuLiDaiBan);
    auto *form = new QFormLayout;
    Edit_TuiSongShiJian = readOnly(Rectangle_ChuLiDaiBan, "Edit_TuiSongShiJian");
    Edit_TuiSongZhe = readOnly(Rectangle_ChuLiDaiBan, "Edit_TuiSongZhe");
    Edit_DaiBanLeiXing = readOnly(Rectangle_ChuLiDaiBan, "Edit_DaiBanLeiXing");
    Edit_DaiBanID = readOnly(Rectangle_ChuLiDaiBan, "Edit_DaiBanID");
    Edit_ZhaiYao = readOnly(Rectangle_ChuLiDaiBan, "Edit_ZhaiYao");
    Memo_MingXi = Named(new QPlainTextEdit(Rectangle_ChuLiDaiBan), "Memo_MingXi");
    Memo_MingXi->setReadOnly(true);
    Memo_MingXi->setMaximumHeight(80);
    form->addRow(QStringLiteral("推送时间"), Edit_TuiSongShiJian);
    form->addRow(QStringLiteral("推 送 者"), Edit_TuiSongZhe);
    form->addRow(QStringLiteral("待办类型"), Edit_DaiBanLeiXing);
    form->addRow(QStringLiteral("待办ID号"), Edit_DaiBanID);
    form->addRow(QStringLiteral("摘要信息"), Edit_ZhaiYao);
    form->addRow(QStringLiteral("明细信息"), Memo_MingXi);
    pl->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_Delete = Named(new QPushButton(QStringLiteral("删除待办"), Rectangle_ChuLiDaiBan), "Button_Delete");
    Button_Reply = Named(new QPushButton(QStringLiteral("处理待办"), Rectangle_ChuLiDaiBan), "Button_Reply");
    Button1 = Named(new QPushButton(QStringLiteral("关闭显示"), Rectangle_ChuLiDaiBan), "Button1");
    // Push buttons in a QDialog are auto-default, so Enter pressed in a field could trigger one of
    // them. Switching this off keeps Enter from starting a deletion or a take-up here.
    for (QPushButton *b : {Button_Delete, Button_Reply, Button1}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    pl->addLayout(buttons);
    layout->addWidget(Rectangle_ChuLiDaiBan);
    // The panel stays hidden until a row is double-clicked, yet its fields are kept filled all the
    // while, so it can open without loading anything.
    Rectangle_ChuLiDaiBan->hide();

    connect(Button_Query, &QPushButton::clicked, this, &TBacklogProcessDlg::Button_QueryClick);
    connect(ComboBox_DaiBanLeiXing, &QComboBox::currentIndexChanged, this, &TBacklogProcessDlg::ComboBox_DaiBanLeiXingChange);
    connect(StringGrid_Backlog, &QTableView::doubleClicked, this, &TBacklogProcessDlg::StringGrid_BacklogCellDblClick);
    connect(Button1, &QPushButton::clicked, this, &TBacklogProcessDlg::Button1Click);
    connect(Button_Delete, &QPushButton::clicked, this, &TBacklogProcessDlg::Button_DeleteClick);
    connect(Button_Reply, &QPushButton::clicked, this, &TBacklogProcessDlg::Button_ReplyClick);
    connect(Button_Exit, &QPushButton::clicked, this, &TBacklogProcessDlg::Button_ExitClick);
    // Each move to another record refreshes the details, whether it comes from the grid or from
    // SetRecNo after a query.
    connect(FDQuery_Backlog, &TMemDataSet::RecNoChanged, this, &TBacklogProcessDlg::showDetails);

    // Pairs with the message in the destructor: both pass this same window pointer, once as
    // WM_ZengJia and once as WM_ShanChu. A change to one needs the matching change to the other.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

TBacklogProcessDlg::~TBacklogProcessDlg()
{
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

// Goes from the current record through its ROW value to the item in m_rows, so it does not rely on
// record number and index being equal. The pointer refers into m_rows and dies with the next query
// or change of type; callers that go on to either must copy the item first.
const TBacklogRow *TBacklogProcessDlg::CurrentItem() const
{
    const int r = FDQuery_Backlog->RecNo();
    if (!FDQuery_Backlog->Active() || r < 0)
        return nullptr;
    const int index = FDQuery_Backlog->Value(r, FDQuery_Backlog->FindField(QStringLiteral("ROW"))).toInt();
    // The range check also covers a ROW value that no longer fits m_rows, for instance after the
    // list was cleared.
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

// Rebuilds the list from the database. The data set is closed before m_rows is replaced, so
// CurrentItem gives nothing in between instead of pairing old records with new items.
void TBacklogProcessDlg::Button_QueryClick()
{
    FDQuery_Backlog->Close();
    // Entry 0 stands for all types and is passed on as an empty kind; any other entry passes its
    // own text.
    const QString kind = ComboBox_DaiBanLeiXing->currentIndex() > 0 ? ComboBox_DaiBanLeiXing->currentText() : QString();
    // Without a user the query runs for number -1.
    m_rows = TBacklogData(*MyDataModule).ReadBacklog(m_pUSD ? m_pUSD->UserSN : -1, kind);
    QVector<QVector<QVariant>> values;
    for (int i = 0; i < m_rows.size(); ++i) {
        const TBacklogRow &b = m_rows[i];
        // The last value is the index i: the third item read gets ROW 2, and CurrentItem later
        // returns m_rows[2] for it.
        values.append({b.DANJUHAO, b.DANJUSHIJIAN, b.FASONGZHE, b.LEIXING, b.JIESHOUZHE, b.ZHAIYAO, i});
    }
    FDQuery_Backlog->Open();
    FDQuery_Backlog->AppendRecords(values);
    if (FDQuery_Backlog->RecordCount() > 0)
        FDQuery_Backlog->SetRecNo(0);
    // An empty result sets no record number, so the details are refreshed here directly. Otherwise
    // they would keep showing an item of the previous list.
    showDetails();
}

// Drops the old result at once, so rows of the former type never stand under the newly chosen one.
// Nothing is read until the query button is clicked; the glow points the operator to it.
void TBacklogProcessDlg::ComboBox_DaiBanLeiXingChange()
{
    FDQuery_Backlog->Close();
    m_rows.clear();
    showDetails();
    TjzqFunPack::AppendGlowEffect(Button_Query, 3, 0xFFFFD700);
}

// Fills the details from the current item, or empties every field when there is none. It may
// therefore be called in any state of the list.
void TBacklogProcessDlg::showDetails()
{
    const TBacklogRow *item = CurrentItem();
    Edit_TuiSongShiJian->setText(item ? dateTimeText(item->DANJUSHIJIAN) : QString());
    Edit_TuiSongZhe->setText(item ? item->FASONGZHE : QString());
    Edit_DaiBanLeiXing->setText(item ? item->LEIXING : QString());
    Edit_DaiBanID->setText(item ? QString::number(item->DANJUHAO) : QString());
    Edit_ZhaiYao->setText(item ? item->ZHAIYAO : QString());
    Memo_MingXi->setPlainText(item ? item->MINGXI : QString());
}

// Toggles the panel: the first double click opens it, the next one closes it. Without a current
// item it stays as it is.
void TBacklogProcessDlg::StringGrid_BacklogCellDblClick()
{
    if (!CurrentItem())
        return;
    Rectangle_ChuLiDaiBan->setVisible(Rectangle_ChuLiDaiBan->isHidden());
}

void TBacklogProcessDlg::Button1Click()
{
    Rectangle_ChuLiDaiBan->hide();
}

// Builds the description of an item that both confirmation questions insert: time to the minute,
// type and sender, then the summary, on three lines.
QString TBacklogProcessDlg::itemText(const TBacklogRow &item) const
{
    return _ucsvDaiBan_T_TuiSongRiQi_1 + item.DANJUSHIJIAN.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        + QStringLiteral("\r\n") + _ucsvDaiBan_T_DaiBanLeiXing_1 + item.LEIXING.trimmed() + QStringLiteral("  ")
        + _ucsvDaiBan_T_TuiSongZhe_1 + item.FASONGZHE + QStringLiteral("\r\n") + _ucsvDaiBan_T_ZhaiYaoXinXi_1
        + item.ZHAIYAO.trimmed();
}

void TBacklogProcessDlg::Button_DeleteClick()
{
    const TBacklogRow *current = CurrentItem();
    if (!current)
        return;
    // A copy, because the pointer refers into m_rows and the item is still needed after the
    // question, during which the list could be read again.
    const TBacklogRow item = *current;
    bool yes = false;
    // The answer is read right after this call, so the callback has to run before the call
    // returns. If it does not run, yes stays false and nothing is deleted.
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvDaiBan_Delete_Confirm, {itemText(item)}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // The list is read again only on success; after a failure it stays as it was and the operator
    // gets the error message.
    if (MyDataModule->DaiBan_CheXiao(item.DANJUHAO, m_pUSD))
        Button_QueryClick();
    else
        TjzqFunPack::MessageBox_Error(_ucsvDaiBan_ReplyError);
}

// All checks come before the item is marked as handled, so a missing document or a locked archive
// leaves it open. Marking comes before the editor, so the item counts as handled however the
// editor is closed, and the result is true once an editor was shown.
bool TBacklogProcessDlg::takeUp(const TBacklogRow &item)
{
    // The stored type may carry surrounding blanks, which would make the comparisons with the type
    // constants fail.
    const QString kind = item.LEIXING.trimmed();
    TBacklogData data(*MyDataModule);
    if (!data.DocumentExists(item.DANJUHAO, kind))
        return false;
    // A sealed archive takes no more work.
    const std::optional<TBacklogDocumentPatient> patient = data.ReadDocumentPatient(kind, item.GUANLIANDANJUHAO);
    if (!patient || patient->ISLOCKED)
        return false;
    // If marking fails, no editor opens, so nobody works on a document whose item is still open.
    if (!MyDataModule->DaiBan_XiangYingChuLi(item.DANJUHAO, m_pUSD))
        return false;
    const TPatientData pd = MyDataModule->RenYuan_DuQuDangAn(patient->AAC001, m_pUSD);
    // Outpatient orders open in the order editor. Every other type goes to the record editor,
    // whose last argument tells the Z type from the X type; the caller must therefore let only
    // known types through.
    if (kind == _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu) {
        TYiZhuShuXieFrm editor(this, m_pUSD, pd, item.GUANLIANDANJUHAO, false);
        editor.exec();
    } else {
        TMenZhenRiZhiShuXieFrm editor(this, m_pUSD, pd, item.GUANLIANDANJUHAO,
                                      kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z);
        editor.ShowModalWindow();
    }
    return true;
}

// Only the receiver of an item can take it up; for anyone else, or without a user, the click has
// no effect.
void TBacklogProcessDlg::Button_ReplyClick()
{
    const TBacklogRow *current = CurrentItem();
    if (!current || !m_pUSD || current->JIESHOUZHESN != m_pUSD->UserSN)
        return;
    // The query at the end replaces m_rows, and the editor can stay open for long before that, so
    // the work is done on a copy.
    const TBacklogRow item = *current;
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvDaiBan_Reply_Confirm, {itemText(item)}),
                                    [&yes](int result) { yes = result == mrYes; });
    const QString kind = item.LEIXING.trimmed();
    // takeUp treats any type that is not an order as an outpatient record, so other types are
    // stopped here and never reach an editor.
    const bool known = kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X
        || kind == _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z || kind == _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu;
    if (yes && known && !takeUp(item))
        TjzqFunPack::MessageBox_Error(_ucsvDaiBan_ReplyError);
    // Runs after a refusal or a failure too, so the list also catches up with changes made
    // elsewhere in the meantime.
    Button_QueryClick();
}

void TBacklogProcessDlg::Button_ExitClick()
{
    close();
}
