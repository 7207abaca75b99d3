/*
 * Runs the purchase plan window: two month counts go to m_plan, which builds the suggested plan,
 * and the result is shown in one grid to be filtered and exported. The conditions are laid out as
 * three numbered rules; the first and third carry a month count, while the second is plain text
 * with nothing to set. The plan is built only on a click of the button, so changing a month count
 * leaves the rows on screen as they were until the next click.
 */
#include "UPinMuJinHuoJiHuaFrm.h"

#include "UExportPopup.h"
#include "UListFields.h"
#include "UPeriodQueryKit.h"
#include "UStockQueryPicks.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// HeJiJinHuoLiang and HeJiChuKuLiang are spelled in mixed case, unlike the other fields. The
// columns below use the same spelling, and the two have to be kept alike.
QVector<TMemField> fields()
{
    return {KeyField(QStringLiteral("MLSN")),          TextField(QStringLiteral("MC")),
            TextField(QStringLiteral("GG")),           TextField(QStringLiteral("DW")),
            TextField(QStringLiteral("LB_3MDLB")),     TextField(QStringLiteral("JX")),
            TextField(QStringLiteral("SCDWDZ")),       FlagField(QStringLiteral("YPSFJY")),
            IntegerField(QStringLiteral("SHENGYUSHULIANG")), PriceField(QStringLiteral("DJ_JJ")),
            PriceField(QStringLiteral("DJ_SJ")),       PriceField(QStringLiteral("JJ_MAX")),
            PriceField(QStringLiteral("JJ_MIN")),      PriceField(QStringLiteral("JJ_AVG")),
            IntegerField(QStringLiteral("HeJiJinHuoLiang")), IntegerField(QStringLiteral("HeJiChuKuLiang"))};
}

// Shows every field except DJ_JJ. The purchase side is covered by the highest, lowest and average
// price instead, next to the current selling price.
QVector<TLinkGridColumn> columns()
{
    return {{QStringLiteral("基药"), QStringLiteral("YPSFJY"), 44},
            {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
            {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 66},
            {QStringLiteral("品目名称"), QStringLiteral("MC"), 170},
            {QStringLiteral("规格"), QStringLiteral("GG"), 100},
            {QStringLiteral("剂型"), QStringLiteral("JX"), 60},
            {QStringLiteral("单位"), QStringLiteral("DW"), 44},
            {QStringLiteral("生产单位地址"), QStringLiteral("SCDWDZ"), 140},
            {QStringLiteral("当前库存量"), QStringLiteral("SHENGYUSHULIANG"), 80},
            {QStringLiteral("当前售价"), QStringLiteral("DJ_SJ"), 70},
            {QStringLiteral("最高进价"), QStringLiteral("JJ_MAX"), 70},
            {QStringLiteral("最低进价"), QStringLiteral("JJ_MIN"), 70},
            {QStringLiteral("平均进价"), QStringLiteral("JJ_AVG"), 70},
            {QStringLiteral("期间进货量"), QStringLiteral("HeJiJinHuoLiang"), 80},
            {QStringLiteral("期间出库量"), QStringLiteral("HeJiChuKuLiang"), 80}};
}

// Makes both month boxes, so they share the same limits of 1 to 36 and differ only in name and
// starting value. The range is set first because setValue clamps to whatever range is in force.
// The lower limit keeps an empty period of 0 months from reaching Build.
QSpinBox *monthsBox(QWidget *parent, const QString &name, int months)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, 36);
    box->setSingleStep(1);
    box->setValue(months);
    return box;
}

} // namespace

