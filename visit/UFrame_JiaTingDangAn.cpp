/*
 * Shows the members of one family in a grid and lets the user create a family, add a member or
 * remove one. AttachToData stores the session and the patient and leaves the list closed;
 * ShuaXinXianShi or a button then looks up the key of the patient's family, and openFamily turns
 * that key into rows. m_rows and the data set are filled together, each data set row carrying its
 * index in m_rows. Changes go through MyDataModule, and the list is read again after them.
 */
#include "UFrame_JiaTingDangAn.h"

#include "UBoundedTextInput.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UOrderWindowParts.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UVisitLists.h"
#include "UVisitPatientData.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrame_JiaTingDangAn::TFrame_JiaTingDangAn(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_JiaTingDangAn"));
    m_CurrentPatientData.EmptyAllValues();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *top = new QHBoxLayout;
    Label_BiaoTi = Named(new QLabel(QStringLiteral("当前人员所在家庭档案 成员列表"), this), "Label_BiaoTi");
    QFont f = Label_BiaoTi->font();
    f.setBold(true);
    Label_BiaoTi->setFont(f);
    top->addWidget(Label_BiaoTi);
    top->addStretch(1);
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CornerButton_JiaTingDangAn_ChuangJian =
        Named(new QPushButton(QStringLiteral("创建家庭档案"), this), "CornerButton_JiaTingDangAn_ChuangJian");
    CornerButton_JiaTingDangAn_JiaChengYuan =
        Named(new QPushButton(QStringLiteral("加成员"), this), "CornerButton_JiaTingDangAn_JiaChengYuan");
    CornerButton_JiaTingDangAn_ShanChengYuan =
        Named(new QPushButton(QStringLiteral("删成员"), this), "CornerButton_JiaTingDangAn_ShanChengYuan");
    buttons->addWidget(CornerButton_JiaTingDangAn_ChuangJian);
    buttons->addWidget(CornerButton_JiaTingDangAn_JiaChengYuan);
    buttons->addWidget(CornerButton_JiaTingDangAn_ShanChengYuan);

    FDQuery_JiaTingDangAn = Named(new TMemDataSet(this), "FDQuery_JiaTingDangAn");
    // openFamily builds its value lists in this field order, so both must change together. ROW has
    // no grid column; it holds the member's index in m_rows.
    FDQuery_JiaTingDangAn->SetFields(
        {{QStringLiteral("BINGRENSN"), QMetaType::LongLong},
         {QStringLiteral("AAC003")},
         {QStringLiteral("XB")},
         {QStringLiteral("CSRQ"), QMetaType::QDateTime, QString(),
          // A member without a birth date has no age to show.
          [](const QVariant &v) {
              return v.isNull() ? QString() : TjzqFunPack::jzqConvertBirthdayToAge(v.toDateTime().date());
          }},
         {QStringLiteral("LXDZ_TXDZ")},
         {QStringLiteral("LXDH")},
         {QStringLiteral("ROW"), QMetaType::Int}});
    StringGrid_JiaTingDangAn = ListGrid(this, "StringGrid_JiaTingDangAn");
    StringGrid_JiaTingDangAn->horizontalHeader()->setSectionsMovable(true);
    // The age column is bound to CSRQ, the birth date, and shows an age only because that field's
    // converter turns the date into one.
    m_link = LinkGrid(this, "LinkGridToDataSource_JiaTingDangAn", FDQuery_JiaTingDangAn,
                      {{QStringLiteral("人员ID"), QStringLiteral("BINGRENSN"), 70},
                       {QStringLiteral("姓名"), QStringLiteral("AAC003"), 90},
                       {QStringLiteral("性别"), QStringLiteral("XB"), 50},
                       {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 90},
                       {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 200},
                       {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 110}},
                      StringGrid_JiaTingDangAn);
    layout->addWidget(StringGrid_JiaTingDangAn, 1);
    layout->addLayout(buttons);

    connect(CornerButton_JiaTingDangAn_ChuangJian, &QPushButton::clicked, this,
            &TFrame_JiaTingDangAn::CornerButton_JiaTingDangAn_ChuangJianClick);
    connect(CornerButton_JiaTingDangAn_JiaChengYuan, &QPushButton::clicked, this,
            &TFrame_JiaTingDangAn::CornerButton_JiaTingDangAn_JiaChengYuanClick);
    connect(CornerButton_JiaTingDangAn_ShanChengYuan, &QPushButton::clicked, this,
            &TFrame_JiaTingDangAn::CornerButton_JiaTingDangAn_ShanChengYuanClick);
}

void TFrame_JiaTingDangAn::AttachToData(TmyUserSecurityData *usd, const TPatientData &pd)
{
    m_pUSD = usd;
    m_CurrentPatientData = pd;
    // The key -1 closes the list without reading anything; members appear only once ShuaXinXianShi
    // or a button handler opens a family.
    openFamily(-1);
}

bool TFrame_JiaTingDangAn::patientSet() const
{
    // A null or non-numeric key is refused by the last test as well, since toLongLong gives 0 for
    // it.
    return m_CurrentPatientData.aac001.isValid() && !m_CurrentPatientData.aac001.isNull()
        && m_CurrentPatientData.aac001.toLongLong() > 0;
}

qint64 TFrame_JiaTingDangAn::patient() const
{
    return m_CurrentPatientData.aac001.toLongLong();
}

