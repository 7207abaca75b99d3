/*
 * Runs the adverse drug reaction report on top of TReportFormFrm. The constructor builds the sheet
 * widget by widget, describes the list of stored reports and hands both to SetUp; the overrides
 * then fill, check and name a report. Code and sheet are tied together by object names, so a name
 * given in buildSheet has to match the string later passed to findChild. A new report is filled
 * from the patient and the user data, while a listed one takes its patient and signatures from the
 * list row. Each drug line carries a search button whose tag leads PickDrug back to the edits of
 * that line.
 */
#include "UYaoPinBuLiangFanYingJiShiJianBaoGaoFrm.h"

#include "UGloResourceString.h"
#include "UGloResourceString_Reports.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UPeriodQueryKit.h"
#include "UReportFormBinder.h"
#include "UReportSheet.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Gives Choice and Flag the form's own description of a column, by reference and without a copy.
// The column must already exist in AdverseReactionReportForm(), because the result is
// dereferenced; a new question on the sheet therefore starts with its field in that form.
const TFormField &field(const char *column)
{
    const TFormField *f = AdverseReactionReportForm().Field(QLatin1String(column));
    Q_ASSERT(f);
    return *f;
}

} // namespace

TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm(QWidget *Owner,
                                                                                 TmyUserSecurityData *usd)
    : TReportFormFrm(Owner, usd, AdverseReactionReportForm())
{
    setObjectName(QStringLiteral("YaoPinBuLiangFanYingJiShiJianBaoGaoFrm"));
    setWindowTitle(QStringLiteral("药品不良反应及事件报告"));
    TListSetUp list;
    list.SheetTab = QStringLiteral("报告单填写");
    list.ListTab = QStringLiteral("已开报告单处理");
    list.Begin = QStringLiteral("报告起始日期");
    list.End = QStringLiteral("报告截至日期");
    list.DeleteCaption = QStringLiteral("删除报告单");
    list.LoadCaption = QStringLiteral("打开报告单 ");
    // A field named in Columns below has to be listed here as well. R_GUID, USERSN and AAC002 have
    // no column of their own; ShowListRow reads USERSN to find out who signed the report.
    list.Fields = {{QStringLiteral("LIUSHUISN"), QMetaType::LongLong},
                   {QStringLiteral("R_GUID")},
                   {QStringLiteral("USERSN"), QMetaType::LongLong},
                   {QStringLiteral("BIANMA")},
                   {QStringLiteral("BINGRENSN"), QMetaType::LongLong},
                   {QStringLiteral("SHIJIANMINGCHENG")},
                   {QStringLiteral("FASHENGSHIJIAN"), QMetaType::QDateTime, QString(), DayText},
                   {QStringLiteral("BAOGAORIQI"), QMetaType::QDateTime, QString(), DayText},
                   {QStringLiteral("BEIZHUXINXI")},
                   {QStringLiteral("USERNAME")},
                   {QStringLiteral("AAC002")},
                   {QStringLiteral("AAC003")},
                   {QStringLiteral("LXDH")},
                   {QStringLiteral("XB")},
                   AgeField(QStringLiteral("CSRQ")),
                   {QStringLiteral("MINZU")}};
    // The age column is bound to CSRQ, the birth date, whose field was made with AgeField.
    // ShowListRow reads the same field as a date, so it must not be replaced by a ready-made age.
    list.Columns = {{QStringLiteral("流水号"), QStringLiteral("LIUSHUISN"), 70},
                    {QStringLiteral("报告人"), QStringLiteral("USERNAME"), 90},
                    {QStringLiteral("报告日期"), QStringLiteral("BAOGAORIQI"), 90},
                    {QStringLiteral("报告单编号"), QStringLiteral("BIANMA"), 100},
                    {QStringLiteral("发生时间"), QStringLiteral("FASHENGSHIJIAN"), 90},
                    {QStringLiteral("事件名称"), QStringLiteral("SHIJIANMINGCHENG"), 140},
                    {QStringLiteral("病人ID"), QStringLiteral("BINGRENSN"), 70},
                    {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
                    {QStringLiteral("性别"), QStringLiteral("XB"), 40},
                    {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 80},
                    {QStringLiteral("民族"), QStringLiteral("MINZU"), 60},
                    {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 100},
                    {QStringLiteral("报告单备注"), QStringLiteral("BEIZHUXINXI"), 160}};
    list.FilterField = QStringLiteral("AAC003");
    // buildSheet runs first, as an argument of SetUp, and assigns the Edit_ and RadioButton_
    // members. They hold no usable pointer before this line.
    SetUp(buildSheet(), list);
}

// Lays the form out from top to bottom. r is the row being filled and each NewRow moves it on, so
// the order of the calls is the order on the paper. Some widgets needed later are kept in members,
// others are looked up in Sheet() by object name. DrugButtons is appended to here, so a second
// call would add its buttons again.
TReportSheet *TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::buildSheet()
{
    auto *s = new TReportSheet(this, QStringLiteral("Rectangle_BaoGaoBiao"), 950, QColor(66, 194, 239));
    // 1-3: title, code, kind of report, reporting unit.
    QHBoxLayout *r = s->NewRow();
    // The stretches on both sides of the title push it towards the middle, while the code stays at
    // the right end of the same row. The code edit has stretch 0 and so takes no share of the
    // spare width.
    s->Stretch(r);
    s->Caption(r, QStringLiteral("药品不良反应 / 事件报告表"), true)->setStyleSheet(QStringLiteral("font-size: 20px;"));
    s->Stretch(r);
    s->Caption(r, QStringLiteral("编码"));
    s->Edit(r, QStringLiteral("Edit_BianMa"), 120, 0);
    r = s->NewRow();
    s->Choice(r, field("SHOUCIHUOGENZONGBAOGAO"));
    s->Stretch(r);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("报告类型:"));
    s->Choice(r, field("BAOGAOLEIXING"));
    s->Caption(r, QStringLiteral("  报告单位类别:"));
    s->Choice(r, field("BAOGAODANWEILEIBIE"));
    s->Edit(r, QStringLiteral("Edit_BaoGaoDanWeiLeiBie_QiTa_WenBen"), 80);
    s->Line();
    // 4-7: the patient.
    r = s->NewRow();
    s->Caption(r, QStringLiteral("患者姓名"));
    Edit_BR_XingMing = s->ShownEdit(r, QStringLiteral("Edit_BR_XingMing"), 80);
    s->Caption(r, QStringLiteral("性别:"));
    QButtonGroup *sex = s->Group();
    RadioButton_BR_Nan = s->Radio(r, sex, QStringLiteral("RadioButton_BR_Nan"), QStringLiteral("男"));
    RadioButton_BR_Nv = s->Radio(r, sex, QStringLiteral("RadioButton_BR_Nv"), QStringLiteral("女"));
    // Disabled because the pair only displays the patient's sex, which ShowSex sets; a click must
    // not change it.
    RadioButton_BR_Nan->setEnabled(false);
    RadioButton_BR_Nv->setEnabled(false);
    s->Caption(r, QStringLiteral("出生日期"));
    Edit_BR_ChuShengRiQi = s->ShownEdit(r, QStringLiteral("Edit_BR_ChuShengRiQi"), 90);
    s->Caption(r, QStringLiteral("民族"));
    Edit_BR_MinZu = s->ShownEdit(r, QStringLiteral("Edit_BR_MinZu"), 60);
    s->Caption(r, QStringLiteral("体重(Kg)"));
    s->Edit(r, QStringLiteral("Edit_BR_TiZhong"), 60);
    s->Caption(r, QStringLiteral("联系方式"));
    // Made with Edit and not ShownEdit, so the contact taken from the patient can still be
    // corrected on the report.
    Edit_BR_LianXiFangShi = s->Edit(r, QStringLiteral("Edit_BR_LianXiFangShi"), 100);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("原患疾病"));
    s->Memo(r, QStringLiteral("Memo_BR_YuanHuanJiBing"), 2);
    s->Caption(r, QStringLiteral("医院名称"));
    s->ShownEdit(r, QStringLiteral("Edit_BR_YiYuanMingCheng"), 140);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("病历门诊号"));
    s->Edit(r, QStringLiteral("Edit_BR_BingLiMenZhenHao"), 120);
    s->Caption(r, QStringLiteral("既往药品不良反应事件"));
    // The options are split so that the text edit can stand right behind option 0, with options 1
    // and 2 after it. Passing own to the second call keeps all three exclusive; without it a new
    // group would be made and one button on each side of the edit could be checked at once. The
    // family row below works the same way.
    QButtonGroup *own = s->Choice(r, field("BR_GERENJIWANG_BLFY"), 0, 0);
    s->Edit(r, QStringLiteral("Edit_BR_GeRenJiWangBuLiangFanYing"), 100);
    s->Choice(r, field("BR_GERENJIWANG_BLFY"), 1, 2, own);
    r = s->NewRow();
    s->Stretch(r);
    s->Caption(r, QStringLiteral("家族药品不良反应事件"));
    QButtonGroup *family = s->Choice(r, field("BR_JIAZUJIWANG_BLFY"), 0, 0);
    s->Edit(r, QStringLiteral("Edit_BR_JiaZuJiWangBuLiangFanYing"), 100);
    s->Choice(r, field("BR_JIAZUJIWANG_BLFY"), 1, 2, family);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("相关重要信息"));
    // These flags stand alone. The two after the loop are each followed by a text edit, so they
    // are placed one by one.
    for (const char *c : {"BR_XIYANSHI", "BR_YINJIUSHI", "BR_RENSHENQI", "BR_GANBINGSHI", "BR_SHENBINGSHI"})
        s->Flag(r, field(c));
    s->Flag(r, field("BR_GUOMINSHI"));
    s->Edit(r, QStringLiteral("Edit_BR_GuoMinShi_WenBen"), 80);
    s->Flag(r, field("BR_BINGSHI_QITA"));
    s->Edit(r, QStringLiteral("Edit_BR_BingShi_QiTa_WenBen"), 80);
    s->Line();
    // 8: the drug table.
    auto *drugs = new QGridLayout;
    drugs->setHorizontalSpacing(4);
    // There are nine headers but eight edits, as column 0 holds the group labels: edits[c] stands
    // under headers[c + 1]. For example edits[2], TongYongMingCheng, belongs to headers[3]. A new
    // column must go into both lists at matching places.
    const QStringList headers = {QStringLiteral("药品"),           QStringLiteral("批准文号"), QStringLiteral("商品名称"),
                                 QStringLiteral("通用名称(含剂型)"), QStringLiteral("生产厂家"), QStringLiteral("生产批号"),
                                 QStringLiteral("用法用量"),       QStringLiteral("用药起止时间"), QStringLiteral("用药原因")};
    for (int c = 0; c < headers.size(); ++c)
        drugs->addWidget(new QLabel(headers[c], s), 0, c, Qt::AlignCenter);
    const QStringList edits = {QStringLiteral("PiZhunWenHao"),     QStringLiteral("ShangPinMingCheng"),
                               QStringLiteral("TongYongMingCheng"), QStringLiteral("ShengChanChangJia"),
                               QStringLiteral("ShengChanPiHao"),    QStringLiteral("YongFaYongLiang"),
                               QStringLiteral("YongYaoQiZhiShiJian"), QStringLiteral("YongYaoYuanYin")};
    // PickDrug has the same array and uses the same index, so the order of the two must stay
    // equal.
    const char *lines[] = {"HY1", "HY2", "HY3", "BY1", "BY2", "BY3"};
    for (int line = 0; line < 6; ++line) {
        // Grid row 0 is the header, so drug line n sits in row n + 1. The two group labels start
        // in rows 1 and 4 and span three rows each.
        if (line == 0 || line == 3)
            drugs->addWidget(new QLabel(line == 0 ? QStringLiteral("怀疑药品") : QStringLiteral("并用药品"), s), line + 1,
                             0, 3, 1, Qt::AlignCenter);
        for (int c = 0; c < edits.size(); ++c) {
            auto *edit = new QLineEdit(s);
            edit->setObjectName(QStringLiteral("Edit_") + QLatin1String(lines[line]) + QLatin1Char('_') + edits[c]);
            edit->setMinimumWidth(c == 2 ? 130 : 80);
            drugs->addWidget(edit, line + 1, c + 1);
            if (c == 2) {
                QPushButton *pick = AttachSearchButton(edit, QStringLiteral("SearchEditButton_") + QLatin1String(lines[line]));
                const int tag = (line < 3 ? 11 : 18) + line;
                pick->setProperty("Tag", tag);
                // tag is captured by value, since the local is gone by the time the button is
                // clicked.
                connect(pick, &QPushButton::clicked, this, [this, tag] { PickDrug(tag); });
                DrugButtons << pick;
            }
        }
    }
    s->AddRow(drugs);
    s->Line();
    // 9-14: the event.
    r = s->NewRow();
    s->Caption(r, QStringLiteral("不良反应事件名称"));
    s->Edit(r, QStringLiteral("Edit_ShiJianMingCheng"), 200);
    s->Caption(r, QStringLiteral("不良反应事件发生时间"));
    s->DateEdit(r, QStringLiteral("Edit_FaShengShiJian"));
    r = s->NewRow();
    s->Caption(r, QStringLiteral("不良反应事件过程描述(包括症状、体征、临床检验等)及处理情况等(可附页)"));
    r = s->NewRow();
    s->Memo(r, QStringLiteral("Memo_BuLiangFanYingGuoChengJiChuLi"), 5);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("不良反应事件结果"));
    // Outcomes 0 to 4 share this row, and option 5 goes to the next one beside the cause and time
    // of death. Handing outcome on keeps all six exclusive across both rows.
    QButtonGroup *outcome = s->Choice(r, field("JIEGUO"), 0, 4);
    s->Caption(r, QStringLiteral("表现"));
    s->Edit(r, QStringLiteral("Edit_JieGuo_HouYiZheng_WenBen"), 120);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("                       "));
    s->Choice(r, field("JIEGUO"), 5, 5, outcome);
    s->Caption(r, QStringLiteral("直接死因"));
    s->Edit(r, QStringLiteral("Edit_JieGuo_ZhiJieSiYin"), 160);
    s->Caption(r, QStringLiteral("死亡时间"));
    s->DateEdit(r, QStringLiteral("Edit_JieGuo_SiWangShiJian"));
    s->Stretch(r);
    const struct {
        const char *column;
        const char *caption;
    } questions[] = {{"TINGYAOJIANLIANGQINGKUANG", "停药或减量后，反应/事件是否消失或减轻？"},
                     {"ZAICISHIYONGQINGKUANG", "再次使用可疑药品后是否再次出现同样反应/事件？"},
                     {"DUIYUANJIBINGYINGXIANG", "对原患疾病的影响:"}};
    for (const auto &q : questions) {
        r = s->NewRow();
        // The captions are plain char literals, so they must be compiled as UTF-8 for fromUtf8 to
        // read them correctly.
        s->Caption(r, QString::fromUtf8(q.caption));
        s->Choice(r, field(q.column));
        s->Stretch(r);
    }
    s->Line();
    // 15-19: assessment, reporter, unit, source, remark.
    r = s->NewRow();
    s->Caption(r, QStringLiteral("关联性评价  报告人评价:"), true);
    s->Choice(r, field("BAOGAORENPINGJIA"));
    s->Caption(r, QStringLiteral("签名:"));
    // This and the two other signature edits below are read-only; sign() finds them by name and
    // fills them together.
    s->ShownEdit(r, QStringLiteral("Edit_BaoGaoRenPingJia_QianMing"), 80);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("            报告单位评价:"), true);
    s->Choice(r, field("BAOGAODANWEIPINGJIA"));
    s->Caption(r, QStringLiteral("签名:"));
    s->ShownEdit(r, QStringLiteral("Edit_BaoGaoDanWeiPingJia_QianMing"), 80);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("报告人信息  联系电话"), true);
    s->Edit(r, QStringLiteral("Edit_BaoGaoRen_DianHua"), 110);
    s->Caption(r, QStringLiteral("职业:"));
    s->Choice(r, field("BAOGAOREN_ZHIYE"));
    s->Edit(r, QStringLiteral("Edit_BaoGaoRenZhiYe_QiTa_WenBen"), 80);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("            电子邮箱"), true);
    s->Edit(r, QStringLiteral("Edit_BaoGaoRen_DianZiYouXiang"), 160);
    s->Caption(r, QStringLiteral("签名:"));
    s->ShownEdit(r, QStringLiteral("Edit_BaoGaoRen_MingCheng"), 80);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("报告单位信息  单位名称"), true);
    s->Edit(r, QStringLiteral("Edit_BaoGaoDanWei_MingCheng"), 140);
    s->Caption(r, QStringLiteral("联系人"));
    s->Edit(r, QStringLiteral("Edit_BaoGaoDanWei_LianXiRen"), 80);
    s->Caption(r, QStringLiteral("电话"));
    s->Edit(r, QStringLiteral("Edit_BaoGaoDanWei_DianHua"), 100);
    s->Caption(r, QStringLiteral("报告日期"));
    Edit_BaoGaoRiQi = s->DateEdit(r, QStringLiteral("Edit_BaoGaoRiQi"));
    r = s->NewRow();
    s->Caption(r, QStringLiteral("生产企业请填写信息来源:"), true);
    s->Choice(r, field("SHENGCHANQIYE_XINXILAIYUAN"));
    s->Edit(r, QStringLiteral("Edit_ShengChanQiYe_XinXiLaiYuan_QiTa_WenBen"), 80);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("备  注"));
    s->Edit(r, QStringLiteral("Edit_BeiZhuXinXi"), 400);
    return s;
}