TPinMuJinHuoJiHuaFrm::TPinMuJinHuoJiHuaFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_plan(*MyDataModule)
{
    setObjectName(QStringLiteral("PinMuJinHuoJiHuaFrm"));
    setWindowTitle(QStringLiteral("品目进货计划生成"));

    auto *rules = new QGroupBox(QStringLiteral("进货计划生成组合条件"), this);
    rules->setObjectName(QStringLiteral("GroupBox_TiaoJian"));
    // 12 is the default for the first rule: an item with no movement in the last 12 months gets no
    // plan. The 6 below is for the third rule, the recent months whose purchases and issues the
    // suggestion is based on.
    NumberBox_XianZhiYueShu = monthsBox(rules, QStringLiteral("NumberBox_XianZhiYueShu"), 12);
    NumberBox_CanKaoYueShu = monthsBox(rules, QStringLiteral("NumberBox_CanKaoYueShu"), 6);
    Button_ChaXun = MakeButton(this, QStringLiteral("Button_ChaXun"), QStringLiteral("生成计划"));
    auto *rule1 = new QHBoxLayout;
    rule1->addWidget(new QLabel(QStringLiteral("1.最近"), rules));
    rule1->addWidget(NumberBox_XianZhiYueShu);
    rule1->addWidget(new QLabel(QStringLiteral("个月内无进销记录的品目，不生成进货计划"), rules));
    rule1->addStretch(1);
    auto *rule3 = new QHBoxLayout;
    rule3->addWidget(new QLabel(QStringLiteral("3.参考品目最近"), rules));
    rule3->addWidget(NumberBox_CanKaoYueShu);
    rule3->addWidget(new QLabel(QStringLiteral("个月进销情况，生成建议进货计划"), rules));
    rule3->addStretch(1);
    // The layouts are added in the order of the numbers written in the labels. Moving a rule means
    // changing its number in the text as well.
    auto *ruleColumn = new QVBoxLayout(rules);
    ruleColumn->addLayout(rule1);
    ruleColumn->addWidget(new QLabel(QStringLiteral("2.低于库存最低量报警的品目，生成进货计划(不含已下架品目)"), rules));
    ruleColumn->addLayout(rule3);

    Popup_DaoChuShuJu = new TExportPopup(this, QStringLiteral("Popup_DaoChuShuJu"));
    // Sorted by major class and then by name, so that the plan can be worked through class by
    // class.
    JinHuoJiHua = new TQueryResult(this,
                                   {QStringLiteral("StringGrid_JinHuoJiHua"), QStringLiteral("FDMemTable_JinHuoJiHua"),
                                    QStringLiteral("Edit_MX_JieGuoZhongJianSuo"), QString(),
                                    QStringLiteral("CornerButton2")},
                                   fields(), columns(), QStringLiteral("LB_3MDLB:A;MC:A"));
    // FilterEdit belongs to the result, so the hint can be set only after the result has been
    // created.
    JinHuoJiHua->FilterEdit->setPlaceholderText(QStringLiteral("在表格内筛选"));
    // The plan's table filters without regard to letter case.
    JinHuoJiHua->SetFilterFields({{QStringLiteral("MC")}}, Qt::CaseInsensitive);
    // The popup has to exist before this call, which is why it is created ahead of the result.
    JinHuoJiHua->SetExport(Popup_DaoChuShuJu, m_pUSD);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));

    auto *top = new QHBoxLayout;
    top->addWidget(rules);
    // Aligned to the bottom, so the button stands level with the end of the rules and is not
    // centred beside the taller group box.
    top->addWidget(Button_ChaXun, 0, Qt::AlignBottom);
    top->addStretch(1);
    LayOutStockView(this, QStringLiteral("品目进货计划"), top, QStringLiteral("参考最近进销数据生成的进货计划建议表:"),
                    JinHuoJiHua, Button_Exit);
    resize(1280, 740);

    connect(Button_ChaXun, &QPushButton::clicked, this, &TPinMuJinHuoJiHuaFrm::Button_ChaXunClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QWidget::close);
}

void TPinMuJinHuoJiHuaFrm::Button_ChaXunClick()
{
    // Clears the old plan first, so that a failed build does not leave rows worked out from other
    // month counts.
    JinHuoJiHua->Close();
    // The exclusion period goes first and the reference period second. Both are plain integers, so
    // swapping them would still compile and would give a different plan without any error.
    JinHuoJiHua->Show(m_plan.Build(NumberBox_XianZhiYueShu->value(), NumberBox_CanKaoYueShu->value()));
}
