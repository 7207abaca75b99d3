/*
 * Keeps a patient's measurements of one type at a time: it reads them into a grid, enters new ones
 * and deletes old ones. The text chosen in ComboBox_JianCeXiangMu is both the filter of the query
 * and the type stored with a new value. ChaXunJianCeJieGuo fills m_rows and the data set together,
 * and the handlers get from the current row back to its entry in m_rows. AttachToData must come
 * first, since reading, entering and deleting do nothing without a patient. Changes go through
 * MyDataModule and are followed by a fresh reading of the list.
 */
#include "UFrame_JianKangJianCe.h"

#include "UExportPopup.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UOperationFailed.h"
#include "UOrderWindowParts.h"
#include "UTextFormat.h"
#include "UVisitLists.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

constexpr QRgb kGold = 0xFFFFD700;
// A value takes no more characters than a measurement needs; the column
// holds far larger numbers.
constexpr int kValueLength = 12;
// The remark column's width.
constexpr int kRemarkLength = 100;

// Shows a number in the money format and a null as an empty cell. The rows built by
// ChaXunJianCeJieGuo hold plain doubles, so a second value that was left empty on entry shows as
// the amount 0.
QString moneyText(const QVariant &v)
{
    return v.isNull() ? QString() : FormatMoney(Money::fromVariant(v));
}

} // namespace

// These texts are more than labels: they go into the query and into the stored record, so changing
// one would cut off the measurements kept under the old text. The first entry is the one
// AttachToData selects.
const QStringList &TFrame_JianKangJianCe::JianCeXiangMu()
{
    static const QStringList types{_dbFieldValue_JianKangJianCeLeiXing_TiWen,    _dbFieldValue_JianKangJianCeLeiXing_XinLv,
                                   _dbFieldValue_JianKangJianCeLeiXing_XueYa,    _dbFieldValue_JianKangJianCeLeiXing_HuXi,
                                   _dbFieldValue_JianKangJianCeLeiXing_TiZhong,  _dbFieldValue_JianKangJianCeLeiXing_ShenGao,
                                   _dbFieldValue_JianKangJianCeLeiXing_XueTang,  _dbFieldValue_JianKangJianCeLeiXing_NiaoSuan,
                                   _dbFieldValue_JianKangJianCeLeiXing_GanYouSanZhi,
                                   _dbFieldValue_JianKangJianCeLeiXing_DanGuChun};
    return types;
}

