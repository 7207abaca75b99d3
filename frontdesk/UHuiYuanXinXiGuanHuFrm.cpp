/*
 * Shows membership rows in a grid and turns the operator's clicks into calls on MyDataModule.
 * refresh() reads the rows through TMemberListData and copies them into the in-memory FDQuery,
 * which the grid link displays. The stop, re-open and change-type handlers take the current row
 * with currentMember(), ask the operator, call the data module and then run refresh() with the
 * person's number, so the list shows what was read back and not a local edit. m_all decides which
 * read refresh() makes: the export sets it, typing in the search box clears it.
 */
#include "UHuiYuanXinXiGuanHuFrm.h"

#include "UExportPopup.h"
#include "UGloResourceString_Books.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UMemberListData.h"
#include "UOperationFailed.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Text for the birth date field. A null or unreadable value converts to an invalid QDate and gives
// an empty text, so no age is worked out from a missing date.
QString ageText(const QVariant &birth)
{
    const QDate day = birth.toDate();
    return day.isValid() ? TjzqFunPack::jzqConvertBirthdayToAge(day) : QString();
}

// Cuts a timestamp to the minute without rounding: 14:07:59 reads as 14:07. Null is tested first
// and gives an empty text.
QString minuteText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A null status converts to false, so it reads as blank, the same as a stopped membership.
QString activeText(const QVariant &v)
{
    return v.toBool() ? QStringLiteral("√") : QString();
}

} // namespace

