/*
 * Drives a dialog that seals patient archives and unseals them again. An archive to seal travels
 * from the picker into the read-only name edit, which carries its number, and from there to
 * Button1Click; an archive to unseal is the current row of the list. Both paths ask a question,
 * write through the data module in the answer callback, and then call refresh(). The in-memory
 * data set is only a display copy of the last read, so it is reloaded after a write instead of
 * being edited.
 */
#include "UBingRenDangAnFengCunGuanLiFrm.h"

#include "UArchiveQueryData.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Reports.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UOperationFailed.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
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

// Serves both as the display function of the CSRQ column and as the age in the two questions. A
// null or unreadable birth date becomes an invalid QDate and gives an empty text, so the age
// calculation sees valid dates only.
QString ageText(const QVariant &birth)
{
    const QDate day = birth.toDate();
    return day.isValid() ? TjzqFunPack::jzqConvertBirthdayToAge(day) : QString();
}

// Drops the seconds for the list. A null moment gives an empty cell.
QString minuteText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// Builds the widgets first, then the data set and its grid link, then the connections, and loads
// the list last. refresh() reads the search edit and fills the data set, so both must exist before
// it runs.
TBingRenDangAnFengCunGuanLiFrm::TBingRenDangAnFengCunGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("BingRenDangAnFengCunGuanLiFrm"));
    setWindowTitle(QStringLiteral("病人档案封存/解封存管理"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1000, 640);
    auto *layout = new QVBoxLayout(this);

    Label1 = new QLabel(QStringLiteral(
                            "封存病人档案主要针对病人离开本地，病人死亡，或者病人档案重复建档，档案今后不再使用。"
                            "档案封存后，该档案不能挂号不能就诊不能收费，但既往的就诊信息可以统计。  "
                            "已封存的病人档案可以解除封存，解除封存后的病人可以正常挂号就诊收费。"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QPalette coral = Label1->palette();
    coral.setColor(QPalette::WindowText, QColor(0xFF, 0x7F, 0x50));
    Label1->setPalette(coral);
    layout->addWidget(Label1);

    auto *seal = new QHBoxLayout;
    seal->addWidget(new QLabel(QStringLiteral("1.选则待封存病人档案"), this));
    Edit_BingRenXingMing = new QLineEdit(this);
    Edit_BingRenXingMing->setObjectName(QStringLiteral("Edit_BingRenXingMing"));
    Edit_BingRenXingMing->setReadOnly(true);
    Edit_BingRenXingMing->setMinimumWidth(180);
    seal->addWidget(Edit_BingRenXingMing);
    CornerButton_ZhiDingJiaoFeiRen = new QPushButton(QStringLiteral("选择"), this);
    CornerButton_ZhiDingJiaoFeiRen->setObjectName(QStringLiteral("CornerButton_ZhiDingJiaoFeiRen"));
    seal->addWidget(CornerButton_ZhiDingJiaoFeiRen);
    Button1 = new QPushButton(QStringLiteral("2.封存病人档案"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    seal->addWidget(Button1);
    seal->addStretch(1);
    layout->addLayout(seal);

    auto *list = new QHBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("已封存的病人档案:"), this));
    Edit_JieGuoZhongJianSuo = new QLineEdit(this);
    Edit_JieGuoZhongJianSuo->setObjectName(QStringLiteral("Edit_JieGuoZhongJianSuo"));
    Edit_JieGuoZhongJianSuo->setPlaceholderText(QStringLiteral("检索封存档案"));
    Edit_JieGuoZhongJianSuo->setClearButtonEnabled(true);
    Edit_JieGuoZhongJianSuo->setMinimumWidth(220);
    list->addWidget(Edit_JieGuoZhongJianSuo);
    list->addStretch(1);
    Button_TongJi = new QPushButton(QStringLiteral("解除封存"), this);
    Button_TongJi->setObjectName(QStringLiteral("Button_TongJi"));
    list->addWidget(Button_TongJi);
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    list->addWidget(Button_Exit);
    layout->addLayout(list);
    // Push buttons in a QDialog are auto-default, so pressing Enter in the search edit would click
    // one of them. Turning this off keeps Enter from opening the picker or starting a seal or
    // unseal.
    for (QPushButton *b : {CornerButton_ZhiDingJiaoFeiRen, Button1, Button_TongJi, Button_Exit})
        b->setAutoDefault(false);

    // The names must match the columns that SealedArchives returns, because refresh() fetches each
    // value by field name. CSRQ and CREATEDATE stay typed values and are turned into text by the
    // function given with the field, so the column headed 年龄 shows an age while its field still
    // holds the birth date.
    FDQuery_PatientList = new TMemDataSet(this);
    FDQuery_PatientList->setObjectName(QStringLiteral("FDQuery_PatientList"));
    FDQuery_PatientList->SetFields({{QStringLiteral("AAC001"), QMetaType::LongLong},
                                    {QStringLiteral("AAC002")},
                                    {QStringLiteral("AAC003")},
                                    {QStringLiteral("XB")},
                                    {QStringLiteral("CSRQ"), QMetaType::QDateTime, QString(), ageText},
                                    {QStringLiteral("LXDZ_TXDZ")},
                                    {QStringLiteral("ISLOCKED"), QMetaType::Bool},
                                    {QStringLiteral("LOCKUSERSN"), QMetaType::LongLong},
                                    {QStringLiteral("JSM")},
                                    {QStringLiteral("BM1")},
                                    {QStringLiteral("BM2")},
                                    {QStringLiteral("CREATEDATE"), QMetaType::QDateTime, QString(), minuteText},
                                    {QStringLiteral("FENGCUNZHE")},
                                    {QStringLiteral("JIANDANGZHE")}});
    StringGrid_PatientList = new QTableView(this);
    StringGrid_PatientList->setObjectName(QStringLiteral("StringGrid_PatientList"));
    // One whole row at a time, because unsealing works on a single current record.
    StringGrid_PatientList->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_PatientList->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_PatientList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_PatientList->setAlternatingRowColors(true);
    StringGrid_PatientList->verticalHeader()->hide();
    LinkGridToDataSource1 = new TLinkGridToDataSource(this);
    LinkGridToDataSource1->SetDataSource(FDQuery_PatientList);
    LinkGridToDataSource1->SetColumns({{QStringLiteral("个人编号"), QStringLiteral("AAC001"), 90},
                                       {QStringLiteral("姓名"), QStringLiteral("AAC003"), 100},
                                       {QStringLiteral("性别"), QStringLiteral("XB"), 50},
                                       {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 90},
                                       {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 240},
                                       {QStringLiteral("封存者"), QStringLiteral("FENGCUNZHE"), 100},
                                       {QStringLiteral("建档者"), QStringLiteral("JIANDANGZHE"), 100},
                                       {QStringLiteral("建档时间"), QStringLiteral("CREATEDATE"), 140}});
    LinkGridToDataSource1->SetGridControl(StringGrid_PatientList);
    layout->addWidget(StringGrid_PatientList, 1);

    // textChanged also fires for the clear button, so emptying the edit that way brings the full
    // list back.
    connect(Edit_JieGuoZhongJianSuo, &QLineEdit::textChanged, this,
            &TBingRenDangAnFengCunGuanLiFrm::Edit_JieGuoZhongJianSuoChangeTracking);
    connect(CornerButton_ZhiDingJiaoFeiRen, &QPushButton::clicked, this,
            &TBingRenDangAnFengCunGuanLiFrm::CornerButton_ZhiDingJiaoFeiRenClick);
    connect(Button1, &QPushButton::clicked, this, &TBingRenDangAnFengCunGuanLiFrm::Button1Click);
    connect(Button_TongJi, &QPushButton::clicked, this, &TBingRenDangAnFengCunGuanLiFrm::Button_TongJiClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::close);

    // The first load runs with an empty search text and so lists every sealed archive. The choice
    // is then put into its "none" state, the same one that is restored after a seal.
    refresh();
    SetArchiveToSeal(-1, _dbFieldValue_Kong_DummyForQueryNone);
}

// The number lives in a dynamic property of the edit. Had it not been set yet, the invalid
// QVariant would read as 0, which Button1Click refuses just like -1.
qint64 TBingRenDangAnFengCunGuanLiFrm::ArchiveToSeal() const
{
    return Edit_BingRenXingMing->property("Tag").toLongLong();
}

// The one place that writes name and number, so the name on screen belongs to the archive that
// would be sealed. Changing only one of them elsewhere would let the user confirm one patient and
// seal another.
void TBingRenDangAnFengCunGuanLiFrm::SetArchiveToSeal(qint64 aac001, const QString &name)
{
    Edit_BingRenXingMing->setText(name);
    Edit_BingRenXingMing->setProperty("Tag", aac001);
}

// Reloads the list with the current search text. The data set is closed during the read and is
// opened again only when the new rows are ready; Button_TongJiClick checks Active() for that
// state.
void TBingRenDangAnFengCunGuanLiFrm::refresh()
{
    FDQuery_PatientList->Close();
    const TQueryRows read = TArchiveQueryData(*MyDataModule).SealedArchives(Edit_JieGuoZhongJianSuo->text());
    QVector<QVector<QVariant>> values;
    // Each row is put together in the order of the data set's own fields, with the value looked up
    // by name. The column order of the SQL statement therefore does not matter, but a renamed
    // column does.
    for (int r = 0; r < read.Rows.size(); ++r) {
        QVector<QVariant> row;
        for (const TMemField &f : FDQuery_PatientList->Fields())
            row << read.Value(r, f.Name);
        values << row;
    }
    FDQuery_PatientList->Open();
    FDQuery_PatientList->AppendRecords(values);
    // The first record becomes current after a reload and the earlier position is not restored.
    // After typing another search character, the unseal button thus refers to the first match
    // until another row is chosen.
    if (FDQuery_PatientList->RecordCount() > 0)
        FDQuery_PatientList->SetRecNo(0);
}

// Reads from the database again for each change of the text; the rows already loaded are not
// filtered in memory.
void TBingRenDangAnFengCunGuanLiFrm::Edit_JieGuoZhongJianSuoChangeTracking()
{
    refresh();
}

// Drops the earlier choice before the picker opens. Cancelling the picker therefore leaves no
// archive chosen, not the previous one.
void TBingRenDangAnFengCunGuanLiFrm::CornerButton_ZhiDingJiaoFeiRenClick()
{
    SetArchiveToSeal(-1, _dbFieldValue_Kong_DummyForQueryNone);
    if (const auto chosen = TPick::Patient(this, m_pUSD))
        SetArchiveToSeal(chosen->AAC001, chosen->AAC003);
}

// Only checks and asks; the seal itself happens in the answer callback. The number is copied
// before the question, so the callback seals the archive that was asked about even if the edit has
// changed since.
void TBingRenDangAnFengCunGuanLiFrm::Button1Click()
{
    const qint64 aac001 = ArchiveToSeal();
    // Covers both -1 (no choice) and 0 (no property value). The glow and the balloon point at the
    // empty edit, and no question is asked.
    if (aac001 <= 0) {
        TjzqFunPack::AppendGlowEffect(Edit_BingRenXingMing, 6, 0xFFFFD700);
        TjzqFunPack::BaloonPopup(this, Edit_BingRenXingMing, _ucsvBingRenDangAnFengCun_XuanZeCuoWu, TPlacement::Right);
        return;
    }
    // The question takes name, age and address from the archive read by its number, not from the
    // text in the edit, so the user confirms the record that will be changed.
    const TPatientData pd = MyDataModule->RenYuan_DuQuDangAn(aac001, m_pUSD);
    // The answer may arrive after this window has been destroyed. The QPointer then reads as null
    // and the callback stops, where a captured plain pointer would dangle.
    const QPointer<TBingRenDangAnFengCunGuanLiFrm> self(this);
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvBingRenDangAnFengCun_FengCunQueRen,
                                               {TrimBlanks(pd.aac003.toString()), ageText(pd.csrq),
                                                TrimBlanks(pd.lxdz_txdz.toString())}),
                                    [self, aac001](int answer) {
                                        if (!self || answer != mrYes)
                                            return;
                                        // A seal that changed nothing (another desk sealed it
                                        // first, or the archive is gone) is said before the
                                        // list shows the real state.
                                        if (!MyDataModule->RenYuan_FengCunHuoJieFengCunDangAn(aac001, true, self->m_pUSD))
                                            ShowOperationFailed();
                                        self->refresh();
                                        // Clears the choice whether or not the seal succeeded, so
                                        // a second click cannot repeat it on the same archive.
                                        self->SetArchiveToSeal(-1, _dbFieldValue_Kong_DummyForQueryNone);
                                    });
}

