/*
 * Builds a window that lists revoked outpatient order sheets above a panel with the lines of one
 * sheet. Button_TongJiClick passes the period, patient and operator from the condition box to
 * TRevokedOrderQuery and puts the resulting rows into DanJu. From there showLines takes over: it
 * runs after each query and on each RecNoChanged of DanJu, fills four read-only boxes and loads
 * the lines into YiZhuMingXi. Button2Click changes only the visibility of the panel, so its
 * content is already current when it opens. The constructor and destructor send a matching pair of
 * messages that announce the window and withdraw it.
 */
#include "UYiCheXiaoYiZhuDanChaXunFrm.h"

#include "UClinicQueryData.h"
#include "UExportPopup.h"
#include "UGloResourceString.h"
#include "UListFields.h"
#include "UMainDataModule.h"
#include "UPeriodQueryKit.h"
#include "UQueryKitData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Read-only but left enabled, so the text can still be selected and copied. The parent owns the
// box; callers pass the detail panel, so the boxes hide and show with it.
QLineEdit *shownBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

} // namespace

// Qt::Window gives a separate top-level window although Owner remains its parent and deletes it.
// The signal of DanJu is connected near the end because showLines uses YiZhuMingXi and the four
// boxes, which must exist before the first move in the list can reach it.
TYiCheXiaoYiZhuDanChaXunFrm::TYiCheXiaoYiZhuDanChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("YiCheXiaoYiZhuDanChaXunFrm"));
    setWindowTitle(QStringLiteral("已撤销门诊医嘱查询"));
    resize(1240, 720);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MakeTitleBanner(this, QStringLiteral("已撤销门诊医嘱查询")));
    auto *expander = new TExpander(this, QStringLiteral("Expander_TiaoJian"), QStringLiteral("查询当前单据组合条件"));
    QWidget *box = expander->Content();
    auto *conditions = new QHBoxLayout(box);
    DateEdit_Dt1 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(box, QStringLiteral("DateEdit_Dt2"));
    // Takes both date editors as arguments, so it has to be created after them; before that the
    // two members hold no valid pointer.
    PopupMenu_ShiJianDuanXuanZe =
        new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_ShiJianDuanXuanZe"), DateEdit_Dt1, DateEdit_Dt2);
    AddCaptioned(conditions, QStringLiteral("撤销起始日期"), DateEdit_Dt1);
    AddCaptioned(conditions, QStringLiteral("撤销截至日期"), DateEdit_Dt2);
    // The text here is for the reader. The query takes the key from Tag(), which PickPatient is
    // given this editor to fill.
    Edit_BingRenXingMing =
        new TPickEdit(box, QStringLiteral("Edit_BingRenXingMing"), QStringLiteral("CornerButton_ZhiDingJiaoFeiRen"));
    AddCaptioned(conditions, QStringLiteral("指定病人"), Edit_BingRenXingMing);
    ComboBox_CheXiaoZhe = new QComboBox(box);
    ComboBox_CheXiaoZhe->setObjectName(QStringLiteral("ComboBox_CheXiaoZhe"));
    // The operators are read once, while the window is built, so a later change in the doctor list
    // shows only in a newly created window. Button_TongJiClick reads the choice back through
    // ChosenKey.
    FillDoctorList(ComboBox_CheXiaoZhe, TQueryKitData(*MyDataModule).ReadDoctorList());
    AddCaptioned(conditions, QStringLiteral("指定撤销人"), ComboBox_CheXiaoZhe);
    Button_TongJi = MakeButton(box, QStringLiteral("Button_TongJi"), QStringLiteral("执行查询"));
    conditions->addWidget(Button_TongJi);
    conditions->addStretch(1);
    layout->addWidget(expander);
    layout->addWidget(new QLabel(QStringLiteral("已撤销医嘱单查询结果:"), this));

    // The first list names the widgets, the second declares the fields and the third picks the
    // grid columns from those fields by name, so a renamed field must change in both. Some fields,
    // such as CHEXIAOZHESN and CSRQ, have no column. YIZHUJILUSN must stay even if its column
    // goes, because showLines uses it as the key of the lines.
    DanJu = new TQueryResult(
        this,
        {QStringLiteral("StringGrid_TJ"), QStringLiteral("FDQuery_DanJu"), QStringLiteral("Edit_JieGuoZhongJianSuo"),
         QString(), QStringLiteral("CornerButton2")},
        {DateTimeField(QStringLiteral("YIZHUSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
         TextField(QStringLiteral("YONGYAOYIZHU")), TextField(QStringLiteral("LINCHUANGZHENDUAN")),
         FlagField(QStringLiteral("SHOUFEIBIAOZHI")), KeyField(QStringLiteral("YIZHUZHESN")),
         KeyField(QStringLiteral("YIZHUJILUSN")),
         DateTimeField(QStringLiteral("CHEXIAOSHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
         KeyField(QStringLiteral("CHEXIAOZHESN")), TextField(QStringLiteral("CHEXIAOBEIZHUXINXI")),
         TextField(QStringLiteral("ICDBIANMA")), KeyField(QStringLiteral("AAC001")), TextField(QStringLiteral("AAC002")),
         TextField(QStringLiteral("AAC003")), TextField(QStringLiteral("XB")), DateField(QStringLiteral("CSRQ")),
         TextField(QStringLiteral("LXDZ_TXDZ")), TextField(QStringLiteral("USERNAME")),
         TextField(QStringLiteral("CHEXIAOZHEMINGCHENG"))},
        {{QStringLiteral("撤销时间"), QStringLiteral("CHEXIAOSHIJIAN"), 130},
         {QStringLiteral("撤销人"), QStringLiteral("CHEXIAOZHEMINGCHENG"), 80},
         {QStringLiteral("医嘱时间"), QStringLiteral("YIZHUSHIJIAN"), 130},
         {QStringLiteral("医嘱号"), QStringLiteral("YIZHUJILUSN"), 70},
         {QStringLiteral("收费"), QStringLiteral("SHOUFEIBIAOZHI"), 40},
         {QStringLiteral("医嘱者"), QStringLiteral("USERNAME"), 80},
         {QStringLiteral("个人编号"), QStringLiteral("AAC001"), 70},
         {QStringLiteral("性别"), QStringLiteral("XB"), 40},
         {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
         {QStringLiteral("临床诊断"), QStringLiteral("LINCHUANGZHENDUAN"), 160},
         {QStringLiteral("用药医嘱"), QStringLiteral("YONGYAOYIZHU"), 160},
         {QStringLiteral("联系地址"), QStringLiteral("LXDZ_TXDZ"), 160},
         {QStringLiteral("撤销备注信息"), QStringLiteral("CHEXIAOBEIZHUXINXI"), 160},
         {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 100}});
    // Searching within the result looks at the patient's name only.
    DanJu->SetFilterFields({{QStringLiteral("AAC003")}});
    m_export = new TExportPopup(this);
    DanJu->SetExport(m_export, m_pUSD);
    LayOutResult(layout, DanJu);

    // The lines of the current sheet.
    Rectangle_YiZhuDanNeiRong = new QWidget(this);
    Rectangle_YiZhuDanNeiRong->setObjectName(QStringLiteral("Rectangle_YiZhuDanNeiRong"));
    auto *panel = new QVBoxLayout(Rectangle_YiZhuDanNeiRong);
    auto *head = new QHBoxLayout;
    // These four boxes repeat fields of the current row, so the panel still tells which sheet its
    // lines belong to. Only showLines writes to them.
    Edit_CheXiaoShiJian = shownBox(Rectangle_YiZhuDanNeiRong, "Edit_CheXiaoShiJian");
    Edit_BingRen = shownBox(Rectangle_YiZhuDanNeiRong, "Edit_BingRen");
    Edit_YiZhuDanHao = shownBox(Rectangle_YiZhuDanNeiRong, "Edit_YiZhuDanHao");
    Edit_YiZhuShiJian = shownBox(Rectangle_YiZhuDanNeiRong, "Edit_YiZhuShiJian");
    AddCaptioned(head, QStringLiteral("撤销时间"), Edit_CheXiaoShiJian);
    AddCaptioned(head, QStringLiteral("病人姓名"), Edit_BingRen);
    AddCaptioned(head, QStringLiteral("医嘱单号"), Edit_YiZhuDanHao);
    AddCaptioned(head, QStringLiteral("医嘱时间"), Edit_YiZhuShiJian);
    head->addStretch(1);
    Button1 = MakeButton(Rectangle_YiZhuDanNeiRong, QStringLiteral("Button1"), QStringLiteral("关闭明细"));
    head->addWidget(Button1);
    panel->addLayout(head);
    // Declared apart from the other fields because it needs its own display text: true shows the
    // constant, while false and null both give an empty cell, since a null QVariant converts to
    // false.
    TMemField ownSupply{QStringLiteral("SHIFOUZIBEI"), QMetaType::Bool};
    ownSupply.OnGetText = [](const QVariant &v) { return v.toBool() ? _dbFieldValue_Boolean_DummyTrue : QString(); };
    // Only a grid and a data set are named here, without the search box and export button that
    // DanJu has. That is why the grid alone is added to the panel below instead of going through
    // LayOutResult.
    YiZhuMingXi = new TQueryResult(
        Rectangle_YiZhuDanNeiRong, {QStringLiteral("StringGrid_MingXI"), QStringLiteral("FDQuery_YiZhuMingXi")},
        {KeyField(QStringLiteral("YIZHUJILUSN")), KeyField(QStringLiteral("MINGXIJILUSN")), KeyField(QStringLiteral("MLSN")),
         TextField(QStringLiteral("MC")), TextField(QStringLiteral("GG")), TextField(QStringLiteral("DW")),
         TextField(QStringLiteral("FENLEI")), IntegerField(QStringLiteral("YONGLIANG")), IntegerField(QStringLiteral("PINDU")),
         IntegerField(QStringLiteral("TIANSHU")), TextField(QStringLiteral("LINCHUANGYONGLIANG")),
         TextField(QStringLiteral("YONGFA")), PriceField(QStringLiteral("DANJIA_K2")),
         IntegerField(QStringLiteral("FENZUDADANHAO")), IntegerField(QStringLiteral("ZUNEIPAIXUHAO")), ownSupply,
         TextField(QStringLiteral("CAOYAOPAOZHI")), FlagField(QStringLiteral("SHIFOUZHENGDAN")),
         KeyField(QStringLiteral("ZHENGDANLEIXINGSN"))},
        {{QStringLiteral("分类"), QStringLiteral("FENLEI"), 60},
         {QStringLiteral("自备"), QStringLiteral("SHIFOUZIBEI"), 40},
         {QStringLiteral("名称"), QStringLiteral("MC"), 160},
         {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), 50},
         {QStringLiteral("单位"), QStringLiteral("DW"), 50},
         {QStringLiteral("规格"), QStringLiteral("GG"), 100},
         {QStringLiteral("单价"), QStringLiteral("DANJIA_K2"), 70},
         {QStringLiteral("频度"), QStringLiteral("PINDU"), 50},
         {QStringLiteral("天(副)数"), QStringLiteral("TIANSHU"), 60},
         {QStringLiteral("用法"), QStringLiteral("YONGFA"), 120},
         {QStringLiteral("炮制"), QStringLiteral("CAOYAOPAOZHI"), 80},
         {QStringLiteral("临床用量"), QStringLiteral("LINCHUANGYONGLIANG"), 80}});
    panel->addWidget(YiZhuMingXi->Grid, 1);
    layout->addWidget(Rectangle_YiZhuDanNeiRong, 1);
    // Hidden explicitly before the window is first shown; otherwise the panel would appear
    // together with it. Button2Click relies on this same flag.
    Rectangle_YiZhuDanNeiRong->hide();

    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    Button2 = MakeButton(this, QStringLiteral("Button2"), QStringLiteral("显示医嘱单明细"));
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    bar->addWidget(Button2);
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);

    connect(Button_TongJi, &QPushButton::clicked, this, &TYiCheXiaoYiZhuDanChaXunFrm::Button_TongJiClick);
    connect(Button2, &QPushButton::clicked, this, &TYiCheXiaoYiZhuDanChaXunFrm::Button2Click);
    // Hiding the panel directly is enough: Button2Click asks the widget for its state and keeps no
    // flag of its own that could fall out of step.
    connect(Button1, &QPushButton::clicked, Rectangle_YiZhuDanNeiRong, &QWidget::hide);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit_BingRenXingMing->Button(), &QPushButton::clicked, this,
            [this] { PickPatient(this, m_pUSD, Edit_BingRenXingMing); });
    // Every move to another sheet reads its lines, shown or not.
    connect(DanJu->DataSet, &TMemDataSet::RecNoChanged, this, &TYiCheXiaoYiZhuDanChaXunFrm::showLines);

    // Sent last, when the window is completely built.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

TYiCheXiaoYiZhuDanChaXunFrm::~TYiCheXiaoYiZhuDanChaXunFrm()
{
    // Sent from the destructor and not on closing, because closing a widget merely hides it unless
    // WA_DeleteOnClose is set. The children still exist here, as QWidget deletes them after this
    // body has run.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

// The old rows are closed before the query runs, so they are not left standing while the new ones
// are fetched.
void TYiCheXiaoYiZhuDanChaXunFrm::Button_TongJiClick()
{
    DanJu->Close();
    DanJu->Show(TRevokedOrderQuery(*MyDataModule)
                    .Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2), Edit_BingRenXingMing->Tag(), ChosenKey(ComboBox_CheXiaoZhe)));
    // Called directly so that the panel matches the new list even if the current row number ends
    // where it was, for example row 0 before and after, and no RecNoChanged arrives. It also
    // clears the panel when the query finds nothing.
    showLines();
}

void TYiCheXiaoYiZhuDanChaXunFrm::Button2Click()
{
    // isHidden reports only the panel's own flag. isVisible would also be false when a parent is
    // not on screen, and the toggle would then go the wrong way.
    Rectangle_YiZhuDanNeiRong->setHidden(!Rectangle_YiZhuDanNeiRong->isHidden());
}

// The old lines are closed before anything else, so leaving early for want of a current sheet
// leaves an empty grid and not the lines of the previous sheet.
void TYiCheXiaoYiZhuDanChaXunFrm::showLines()
{
    YiZhuMingXi->Close();
    TMemDataSet &rows = *DanJu->DataSet;
    const int r = rows.RecNo();
    // A row counts only if the list is open, has records and has a current one. The signal can
    // also arrive while the list is closed or empty, and the row number must not be used then.
    const bool any = DanJu->IsOpen() && DanJu->RecordCount() > 0 && r >= 0;
    // Without a current row this gives an empty string and never touches the data set, so the
    // assignments below double as clearing the boxes. DisplayText applies the field's format, so
    // times appear to the minute as in the grid.
    auto text = [&](const char *field) {
        return any ? rows.DisplayText(r, rows.FindField(QLatin1String(field))) : QString();
    };
    Edit_CheXiaoShiJian->setText(text("CHEXIAOSHIJIAN"));
    Edit_BingRen->setText(text("AAC003"));
    Edit_YiZhuDanHao->setText(text("YIZHUJILUSN"));
    Edit_YiZhuShiJian->setText(text("YIZHUSHIJIAN"));
    if (!any)
        return;
    // The key is taken from the raw value, not from the display text. Each move in the list costs
    // one such query, even while the panel is hidden.
    YiZhuMingXi->Show(TRevokedOrderQuery(*MyDataModule)
                          .Lines(rows.Value(r, rows.FindField(QStringLiteral("YIZHUJILUSN"))).toLongLong()));
}