TFrame_JianKangJianCe::TFrame_JianKangJianCe(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_JianKangJianCe"));
    m_CurrentPatientData.EmptyAllValues();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *panel = new QGridLayout;
    panel->setHorizontalSpacing(6);
    const auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    ComboBox_JianCeXiangMu = Named(new QComboBox(this), "ComboBox_JianCeXiangMu");
    ComboBox_JianCeXiangMu->addItems(JianCeXiangMu());
    DateEdit_JianCeShiJian_RiQi = Named(new QDateEdit(this), "DateEdit_JianCeShiJian_RiQi");
    DateEdit_JianCeShiJian_RiQi->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_JianCeShiJian_RiQi->setCalendarPopup(true);
    DateEdit_JianCeShiJian_ShiJian = Named(new QTimeEdit(this), "DateEdit_JianCeShiJian_ShiJian");
    DateEdit_JianCeShiJian_ShiJian->setDisplayFormat(QStringLiteral("HH:mm"));
    // The validator limits which characters can be typed, not their order: "1.2.3" can be entered
    // and is refused later by parseValue.
    const auto valueEdit = [this](const char *name) {
        auto *e = Named(new QLineEdit(this), name);
        e->setMaxLength(kValueLength);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
        return e;
    };
    Edit_JieGuo1 = valueEdit("Edit_JieGuo1");
    Edit_JieGuo2 = valueEdit("Edit_JieGuo2");
    Label_JieGuo2 = Named(label(QStringLiteral("监测结果2")), "Label_JieGuo2");
    ComboEdit_JianCeBeiZhu = Named(new QComboBox(this), "ComboEdit_JianCeBeiZhu");
    ComboEdit_JianCeBeiZhu->setEditable(true);
    ComboEdit_JianCeBeiZhu->addItems({QStringLiteral("随机监测"), QStringLiteral("空腹"), QStringLiteral("餐后"),
                                      QStringLiteral("餐后两小时"), QStringLiteral("急诊监测")});
    // Adding items selects the first one; index -1 and an empty text leave the remark blank until
    // one is chosen or typed.
    ComboEdit_JianCeBeiZhu->setCurrentIndex(-1);
    ComboEdit_JianCeBeiZhu->setEditText(QString());
    ComboEdit_JianCeBeiZhu->lineEdit()->setMaxLength(kRemarkLength);
    // NoInsert keeps a typed remark out of the offered list when Enter is pressed.
    ComboEdit_JianCeBeiZhu->setInsertPolicy(QComboBox::NoInsert);
    panel->addWidget(label(QStringLiteral("健康监测项目")), 0, 0);
    panel->addWidget(ComboBox_JianCeXiangMu, 0, 1);
    panel->addWidget(label(QStringLiteral("监测时间")), 0, 2);
    panel->addWidget(DateEdit_JianCeShiJian_RiQi, 0, 3);
    panel->addWidget(DateEdit_JianCeShiJian_ShiJian, 0, 4);
    panel->addWidget(label(QStringLiteral("监测结果1")), 1, 0);
    panel->addWidget(Edit_JieGuo1, 1, 1);
    panel->addWidget(Label_JieGuo2, 1, 2);
    panel->addWidget(Edit_JieGuo2, 1, 3);
    panel->addWidget(label(QStringLiteral("备注")), 2, 0);
    panel->addWidget(ComboEdit_JianCeBeiZhu, 2, 1, 1, 4);
    panel->setColumnStretch(5, 1);
    layout->addLayout(panel);

    auto *buttons = new QHBoxLayout;
    Button_LuRu = Named(new QPushButton(QStringLiteral("录入"), this), "Button_LuRu");
    Button_ShanChu = Named(new QPushButton(QStringLiteral("删除"), this), "Button_ShanChu");
    Button2 = Named(new QPushButton(QStringLiteral("刷新"), this), "Button2");
    CornerButton_ExportToXls = Named(new QPushButton(QStringLiteral("导出Excel表"), this), "CornerButton_ExportToXls");
    CornerButton_ExportToXls->setToolTip(QStringLiteral("将表格当前内容导出为电子表格文件以备使用"));
    for (QPushButton *b : {Button_LuRu, Button_ShanChu, Button2, CornerButton_ExportToXls})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    FDQuery_JieGuo = Named(new TMemDataSet(this), "FDQuery_JieGuo");
    // ChaXunJianCeJieGuo builds its value lists in this order. The last two fields have no grid
    // column: MINGXIJILUSN finds a new record again after a reading, and ROW is the index in
    // m_rows.
    FDQuery_JieGuo->SetFields({{QStringLiteral("JIANCEXIANGMU")},
                               {QStringLiteral("JIANCESHIJIAN"), QMetaType::QDateTime, QStringLiteral("yyyy-MM-dd HH:mm")},
                               {QStringLiteral("JIEGUO1"), QMetaType::Double, QString(), moneyText},
                               {QStringLiteral("JIEGUO2"), QMetaType::Double, QString(), moneyText},
                               {QStringLiteral("JIANCEBEIZHU")},
                               {QStringLiteral("CAOZUOYUANMINGCHENG")},
                               {QStringLiteral("MINGXIJILUSN"), QMetaType::LongLong},
                               {QStringLiteral("ROW"), QMetaType::Int}});
    StringGrid_JieGuo = ListGrid(this, "StringGrid_JieGuo");
    LinkGridToDataSource_JianCeJieGuo =
        LinkGrid(this, "LinkGridToDataSource_JianCeJieGuo", FDQuery_JieGuo,
                 {{QStringLiteral("监测项目"), QStringLiteral("JIANCEXIANGMU"), 80},
                  {QStringLiteral("监测时间"), QStringLiteral("JIANCESHIJIAN"), 130},
                  {QStringLiteral("结果1"), QStringLiteral("JIEGUO1"), 80},
                  {QStringLiteral("结果2"), QStringLiteral("JIEGUO2"), 80},
                  {QStringLiteral("监测备注"), QStringLiteral("JIANCEBEIZHU"), 180},
                  {QStringLiteral("操作员"), QStringLiteral("CAOZUOYUANMINGCHENG"), 80}},
                 StringGrid_JieGuo);
    layout->addWidget(StringGrid_JieGuo, 1);
    Popup_DaoChuShuJu = Named(new TExportPopup(this), "Popup_DaoChuShuJu");

    Label_JieGuo2->hide();
    Edit_JieGuo2->hide();
    // Connected only now that everything is built: addItems has already moved the index from -1 to
    // 0, and the slot would then have used widgets that did not exist yet.
    connect(ComboBox_JianCeXiangMu, &QComboBox::currentIndexChanged, this,
            &TFrame_JianKangJianCe::ComboBox_JianCeXiangMuChange);
    connect(Button_LuRu, &QPushButton::clicked, this, &TFrame_JianKangJianCe::Button_LuRuClick);
    connect(Button_ShanChu, &QPushButton::clicked, this, &TFrame_JianKangJianCe::ShanChu);
    connect(Button2, &QPushButton::clicked, this, &TFrame_JianKangJianCe::Button2Click);
    connect(CornerButton_ExportToXls, &QPushButton::clicked, this, &TFrame_JianKangJianCe::CornerButton_ExportToXlsClick);
}

