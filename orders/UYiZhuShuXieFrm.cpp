#include "UYiZhuShuXieFrm.h"
#include "UOrderWindowParts.h"

#include "UControlEffects.h"
#include "UFrame_YiZhuShuXie.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UOrderSheetWidgets.h"
#include "URecordText.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = Named(new QPushButton(text, parent), name);
    b->setAutoDefault(false); // Enter belongs to the sheet's search box
    b->setMinimumWidth(96);
    return b;
}

QLabel *statusLabel(QWidget *parent, const char *name, QRgb color = 0xFF202020)
{
    auto *l = Named(new QLabel(parent), name);
    QFont f = l->font();
    f.setPixelSize(16);
    l->setFont(f);
    SetTextColor(l, color);
    return l;
}

QString dateTimeText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString priceText(const QVariant &raw)
{
    return raw.isNull() ? QString() : FormatMoney(Money::fromRaw(raw.toLongLong()), QStringLiteral("#0.000"));
}

} // namespace

TYiZhuShuXieFrm::TYiZhuShuXieFrm(QWidget *Owner, TmyUserSecurityData *usd, const TPatientData &pd, qint64 yizhujilusn,
                                 bool liulanmoshi)
    : QDialog(Owner), m_pUSD(usd), m_CurrentPatientData(pd), m_YiZHuJiLuSN(yizhujilusn), m_IfBrowseMode(liulanmoshi)
{
    setObjectName(QStringLiteral("YiZhuShuXieFrm"));
    setWindowTitle(QStringLiteral("门诊处方医嘱"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(1080, 680);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Layout_TopTitle = Named(new TTitleRectangle(0xFFB1F47B, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFB7F96F, this), "Layout_TopTitle");
    auto *top = new QHBoxLayout(Layout_TopTitle);
    top->setContentsMargins(12, 4, 12, 4);
    Label_MainTitle = Named(new QLabel(QStringLiteral("门诊处方医嘱"), Layout_TopTitle), "Label_MainTitle");
    QFont titleFont = Label_MainTitle->font();
    titleFont.setPixelSize(26);
    titleFont.setBold(true);
    Label_MainTitle->setFont(titleFont);
    SetTextColor(Label_MainTitle, 0xFFD2691E);
    top->addWidget(Label_MainTitle);
    top->addStretch(1);
    Layout4 = Named(new QWidget(Layout_TopTitle), "Layout4");
    auto *buttons = new QHBoxLayout(Layout4);
    buttons->setContentsMargins(0, 0, 0, 0);
    Button_JiWangZhenLiao = button(Layout4, "Button_JiWangZhenLiao", QStringLiteral("查既往诊疗"));
    Button_Save = button(Layout4, "Button_Save", QStringLiteral("存盘返回"));
    Button_PushBacklog = button(Layout4, "Button_PushBacklog", QStringLiteral("推送待办"));
    Button_Cancel = button(Layout4, "Button_Cancel", QStringLiteral("取消"));
    for (QPushButton *b : {Button_JiWangZhenLiao, Button_Save, Button_PushBacklog, Button_Cancel})
        buttons->addWidget(b);
    connect(Button_JiWangZhenLiao, &QPushButton::clicked, this, &TYiZhuShuXieFrm::Button_JiWangZhenLiaoClick);
    connect(Button_Save, &QPushButton::clicked, this, &TYiZhuShuXieFrm::Button_SaveClick);
    connect(Button_PushBacklog, &QPushButton::clicked, this, &TYiZhuShuXieFrm::Button_PushBacklogClick);
    connect(Button_Cancel, &QPushButton::clicked, this, &TYiZhuShuXieFrm::Button_CancelClick);
    top->addWidget(Layout4);
    layout->addWidget(Layout_TopTitle);

    Frame_YiZhuShuXie1 = new TFrame_YiZhuShuXie(this);
    Frame_YiZhuShuXie1->setObjectName(QStringLiteral("Frame_YiZhuShuXie1"));
    layout->addWidget(Frame_YiZhuShuXie1, 1);

    MainStatusBar = Named(new QWidget(this), "MainStatusBar");
    auto *status = new QHBoxLayout(MainStatusBar);
    status->setContentsMargins(8, 2, 8, 2);
    status->setSpacing(14);
    Label_XingMing = statusLabel(MainStatusBar, "Label_XingMing");
    Label_XingBie = statusLabel(MainStatusBar, "Label_XingBie");
    Label_NianLing = statusLabel(MainStatusBar, "Label_NianLing");
    Label_HuiYuan = statusLabel(MainStatusBar, "Label_HuiYuan", 0xFF008080);
    Label_TongXunDiZhi = statusLabel(MainStatusBar, "Label_TongXunDiZhi");
    Label_JiWangShi = statusLabel(MainStatusBar, "Label_JiWangShi");
    Label_GuoMinShi = statusLabel(MainStatusBar, "Label_GuoMinShi", 0xFFB22222);
    for (QLabel *l : {Label_XingMing, Label_XingBie, Label_NianLing, Label_HuiYuan})
        status->addWidget(l);
    status->addStretch(1);
    for (QLabel *l : {Label_TongXunDiZhi, Label_JiWangShi, Label_GuoMinShi})
        status->addWidget(l);
    layout->addWidget(MainStatusBar);

    Button_Save->setVisible(!liulanmoshi);
    Button_PushBacklog->setVisible(!liulanmoshi);
    Label_XingMing->setText(pd.aac003.toString());
    Label_XingBie->setText(pd.xb.toString());
    Label_NianLing->setText(TjzqFunPack::jzqConvertBirthdayToAge(pd.csrq.toDate()));
    Label_TongXunDiZhi->setText(pd.lxdz_txdz.toString());
    Label_JiWangShi->setText(pd.PastIllness.toString());
    Label_GuoMinShi->setText(pd.AllergyDrug.toString());

    QString memberName, memberType;
    Money percent;
    MyDataModule->HuiYuan_HuoQuGeRenXinXi(pd.aac001.toInt(), memberName, memberType, percent);
    Label_HuiYuan->setText(memberType != _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan
                               ? memberName
                               : _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    Frame_YiZhuShuXie1->AttachToData(usd, pd, yizhujilusn, liulanmoshi, memberType);
    // A charged order opens read-only whatever was asked: it has nothing to
    // save, so the window offers no saving.
    if (Frame_YiZhuShuXie1->IfBrowseMode()) {
        Button_Save->hide();
        Button_PushBacklog->hide();
    }
    buildPopup();
}

TYiZhuShuXieFrm::~TYiZhuShuXieFrm() = default;

void TYiZhuShuXieFrm::buildPopup()
{
    Popup_JiWangZhenLiao = Named(new QWidget(this, Qt::Popup | Qt::FramelessWindowHint), "Popup_JiWangZhenLiao");
    Popup_JiWangZhenLiao->setAttribute(Qt::WA_TranslucentBackground);
    Popup_JiWangZhenLiao->resize(400, 521);
    auto *outer = new QVBoxLayout(Popup_JiWangZhenLiao);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *callout = new TCalloutRectangle(Popup_JiWangZhenLiao);
    callout->SetCallout(TCalloutRectangle::Side::Top);
    callout->Fill = 0xE0065B79;
    callout->Stroke = 0xFFCD853F; // peru
    outer->addWidget(callout);
    auto *v = new QVBoxLayout(callout);
    v->setContentsMargins(8, 16, 8, 8);
    TabControl_JiWangZhenLiao = Named(new QTabWidget(callout), "TabControl_JiWangZhenLiao");
    v->addWidget(TabControl_JiWangZhenLiao);

    auto *orders = new QWidget;
    auto *ov = new QVBoxLayout(orders);
    ov->setContentsMargins(2, 2, 2, 2);
    FDQuery_JiWangYiZhuDanJu = Named(new TMemDataSet(this), "FDQuery_JiWangYiZhuDanJu");
    FDQuery_JiWangYiZhuDanJu->SetFields({{QStringLiteral("BINGRENSN"), QMetaType::LongLong},
                                         {QStringLiteral("YIZHUSHIJIAN"), QMetaType::QDateTime, QString(), dateTimeText},
                                         {QStringLiteral("LINCHUANGZHENDUAN")},
                                         {QStringLiteral("YIZHUJILUSN"), QMetaType::LongLong},
                                         {QStringLiteral("USERNAME")}});
    StringGrid_JiWangYiZhuDanJu = ListGrid(orders, "StringGrid_JiWangYiZhuDanJu");
    m_ordersLink = new TLinkGridToDataSource(this);
    m_ordersLink->SetDataSource(FDQuery_JiWangYiZhuDanJu);
    m_ordersLink->SetColumns({{QStringLiteral("开具时间"), QStringLiteral("YIZHUSHIJIAN"), 128},
                              {QStringLiteral("医嘱者"), QStringLiteral("USERNAME"), 70},
                              {QStringLiteral("临床诊断"), QStringLiteral("LINCHUANGZHENDUAN"), 120},
                              {QStringLiteral("医嘱单号"), QStringLiteral("YIZHUJILUSN"), 70}});
    m_ordersLink->SetGridControl(StringGrid_JiWangYiZhuDanJu);
    connect(FDQuery_JiWangYiZhuDanJu, &TMemDataSet::RecNoChanged, this,
            &TYiZhuShuXieFrm::BindSourceDB_JiWangYiZhuDanJuSubDataSourceDataChange);
    ov->addWidget(StringGrid_JiWangYiZhuDanJu, 1);
    FDQuery_JiWangYiZhuDanJuMingXi = Named(new TMemDataSet(this), "FDQuery_JiWangYiZhuDanJuMingXi");
    FDQuery_JiWangYiZhuDanJuMingXi->SetFields({{QStringLiteral("MC")},
                                               {QStringLiteral("YONGLIANG"), QMetaType::Int},
                                               {QStringLiteral("DW")},
                                               {QStringLiteral("GG")},
                                               {QStringLiteral("DANJIA_K2"), QMetaType::LongLong, QString(), priceText},
                                               {QStringLiteral("PINDU"), QMetaType::Int},
                                               {QStringLiteral("TIANSHU"), QMetaType::Int},
                                               {QStringLiteral("YONGFA")}});
    StringGrid_JiWangYiZhuMingXI = ListGrid(orders, "StringGrid_JiWangYiZhuMingXI");
    m_linesLink = new TLinkGridToDataSource(this);
    m_linesLink->SetDataSource(FDQuery_JiWangYiZhuDanJuMingXi);
    m_linesLink->SetColumns({{QStringLiteral("名称"), QStringLiteral("MC"), 120},
                             {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), 40},
                             {QStringLiteral("单位"), QStringLiteral("DW"), 40},
                             {QStringLiteral("规格"), QStringLiteral("GG"), 80},
                             {QStringLiteral("单价"), QStringLiteral("DANJIA_K2"), 60},
                             {QStringLiteral("频度"), QStringLiteral("PINDU"), 40},
                             {QStringLiteral("天(副)数"), QStringLiteral("TIANSHU"), 60},
                             {QStringLiteral("用法"), QStringLiteral("YONGFA"), 120}});
    m_linesLink->SetGridControl(StringGrid_JiWangYiZhuMingXI);
    ov->addWidget(StringGrid_JiWangYiZhuMingXI, 1);
    TabControl_JiWangZhenLiao->addTab(orders, QStringLiteral("查既往处方医嘱"));

    auto *records = new QWidget;
    auto *rv = new QVBoxLayout(records);
    rv->setContentsMargins(2, 2, 2, 2);
    FDQuery_JiWangMZRZ = Named(new TMemDataSet(this), "FDQuery_JiWangMZRZ");
    FDQuery_JiWangMZRZ->SetFields({{QStringLiteral("MENZHENSHIJIAN"), QMetaType::QDateTime, QString(), dateTimeText},
                                   {QStringLiteral("SHUXIEZHE")},
                                   {QStringLiteral("MENZHENZHENDUAN")},
                                   {QStringLiteral("MENZHENJILUSN"), QMetaType::LongLong},
                                   {QStringLiteral("ICDBIANMA")},
                                   {QStringLiteral("NEIRONG")}});
    StringGrid_JiWangMZRZ = ListGrid(records, "StringGrid_JiWangMZRZ");
    m_recordsLink = new TLinkGridToDataSource(this);
    m_recordsLink->SetDataSource(FDQuery_JiWangMZRZ);
    m_recordsLink->SetColumns({{QStringLiteral("就诊时间"), QStringLiteral("MENZHENSHIJIAN"), 128},
                               {QStringLiteral("门诊医师"), QStringLiteral("SHUXIEZHE"), 70},
                               {QStringLiteral("门诊诊断"), QStringLiteral("MENZHENZHENDUAN"), 120},
                               {QStringLiteral("门诊登记号"), QStringLiteral("MENZHENJILUSN"), 70},
                               {QStringLiteral("疾病ICD编码"), QStringLiteral("ICDBIANMA"), 80}});
    m_recordsLink->SetGridControl(StringGrid_JiWangMZRZ);
    connect(FDQuery_JiWangMZRZ, &TMemDataSet::RecNoChanged, this, &TYiZhuShuXieFrm::BindSourceDB_MZRZSubDataSourceDataChange);
    rv->addWidget(StringGrid_JiWangMZRZ, 1);
    Memo_JiWangRiZhiNeiRong = Named(new QPlainTextEdit(records), "Memo_JiWangRiZhiNeiRong");
    Memo_JiWangRiZhiNeiRong->setReadOnly(true);
    Memo_JiWangRiZhiNeiRong->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    rv->addWidget(Memo_JiWangRiZhiNeiRong, 1);
    TabControl_JiWangZhenLiao->addTab(records, QStringLiteral("查既往门诊日志"));
}

void TYiZhuShuXieFrm::save(bool push)
{
    if (m_IfBrowseMode || Frame_YiZhuShuXie1->IfBrowseMode())
        return;
    // A failed save keeps the window and the doctor's edits; the frame has
    // said why.
    if (Frame_YiZhuShuXie1->SaveMemTableToDB(push))
        done(push ? kSavedAndPushed : kSaved);
}

void TYiZhuShuXieFrm::Button_SaveClick()
{
    save(false);
}

void TYiZhuShuXieFrm::Button_PushBacklogClick()
{
    save(true);
}

void TYiZhuShuXieFrm::Button_CancelClick()
{
    done(kCancelled);
}

void TYiZhuShuXieFrm::reject()
{
    done(kCancelled);
}

void TYiZhuShuXieFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TYiZhuShuXieFrm::Button_JiWangZhenLiaoClick()
{
    // Read once per window: the lists stay as they were when first opened.
    if (!FDQuery_JiWangYiZhuDanJu->Active()) {
        FDQuery_JiWangYiZhuDanJu->Open();
        FDQuery_JiWangYiZhuDanJu->DisableControls();
        for (const TOrderListRow &o : MyDataModule->ReadPatientOrders(m_CurrentPatientData.aac001.toLongLong()))
            if (!o.SHIFOUDAIBAN)
                FDQuery_JiWangYiZhuDanJu->AppendRecord(
                    {o.BINGRENSN, o.YIZHUSHIJIAN, o.LINCHUANGZHENDUAN, o.YIZHUJILUSN, o.USERNAME});
        FDQuery_JiWangYiZhuDanJu->EnableControls();
        BindSourceDB_JiWangYiZhuDanJuSubDataSourceDataChange();
    }
    if (!FDQuery_JiWangMZRZ->Active()) {
        FDQuery_JiWangMZRZ->Open();
        FDQuery_JiWangMZRZ->DisableControls();
        for (const TPatientRecordRow &r : MyDataModule->ReadPatientRecords(m_CurrentPatientData.aac001.toLongLong()))
            FDQuery_JiWangMZRZ->AppendRecord({r.MENZHENSHIJIAN.isValid() ? QVariant(r.MENZHENSHIJIAN) : QVariant(),
                                              r.SHUXIEZHE, r.MENZHENZHENDUAN, r.MENZHENJILUSN, r.ICDBIANMA,
                                              FormatMenZhenRiZhiText(r, false)});
        FDQuery_JiWangMZRZ->EnableControls();
        BindSourceDB_MZRZSubDataSourceDataChange();
    }
    Popup_JiWangZhenLiao->move(Button_JiWangZhenLiao->mapToGlobal(QPoint(
        Button_JiWangZhenLiao->width() - Popup_JiWangZhenLiao->width(), Button_JiWangZhenLiao->height())));
    Popup_JiWangZhenLiao->show();
}

void TYiZhuShuXieFrm::BindSourceDB_JiWangYiZhuDanJuSubDataSourceDataChange()
{
    FDQuery_JiWangYiZhuDanJuMingXi->Close();
    const int r = FDQuery_JiWangYiZhuDanJu->RecNo();
    if (!FDQuery_JiWangYiZhuDanJu->Active() || r < 0)
        return;
    FDQuery_JiWangYiZhuDanJuMingXi->Open();
    FDQuery_JiWangYiZhuDanJuMingXi->DisableControls();
    for (const _YiZhuMingXiRec &l :
         MyDataModule->ReadOrderLines(FDQuery_JiWangYiZhuDanJu->Value(r, 3).toLongLong()))
        FDQuery_JiWangYiZhuDanJuMingXi->AppendRecord({l.MC, l.YONGLIANG, l.DW, l.GG, QVariant::fromValue<qint64>(l.DANJIA_K2.raw()),
                                                      l.PINDU, l.TIANSHU, l.YONGFA});
    FDQuery_JiWangYiZhuDanJuMingXi->EnableControls();
}

void TYiZhuShuXieFrm::BindSourceDB_MZRZSubDataSourceDataChange()
{
    Memo_JiWangRiZhiNeiRong->clear();
    const int r = FDQuery_JiWangMZRZ->RecNo();
    if (!FDQuery_JiWangMZRZ->Active() || r < 0)
        return;
    Memo_JiWangRiZhiNeiRong->setPlainText(FDQuery_JiWangMZRZ->Value(r, 5).toString());
}
