/*
 * Shows a window that lists deleted outpatient records for a period, optionally narrowed to one
 * person who deleted them. The constructor builds the conditions on top and the result grid below,
 * with fields() describing the data and columns() what the grid shows of it. A click on the query
 * button closes the old result, runs the query with the current conditions and shows the new rows.
 * Constructor and destructor each send a message about the window, and the two form a pair.
 */
#include "UYiCheXiaoMenZhenDengJiRiZhiChaXun.h"

#include "UClinicQueryData.h"
#include "UExportPopup.h"
#include "UListFields.h"
#include "UMainDataModule.h"
#include "UPeriodQueryKit.h"
#include "UQueryKitData.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Describes the columns of the query result, with text functions for those whose stored value is
// not what the user should read. The names must match the query's columns, and columns() refers to
// them again.
QVector<TMemField> fields()
{
    TMemField kind{QStringLiteral("SHIFOUZHONGYI"), QMetaType::Bool};
    // True reads 中 and false 西. A null value converts to false and so also shows 西.
    kind.OnGetText = [](const QVariant &v) { return v.toBool() ? QStringLiteral("中") : QStringLiteral("西"); };
    TMemField temperature{QStringLiteral("TIWEN"), QMetaType::Double};
    // No temperature taken (-1) or none stored: an empty cell; else the number as it is.
    temperature.OnGetText = [](const QVariant &v) {
        // 36.5 shows as "36.5", and a stored 0 as "0", since only values below zero count as not
        // taken.
        return v.isNull() || v.toDouble() < 0 ? QString() : QString::number(v.toDouble());
    };
    QVector<TMemField> f;
    for (const char *text : {"USERNAME", "CHEXIAOZHEMINGCHENG", "AAC002", "AAC003", "XB", "LXDZ_TXDZ", "MENZHENLEIXING",
                             "CHUZHENFUZHEN", "ZHUSHU", "BINGSHI", "TIGEJIANCHA", "FUZHUJIANCHA", "MENZHENZHENDUAN",
                             "MENZHENCHULI", "MENZHENYIZHU", "CHEXIAOBEIZHUXINXI", "ICDBIANMA"})
        f << TextField(QLatin1String(text));
    // Of these keys only BINGRENSN has a grid column; the other three are in the data but not
    // shown.
    for (const char *key : {"MENZHENJILUSN", "SHUXIEZHESN", "BINGRENSN", "CHEXIAOZHESN"})
        f << KeyField(QLatin1String(key));
    // AgeField receives the visit time beside the birth date, so both fields have to stay in the
    // result for the age column.
    f << AgeField(QStringLiteral("CSRQ"), QStringLiteral("MENZHENSHIJIAN")) << DateField(QStringLiteral("MENZHENSHIJIAN"))
      << DateTimeField(QStringLiteral("CHEXIAOSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")) << temperature << kind;
    return f;
}

// Caption, field and width of the grid columns from left to right. Each field named here must
// exist in fields(); the age column is bound to CSRQ, the birth date.
QVector<TLinkGridColumn> columns()
{
    return {{QStringLiteral("删除时间"), QStringLiteral("CHEXIAOSHIJIAN"), 130},
            {QStringLiteral("删除者"), QStringLiteral("CHEXIAOZHEMINGCHENG"), 80},
            {QStringLiteral("分类"), QStringLiteral("SHIFOUZHONGYI"), 40},
            {QStringLiteral("门诊时间"), QStringLiteral("MENZHENSHIJIAN"), 90},
            {QStringLiteral("初/复"), QStringLiteral("CHUZHENFUZHEN"), 50},
            {QStringLiteral("门诊类型"), QStringLiteral("MENZHENLEIXING"), 80},
            {QStringLiteral("人员ID"), QStringLiteral("BINGRENSN"), 70},
            {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
            {QStringLiteral("性别"), QStringLiteral("XB"), 40},
            {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 80},
            {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 160},
            {QStringLiteral("体温"), QStringLiteral("TIWEN"), 50},
            {QStringLiteral("主述"), QStringLiteral("ZHUSHU"), 160},
            {QStringLiteral("病史"), QStringLiteral("BINGSHI"), 160},
            {QStringLiteral("查体"), QStringLiteral("TIGEJIANCHA"), 160},
            {QStringLiteral("辅助检查"), QStringLiteral("FUZHUJIANCHA"), 160},
            {QStringLiteral("诊断"), QStringLiteral("MENZHENZHENDUAN"), 160},
            {QStringLiteral("处理"), QStringLiteral("MENZHENCHULI"), 160},
            {QStringLiteral("医嘱"), QStringLiteral("MENZHENYIZHU"), 160},
            {QStringLiteral("门诊者"), QStringLiteral("USERNAME"), 80},
            {QStringLiteral("删除备注信息"), QStringLiteral("CHEXIAOBEIZHUXINXI"), 160},
            {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 100}};
}

} // namespace