// Unseals the current row of the list with the same question and callback pattern as Button1Click.
// It does not use or clear the archive chosen for sealing.
void TBingRenDangAnFengCunGuanLiFrm::Button_TongJiClick()
{
    const int r = FDQuery_PatientList->RecNo();
    // With a closed data set, no current row or an empty list there is nothing to unseal, and the
    // click ends without a message.
    if (!FDQuery_PatientList->Active() || r < 0 || FDQuery_PatientList->RecordCount() == 0)
        return;
    // Captures r by reference, so it may be used only inside this method. The answer callback gets
    // the copied number instead.
    auto value = [&](const char *field) {
        return FDQuery_PatientList->Value(r, FDQuery_PatientList->FindField(QLatin1String(field)));
    };
    // The row index must not reach the callback: a reload in the meantime can put a different
    // archive at row r, while the number still names the right one.
    const qint64 aac001 = value("AAC001").toLongLong();
    const QPointer<TBingRenDangAnFengCunGuanLiFrm> self(this);
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvBingRenDangAnFengCun_JieChuFengCunQueRen,
                                               {TrimBlanks(value("AAC003").toString()), ageText(value("CSRQ")),
                                                TrimBlanks(value("LXDZ_TXDZ").toString())}),
                                    [self, aac001](int answer) {
                                        if (!self || answer != mrYes)
                                            return;
                                        // The same data module call as for sealing, with false for
                                        // the direction. A false result is reported before the
                                        // list is read again.
                                        if (!MyDataModule->RenYuan_FengCunHuoJieFengCunDangAn(aac001, false, self->m_pUSD))
                                            ShowOperationFailed();
                                        self->refresh();
                                    });
}
