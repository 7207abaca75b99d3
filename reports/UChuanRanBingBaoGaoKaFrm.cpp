/*
 * Lays out the sheet of the infectious disease report card and gives the base report form what is
 * particular to this card: list fields and columns, prefilled values, the check of the patient and
 * the question before deleting. Choices and disease check boxes are generated from the form
 * definition, while the plain edits are placed by hand. Object names connect the parts, since
 * widgets without a member are looked up by name later. The constructor builds the sheet, passes
 * it with the list settings to SetUp, and only then adjusts single widgets.
 */
#include "UChuanRanBingBaoGaoKaFrm.h"

#include "UGloResourceString.h"
#include "UGloResourceString_Reports.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UPeriodQueryKit.h"
#include "UReportSheet.h"
#include "UTextFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

// Precondition: the column is part of the form definition. A misspelled name stops at the
// assertion in a debug build.
const TFormField &field(const char *column)
{
    const TFormField *f = InfectiousDiseaseCardForm().Field(QLatin1String(column));
    Q_ASSERT(f);
    return *f;
}

} // namespace

// The base class gets the form definition first; the local list record then collects everything
// the list page needs before SetUp receives it together with the sheet.
TChuanRanBingBaoGaoKaFrm::TChuanRanBingBaoGaoKaFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : TReportFormFrm(Owner, usd, InfectiousDiseaseCardForm())
{
    setObjectName(QStringLiteral("ChuanRanBingBaoGaoKaFrm"));
    setWindowTitle(QStringLiteral("传染病报告卡管护"));
    TListSetUp list;
    list.SheetTab = QStringLiteral("报告卡填写");
    list.ListTab = QStringLiteral("已开报告卡处理");
    list.Begin = QStringLiteral("填卡起始日期");
    list.End = QStringLiteral("填卡截至日期");
    list.DeleteCaption = QStringLiteral("删除报告卡");
    list.LoadCaption = QStringLiteral("打开报告卡");
    // Holds more fields than the grid shows: USERSN, AAC002 and WORKPLACE have no column but are
    // read by ShowListRow. Removing a field because it is not displayed would break the loading of
    // a card.
    list.Fields = {{QStringLiteral("LIUSHUISN"), QMetaType::LongLong},
                   {QStringLiteral("R_GUID")},
                   {QStringLiteral("USERSN"), QMetaType::LongLong},
                   {QStringLiteral("KAPIANBIANHAO")},
                   {QStringLiteral("BINGRENSN"), QMetaType::LongLong},
                   {QStringLiteral("TIANKARIQI"), QMetaType::QDateTime, QString(), DayText},
                   {QStringLiteral("FABINGRIQI"), QMetaType::QDateTime, QString(), DayText},
                   {QStringLiteral("BEIZHUXINXI")},
                   {QStringLiteral("BINGRENXINGMING")},
                   {QStringLiteral("BINGRENXINGMING_JIAZHANG")},
                   {QStringLiteral("USERNAME")},
                   {QStringLiteral("LXDH")},
                   {QStringLiteral("XB")},
                   AgeField(QStringLiteral("CSRQ")),
                   {QStringLiteral("AAC002")},
                   {QStringLiteral("WORKPLACE")}};
    // The column headed 年龄 is bound to the birth date field CSRQ, which AgeField declares;
    // ShowListRow reads the same field as a date.
    list.Columns = {{QStringLiteral("流水号"), QStringLiteral("LIUSHUISN"), 70},
                    {QStringLiteral("报告人"), QStringLiteral("USERNAME"), 90},
                    {QStringLiteral("填卡日期"), QStringLiteral("TIANKARIQI"), 90},
                    {QStringLiteral("卡片编号"), QStringLiteral("KAPIANBIANHAO"), 100},
                    {QStringLiteral("发病日期"), QStringLiteral("FABINGRIQI"), 90},
                    {QStringLiteral("病人ID"), QStringLiteral("BINGRENSN"), 70},
                    {QStringLiteral("姓名"), QStringLiteral("BINGRENXINGMING"), 80},
                    {QStringLiteral("家长姓名"), QStringLiteral("BINGRENXINGMING_JIAZHANG"), 80},
                    {QStringLiteral("性别"), QStringLiteral("XB"), 40},
                    {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 80},
                    {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 100},
                    {QStringLiteral("报告单备注"), QStringLiteral("BEIZHUXINXI"), 160}};
    list.FilterField = QStringLiteral("BINGRENXINGMING");
    // buildSheet() runs while the arguments are evaluated, so the widget members are set before
    // SetUp starts. The lookup through Sheet() has to come after this call.
    SetUp(buildSheet(), list);
    // The age in whole numbers of its unit: at most two digits.
    auto *age = Sheet()->findChild<QLineEdit *>(QStringLiteral("Edit_BR_ShiZuNianLing"));
    // The two limits differ in reach: the maximum length also cuts text set by code, while the
    // validator acts on what the user types. The pattern allows zero digits so that the age can be
    // cleared again; "12" is accepted, and the letter in "1a" is refused.
    age->setMaxLength(2);
    age->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), age));
}