// Qt::Window makes this a window of its own even with an Owner, which still deletes it as its
// child. The steps depend on each other: the date edits exist before the preset menu, and the
// result before its filter and export are set.
TYiCheXiaoMenZhenDengJiRiZhiChaXun::TYiCheXiaoMenZhenDengJiRiZhiChaXun(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("YiCheXiaoMenZhenDengJiRiZhiChaXun"));
    setWindowTitle(QStringLiteral("已删除门诊登记日志查询"));
    resize(1240, 720);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeTitleBanner(this, QStringLiteral("已删除门诊日志查询")));
    auto *expander = new TExpander(this, QStringLiteral("Expander_TiaoJian"), QStringLiteral("查询组合条件"));
    QWidget *box = expander->Content();
    auto *conditions = new QHBoxLayout(box);
    DateEdit_Dt1 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt2"));
    // The menu is given both date edits, so a preset period can fill them; they must be created
    // before it.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    AddCaptioned(conditions, QStringLiteral("删除起始日期"), DateEdit_Dt1);
    AddCaptioned(conditions, QStringLiteral("删除截至日期"), DateEdit_Dt2);
    Edit_ShanChuZhe = new TPickEdit(box, QStringLiteral("Edit_ShanChuZhe"), QStringLiteral("CornerButton_ZhiDingYiSheng"));
    // The list of doctors is read when the popup calls the function, not while the window is being
    // built. The chosen person reaches the query through the edit's Tag().
    PopupMenu_ShanChuZhe = new TDoctorPopup(Edit_ShanChuZhe, QStringLiteral("PopupMenu_ShanChuZhe"),
                                            QStringLiteral("不指定人员"), QStringLiteral("MenuItem_ZhiDingShanChuZhe"),
                                            QStringLiteral("指定一个删除者"),
                                            [] { return TQueryKitData(*MyDataModule).ReadDoctorList(); });
    AddCaptioned(conditions, QStringLiteral("指定删除者"), Edit_ShanChuZhe);
    Button_ChaXun = MakeButton(box, QStringLiteral("Button_ChaXun"), QStringLiteral("执行查询"));
    conditions->addWidget(Button_ChaXun);
    conditions->addStretch(1);
    layout->addWidget(expander);
    MZRZ = new TQueryResult(this,
                            {QStringLiteral("StringGrid_MZRZ"), QStringLiteral("FDQuery_MZRZ"),
                             QStringLiteral("Edit_JieGuoZhongJianSuo"), QString(),
                             QStringLiteral("CornerButton_ExportToXls")},
                            fields(), columns());
    // The search within the result works on the patient's name, the AAC003 field.
    MZRZ->SetFilterFields({{QStringLiteral("AAC003")}});
    m_export = new TExportPopup(this);
    MZRZ->SetExport(m_export, m_pUSD);
    LayOutResult(layout, MZRZ);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);

    connect(Button_ChaXun, &QPushButton::clicked, this, &TYiCheXiaoMenZhenDengJiRiZhiChaXun::Button_ChaXunClick);
    // Closing alone does not send the removal message below; that happens when the object is
    // destroyed.
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    // Sent last, when the window has its title and all its widgets. The destructor sends the
    // counterpart, so an early return added above would leave that one without its partner.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

TYiCheXiaoMenZhenDengJiRiZhiChaXun::~TYiCheXiaoMenZhenDengJiRiZhiChaXun()
{
    // Sent from the destructor body, where the widget and its children still exist; QWidget's own
    // destructor deletes the children afterwards.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

void TYiCheXiaoMenZhenDengJiRiZhiChaXun::Button_ChaXunClick()
{
    // The old result is closed before the query starts, because Run is evaluated only as the
    // argument of Show on the next line. If Run throws, Show is not reached and the old result
    // stays closed.
    MZRZ->Close();
    // The temporary query object lives until the end of this statement, so it still exists while
    // Show works on what Run returned.
    MZRZ->Show(TDeletedOutpatientLogQuery(*MyDataModule).Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2), Edit_ShanChuZhe->Tag()));
}
