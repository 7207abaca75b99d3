/*
 * Lists a patient's visit records in a grid beside the full text of the current one, with menus
 * for writing, copying, editing, signing, pushing to the backlog, deleting and printing. refresh
 * fills m_rows and the data set together, and CurrentRecord leads from the current row back to its
 * entry in m_rows. The handlers that sign, revoke, push or delete copy that entry, check its state
 * and the user's standing, ask, call the database and read the list again when it may have
 * changed. Whether a record is signed is asked of the database, not of the list.
 */
#include "UFrame_MenZhenRiZhi.h"

#include "UFrame_PRN_MenZhenRiZhi.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UMenZhenRiZhiShuXieFrm.h"
#include "UOperationFailed.h"
#include "UOrderWindowParts.h"
#include "URecordText.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Both the starting size of the text and the floor below which Ctrl+wheel does not shrink it.
constexpr double kSmallestFont = 12;

// Serves the grid cells and the dialog texts alike, so a time reads the same in both; a null gives
// an empty string.
QString dateTimeText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Packs an invalid time as a typed null, so that the isNull test in dateTimeText holds: the
// signing time of an unsigned record shows as a blank.
QVariant dateTimeValue(const QDateTime &dt)
{
    return dt.isValid() ? QVariant(dt) : QVariant(QMetaType::fromType<QDateTime>());
}

} // namespace