// Builds the sheet from top to bottom. r is the row being filled and each helper adds to it, so
// the order of the statements is the order on the card. The object names given here are the keys
// for findChild in the constructor and in PrefillNewReport, so a rename must be made in both
// places.
TReportSheet *TChuanRanBingBaoGaoKaFrm::buildSheet()
{
    auto *s = new TReportSheet(this, QStringLiteral("Rectangle_BaoGaoKa"), 950, QColor(0xFF, 0xFA, 0xF0));
    QHBoxLayout *r = s->NewRow();
    s->Stretch(r);
    s->Caption(r, QStringLiteral("中华人民共和国传染病报告卡"), true)->setStyleSheet(QStringLiteral("font-size: 20px;"));
    s->Stretch(r);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("卡片编号:"));
    Edit_KaPianBianHao = s->Edit(r, QStringLiteral("Edit_KaPianBianHao"), 120, 0);
    s->Caption(r, QStringLiteral("  报卡类别:"));
    s->Choice(r, field("BAOKALEIBIE"));
    s->Stretch(r);
    s->Line();
    r = s->NewRow();
    s->Caption(r, QStringLiteral("患者姓名*:"));
    Edit_BR_XingMing = s->Edit(r, QStringLiteral("Edit_BR_XingMing"), 90);
    s->Caption(r, QStringLiteral("(患儿家长姓名:"));
    s->Edit(r, QStringLiteral("Edit_BR_XingMing_JiaZhang"), 90);
    s->Caption(r, QStringLiteral(")  身份证号:"));
    // ShownEdit is used for values that do not belong to the user's input on the card: identity
    // number, birth date, work place, telephone and the filling doctor. PrefillNewReport and
    // ShowListRow set them.
    Edit_BR_ShenFenZhengHao = s->ShownEdit(r, QStringLiteral("Edit_BR_ShenFenZhengHao"), 170);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("性别:"));
    // A group of their own keeps these two buttons exclusive to each other only. They are disabled
    // because the sex comes from the patient's record through ShowSex.
    QButtonGroup *sex = s->Group();
    RadioButton_BR_Nan = s->Radio(r, sex, QStringLiteral("RadioButton_BR_Nan"), QStringLiteral("男"));
    RadioButton_BR_Nv = s->Radio(r, sex, QStringLiteral("RadioButton_BR_Nv"), QStringLiteral("女"));
    RadioButton_BR_Nan->setEnabled(false);
    RadioButton_BR_Nv->setEnabled(false);
    s->Caption(r, QStringLiteral("  出生日期:"));
    Edit_BR_ChuShengRiQi = s->ShownEdit(r, QStringLiteral("Edit_BR_ChuShengRiQi"), 90, 0);
    s->Caption(r, QStringLiteral("(如出生日期不详,实足年龄:"));
    s->Edit(r, QStringLiteral("Edit_BR_ShiZuNianLing"), 40, 0);
    s->Caption(r, QStringLiteral("年龄单位:"));
    s->Choice(r, field("BINGRENSHIZUNIANLING_DANWEI"));
    s->Caption(r, QStringLiteral(")"));
    s->Stretch(r);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("工作单位:"));
    Edit_BR_GongZuoDanWei = s->ShownEdit(r, QStringLiteral("Edit_BR_GongZuoDanWei"), 200);
    s->Caption(r, QStringLiteral("联系电话:"));
    Edit_BR_LianXiDianHua = s->ShownEdit(r, QStringLiteral("Edit_BR_LianXiDianHua"), 120);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("病人属于:"));
    s->Choice(r, field("BINGRENSHUYU"));
    s->Stretch(r);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("现住址(详填):"));
    // Pairs of the edit's object name and the caption that follows it, in sheet order. The
    // captions are UTF-8 and need fromUtf8; the names are plain ASCII.
    const struct {
        const char *edit;
        const char *after;
    } address[] = {{"Edit_DZ_Sheng", "省"}, {"Edit_DZ_Shi", "市"}, {"Edit_DZ_Xian", "县(区)"},
                   {"Edit_DZ_XiangZhen", "乡(镇、街道)"}, {"Edit_DZ_MenPaiHao", "村(门牌号)"}};
    for (const auto &a : address) {
        s->Edit(r, QLatin1String(a.edit), 70);
        s->Caption(r, QString::fromUtf8(a.after));
    }
    // The occupations in three rows of six.
    const TFormField &job = field("HUANZHEZHIYE");
    QButtonGroup *jobs = nullptr;
    // For 18 buttons the rows start at 0, 6 and 12 and cover 0-5, 6-11 and 12-17. qMin cuts a
    // short last row: with 20 buttons, a fourth row would cover 18-19. The group returned by one
    // call is handed to the next, so the occupations stay a single choice across all rows.
    for (int from = 0; from < job.Widgets.size(); from += 6) {
        r = s->NewRow();
        s->Caption(r, from == 0 ? QStringLiteral("患者职业:") : QStringLiteral("               "));
        jobs = s->Choice(r, job, from, qMin(from + 5, int(job.Widgets.size()) - 1), jobs);
        // True for the last row only (12 + 6 >= 18), which puts the free text edit behind the last
        // occupation.
        if (from + 6 >= job.Widgets.size())
            s->Edit(r, QStringLiteral("Edit_HuanZheZhiYe_QiTa"), 80);
        s->Stretch(r);
    }
    r = s->NewRow();
    s->Caption(r, QStringLiteral("病例分类:"));
    s->Choice(r, field("BINGLIFENLEI"));
    s->Stretch(r);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("               "));
    s->Choice(r, field("BINGLIFENLEI_JIMANXING"));
    s->Stretch(r);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("发病日期*:"));
    s->DateEdit(r, QStringLiteral("Edit_FaBingRiQi"));
    s->Caption(r, QStringLiteral("诊断日期*:"));
    s->DateEdit(r, QStringLiteral("Edit_ZhenDuanRiQi"));
    s->Caption(r, QStringLiteral("死亡日期:"));
    s->DateEdit(r, QStringLiteral("Edit_SiWangRiQi"));
    s->Stretch(r);
    s->Line();
    // The diseases as a flowing grid of check boxes.
    auto *diseases = new QGridLayout;
    // Counts only the flag fields, not all fields of the form, so the grid has no gaps. Five boxes
    // go into a row: the seventh box has n = 6 and lands in row 1, column 1, both counted from 0.
    int n = 0;
    for (const TFormField &f : InfectiousDiseaseCardForm().Fields()) {
        if (f.Kind != TFormFieldKind::Flag)
            continue;
        auto *box = new QCheckBox(f.Caption, s);
        // The box takes the widget name from the definition, so a flag added there appears here
        // without a change to this method.
        box->setObjectName(f.Widgets.first());
        diseases->addWidget(box, n / 5, n % 5);
        ++n;
    }
    // The heading row is created after the boxes but before AddRow puts the grid on the sheet,
    // which is why it stands above them.
    s->Caption(s->NewRow(), QStringLiteral("甲类传染病、乙类传染病、丙类传染病:"), true);
    s->AddRow(diseases);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("其他法定管理以及重点监测传染病:"));
    s->Edit(r, QStringLiteral("Edit_JB_QITACHUANRANBING"), 300);
    s->Line();
    r = s->NewRow();
    s->Caption(r, QStringLiteral("订正病名:"));
    s->Edit(r, QStringLiteral("Edit_DINGZHENGBINGMING"), 160);
    s->Caption(r, QStringLiteral("退卡原因:"));
    s->Edit(r, QStringLiteral("Edit_TUIKAYUANYIN"), 160);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("报告单位:"));
    s->Edit(r, QStringLiteral("Edit_BAOGAODANWEI"), 200);
    s->Caption(r, QStringLiteral("联系电话:"));
    s->Edit(r, QStringLiteral("Edit_DanWeiLianXiDianHua"), 120);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("填卡医生:"));
    Edit_TianKaYiSheng = s->ShownEdit(r, QStringLiteral("Edit_TianKaYiSheng"), 100, 0);
    s->Caption(r, QStringLiteral("填卡日期*:"));
    s->DateEdit(r, QStringLiteral("Edit_TIANKARIQI"));
    s->Stretch(r);
    r = s->NewRow();
    s->Caption(r, QStringLiteral("备注:"));
    s->Edit(r, QStringLiteral("Edit_BEIZHUXINXI"), 400);
    return s;
}

