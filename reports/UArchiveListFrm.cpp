/*
 * Builds a search window once in a base class and lets two derived classes fill it with their own
 * fields, grid columns and query. The button 查询 and the Enter key both lead to Button_ChaXunClick,
 * which calls the derived Read; Read asks TArchiveQueryData for the rows, and PatientList shows
 * them. The fields carry the names of the columns in the matching SELECT, and the grid columns
 * refer to fields by name, so a new column has to be added in all three places.
 */
#include "UArchiveListFrm.h"

#include "UArchiveQueryData.h"
#include "UExportPopup.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UPeriodQueryKit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A missing time, such as that of a patient without a visit, gives an empty cell. Seconds are cut
// off: 2024-03-05 09:07:41 shows as 2024-03-05 09:07. In the format MM is the month and mm the
// minute.
QString minuteText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Sets the name alone; type and text function keep the defaults of TMemField.
TMemField text(const char *name)
{
    return {QLatin1String(name)};
}

// Headers are Chinese and must be decoded as UTF-8, while field names are plain ASCII. Columns
// without a width of their own get 90.
TLinkGridColumn column(const char *header, const char *field, int width = 90)
{
    return {QString::fromUtf8(header), QLatin1String(field), width};
}

} // namespace

// No query runs here: Read is pure virtual and the derived part does not exist yet while the base
// is being built. The widgets get this window as their parent, so Qt deletes them with it.
TArchiveListFrm::TArchiveListFrm(QWidget *Owner, TmyUserSecurityData *usd, const QString &name, const QString &caption,
                                 const QString &prompt, const QVector<TMemField> &fields,
                                 const QVector<TLinkGridColumn> &columns)
    : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(name);
    setWindowTitle(caption);
    // Replaces the usual dialog flags, so that the wide list can be minimised and maximised like a
    // main window.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1100, 680);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    Edit_ChaXun = new QLineEdit(this);
    Edit_ChaXun->setObjectName(QStringLiteral("Edit_ChaXun"));
    Edit_ChaXun->setPlaceholderText(prompt);
    Edit_ChaXun->setMinimumWidth(240);
    bar->addWidget(Edit_ChaXun);
    Button_ChaXun = MakeButton(this, QStringLiteral("Button_ChaXun"), QStringLiteral("查询"));
    bar->addWidget(Button_ChaXun);
    // The stretch takes up the free width and pushes 退出 to the right edge.
    bar->addStretch(1);
    Button_Exit = MakeButton(this, QStringLiteral("Button_Exit"), QStringLiteral("退出"));
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);
    PatientList = new TQueryResult(this,
                                   {QStringLiteral("StringGrid_PatientList"), QStringLiteral("FDQuery_PatientList"),
                                    QString(), QString(), QStringLiteral("CornerButton_ExportToXls")},
                                   fields, columns);
    // Has to exist before SetExport hands it to the result list.
    m_export = new TExportPopup(this);
    PatientList->SetExport(m_export, m_pUSD);
    LayOutResult(layout, PatientList);

    connect(Button_ChaXun, &QPushButton::clicked, this, &TArchiveListFrm::Button_ChaXunClick);
    connect(Edit_ChaXun, &QLineEdit::returnPressed, this, &TArchiveListFrm::Button_ChaXunClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::close);
}

void TArchiveListFrm::Button_ChaXunClick()
{
    // The earlier result is closed before the new query runs, not after it.
    PatientList->Close();
    PatientList->Show(Read(Edit_ChaXun->text()));
}