TFrame_MenZhenRiZhi::TFrame_MenZhenRiZhi(QWidget *Owner) : QWidget(Owner)
{
    setObjectName(QStringLiteral("Frame_MenZhenRiZhi"));
    m_CurrentPatientData.EmptyAllValues();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *banner = Named(new QWidget(this), "Layout_Banner");
    auto *bl = new QHBoxLayout(banner);
    bl->setContentsMargins(6, 2, 6, 2);
    Label_BiaoTi = Named(new QLabel(QStringLiteral("当前人员历次门诊登记日志:"), banner), "Label_BiaoTi");
    QFont bannerFont = Label_BiaoTi->font();
    bannerFont.setBold(true);
    Label_BiaoTi->setFont(bannerFont);
    bl->addWidget(Label_BiaoTi);
    bl->addStretch(1);
    Button_ShuXieRiZhi = Named(new QPushButton(QStringLiteral("写门诊日志"), banner), "Button_ShuXieRiZhi");
    Button_MenZhenRiZhiGuanLi = Named(new QPushButton(QStringLiteral("门诊日志管护"), banner), "Button_MenZhenRiZhiGuanLi");
    bl->addWidget(Button_ShuXieRiZhi);
    bl->addWidget(Button_MenZhenRiZhiGuanLi);
    layout->addWidget(banner);

    FDQuery_MZRZ = Named(new TMemDataSet(this), "FDQuery_MZRZ");
    // refresh builds its value lists in this order, so both must change together. The two Bool
    // fields are only displayed as signs; the data set keeps the truth value. ROW is the index in
    // m_rows and has no grid column.
    FDQuery_MZRZ->SetFields(
        {{QStringLiteral("SHIFOUDAIBAN"), QMetaType::Bool, QString(),
          [](const QVariant &v) { return v.toBool() ? QStringLiteral("☑") : QStringLiteral("☐"); }},
         {QStringLiteral("SHIFOUZHONGYI"), QMetaType::Bool, QString(),
          [](const QVariant &v) { return v.toBool() ? QStringLiteral("中") : QStringLiteral("西"); }},
         {QStringLiteral("MENZHENSHIJIAN"), QMetaType::QDateTime, QString(), dateTimeText},
         {QStringLiteral("SHUXIEZHE")},
         {QStringLiteral("MENZHENZHENDUAN")},
         {QStringLiteral("MENZHENJILUSN"), QMetaType::LongLong},
         {QStringLiteral("SHENQIANZHE")},
         {QStringLiteral("SHENQIANSHIJIAN"), QMetaType::QDateTime, QString(), dateTimeText},
         {QStringLiteral("ICDBIANMA")},
         {QStringLiteral("ROW"), QMetaType::Int}});

    auto *splitter = Named(new QSplitter(Qt::Horizontal, this), "Splitter1");
    StringGrid_MZRZ = ListGrid(splitter, "StringGrid_MZRZ");
    StringGrid_MZRZ->setContextMenuPolicy(Qt::CustomContextMenu);
    m_link = new TLinkGridToDataSource(this);
    m_link->SetDataSource(FDQuery_MZRZ);
    m_link->SetColumns({{QStringLiteral("待办"), QStringLiteral("SHIFOUDAIBAN"), 40},
                        {QStringLiteral("类"), QStringLiteral("SHIFOUZHONGYI"), 30},
                        {QStringLiteral("就诊时间"), QStringLiteral("MENZHENSHIJIAN"), 128},
                        {QStringLiteral("门诊医师"), QStringLiteral("SHUXIEZHE"), 70},
                        {QStringLiteral("门诊诊断"), QStringLiteral("MENZHENZHENDUAN"), 160},
                        {QStringLiteral("门诊登记号"), QStringLiteral("MENZHENJILUSN"), 80},
                        {QStringLiteral("审签者"), QStringLiteral("SHENQIANZHE"), 70},
                        {QStringLiteral("审签时间"), QStringLiteral("SHENQIANSHIJIAN"), 128},
                        {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 90}});
    m_link->SetGridControl(StringGrid_MZRZ);
    Memo_MZRZ_NeiRong = Named(new QPlainTextEdit(splitter), "Memo_MZRZ_NeiRong");
    Memo_MZRZ_NeiRong->setReadOnly(true);
    Memo_MZRZ_NeiRong->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo_MZRZ_NeiRong->setToolTip(QStringLiteral("按住Ctrl键，滚动鼠标滚轮调整字体大小"));
    QFont memoFont = Memo_MZRZ_NeiRong->font();
    memoFont.setPointSizeF(kSmallestFont);
    Memo_MZRZ_NeiRong->setFont(memoFont);
    // Wheel events go to the viewport of a scroll area, not to the text edit itself, so the filter
    // is installed there.
    Memo_MZRZ_NeiRong->viewport()->installEventFilter(this);
    splitter->addWidget(StringGrid_MZRZ);
    splitter->addWidget(Memo_MZRZ_NeiRong);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    Frame_PRN_MenZhenRiZhi1 = Named(new TFrame_PRN_MenZhenRiZhi(this), "Frame_PRN_MenZhenRiZhi1");
    // Only the frame's print and design methods are used. Without hide() this child, which is in
    // no layout, would appear over the list when its parent is shown.
    Frame_PRN_MenZhenRiZhi1->hide();

    PopupMenu_ShuXieRiZhi = Named(new QMenu(this), "PopupMenu_ShuXieRiZhi");
    const auto item = [](QMenu *menu, const char *name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    MenuItem_XiYi = item(PopupMenu_ShuXieRiZhi, "MenuItem_XiYi", QStringLiteral("书写西医门诊日志"));
    MenuItem_ZhongYi = item(PopupMenu_ShuXieRiZhi, "MenuItem_ZhongYi", QStringLiteral("书写中医门诊日志"));
    PopupMenu_ShuXieRiZhi->addSeparator();
    MenuItem7 = item(PopupMenu_ShuXieRiZhi, "MenuItem7", QStringLiteral("以当前日志为模板书写新的日志"));
    PopupMenu_MZRZ = Named(new QMenu(this), "PopupMenu_MZRZ");
    MenuItem5 = item(PopupMenu_MZRZ, "MenuItem5", QStringLiteral("刷新门诊日志列表"));
    PopupMenu_MZRZ->addSeparator();
    MenuItem11 = item(PopupMenu_MZRZ, "MenuItem11", QStringLiteral("审签该门诊日志"));
    MenuItem12 = item(PopupMenu_MZRZ, "MenuItem12", QStringLiteral("撤销审签该门诊日志"));
    PopupMenu_MZRZ->addSeparator();
    MenuItem2 = item(PopupMenu_MZRZ, "MenuItem2", QStringLiteral("将该日志推送为待办(限未审签)"));
    PopupMenu_MZRZ->addSeparator();
    MenuItem_DaYinRiZhi = item(PopupMenu_MZRZ, "MenuItem_DaYinRiZhi", QStringLiteral("打印日志"));
    MenuItem_DaYinSheJi = item(PopupMenu_MZRZ, "MenuItem_DaYinSheJi", QStringLiteral("设计我的打印样式模板"));
    PopupMenu_MZRZ->addSeparator();
    MenuItem9 = item(PopupMenu_MZRZ, "MenuItem9", QStringLiteral("修改门诊日志(限未审签)"));
    MenuItem_ShanChuRiZhi = item(PopupMenu_MZRZ, "MenuItem_ShanChuRiZhi", QStringLiteral("删除日志(限未审签)"));

    connect(Button_ShuXieRiZhi, &QPushButton::clicked, this, &TFrame_MenZhenRiZhi::Button_ShuXieRiZhiClick);
    connect(Button_MenZhenRiZhiGuanLi, &QPushButton::clicked, this, &TFrame_MenZhenRiZhi::Button_MenZhenRiZhiGuanLiClick);
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport; mapping it through the grid would misplace the menu by the size of the header.
    connect(StringGrid_MZRZ, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu_MZRZ->popup(StringGrid_MZRZ->viewport()->mapToGlobal(at)); });
    connect(MenuItem_XiYi, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem_XiYiClick);
    connect(MenuItem_ZhongYi, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem_ZhongYiClick);
    connect(MenuItem7, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem7Click);
    connect(MenuItem5, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem5Click);
    connect(MenuItem11, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem11Click);
    connect(MenuItem12, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem12Click);
    connect(MenuItem2, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem2Click);
    connect(MenuItem_DaYinRiZhi, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem_DaYinRiZhiClick);
    connect(MenuItem_DaYinSheJi, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem_DaYinSheJiClick);
    connect(MenuItem9, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem9Click);
    connect(MenuItem_ShanChuRiZhi, &QAction::triggered, this, &TFrame_MenZhenRiZhi::MenuItem_ShanChuRiZhiClick);
    connect(FDQuery_MZRZ, &TMemDataSet::RecNoChanged, this, &TFrame_MenZhenRiZhi::BindSourceDB_MZRZSubDataSourceDataChange);
}