QString TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::ProposedPictureName() const
{
    // The date is typed as eight digits, so 20200721 is followed directly by the patient's name.
    // The fallback title is used when neither leaves a usable character.
    return SafePictureFileName(Edit_BaoGaoRiQi->text() + Edit_BR_XingMing->text(), QStringLiteral("药品不良反应报告"));
}

// Puts one name into all three signature edits: the current user's for a new report, the author's
// for one from the list. findChild gives null for an unknown name, so renaming one of these edits
// in buildSheet means changing it here too.
void TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::sign(const QString &name)
{
    for (const char *edit : {"Edit_BaoGaoRenPingJia_QianMing", "Edit_BaoGaoDanWeiPingJia_QianMing", "Edit_BaoGaoRen_MingCheng"})
        Sheet()->findChild<QLineEdit *>(QLatin1String(edit))->setText(name);
}

// Sets the starting values of a new report from the patient, the clinic and the user. A patient
// without a valid birth date leaves that edit empty, because an invalid QDate formats to an empty
// string.
void TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::PrefillNewReport(const TPatientData &pd)
{
    auto edit = [this](const char *name) { return Sheet()->findChild<QLineEdit *>(QLatin1String(name)); };
    Edit_BR_XingMing->setText(pd.aac003.toString());
    ShowSex(RadioButton_BR_Nan, RadioButton_BR_Nv, pd.xb.toString());
    Edit_BR_ChuShengRiQi->setText(pd.csrq.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    Edit_BR_MinZu->setText(Trimmed(pd.MinZu));
    // Two decimals are always written: 65.5 becomes "65.50", and a value that does not convert
    // becomes "0.00".
    edit("Edit_BR_TiZhong")->setText(QString::number(pd.TiZhong.toDouble(), 'f', 2));
    Edit_BR_LianXiFangShi->setText(Trimmed(pd.lxdh));
    const QString clinic = QString::fromUtf8(_TAPPConfig_Rec::JiGouMingCheng_JianCheng);
    edit("Edit_BR_YiYuanMingCheng")->setText(clinic);
    edit("Edit_BaoGaoDanWei_MingCheng")->setText(clinic);
    Sheet()->findChild<QRadioButton *>(QStringLiteral("RadioButton_BaoGaoDanWeiLeiBie_YiLiaoJiGou"))->setChecked(true);
    // Without user data the signatures, the contact person and both telephone edits are set to
    // empty text.
    const QString name = m_pUSD ? m_pUSD->UserName : QString();
    sign(name);
    edit("Edit_BaoGaoDanWei_LianXiRen")->setText(name);
    edit("Edit_BaoGaoRen_DianHua")->setText(m_pUSD ? m_pUSD->UserTelNo : QString());
    edit("Edit_BaoGaoDanWei_DianHua")->setText(m_pUSD ? m_pUSD->XiTongGuiZeCanShuRec.GLO_JIGOUDIANHUA : QString());
    Edit_BaoGaoRiQi->setText(SheetDate(MyDataModule->DBExecProc_GetDBServerDateTime()));
}

// Shows the patient and author of a listed report. The signatures come from the row's USERSN and
// not from the current user, so opening a colleague's report keeps the colleague's name on it.
void TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::ShowListRow(const std::function<QVariant(const char *)> &row)
{
    sign(AuthorName(row("USERSN").toLongLong()));
    Edit_BR_XingMing->setText(Trimmed(row("AAC003")));
    Edit_BR_ChuShengRiQi->setText(row("CSRQ").toDate().toString(QStringLiteral("yyyy-MM-dd")));
    Edit_BR_MinZu->setText(Trimmed(row("MINZU")));
    Edit_BR_LianXiFangShi->setText(Trimmed(row("LXDH")));
    ShowSex(RadioButton_BR_Nan, RadioButton_BR_Nv, row("XB").toString());
}

// Refuses a report that has no patient: a key of 0 or below counts as none chosen. The message is
// tied to the name edit, which is read-only and gets its text from the patient's data.
bool TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::CheckBeforeDates()
{
    if (State().Patient <= 0) {
        RefuseAt(Edit_BR_XingMing, _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_WuBingRen);
        return false;
    }
    return true;
}

// These are column names, not object names of edits. The event comes first, then the report date,
// then the death.
QStringList TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::DatesInCheckOrder() const
{
    return {QStringLiteral("FASHENGSHIJIAN"), QStringLiteral("BAOGAORIQI"), QStringLiteral("JIEGUO_SIWANGSIJIAN")};
}

QString TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::DeleteQuestion(const std::function<QVariant(const char *)> &row) const
{
    // The values follow the order of the placeholders in the message: report day, patient, event.
    // Changing one side alone would mix them up in the question.
    return FormatText(_ucsvYaoPinBuLiangFanYingBaoGao_QueRenShanChu,
                      {DayText(row("BAOGAORIQI")), Trimmed(row("AAC003")), Trimmed(row("SHIJIANMINGCHENG"))});
}

// Fills one drug line from a picked item. A cancelled pick or an item without report data returns
// before any edit is touched, so what was typed there stays.
void TYaoPinBuLiangFanYingJiShiJianBaoGaoFrm::PickDrug(int tag)
{
    const auto chosen = TPick::Item(this, m_pUSD);
    if (!chosen)
        return;
    const auto drug = PublicHealthReportData(*MyDataModule).ReadReportDrug(chosen->MLSN);
    if (!drug)
        return;
    const int line = tag / 10 == 1 ? tag - 11 : tag - 21 + 3;
    if (line < 0 || line > 5)
        return;
    static const char *const lines[] = {"HY1", "HY2", "HY3", "BY1", "BY2", "BY3"};
    auto edit = [this, line](const char *column) {
        return Sheet()->findChild<QLineEdit *>(QStringLiteral("Edit_") + QLatin1String(lines[line]) + QLatin1Char('_') +
                                               QLatin1String(column));
    };
    // Four of the eight edits are overwritten. Trade name, batch, period of use and reason are
    // left for the user, so after a second pick they still hold what was entered for the earlier
    // drug.
    edit("PiZhunWenHao")->setText(drug->PZWH);
    edit("TongYongMingCheng")->setText(drug->MC + QLatin1Char('(') + drug->JX + QLatin1Char(')'));
    edit("ShengChanChangJia")->setText(drug->SCDWDZ);
    edit("YongFaYongLiang")->setText(drug->YPCFYF1);
}