void TFrame_JianKangJianCe::AttachToData(TmyUserSecurityData *usd, const TPatientData &pd)
{
    m_pUSD = usd;
    m_CurrentPatientData = pd;
    // One reading of the clock fills both edits; two readings around midnight could pair the old
    // date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    DateEdit_JianCeShiJian_RiQi->setDate(now.date());
    DateEdit_JianCeShiJian_ShiJian->setTime(now.time());
    FDQuery_JieGuo->Close();
    m_rows.clear();
    {
        // Choosing "体温" here reads nothing: the list stays closed.
        const QSignalBlocker quiet(ComboBox_JianCeXiangMu);
        ComboBox_JianCeXiangMu->clear();
        ComboBox_JianCeXiangMu->addItems(JianCeXiangMu());
        ComboBox_JianCeXiangMu->setCurrentIndex(0);
    }
    // The blocked signal kept ComboBox_JianCeXiangMuChange from running, so the second value has
    // to be hidden here.
    Label_JieGuo2->hide();
    Edit_JieGuo2->hide();
}

bool TFrame_JianKangJianCe::patientSet() const
{
    // A null or non-numeric key converts to 0 and is refused with the rest.
    return m_CurrentPatientData.aac001.isValid() && !m_CurrentPatientData.aac001.isNull()
        && m_CurrentPatientData.aac001.toLongLong() > 0;
}

void TFrame_JianKangJianCe::ChaXunJianCeJieGuo()
{
    if (!patientSet())
        return;
    // The rows are about to be replaced, which makes pointers taken earlier from
    // CurrentMeasurement invalid.
    FDQuery_JieGuo->Close();
    m_rows = TArchiveFramesData(*MyDataModule)
                 .ReadMeasurements(m_CurrentPatientData.aac001.toLongLong(), ComboBox_JianCeXiangMu->currentText());
    QVector<QVector<QVariant>> values;
    values.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const TMeasurementRow &m = m_rows[i];
        values.append({m.JIANCEXIANGMU, m.JIANCESHIJIAN, m.JIEGUO1.toDouble(), m.JIEGUO2.toDouble(), m.JIANCEBEIZHU,
                       m.CAOZUOYUANMINGCHENG, m.MINGXIJILUSN, i});
    }
    // Opened even when nothing was found, so Active() tells that the list has been read, not that
    // it has rows.
    FDQuery_JieGuo->Open();
    FDQuery_JieGuo->AppendRecords(values);
    if (FDQuery_JieGuo->RecordCount() > 0)
        FDQuery_JieGuo->SetRecNo(0);
}

const TMeasurementRow *TFrame_JianKangJianCe::CurrentMeasurement() const
{
    return CurrentRow(FDQuery_JieGuo, m_rows);
}

void TFrame_JianKangJianCe::ComboBox_JianCeXiangMuChange()
{
    // Does nothing without a patient, but the second value is still shown or hidden to suit the
    // chosen type.
    ChaXunJianCeJieGuo();
    const bool bloodPressure = ComboBox_JianCeXiangMu->currentText() == _dbFieldValue_JianKangJianCeLeiXing_XueYa;
    Label_JieGuo2->setVisible(bloodPressure);
    Edit_JieGuo2->setVisible(bloodPressure);
}