TFrame_MenZhenRiZhi::~TFrame_MenZhenRiZhi() = default;

void TFrame_MenZhenRiZhi::AttachToData(TmyUserSecurityData *usd, const TPatientData &pd)
{
    m_pUSD = usd;
    m_CurrentPatientData = pd;
    // The records are read at once, so nothing of the former patient stays on display.
    refresh();
}

// Rebuilds the list and chooses the current row: the record with the key standOn if that is above
// 0, otherwise the first one. If the wanted record is no longer listed, no row is chosen here.
// Pointers taken from CurrentRecord before the call are invalid after it, since m_rows is
// replaced.
void TFrame_MenZhenRiZhi::refresh(qint64 standOn)
{
    FDQuery_MZRZ->Close();
    m_rows.clear();
    if (m_CurrentPatientData.aac001.isValid())
        m_rows = TVisitRecordData(*MyDataModule).ReadRecordList(m_CurrentPatientData.aac001.toLongLong());
    QVector<QVector<QVariant>> values;
    values.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const TRecordListRow &r = m_rows[i];
        values.append({r.SHIFOUDAIBAN, r.SHIFOUZHONGYI, dateTimeValue(r.MENZHENSHIJIAN), r.SHUXIEZHE,
                       r.MENZHENZHENDUAN, r.MENZHENJILUSN, r.SHENQIANZHE, dateTimeValue(r.SHENQIANSHIJIAN),
                       r.ICDBIANMA, i});
    }
    FDQuery_MZRZ->Open();
    FDQuery_MZRZ->DisableControls();
    FDQuery_MZRZ->AppendRecords(values);
    FDQuery_MZRZ->EnableControls();
    if (standOn > 0) {
        const int key = FDQuery_MZRZ->FindField(QStringLiteral("MENZHENJILUSN"));
        for (int r = 0; r < FDQuery_MZRZ->RecordCount(); ++r)
            if (FDQuery_MZRZ->Value(r, key).toLongLong() == standOn) {
                FDQuery_MZRZ->SetRecNo(r);
                break;
            }
    } else if (FDQuery_MZRZ->RecordCount() > 0) {
        FDQuery_MZRZ->SetRecNo(0);
    }
    // Called directly instead of relying on the signal: with no records no row is chosen, and the
    // old text still has to go.
    BindSourceDB_MZRZSubDataSourceDataChange();
}