qint64 TFrame_JiaTingDangAn::familyOfPatient()
{
    // Asked again on each call and kept in no field, because creating a family or changing its
    // members alters the answer while the frame is open.
    return TVisitPatientData(*MyDataModule).ReadFamilyOf(patient());
}

void TFrame_JiaTingDangAn::openFamily(qint64 jiatingsn)
{
    FDQuery_JiaTingDangAn->Close();
    // From here on, pointers handed out earlier by CurrentMember are invalid.
    m_rows.clear();
    // Covers the -1 of AttachToData, a patient without a family and a refused creation alike.
    if (jiatingsn < 1)
        return;
    m_rows = TArchiveFramesData(*MyDataModule).ReadFamilyMembers(jiatingsn);
    QVector<QVector<QVariant>> values;
    values.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        // An invalid birth date becomes a typed null, so that the isNull test in the CSRQ
        // converter leaves the age blank.
        const TFamilyMemberRow &m = m_rows[i];
        values.append({m.BINGRENSN, m.AAC003, m.XB,
                       m.CSRQ.isValid() ? QVariant(m.CSRQ) : QVariant(QMetaType::fromType<QDateTime>()), m.LXDZ_TXDZ,
                       m.LXDH, i});
    }
    FDQuery_JiaTingDangAn->Open();
    FDQuery_JiaTingDangAn->AppendRecords(values);
    if (FDQuery_JiaTingDangAn->RecordCount() > 0)
        FDQuery_JiaTingDangAn->SetRecNo(0);
}

const TFamilyMemberRow *TFrame_JiaTingDangAn::CurrentMember() const
{
    return CurrentRow(FDQuery_JiaTingDangAn, m_rows);
}

void TFrame_JiaTingDangAn::ShuaXinXianShi()
{
    if (!patientSet())
        return;
    openFamily(familyOfPatient());
}

void TFrame_JiaTingDangAn::refuse(QWidget *at, const QString &message)
{
    TjzqFunPack::BaloonPopup(window(), at, message, TPlacement::Right);
}

void TFrame_JiaTingDangAn::CornerButton_JiaTingDangAn_ChuangJianClick()
{
    if (!patientSet())
        return;
    // A key from 1 up means the patient already has a family, and no second one is created for
    // him.
    if (familyOfPatient() >= 1) {
        refuse(CornerButton_JiaTingDangAn_ChuangJian, _ucsvJiaTingDangAn_ChuangJianCuowWu);
        return;
    }
    const std::optional<QString> typed =
        AskBoundedText(_ucsvJiaTingDangAn_JiaTingBianHaoShuRuTiShi, QString(), kFamilyNumberMax);
    // No answer ends the creation, while an accepted blank text goes on as an empty number.
    if (!typed)
        return;
    const QString number = typed->trimmed();
    // An empty number is handed to the creation without the duplicate test.
    if (!number.isEmpty()) {
        if (const std::optional<QString> holder = TArchiveFramesData(*MyDataModule).ReadFamilyNumberHolder(number)) {
            TjzqFunPack::MessageBox_Error(FormatText(_ucsvJiaTingDangAn_JiaTingBianHaoChongFu, {number, holder->trimmed()}));
            return;
        }
    }
    // The family has to be made first, because its returned key is needed to enter the patient as
    // a member. A key of 0 or less skips that second step.
    const qint64 family = MyDataModule->JiaTingDangAn_ChuangJian(m_pUSD, number);
    if (family > 0)
        MyDataModule->JiaTingDangAn_XiuGaiChengYuan(m_pUSD, true, family, patient());
    // After a refusal the list is empty and nothing else is said: the
    // number is held by a family without members.
    openFamily(family);
}

void TFrame_JiaTingDangAn::CornerButton_JiaTingDangAn_JiaChengYuanClick()
{
    if (!patientSet())
        return;
    const qint64 family = familyOfPatient();
    if (family <= 0) {
        // The balloon points at the create button, not at the one clicked: a family has to exist
        // before anyone can join it.
        refuse(CornerButton_JiaTingDangAn_ChuangJian, _ucsvJiaTingDangAn_ZengJiaChengYuanCuowWu);
        return;
    }
    const std::optional<TPatientChoice> picked =
        TPick::Patient(window(), m_pUSD, _ucsvJiaTingDangAn_ZengJiaChengYuanBiaoTi, false);
    if (!picked)
        return;
    MyDataModule->JiaTingDangAn_XiuGaiChengYuan(m_pUSD, true, family, picked->AAC001);
    openFamily(family);
}

void TFrame_JiaTingDangAn::CornerButton_JiaTingDangAn_ShanChengYuanClick()
{
    if (!patientSet())
        return;
    const qint64 family = familyOfPatient();
    if (family <= 0) {
        refuse(CornerButton_JiaTingDangAn_ShanChengYuan, _ucsvJiaTingDangAn_ShanChuChengYuanCuoWu);
        return;
    }
    const TFamilyMemberRow *member = CurrentMember();
    if (!member)
        return;
    // The key is copied out because member points into m_rows, which the next openFamily clears.
    const qint64 leaving = member->BINGRENSN;
    bool yes = false;
    // yes is captured by reference and read right after the call, so the callback must have run
    // before MessageBox_Confirm returns. Any answer but mrYes leaves it false.
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvJiaTingDangAn_ShanChuChengYuanTiShi, {member->AAC003.trimmed()}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    MyDataModule->JiaTingDangAn_XiuGaiChengYuan(m_pUSD, false, family, leaving);
    // The patient may have removed himself: the list follows his archive.
    openFamily(familyOfPatient());
}