// Joins card number and patient name without a separator, so "12" and "ABC" become "12ABC", and
// passes the result through SafePictureFileName because both parts are typed text.
QString TChuanRanBingBaoGaoKaFrm::ProposedPictureName() const
{
    return SafePictureFileName(Edit_KaPianBianHao->text() + Edit_BR_XingMing->text(), QStringLiteral("传染病报告卡"));
}

// Fills a new card from the patient's record, the logged-in user and the institution's settings.
// Null values of the record turn into empty edits.
void TChuanRanBingBaoGaoKaFrm::PrefillNewReport(const TPatientData &pd)
{
    // Reaches edits that have no member. The result is used directly, so each name must be one
    // that buildSheet() creates.
    auto edit = [this](const char *name) { return Sheet()->findChild<QLineEdit *>(QLatin1String(name)); };
    Edit_BR_XingMing->setText(pd.aac003.toString());
    edit("Edit_BR_XingMing_JiaZhang")->setText(pd.ContactPerson.toString());
    Edit_BR_ShenFenZhengHao->setText(pd.aac002.toString());
    ShowSex(RadioButton_BR_Nan, RadioButton_BR_Nv, pd.xb.toString());
    // A missing birth date is an invalid QDate and leaves the edit empty.
    Edit_BR_ChuShengRiQi->setText(pd.csrq.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    Edit_BR_GongZuoDanWei->setText(pd.WorkPlace.toString());
    Edit_BR_LianXiDianHua->setText(pd.lxdh.toString());
    edit("Edit_TIANKARIQI")->setText(SheetDate(QDateTime::currentDateTime()));
    // Without user data the doctor stays empty, as does the institution's telephone number below.
    Edit_TianKaYiSheng->setText(m_pUSD ? m_pUSD->UserName : QString());
    edit("Edit_BAOGAODANWEI")->setText(QString::fromUtf8(_TAPPConfig_Rec::JiGouMingCheng_JianCheng));
    edit("Edit_DanWeiLianXiDianHua")->setText(m_pUSD ? m_pUSD->XiTongGuiZeCanShuRec.GLO_JIGOUDIANHUA : QString());
    // A new card starts with a report kind already selected. The button's name comes from the
    // BAOKALEIBIE field of the form definition.
    Sheet()->findChild<QRadioButton *>(QStringLiteral("RadioButton_BaoKaLeiBie_ChuCi"))->setChecked(true);
}

// Sets only the display values that come from the list row. The doctor is looked up by the row's
// USERSN, so a loaded card shows its own author and not the current user. Each name passed to row
// must be among the list fields set up in the constructor.
void TChuanRanBingBaoGaoKaFrm::ShowListRow(const std::function<QVariant(const char *)> &row)
{
    Edit_TianKaYiSheng->setText(AuthorName(row("USERSN").toLongLong()));
    Edit_BR_ShenFenZhengHao->setText(Trimmed(row("AAC002")));
    Edit_BR_ChuShengRiQi->setText(row("CSRQ").toDate().toString(QStringLiteral("yyyy-MM-dd")));
    Edit_BR_GongZuoDanWei->setText(Trimmed(row("WORKPLACE")));
    Edit_BR_LianXiDianHua->setText(Trimmed(row("LXDH")));
    ShowSex(RadioButton_BR_Nan, RadioButton_BR_Nv, row("XB").toString());
}

// Needs both a chosen patient and a name. The name edit is open for typing, so a name alone does
// not prove that a patient was picked; a name of blanks counts as empty.
bool TChuanRanBingBaoGaoKaFrm::CheckBeforeDates()
{
    if (State().Patient <= 0 || TrimBlanks(Edit_BR_XingMing->text()).isEmpty()) {
        RefuseAt(Edit_BR_XingMing, _ucsvYaoPinBuLiangFanYingBaoGao_BaoCunCuoWu_WuBingRen);
        return false;
    }
    return true;
}

// These are column names of the form, not object names of edits. The date of death comes last,
// although the sheet shows it before the filling date.
QStringList TChuanRanBingBaoGaoKaFrm::DatesInCheckOrder() const
{
    return {QStringLiteral("FABINGRIQI"), QStringLiteral("ZHENDUANRIQI"), QStringLiteral("TIANKARIQI"),
            QStringLiteral("SIWANGRIQI")};
}

// Takes date and name from the list row and not from the open sheet, which may hold a different
// card. The order of the two values must fit the placeholders of the resource text.
QString TChuanRanBingBaoGaoKaFrm::DeleteQuestion(const std::function<QVariant(const char *)> &row) const
{
    return FormatText(_ucsvChuanRanBingBaoGaoKa_QueRenShanChu, {DayText(row("TIANKARIQI")), Trimmed(row("BINGRENXINGMING"))});
}