// Goes through the ROW field instead of taking the row number as the index: if ROW holds 5 in the
// third row, the answer is m_rows[5]. It gives nullptr when the data set is closed, when no row is
// current and when the index lies outside m_rows.
const TRecordListRow *TFrame_MenZhenRiZhi::CurrentRecord() const
{
    const int r = FDQuery_MZRZ->RecNo();
    if (!FDQuery_MZRZ->Active() || r < 0)
        return nullptr;
    const int index = FDQuery_MZRZ->Value(r, FDQuery_MZRZ->FindField(QStringLiteral("ROW"))).toInt();
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

// The text is built from the entry already held in m_rows. Clearing it first leaves it blank when
// there is no current record.
void TFrame_MenZhenRiZhi::BindSourceDB_MZRZSubDataSourceDataChange()
{
    Memo_MZRZ_NeiRong->clear();
    if (const TRecordListRow *r = CurrentRecord())
        Memo_MZRZ_NeiRong->setPlainText(FormatMenZhenRiZhiText(*r, true));
}

// Tells whether a record is current, which is stricter than rows existing: an open list in which
// no row is chosen gives false too.
bool TFrame_MenZhenRiZhi::hasRows() const
{
    return CurrentRecord() != nullptr;
}

bool TFrame_MenZhenRiZhi::patientSet() const
{
    return m_CurrentPatientData.aac001.isValid() && m_CurrentPatientData.aac001.toLongLong() > 0;
}

// A signer key above 0 counts as signed, anything else as unsigned.
bool TFrame_MenZhenRiZhi::isSigned(qint64 menzhenjilusn)
{
    // Read fresh: another workstation may have signed since the list was read.
    return TVisitRecordData(*MyDataModule).ReadSigner(menzhenjilusn) > 0;
}

// Needs a current record: the pointer is used without a test, so callers check hasRows first. The
// time and diagnosis come from the row as it was listed.
QString TFrame_MenZhenRiZhi::summaryText(const QString &pattern) const
{
    const TRecordListRow *r = CurrentRecord();
    return FormatText(pattern, {dateTimeText(dateTimeValue(r->MENZHENSHIJIAN)), r->MENZHENZHENDUAN.trimmed()});
}

// A new record is asked for with the key -1, an existing one with its own key. The window is
// deleted as soon as its modal run ends; as a child of this frame it would otherwise live as long
// as the frame does.
int TFrame_MenZhenRiZhi::openWritingWindow(qint64 menzhenjilusn, bool zhongyi)
{
    auto *window = new TMenZhenRiZhiShuXieFrm(this, m_pUSD, m_CurrentPatientData, menzhenjilusn, zhongyi);
    const int result = window->ShowModalWindow();
    delete window;
    return result;
}

void TFrame_MenZhenRiZhi::Button_ShuXieRiZhiClick()
{
    PopupMenu_ShuXieRiZhi->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_ShuXieRiZhi).toPoint());
}

