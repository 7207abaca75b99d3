/*
 * Runs the expiry reminder window: a number of days and an optional item go to m_query, and the
 * batches returned are listed by the days they have left. The day count travels as a number and
 * becomes text only when it is displayed or exported. There is no stock class to choose here, so
 * the item is picked without one. The window sends one message when it has been built and the
 * matching one when it is destroyed.
 */
#include "UKuCunYouXiaoQiDaoQiTiXingFrm.h"

#include "UExportPopup.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UStockQueryPicks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Adds the day count to the shared batch fields. As a number, 3 sorts before 12; as text, "12"
// would come before "3".
QVector<TMemField> fields()
{
    // The day count stays a number, so the rows sort by it; the grid and
    // the export show it as the reminder's text.
    TMemField days = IntegerField(QStringLiteral("SHENGYUTIANSHU"));
    // The null check comes first because toInt() turns a null into 0, and a batch without a day
    // count would then be shown as if it had zero days left.
    days.OnGetText = [](const QVariant &v) { return v.isNull() ? QString() : TExpiryReminderQuery::DaysText(v.toInt()); };
    days.ExportDisplayText = true;
    return StockBatchFields() << days;
}

QVector<TLinkGridColumn> columns()
{
    return {{QStringLiteral("入库时间"), QStringLiteral("RUKUSHIJIAN"), 90},
            {QStringLiteral("大类"), QStringLiteral("LB_3MDLB"), 50},
            {QStringLiteral("生产单位"), QStringLiteral("SCDWDZ"), 140},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("名称"), QStringLiteral("MC"), 170},
            {QStringLiteral("规格"), QStringLiteral("GG"), 100},
            {QStringLiteral("库存量"), QStringLiteral("SHENGYUSHULIANG"), 60},
            {QStringLiteral("单位"), QStringLiteral("DW"), 44},
            {QStringLiteral("到期天数"), QStringLiteral("SHENGYUTIANSHU"), 80},
            {QStringLiteral("有效日期"), QStringLiteral("YOUXIAORIQI"), 90},
            {QStringLiteral("批号"), QStringLiteral("CHANPINPIHAO"), 100},
            {QStringLiteral("生产日期"), QStringLiteral("SHENGCHANRIQI"), 90},
            {QStringLiteral("供货商"), QStringLiteral("GONGHUOSHANG_MC"), 140},
            {QStringLiteral("剂型"), QStringLiteral("JX"), 60}};
}

} // namespace

TKuCunYouXiaoQiDaoQiTiXingFrm::TKuCunYouXiaoQiDaoQiTiXingFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_query(*MyDataModule)
{
    setObjectName(QStringLiteral("KuCunYouXiaoQiDaoQiTiXingFrm"));
    setWindowTitle(QStringLiteral("库存有效期到期提醒"));

    NumberBox_TS = new QSpinBox(this);
    NumberBox_TS->setObjectName(QStringLiteral("NumberBox_TS"));
    // The range is set before the value. A spin box starts with a range of 0 to 99 and clamps what
    // it is given, so a default above 99 would be cut if the two calls were swapped. The lower
    // limit of 1 also means the query never receives zero or a negative number of days.
    NumberBox_TS->setRange(1, 180);
    NumberBox_TS->setSingleStep(1);
    NumberBox_TS->setValue(30);
    Edit_MX_3ML = new TPickEdit(this, QStringLiteral("Edit_MX_3ML"), QStringLiteral("CornerButton_ZhiDing3ML"));
    Button_ChaXun = MakeButton(this, QStringLiteral("Button_ChaXun"), QStringLiteral("显示提醒"));
    Popup_DaoChuShuJu = new TExportPopup(this, QStringLiteral("Popup_DaoChuShuJu"));
    // Sorted on the numeric day count alone, which puts the most urgent batches at the top.
    MingXi = new TQueryResult(this,
                              {QStringLiteral("StringGrid_MingXi"), QStringLiteral("FDQuery_MingXi"),
                               QStringLiteral("Edit_MX_JieGuoZhongJianSuo"), QString(), QStringLiteral("CornerButton2")},
                              fields(), columns(), QStringLiteral("SHENGYUTIANSHU:A"));
    MingXi->SetFilterFields({{QStringLiteral("MC")}});
    MingXi->SetExport(Popup_DaoChuShuJu, m_pUSD);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));

    // The spin box sits between two labels so that the row reads as one sentence; the wording of
    // both labels depends on that order.
    auto *conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("提醒近"), this));
    conditions->addWidget(NumberBox_TS);
    conditions->addWidget(new QLabel(QStringLiteral("天内即将到期的品目"), this));
    conditions->addSpacing(20);
    AddCaptioned(conditions, QStringLiteral("提醒指定品目"), Edit_MX_3ML);
    conditions->addWidget(Button_ChaXun);
    conditions->addStretch(1);
    LayOutStockView(this, QStringLiteral("库存品目有效期到期及过期提醒"), conditions,
                    QStringLiteral("本批即将到期(或过期)品目列表:"), MingXi, Button_Exit);
    resize(1240, 720);

    connect(Button_ChaXun, &QPushButton::clicked, this, &TKuCunYouXiaoQiDaoQiTiXingFrm::Button_ChaXunClick);
    connect(Edit_MX_3ML->Button(), &QPushButton::clicked, this,
            &TKuCunYouXiaoQiDaoQiTiXingFrm::CornerButton_ZhiDing3MLClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);

    // Sent once the window is complete; the destructor sends the counterpart.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ZengJia);
}

TKuCunYouXiaoQiDaoQiTiXingFrm::~TKuCunYouXiaoQiDaoQiTiXingFrm()
{
    // Sent from the destructor body, while the child widgets are still alive.
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu);
}

void TKuCunYouXiaoQiDaoQiTiXingFrm::Button_ChaXunClick()
{
    // Empties the list before the read, so a failure cannot leave batches from an earlier day
    // limit on show.
    MingXi->Close();
    MingXi->Show(m_query.Run(NumberBox_TS->value(), Edit_MX_3ML->Tag()));
}

void TKuCunYouXiaoQiDaoQiTiXingFrm::CornerButton_ZhiDing3MLClick()
{
    // Called without a class list, unlike in the windows that have one to narrow the choice.
    PickStockItem(this, m_pUSD, Edit_MX_3ML);
}