// Blank text is the value 0, while no value means that the text was refused. For example "36.5"
// gives 36.5, "5." gives 5 and ".5" gives 0.5, but "." and "1.2.3" are refused.
std::optional<double> TFrame_JianKangJianCe::parseValue(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    // Either digits come first, with an optional point and more digits, or a point comes first and
    // must be followed by digits. A lone point fits neither half.
    static const QRegularExpression decimal(QStringLiteral("^(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void TFrame_JianKangJianCe::refuseValue(QLineEdit *edit)
{
    // The message is the same for both values; the glow on the edit tells which one was refused.
    TjzqFunPack::MessageBox_Error(_ucsvJianKangJianCe_LuRu_CuoWu);
    TjzqFunPack::AppendGlowEffect(edit, 6, kGold);
}

void TFrame_JianKangJianCe::Button_LuRuClick()
{
    if (!patientSet())
        return;
    if (RefusedWithoutRight(m_pUSD, _TQuanXian_Rec::JianKangJianCeDengJi))
        return;
    if (!FDQuery_JieGuo->Active())
        ChaXunJianCeJieGuo();
    // Both values are parsed before the question, so a refused one reaches neither the
    // confirmation nor the database.
    const std::optional<double> value1 = parseValue(Edit_JieGuo1->text());
    if (!value1) {
        refuseValue(Edit_JieGuo1);
        return;
    }
    // The second value counts whether or not its edit is shown.
    const std::optional<double> value2 = parseValue(Edit_JieGuo2->text());
    if (!value2) {
        refuseValue(Edit_JieGuo2);
        return;
    }
    const QString type = ComboBox_JianCeXiangMu->currentText();
    bool yes = false;
    // The question names both values, the second one even when its edit is hidden. yes is read
    // right after the call, so the callback must have run by the time it returns.
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvJianKangJianCe_LuRu_QueRen, {type, *value1, *value2}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // Taken after the confirmation, so a cancelled entry asks for no key, and before the storing,
    // because the same key finds the new row afterwards.
    const qint64 key = TArchiveFramesData(*MyDataModule).NewMeasurementKey();
    const QDateTime at = TjzqFunPack::MixDateWithTimeToNewDateTime(DateEdit_JianCeShiJian_RiQi->date(),
                                                                   DateEdit_JianCeShiJian_ShiJian->time());
    const bool stored = MyDataModule->JianKangJianCe_ZengJia(m_pUSD, key, m_CurrentPatientData.aac001.toLongLong(), type,
                                                             ComboEdit_JianCeBeiZhu->currentText().trimmed(), *value1,
                                                             *value2, at);
    if (!stored) {
        // The values stay in their edits to be put right.
        ShowOperationFailed();
        ChaXunJianCeJieGuo();
        return;
    }
    ChaXunJianCeJieGuo();
    // The reading has just made the first row current, but a measurement entered with an earlier
    // time may stand further down, so it is looked up by its key.
    StandOnKey(FDQuery_JieGuo, QStringLiteral("MINGXIJILUSN"), key);
    Edit_JieGuo1->clear();
    Edit_JieGuo2->clear();
}

void TFrame_JianKangJianCe::ShanChu()
{
    if (!patientSet())
        return;
    // A closed list is read first, which makes its first row the one to be deleted; the question
    // below describes it.
    if (!FDQuery_JieGuo->Active())
        ChaXunJianCeJieGuo();
    const TMeasurementRow *row = CurrentMeasurement();
    if (!row)
        return;
    // Which right is needed depends on who entered the row, so it can be checked only once a row
    // is found. Without a session the row counts as someone else's.
    const bool own = m_pUSD && row->CAOZUOYUANSN == m_pUSD->UserSN;
    const int right = own ? _TQuanXian_Rec::JianKangJianCeShanChuBenRen : _TQuanXian_Rec::JianKangJianCeShanChuTaRen;
    if (RefusedWithoutRight(m_pUSD, right))
        return;
    // The key is copied out because row points into m_rows and should not be relied on after the
    // dialog.
    const qint64 key = row->MINGXIJILUSN;
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvJianKangJianCe_ShanChu_QueRen,
                   {ComboBox_JianCeXiangMu->currentText(), row->JIEGUO1.toDouble(), row->JIEGUO2.toDouble(),
                    row->JIANCESHIJIAN.toString(QStringLiteral("yyyy-MM-dd HH:mm"))}),
        [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    MyDataModule->JianKangJianCe_ShanChu(m_pUSD, key);
    ChaXunJianCeJieGuo();
}

void TFrame_JianKangJianCe::Button2Click()
{
    if (patientSet() && !FDQuery_JieGuo->Active())
        ChaXunJianCeJieGuo();
}

void TFrame_JianKangJianCe::CornerButton_ExportToXlsClick()
{
    Popup_DaoChuShuJu->Popup(CornerButton_ExportToXls, m_pUSD, LinkGridToDataSource_JianCeJieGuo);
}