void TFrame_MenZhenRiZhi::Button_MenZhenRiZhiGuanLiClick()
{
    PopupMenu_MZRZ->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_MenZhenRiZhiGuanLi).toPoint());
}

void TFrame_MenZhenRiZhi::newRecord(bool zhongyi)
{
    if (!patientSet())
        return;
    if (!m_pUSD->HasRight(_TQuanXian_Rec::MenZhenDengJiRiZhiShuXie)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::MenZhenDengJiRiZhiShuXie));
        return;
    }
    const int result = openWritingWindow(-1, zhongyi);
    // Only a saved or pushed record changes the list, so after any other result the rows and the
    // current row stay as they were.
    if (result == TMenZhenRiZhiShuXieFrm::mrSaved || result == TMenZhenRiZhiShuXieFrm::mrPushed)
        refresh();
}

void TFrame_MenZhenRiZhi::MenuItem_XiYiClick()
{
    newRecord(false);
}

void TFrame_MenZhenRiZhi::MenuItem_ZhongYiClick()
{
    newRecord(true);
}

void TFrame_MenZhenRiZhi::MenuItem7Click()
{
    if (!patientSet() || !hasRows())
        return;
    if (!m_pUSD->HasRight(_TQuanXian_Rec::MenZhenDengJiRiZhiShuXie)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::MenZhenDengJiRiZhiShuXie));
        return;
    }
    const TRecordListRow source = *CurrentRecord();
    // This call already writes the new record and returns its key; a negative value means no copy
    // was made. The right therefore has to be checked before it and cannot wait for the writing
    // window.
    const qint64 copy = MyDataModule->MenZhenRiZhi_KeLong(m_pUSD, source.MENZHENJILUSN);
    if (copy < 0) {
        ShowOperationFailed();
        return;
    }
    // The copy stays, also when its window is cancelled: it is a record of
    // its own from the moment it was made.
    openWritingWindow(copy, source.SHIFOUZHONGYI);
    refresh();
}

void TFrame_MenZhenRiZhi::MenuItem9Click()
{
    if (!patientSet() || !hasRows())
        return;
    // A copy rather than the pointer: refresh empties m_rows, and the pointer would then lead
    // nowhere.
    const TRecordListRow record = *CurrentRecord();
    if (isSigned(record.MENZHENJILUSN)) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenRiZhi_XiuGai_CuoWu);
        return;
    }
    if (!m_pUSD->HasRight(_TQuanXian_Rec::MenZhenDengJiRiZhiShuXie)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::MenZhenDengJiRiZhiShuXie));
        return;
    }
    openWritingWindow(record.MENZHENJILUSN, record.SHIFOUZHONGYI);
    // Done whatever the window returned, standing on the edited record again.
    refresh(record.MENZHENJILUSN);
}