// The 27 fields stand in the order of the SELECT behind ArchivesInUse, and the grid shows all of
// them in an order of its own. CSRQ goes through AgeField and appears under the header 年龄. The two
// times use minuteText.
TBingRenJiChuXinXiChaXunFrm::TBingRenJiChuXinXiChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : TArchiveListFrm(
          Owner, usd, QStringLiteral("BingRenJiChuXinXiChaXunFrm"), QStringLiteral("病人基础信息查询"),
          QStringLiteral("输入姓名查询"),
          {{QStringLiteral("AAC001"), QMetaType::LongLong}, text("AAC002"), text("AAC003"), text("XB"),
           AgeField(QStringLiteral("CSRQ")), text("LXDZ_TXDZ"), text("JSM"), text("BM1"), text("BM2"),
           {QStringLiteral("CREATEDATE"), QMetaType::QDateTime, QString(), minuteText}, text("LXDH"), text("CARD_SBK"),
           text("CARD_HYK"), text("CARD_QT"), text("PROFESSIONAL"), text("WORKPLACE"), text("CONTACTPERSON"),
           text("CONTACTPERSONRELATION"), text("CONTACTPERSONTEL"), text("ALLERGYDRUG"), text("PASTILLNESS"),
           {QStringLiteral("ZUIJINJIUZHENSHIJIAN"), QMetaType::QDateTime, QString(), minuteText}, text("MINZU"),
           text("SHENGAO"), text("TIZHONG"), text("ABOXUEXING"), text("RHXUEXING")},
          {column("个人编号", "AAC001"), column("身份证号", "AAC002", 150), column("姓名", "AAC003"),
           column("性别", "XB", 40), column("年龄", "CSRQ"), column("民族", "MINZU", 60), column("联系电话", "LXDH", 110),
           column("通讯地址", "LXDZ_TXDZ", 200), column("检索码", "JSM"), column("社保卡", "CARD_SBK"),
           column("会员卡", "CARD_HYK"), column("其他卡", "CARD_QT"), column("自定码1", "BM1"), column("自定码2", "BM2"),
           column("职业", "PROFESSIONAL"), column("工作单位", "WORKPLACE", 150), column("既往病史", "PASTILLNESS", 150),
           column("过敏药物", "ALLERGYDRUG", 120), column("身高", "SHENGAO", 50), column("体重", "TIZHONG", 50),
           column("ABO血型", "ABOXUEXING", 60), column("RH血型", "RHXUEXING", 60), column("联系人", "CONTACTPERSON"),
           column("联系人关系", "CONTACTPERSONRELATION"), column("联系人电话", "CONTACTPERSONTEL", 110),
           column("最近就诊", "ZUIJINJIUZHENSHIJIAN", 130), column("建档时间", "CREATEDATE", 130)})
{
}

TQueryRows TBingRenJiChuXinXiChaXunFrm::Read(const QString &text)
{
    // MyDataModule is dereferenced, so it must be set before the first query. The reader is a
    // temporary that lives for this call; the rows are returned by value.
    return TArchiveQueryData(*MyDataModule).ArchivesInUse(text);
}

// JSM is among the fields but has no grid column. JIATINGSN and BINGRENSN are numeric ids, while
// the family number JIATINGBIANHAO is text.
TJiaTingDangAnChaXunFrm::TJiaTingDangAnChaXunFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : TArchiveListFrm(Owner, usd, QStringLiteral("JiaTingDangAnChaXunFrm"), QStringLiteral("家庭档案查询"),
                      QStringLiteral("输入姓名、家庭档案号查询"),
                      {{QStringLiteral("JIATINGSN"), QMetaType::LongLong}, text("JIATINGBIANHAO"),
                       {QStringLiteral("BINGRENSN"), QMetaType::LongLong}, text("AAC002"), text("AAC003"), text("XB"),
                       AgeField(QStringLiteral("CSRQ")), text("LXDZ_TXDZ"), text("JSM"), text("BM1"), text("BM2"),
                       text("LXDH")},
                      {column("家庭ID", "JIATINGSN", 70), column("家庭档案号", "JIATINGBIANHAO", 110),
                       column("个人编号", "BINGRENSN"), column("姓名", "AAC003"), column("性别", "XB", 40),
                       column("年龄", "CSRQ"), column("身份证号", "AAC002", 150), column("联系电话", "LXDH", 110),
                       column("通讯地址", "LXDZ_TXDZ", 200), column("自定码1", "BM1"), column("自定码2", "BM2")})
{
}

TQueryRows TJiaTingDangAnChaXunFrm::Read(const QString &text)
{
    // One typed text serves for both searches: it is tried as a name and as a family number.
    return TArchiveQueryData(*MyDataModule).FamilyMembers(text);
}