// Builds the widgets, then the dataset, then the grid link on top of it. The signals are connected
// after all of these exist, and the first read comes last.
THuiYuanXinXiGuanHuFrm::THuiYuanXinXiGuanHuFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("HuiYuanXinXiGuanHuFrm"));
    setWindowTitle(QStringLiteral("会员信息管护"));
    // Setting the flags anew replaces the usual dialog ones, which gives a window that can be
    // minimised and maximised.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1200, 680);
    auto *layout = new QVBoxLayout(this);

    Label_ShuoMing = new QLabel(
        QStringLiteral("1.挂号登记或门诊就诊即可登记/关闭会员.2.每次关闭会员后，本段当前积分将清零，积分转入累加到上次积分。"
                       "3.每次开启会员后，从当前时间开始一段新的积分周期。"
                       "4.开启状态的会员在收费时，系统自动进行积分计算，按照1元换算为1分比例计算。"
                       "撤销收费单时，对应积分自动扣减."),
        this);
    Label_ShuoMing->setObjectName(QStringLiteral("Label_ShuoMing"));
    Label_ShuoMing->setWordWrap(true);
    QPalette coral = Label_ShuoMing->palette();
    coral.setColor(QPalette::WindowText, QColor(0xFF, 0x7F, 0x50));
    Label_ShuoMing->setPalette(coral);
    layout->addWidget(Label_ShuoMing);

    auto *bar = new QHBoxLayout;
    Edit_Query = new QLineEdit(this);
    Edit_Query->setObjectName(QStringLiteral("Edit_Query"));
    Edit_Query->setMaxLength(10);
    Edit_Query->setPlaceholderText(QStringLiteral("智能检索"));
    Edit_Query->setToolTip(QStringLiteral("输入项目名称,检索码,条形码查询"));
    Edit_Query->setClearButtonEnabled(true);
    Edit_Query->setMinimumWidth(220);
    bar->addWidget(Edit_Query);
    bar->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("停止会员"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("开启会员"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("修改类型"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    CornerButton_ExportToXls = new QPushButton(QStringLiteral("导出Excel表"), this);
    CornerButton_ExportToXls->setObjectName(QStringLiteral("CornerButton_ExportToXls"));
    Button_Cancle = new QPushButton(QStringLiteral("退出"), this);
    Button_Cancle->setObjectName(QStringLiteral("Button_Cancle"));
    // Push buttons in a QDialog are auto-default, so Enter in the search box could press one of
    // them, such as the stop button. Turning that off means a button has to be chosen on purpose.
    for (QPushButton *b : {Button1, Button2, Button3, CornerButton_ExportToXls, Button_Cancle}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    FDQuery = new TMemDataSet(this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    // refresh() looks up each value in the read rows by these names, so a name here must match a
    // column that TMemberListData returns. The order fixes the order of values in an appended
    // record. A function given with a field supplies its text form.
    FDQuery->SetFields({{QStringLiteral("AAC001"), QMetaType::LongLong},
                        {QStringLiteral("AAC002")},
                        {QStringLiteral("AAC003")},
                        {QStringLiteral("XB")},
                        {QStringLiteral("CSRQ"), QMetaType::QDateTime, QString(), ageText, {}, true},
                        {QStringLiteral("LXDZ_TXDZ")},
                        {QStringLiteral("JSM")},
                        {QStringLiteral("BM1")},
                        {QStringLiteral("BM2")},
                        {QStringLiteral("LXDH")},
                        {QStringLiteral("CARD_HYK")},
                        {QStringLiteral("HUIYUANZHUANGTAI"), QMetaType::Bool, QString(), activeText, {}, true},
                        {QStringLiteral("DENGJISHIJIAN"), QMetaType::QDateTime, QString(), minuteText},
                        {QStringLiteral("DENGJIRENSN"), QMetaType::LongLong},
                        {QStringLiteral("HUIYUANLEIXINGHAO")},
                        {QStringLiteral("DANGQIANJIFEN"), QMetaType::LongLong},
                        {QStringLiteral("DANGQIANJIFENKAISHISHIJIAN"), QMetaType::QDateTime, QString(), minuteText},
                        {QStringLiteral("BEIZHUXINXI")},
                        {QStringLiteral("SHANGCILEIJIJIFEN"), QMetaType::LongLong},
                        {QStringLiteral("DENGJIRENXINGMING")},
                        {QStringLiteral("HUIYUANLEIXINGMINGCHENG")}});
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setAlternatingRowColors(true);
    StringGrid1->verticalHeader()->hide();
    LinkGridToDataSource1 = new TLinkGridToDataSource(this);
    LinkGridToDataSource1->SetDataSource(FDQuery);
    // The columns refer to the dataset by field name, so a renamed field must be changed here as
    // well. Some fields have no column; HUIYUANLEIXINGHAO, for one, is there for Button2Click,
    // which needs the type's number and not its name.
    LinkGridToDataSource1->SetColumns({{QStringLiteral("状态"), QStringLiteral("HUIYUANZHUANGTAI"), 50},
                                       {QStringLiteral("会员类型名称"), QStringLiteral("HUIYUANLEIXINGMINGCHENG"), 110},
                                       {QStringLiteral("本段开始时间"), QStringLiteral("DANGQIANJIFENKAISHISHIJIAN"), 130},
                                       {QStringLiteral("本段积分"), QStringLiteral("DANGQIANJIFEN"), 70},
                                       {QStringLiteral("个人编号"), QStringLiteral("AAC001"), 80},
                                       {QStringLiteral("姓名"), QStringLiteral("AAC003"), 90},
                                       {QStringLiteral("性别"), QStringLiteral("XB"), 45},
                                       {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 70},
                                       {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 110},
                                       {QStringLiteral("会员卡号"), QStringLiteral("CARD_HYK"), 110},
                                       {QStringLiteral("上次积分"), QStringLiteral("SHANGCILEIJIJIFEN"), 70},
                                       {QStringLiteral("登记人"), QStringLiteral("DENGJIRENXINGMING"), 80},
                                       {QStringLiteral("会员初次登记时间"), QStringLiteral("DENGJISHIJIAN"), 130},
                                       {QStringLiteral("身份证号"), QStringLiteral("AAC002"), 160},
                                       {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 200},
                                       {QStringLiteral("会员备注信息"), QStringLiteral("BEIZHUXINXI"), 160}});
    LinkGridToDataSource1->SetGridControl(StringGrid1);
    layout->addWidget(StringGrid1, 1);

    Popup_DaoChu = new TExportPopup(this);

    connect(Edit_Query, &QLineEdit::textChanged, this, &THuiYuanXinXiGuanHuFrm::Edit_QueryChangeTracking);
    connect(Button1, &QPushButton::clicked, this, &THuiYuanXinXiGuanHuFrm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &THuiYuanXinXiGuanHuFrm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &THuiYuanXinXiGuanHuFrm::Button3Click);
    connect(CornerButton_ExportToXls, &QPushButton::clicked, this,
            &THuiYuanXinXiGuanHuFrm::CornerButton_ExportToXlsClick);
    connect(Button_Cancle, &QPushButton::clicked, this, &QDialog::close);

    // With an empty search box and m_all still false, this first read asks for at most kListLimit
    // rows.
    refresh();
}

// Rebuilds the whole list and chooses the current row by person number, because a row's position
// may change between reads: after a stop, for example, the member may sort elsewhere. Without a
// number, or when the person is no longer listed, the first row becomes current.
void THuiYuanXinXiGuanHuFrm::refresh(qint64 keepAAC001)
{
    // Closed before the read, so that after a failed read the dataset stays closed.
    // currentMember() then answers false and the three member buttons do nothing, instead of
    // acting on old rows.
    FDQuery->Close();
    TQueryRows read;
    try {
        // The export read passes an empty search and 0 as the limit; the normal read passes the
        // typed text and 200.
        read = m_all ? TMemberListData(*MyDataModule).Members(QString(), 0)
                     : TMemberListData(*MyDataModule).Members(Edit_Query->text(), kListLimit);
    } catch (const std::exception &e) {
        TjzqFunPack::MessageBox_Error(QString::fromUtf8(e.what()));
        return;
    }
    QVector<QVector<QVariant>> values;
    values.reserve(read.Rows.size());
    // Row 0 is the fallback. If the wanted person stands in row 7 of the new read, keep becomes 7.
    int keep = 0;
    for (int r = 0; r < read.Rows.size(); ++r) {
        // One value per dataset field, in field order, whatever the column order of the read.
        QVector<QVariant> row;
        for (const TMemField &f : FDQuery->Fields())
            row << read.Value(r, f.Name);
        if (keepAAC001 > 0 && read.Value(r, QStringLiteral("AAC001")).toLongLong() == keepAAC001)
            keep = r;
        values << row;
    }
    FDQuery->Open();
    // The values are moved into the dataset, so this vector must not be used afterwards.
    FDQuery->AppendRecords(std::move(values));
    if (FDQuery->RecordCount() > 0)
        FDQuery->SetRecNo(keep);
}

// Reads one field of the current row. Callers go through currentMember() first, which makes sure
// that there is such a row.
QVariant THuiYuanXinXiGuanHuFrm::current(const char *field) const
{
    return FDQuery->Value(FDQuery->RecNo(), FDQuery->FindField(QLatin1String(field)));
}

// The gate in front of the stop, re-open and change-type actions. When it returns false, both
// output arguments keep what the caller put in them.
bool THuiYuanXinXiGuanHuFrm::currentMember(qint64 &aac001, QString &name) const
{
    if (!FDQuery->Active() || FDQuery->RecordCount() == 0 || FDQuery->RecNo() < 0)
        return false;
    aac001 = current("AAC001").toLongLong();
    name = TrimBlanks(current("AAC003").toString());
    return true;
}

// Runs on each change of the text, so each keystroke reads the list again. Clearing m_all first
// ends the full listing left by an export and brings back the search and the row limit.
void THuiYuanXinXiGuanHuFrm::Edit_QueryChangeTracking()
{
    m_all = false;
    refresh();
}

// Stops the current member after a confirmation. A membership that is not active is refused before
// any question is asked.
void THuiYuanXinXiGuanHuFrm::Button1Click()
{
    qint64 aac001 = 0;
    QString name;
    if (!currentMember(aac001, name))
        return;
    if (!current("HUIYUANZHUANGTAI").toBool()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuiYuanXinXiGuanHu_TingZhiCuoWu);
        return;
    }
    // The answer arrives in a callback, and the window may be gone by then. QPointer turns null
    // when the window is destroyed, and the callback tests it before touching a member.
    const QPointer<THuiYuanXinXiGuanHuFrm> self(this);
    // The person's number is captured by value, so the answer applies to the member named in the
    // question even if another row has become current meanwhile.
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvHuiYuanXinXiGuanHu_TingZhiQueRen, {name}),
                                    [self, aac001](int answer) {
                                        if (!self || answer != mrYes)
                                            return;
                                        if (!MyDataModule->HuiYuan_GuanBi(self->m_pUSD, int(aac001)))
                                            ShowOperationFailed();
                                        // Reads again after success and failure alike, so the row
                                        // shows the status as it now stands.
                                        self->refresh(aac001);
                                    });
}

// The mirror of Button1Click: it refuses a membership that is already active, then asks and
// re-opens.
void THuiYuanXinXiGuanHuFrm::Button2Click()
{
    qint64 aac001 = 0;
    QString name;
    if (!currentMember(aac001, name))
        return;
    if (current("HUIYUANZHUANGTAI").toBool()) {
        TjzqFunPack::MessageBox_Error(_ucsvHuiYuanXinXiGuanHu_KaiQiCuoWu1);
        return;
    }
    // The type number is taken before the question and passed back with the call, so the member is
    // re-opened under the type the row showed.
    const QString type = TrimBlanks(current("HUIYUANLEIXINGHAO").toString());
    const QPointer<THuiYuanXinXiGuanHuFrm> self(this);
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvHuiYuanXinXiGuanHu_KqiQiQueRen, {name}),
                                    [self, aac001, type](int answer) {
                                        if (!self || answer != mrYes)
                                            return;
                                        // The re-opened membership starts with an empty note.
                                        if (!MyDataModule->HuiYuan_XinDengJiHuoDaKai(self->m_pUSD, int(aac001), type,
                                                                                     QString()))
                                            ShowOperationFailed();
                                        self->refresh(aac001);
                                    });
}