void TFrame_MenZhenRiZhi::MenuItem_ShanChuRiZhiClick()
{
    if (!hasRows())
        return;
    const TRecordListRow record = *CurrentRecord();
    if (isSigned(record.MENZHENJILUSN)) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenRiZhi_ShanChu_CuoWu);
        return;
    }
    // Deleting one's own record and deleting someone else's are separate rights; the writer's key
    // in the row decides which one is asked for.
    const int right = record.SHUXIEZHESN == m_pUSD->UserSN ? _TQuanXian_Rec::MenZhenDengJiRiZhiShanChuBenRen
                                                           : _TQuanXian_Rec::MenZhenDengJiRiZhiShanChuTaRen;
    if (!m_pUSD->HasRight(right)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(right));
        return;
    }
    // jzqUParam outlives this call and carries the answer of the input box, so it is emptied lest
    // a value from an earlier use come through.
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(TUsualInputFrmType::eIT_Text, QString(), QString(),
                                _ucsvMenZhenRiZhi_ShanChu_TiShi_BeiZhuXinXi, jzqUParam)
        != mrOk)
        return;
    // Taken out at once, before the next dialog runs; an empty remark is accepted.
    const QString remark = jzqUParam->val1.toString().trimmed();
    bool yes = false;
    // yes is captured by reference and tested right after the call, so the callback must have run
    // when the call returns; any answer but mrYes leaves it false. The other questions in this
    // class work the same way.
    TjzqFunPack::MessageBox_Confirm(summaryText(_ucsvMenZhenRiZhi_ShanChu_TiShi),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    const bool deleted = MyDataModule->MenZhenRiZhi_ShanChu(m_pUSD, record.MENZHENJILUSN, remark);
    // Done on failure as well, and before the message, so the list behind the message is already
    // up to date.
    refresh();
    // A record that stays in the list after a deletion was not deleted: the
    // doctor must not be left to guess.
    if (!deleted)
        ShowOperationFailed();
}

void TFrame_MenZhenRiZhi::MenuItem11Click()
{
    if (!hasRows())
        return;
    if (!m_pUSD->HasRight(_TQuanXian_Rec::MenZhenDengJiRiZhiShenQian)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::MenZhenDengJiRiZhiShenQian));
        return;
    }
    const TRecordListRow record = *CurrentRecord();
    // The backlog flag is taken from the list as it was read, while the signature is asked for
    // anew below. A record still in the backlog is refused.
    if (record.SHIFOUDAIBAN) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenRiZhi_ShenQianCuoWu_DaiBanZhuangTai);
        return;
    }
    if (isSigned(record.MENZHENJILUSN)) {
        TjzqFunPack::MessageBox_Error(summaryText(_ucsvMenZhenRiZhi_ShenQianCuoWu_YiShenQian));
        return;
    }
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(summaryText(_ucsvMenZhenRiZhi_ShenQianQueRen),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // The last argument sets the direction: true signs, and false in MenuItem12Click revokes.
    if (MyDataModule->MenZhenRiZhi_ShenQian(m_pUSD, record.MENZHENJILUSN, true))
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    else
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenRiZhi_ShenQianShiBai);
    refresh(record.MENZHENJILUSN);
}

void TFrame_MenZhenRiZhi::MenuItem12Click()
{
    if (!hasRows())
        return;
    if (!m_pUSD->HasRight(_TQuanXian_Rec::MenZhenDengJiRiZhiCheXiaoShenQian)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::MenZhenDengJiRiZhiCheXiaoShenQian));
        return;
    }
    const TRecordListRow record = *CurrentRecord();
    if (!isSigned(record.MENZHENJILUSN)) {
        TjzqFunPack::MessageBox_Error(summaryText(_ucsvMenZhenRiZhi_CheXiaoShenQianCuoWu_WeiShenQian));
        return;
    }
    // The sign time as the list shows it: a signature made since the list
    // was read has none there, and is refused until the list is read again.
    const int limit = m_pUSD->XiTongGuiZeCanShuRec.GLO_TS_CHEXIAOMENZHENRIZHISHENQIAN;
    // The server's date is used, so a wrong clock on the workstation neither stretches nor
    // shortens the time limit.
    const QDate now = MyDataModule->DBExecProc_GetDBServerDateTime().date();
    // Both sides are cut to dates, so the hour of signing plays no part. With a limit of 3, a
    // count of 3 days still passes and 4 is refused.
    if (!record.SHENQIANSHIJIAN.isValid()
        || TjzqFunPack::MyContainDays(now, record.SHENQIANSHIJIAN.date()) > limit) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvMenZhenRiZhi_CheXiaoShenQianCuoWu_ChaoShiXian, {limit}));
        return;
    }
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(summaryText(_ucsvMenZhenRiZhi_CheXiaoShenQianQueRen),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    if (MyDataModule->MenZhenRiZhi_ShenQian(m_pUSD, record.MENZHENJILUSN, false))
        TjzqFunPack::MessageBox_Information(_ucsvMenZhenRiZhi_CheXiaoShenQianChengGong);
    else
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenRiZhi_CheXiaoShenQianShiBai);
    refresh(record.MENZHENJILUSN);
}