// Changes the type of the current member, active or stopped, since the status is not checked here.
// Unlike the two handlers above, it waits for the answer of the input box and then carries on in
// the same method.
void THuiYuanXinXiGuanHuFrm::Button3Click()
{
    qint64 aac001 = 0;
    QString name;
    if (!currentMember(aac001, name))
        return;
    QVector<TMemberTypeChoice> types;
    try {
        types = TMemberListData(*MyDataModule).TypesInUse();
    } catch (const std::exception &e) {
        TjzqFunPack::MessageBox_Error(QString::fromUtf8(e.what()));
        return;
    }
    if (types.isEmpty())
        return;
    QStringList names;
    for (const TMemberTypeChoice &t : types)
        names << t.Name;
    // jzqUParam is a shared object that carries the answer back. It is emptied first so that a
    // value from an earlier dialog can't be taken for this choice.
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_SingleList, names, 0, FormatText(_ucsvHuiYuanXinXiGuanHu_XiuGaiLeiXingTiShi, {name}),
                                jzqUParam)
        != mrOk)
        return;
    // val1 should hold the chosen place in the list, counted from 0. Text that is not a number, or
    // a place outside the list, ends the method without a change; with three types, 0 to 2 are
    // accepted.
    bool ok = false;
    const int index = jzqUParam->val1.toInt(&ok);
    if (!ok || index < 0 || index >= types.size())
        return;
    // The type is taken by its place in the list read just now: two types of
    // the same name stay apart.
    if (!MyDataModule->HuiYuan_XiuGaiXinXi(m_pUSD, int(aac001), types[index].Number, std::nullopt))
        ShowOperationFailed();
    refresh(aac001);
}

void THuiYuanXinXiGuanHuFrm::CornerButton_ExportToXlsClick()
{
    // The export holds every membership of unsealed persons, whatever the
    // search box says; the box keeps its text until it changes again.
    m_all = true;
    // Must come before the popup opens, because the export takes its rows through the grid link.
    // m_all stays set afterwards, so a stop or re-open that follows an export still reads the full
    // list.
    refresh();
    Popup_DaoChu->Popup(CornerButton_ExportToXls, m_pUSD, LinkGridToDataSource1);
}