void TFrame_MenZhenRiZhi::MenuItem2Click()
{
    if (!hasRows())
        return;
    const TRecordListRow record = *CurrentRecord();
    if (isSigned(record.MENZHENJILUSN)) {
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenRiZhi_PushBackLog_YiShenQian);
        return;
    }
    // Only the writer of the record may push it, and no separate right is asked for. The test goes
    // by key, so two users with the same name are not confused; the name serves the message alone.
    if (record.SHUXIEZHESN != m_pUSD->UserSN) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvMenZhenRiZhi_PushBackLog_WuQuanXian, {record.SHUXIEZHE.trimmed()}));
        return;
    }
    const QString what = _ucsvMenZhenRiZhi_T_JIUZHENSHIJIAN + dateTimeText(dateTimeValue(record.MENZHENSHIJIAN))
        + QStringLiteral("\r\n") + _ucsvMenZhenRiZhi_T_ZHUSHU + record.ZHUSHU.trimmed();
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvMenZhenRiZhi_PushBackLog_ZaiCi, {what}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    const QString kind =
        record.SHIFOUZHONGYI ? _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z : _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X;
    const QString summary = RecordBacklogSummary(m_CurrentPatientData.aac003.toString(),
                                                 m_CurrentPatientData.xb.toString(), record.ZHUSHU);
    // Only a push that went through calls for a new reading; the other two outcomes report and
    // leave the list and its current row alone.
    switch (TVisitRecordData(*MyDataModule).PushRecordToBacklog(m_pUSD, record.MENZHENJILUSN, kind, summary)) {
    case TRecordPush::Pushed:
        refresh(record.MENZHENJILUSN);
        break;
    case TRecordPush::AlreadyPushed:
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenRiZhi_PushBackLog_AlreadyDo);
        break;
    case TRecordPush::Failed:
        ShowOperationFailed();
        break;
    }
}

void TFrame_MenZhenRiZhi::MenuItem5Click()
{
    const TRecordListRow *current = CurrentRecord();
    // The key is read through the pointer before refresh clears m_rows, and it is passed by value.
    // Without a current record, -1 makes the first row current.
    refresh(current ? current->MENZHENJILUSN : -1);
}

void TFrame_MenZhenRiZhi::MenuItem_DaYinRiZhiClick()
{
    if (!hasRows())
        return;
    Frame_PRN_MenZhenRiZhi1->DaYinMenZhenRiZhi(m_pUSD, CurrentRecord()->MENZHENJILUSN, m_CurrentPatientData);
}

void TFrame_MenZhenRiZhi::MenuItem_DaYinSheJiClick()
{
    Frame_PRN_MenZhenRiZhi1->SheJiMenZhenRiZhi(m_pUSD);
}

// Changes the text size by one point per wheel event with Ctrl held: from 12 a turn up gives 13, a
// turn down 12 again, and a further one leaves it at 12. There is no upper limit. Without Ctrl the
// event passes on and the text scrolls as usual.
bool TFrame_MenZhenRiZhi::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo_MZRZ_NeiRong->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            QFont f = Memo_MZRZ_NeiRong->font();
            if (wheel->angleDelta().y() >= 0)
                f.setPointSizeF(f.pointSizeF() + 1);
            else if (f.pointSizeF() > kSmallestFont)
                f.setPointSizeF(qMax(kSmallestFont, f.pointSizeF() - 1));
            Memo_MZRZ_NeiRong->setFont(f);
            // Ends the event here: the text edit, being read-only, would otherwise run its own
            // Ctrl+wheel zoom on top of this one.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
