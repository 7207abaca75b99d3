/*
 * Registers a person and, when the switch is ticked, a registration slip for that person in the
 * same save. Button2Click() checks the input and asks for confirmation, then save() writes the
 * person first and the slip second, because the slip needs the person's number. m_CurrentAAC001
 * decides between adding a new file and changing a loaded one, and m_LastDANJUHAO remembers the
 * slip the print button may print. The fee and target boxes mirror m_feeItems and m_targets with
 * one placeholder entry in front, so a box index is always the vector index plus one.
 */
#include "UGuaHaoDengJiGuanLiFrm.h"

#include "UFrame_PRN_GuaHaoDan.h"
#include "UGloResourceString.h"
#include "UGloResourceString_FrontDesk.h"
#include "UMainDataModule.h"
#include "UPardexaError.h"
#include "UPatientCard.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The destructor clears this only if it still points at the window being destroyed.
TGuaHaoDengJiGuanLiFrm *GuaHaoDengJiGuanLiFrm = nullptr;

namespace {

// The top byte FF is the alpha part, so the glow colour is fully opaque.
constexpr QRgb kGold = 0xFFFFD700;

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(120, 34);
    return b;
}

} // namespace

TGuaHaoDengJiGuanLiFrm::TGuaHaoDengJiGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_data(*MyDataModule)
{
    setObjectName(QStringLiteral("GuaHaoDengJiGuanLiFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("个人信息登记及挂号"));
    auto *root = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral("新人员登记及挂号请直接录入基础信息后存盘.    已建档老病人可调档并修改资料，并挂号存盘. "
                                           "存盘后可打印挂号单"),
                            this);
    hint->setWordWrap(true);
    root->addWidget(hint);

    Card = new TPatientCard(TPatientCardKind::Desk, this);
    Card->setObjectName(QStringLiteral("Card"));
    Card->SetSession(usd);
    root->addWidget(Card, 1);

    // The registration panel.
    Layout_GuaHao = new QFrame(this);
    Layout_GuaHao->setObjectName(QStringLiteral("Layout_GuaHao"));
    Layout_GuaHao->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QGridLayout(Layout_GuaHao);
    Label_GuaHaoTitle = new QLabel(Layout_GuaHao);
    Label_GuaHaoTitle->setObjectName(QStringLiteral("Label_GuaHaoTitle"));
    Switch_GuaHao = new QCheckBox(QStringLiteral("同步挂号"), Layout_GuaHao);
    Switch_GuaHao->setObjectName(QStringLiteral("Switch_GuaHao"));
    ComboBox_GuaHaoShouFeiXiangMu = new QComboBox(Layout_GuaHao);
    ComboBox_GuaHaoShouFeiXiangMu->setObjectName(QStringLiteral("ComboBox_GuaHaoShouFeiXiangMu"));
    ComboBox_GuaHaoShouFeiXiangMu->setToolTip(QStringLiteral("必须选择一个挂号类型"));
    ComboBox_GuaHaoShouFeiXiangMu->setMinimumWidth(200);
    ComboBox_YuYueYiSheng = new QComboBox(Layout_GuaHao);
    ComboBox_YuYueYiSheng->setObjectName(QStringLiteral("ComboBox_YuYueYiSheng"));
    ComboBox_YuYueYiSheng->setToolTip(QStringLiteral("选择挂号的预约医生或者科室"));
    ComboBox_YuYueYiSheng->setMinimumWidth(200);
    DateEdit_GuaHao_YuYueShiJian = new QDateEdit(Layout_GuaHao);
    DateEdit_GuaHao_YuYueShiJian->setObjectName(QStringLiteral("DateEdit_GuaHao_YuYueShiJian"));
    DateEdit_GuaHao_YuYueShiJian->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_GuaHao_YuYueShiJian->setCalendarPopup(true);
    PopupBox_YuYueShiDuan = new QComboBox(Layout_GuaHao);
    PopupBox_YuYueShiDuan->setObjectName(QStringLiteral("PopupBox_YuYueShiDuan"));
    // save() stores the chosen text itself, not its index, so these entries are the values that go
    // into the slip.
    PopupBox_YuYueShiDuan->addItems({_dbFieldValue_GuaHaoJiuZhenShiJianDuan_QuanTian,
                                     _dbFieldValue_GuaHaoJiuZhenShiJianDuan_ShangWu,
                                     _dbFieldValue_GuaHaoJiuZhenShiJianDuan_XiaWu,
                                     _dbFieldValue_GuaHaoJiuZhenShiJianDuan_WanJian,
                                     _dbFieldValue_GuaHaoJiuZhenShiJianDuan_TeYue});
    PopupBox_YuYueYouXianJiBie = new QComboBox(Layout_GuaHao);
    PopupBox_YuYueYouXianJiBie->setObjectName(QStringLiteral("PopupBox_YuYueYouXianJiBie"));
    PopupBox_YuYueYouXianJiBie->addItems({_dbFieldValue_GuaHaoJiuZhenYouXianJiBie_A,
                                          _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_B,
                                          _dbFieldValue_GuaHaoJiuZhenYouXianJiBie_C});
    // The second entry is the preset priority. ChongZhiGuaHaoXinXi() touches neither this box nor
    // the period box, so a choice made here stays for the next person.
    PopupBox_YuYueYouXianJiBie->setCurrentIndex(1);
    Switch_GuaHao_ShiFouFuKuan = new QCheckBox(QStringLiteral("是否付款"), Layout_GuaHao);
    Switch_GuaHao_ShiFouFuKuan->setObjectName(QStringLiteral("Switch_GuaHao_ShiFouFuKuan"));
    Edit_YuYue_BeiZhu = new QLineEdit(Layout_GuaHao);
    Edit_YuYue_BeiZhu->setObjectName(QStringLiteral("Edit_YuYue_BeiZhu"));
    Edit_YuYue_BeiZhu->setMaxLength(40);
    Edit_YuYue_BeiZhu->setPlaceholderText(QStringLiteral("选填"));
    panel->addWidget(Label_GuaHaoTitle, 0, 0, 1, 2);
    panel->addWidget(Switch_GuaHao, 0, 2);
    panel->addWidget(Switch_GuaHao_ShiFouFuKuan, 0, 3);
    panel->addWidget(new QLabel(QStringLiteral("挂号类型"), Layout_GuaHao), 1, 0);
    panel->addWidget(ComboBox_GuaHaoShouFeiXiangMu, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("医生科室"), Layout_GuaHao), 1, 2);
    panel->addWidget(ComboBox_YuYueYiSheng, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("预约时间"), Layout_GuaHao), 2, 0);
    panel->addWidget(DateEdit_GuaHao_YuYueShiJian, 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("预约时段"), Layout_GuaHao), 2, 2);
    panel->addWidget(PopupBox_YuYueShiDuan, 2, 3);
    panel->addWidget(new QLabel(QStringLiteral("优先"), Layout_GuaHao), 3, 0);
    panel->addWidget(PopupBox_YuYueYouXianJiBie, 3, 1);
    panel->addWidget(new QLabel(QStringLiteral("预约备注"), Layout_GuaHao), 3, 2);
    panel->addWidget(Edit_YuYue_BeiZhu, 3, 3);
    root->addWidget(Layout_GuaHao);

    auto *buttons = new QHBoxLayout;
    Button4 = button(this, "Button4", QStringLiteral("老病人挂号调档"));
    Button2 = button(this, "Button2", QStringLiteral("存盘"));
    Button_DaYinGuaHaoDan = button(this, "Button_DaYinGuaHaoDan", QStringLiteral("打挂号单"));
    Button3 = button(this, "Button3", QStringLiteral("退出"));
    buttons->addWidget(Button4);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button_DaYinGuaHaoDan);
    buttons->addWidget(Button3);
    root->addLayout(buttons);
    // The frame stays hidden and is used only to print the slip.
    Frame_PRN_GuaHaoDan1 = new TFrame_PRN_GuaHaoDan(this);
    Frame_PRN_GuaHaoDan1->setObjectName(QStringLiteral("Frame_PRN_GuaHaoDan1"));
    Frame_PRN_GuaHaoDan1->hide();

    connect(Button4, &QPushButton::clicked, this, &TGuaHaoDengJiGuanLiFrm::Button4Click);
    connect(Button2, &QPushButton::clicked, this, &TGuaHaoDengJiGuanLiFrm::Button2Click);
    connect(Button_DaYinGuaHaoDan, &QPushButton::clicked, this, &TGuaHaoDengJiGuanLiFrm::Button_DaYinGuaHaoDanClick);
    connect(Button3, &QPushButton::clicked, this, &QWidget::close);
    // clicked() comes from the user's own action and not from setChecked(), which is why the
    // constructor has to call the handler itself once.
    connect(Switch_GuaHao, &QCheckBox::clicked, this, &TGuaHaoDengJiGuanLiFrm::Switch_GuaHaoClick);

    // Opening: a new person, today's date in the birth-date box, no sex.
    Card->Edit_CSRQ->setText(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // With no entry selected, the check in Button2Click() refuses the save until a sex has been
    // chosen.
    Card->ComboBox_XB->setCurrentIndex(-1);
    Card->TianChongHuiYuanLeiXing(-1);
    // Both vectors must keep the order in which their boxes are filled, as later code goes from
    // box index to vector element by subtracting one. Sorting a box or inserting an entry would
    // pair the wrong fee or doctor with the slip.
    m_feeItems = m_data.ReadRegistrationFeeItems();
    ComboBox_GuaHaoShouFeiXiangMu->addItem(_dbFieldValue_Kong_DummyForQueryNone);
    for (const TRegistrationFeeItem &i : m_feeItems)
        ComboBox_GuaHaoShouFeiXiangMu->addItem(
            (QStringLiteral("(") + FormatMoney(i.DJ_SJ) + QStringLiteral(") ") + i.MC).trimmed());
    m_targets = m_data.ReadRegistrationTargets();
    {
        const QSignalBlocker block(ComboBox_YuYueYiSheng);
        ComboBox_YuYueYiSheng->addItem(_dbFieldValue_Kong_DummyForQueryNone);
        for (const TRegistrationTarget &t : m_targets)
            ComboBox_YuYueYiSheng->addItem(t.text);
    }
    // The handler is connected only after the box is filled, because adding the first entry to an
    // empty QComboBox changes its current index and would count as a choice.
    connect(ComboBox_YuYueYiSheng, &QComboBox::currentIndexChanged, this,
            &TGuaHaoDengJiGuanLiFrm::ComboBox_YuYueYiShengChange);
    ChongZhiGuaHaoXinXi();
    // The switch starts unticked, so this call sets the title and the faded look for saving the
    // person only.
    Switch_GuaHaoClick();
    resize(1100, 760);
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, 1);
}

TGuaHaoDengJiGuanLiFrm::~TGuaHaoDengJiGuanLiFrm()
{
    if (GuaHaoDengJiGuanLiFrm == this)
        GuaHaoDengJiGuanLiFrm = nullptr;
    TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(this, 3);
}

void TGuaHaoDengJiGuanLiFrm::ChongZhiGuaHaoXinXi()
{
    // Brings the panel back to its opening state between persons. The registration switch itself
    // is left as it is, so a desk that registers one person after another does not have to tick it
    // each time.
    Switch_GuaHao_ShiFouFuKuan->setChecked(false);
    // The appointment day is preset from the database server's clock, not the workstation's.
    DateEdit_GuaHao_YuYueShiJian->setDate(MyDataModule->DBExecProc_GetDBServerDateTime().date());
    ComboBox_GuaHaoShouFeiXiangMu->setCurrentIndex(0);
    {
        // The change handler would also set the fee box. Blocking the signal keeps a reset from
        // being handled as a choice of doctor; the fee box has already been put on its placeholder
        // above.
        const QSignalBlocker block(ComboBox_YuYueYiSheng);
        ComboBox_YuYueYiSheng->setCurrentIndex(0);
    }
    Edit_YuYue_BeiZhu->clear();
}

void TGuaHaoDengJiGuanLiFrm::Switch_GuaHaoClick()
{
    // The panel is drawn faded while the save only keeps the person. Its
    // texts are faded rather than the whole panel through a graphics
    // effect, which would hide the glow a refused input of it shows.
    if (Switch_GuaHao->isChecked()) {
        Label_GuaHaoTitle->setText(_ucsvCardManageFrm_GuaHao_TitleHint_TongBuGuaHao);
        Label_GuaHaoTitle->setStyleSheet(QStringLiteral("color: #0000FF; font-weight: bold;"));
        Layout_GuaHao->setStyleSheet(QString());
    } else {
        // Unticking throws away the fee, target, remark and payment choices. The controls are
        // faded but not disabled, so they can still be changed; save() ignores them while the
        // switch is off.
        ChongZhiGuaHaoXinXi();
        Label_GuaHaoTitle->setText(_ucsvCardManageFrm_GuaHao_TitleHint_ZhiDengJiBuGuaHao);
        Label_GuaHaoTitle->setStyleSheet(QStringLiteral("color: #9ACD32; font-weight: bold;"));
        Layout_GuaHao->setStyleSheet(QStringLiteral("QLabel, QCheckBox, QComboBox, QDateEdit, QLineEdit { color: rgba(0, 0, 0, 178); }"));
    }
}

void TGuaHaoDengJiGuanLiFrm::ComboBox_YuYueYiShengChange()
{
    // Entry 0 is the placeholder and gives -1, which the range test below turns into no fee item.
    // Box index 3, for example, means m_targets[2].
    const int target = ComboBox_YuYueYiSheng->currentIndex() - 1;
    const qint64 fee = target >= 0 && target < m_targets.size() ? m_targets[target].GUAHAOFEISN : -1;
    for (int i = 0; i < m_feeItems.size(); ++i)
        if (m_feeItems[i].MLSN == fee) {
            // If the target's GUAHAOFEISN is 57 and m_feeItems[4].MLSN is 57, the fee box moves to
            // entry 5. The user may still pick another fee afterwards, but changing the target
            // again overwrites it.
            ComboBox_GuaHaoShouFeiXiangMu->setCurrentIndex(i + 1);
            return;
        }
    // A target without a fee item of its own, or with one that is not in the list, falls back to
    // the placeholder. Button2Click() then refuses the save until a fee is picked by hand.
    ComboBox_GuaHaoShouFeiXiangMu->setCurrentIndex(0);
}

void TGuaHaoDengJiGuanLiFrm::Button4Click()
{
    // The result is empty when no patient was picked, and the card then stays as it is.
    const std::optional<TPatientChoice> p = TPick::Patient(this, m_pUSD, QString(), false);
    if (p)
        LoadPerson(p->AAC001);
}

void TGuaHaoDengJiGuanLiFrm::LoadPerson(qint64 aac001)
{
    const TPatientData pd = MyDataModule->RenYuan_DuQuDangAn(aac001, m_pUSD);
    Card->ShowPatient(pd);
    // From here on the next save changes this file instead of adding a new one.
    m_CurrentAAC001 = aac001;
    // Choices made for the person shown before must not carry over to this one.
    ChongZhiGuaHaoXinXi();
}

bool TGuaHaoDengJiGuanLiFrm::refuse(QWidget *control, const QString &message)
{
    // Points the user at the control with a balloon and a glow. It does not stop anything by
    // itself, so a caller has to return after it.
    TjzqFunPack::BaloonPopup(this, control, message, TPlacement::Right);
    TjzqFunPack::AppendGlowEffect(control, 6, kGold);
    return false;
}

void TGuaHaoDengJiGuanLiFrm::Button2Click()
{
    // A number of 0 or below means that no existing file is loaded. save() puts the field back to
    // -1 when it is done.
    const bool newPerson = m_CurrentAAC001 <= 0;
    const QString missing = newPerson ? _ucsvCardManageFrm_New_SaveErrOr : _ucsvCardManageFrm_Edit_SaveError;
    if (Card->Edit_AAC003->text().trimmed().isEmpty()) {
        refuse(Card->Edit_AAC003, missing);
        return;
    }
    if (Card->ComboBox_XB->currentIndex() < 0) {
        refuse(Card->ComboBox_XB, missing);
        return;
    }
    if (Switch_GuaHao->isChecked()) {
        // Below 1 covers both the placeholder at 0 and no selection at -1. These two checks are
        // also what makes the index minus one valid in save(), so they must run before it.
        if (ComboBox_GuaHaoShouFeiXiangMu->currentIndex() < 1) {
            refuse(ComboBox_GuaHaoShouFeiXiangMu, _ucsvCardManageFrm_GuaHao_Error_ShouFeiXiangMu);
            return;
        }
        if (ComboBox_YuYueYiSheng->currentIndex() < 1) {
            refuse(ComboBox_YuYueYiSheng, _ucsvCardManageFrm_GuaHao_Error_YiShengKeshi);
            return;
        }
    }
    const QString id = Card->Edit_AAC002->text().trimmed();
    // An identity number already in use only brings a notice, and the user can still go on to the
    // confirmation. The loaded person's own file is left out of the count, otherwise each edit
    // would report itself. An empty number is not looked up at all.
    if (!id.isEmpty() && m_data.CountPersonsWithIdentity(id, m_CurrentAAC001) > 0) {
        TjzqFunPack::MessageBox_Information(FormatText(
            newPerson ? _ucsvCardManageFrm_New_SaveIdentityDulp : _ucsvCardManageFrm_Edit_SaveIdentityDulp, {id}));
        if (!newPerson)
            TjzqFunPack::AppendGlowEffect(Card->Edit_AAC002, 6, kGold);
    }
    // Only mrYes sets this, so any other way of closing the box saves nothing. The value is read
    // straight after the call and relies on the callback having run by then.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(newPerson ? _ucsvCardManageFrm_New_SaveConfirm : _ucsvCardManageFrm_Edit_SaveConfirm,
                   {Card->Edit_AAC003->text().trimmed(), Card->ComboBox_XB->currentText()}),
        [&](int result) { yes = result == mrYes; });
    if (yes)
        save(newPerson);
}

void TGuaHaoDengJiGuanLiFrm::save(bool newPerson)
{
    TPatientData pd;
    // When the card cannot be turned into a record, nothing is written and the card keeps its
    // contents.
    if (!Card->CardToPatientData(pd, newPerson))
        return;
    // A local copy is used because adding a file replaces it with the new number, which the member
    // type, the photo and the slip all need below.
    qint64 aac001 = m_CurrentAAC001;
    pd.aac001 = aac001;
    try {
        if (newPerson) {
            aac001 = MyDataModule->RenYuan_ZengJiaDangAn(pd, m_pUSD);
            // A number below 1 means the file was not added. Leaving here keeps the card filled so
            // that the user can try again.
            if (aac001 < 1) {
                TjzqFunPack::MessageBox_Error(_ucsvCardManageFrm_New_SaveFailed);
                return;
            }
        } else {
            MyDataModule->RenYuan_XiuGaiDangAn(pd, m_pUSD);
        }
        // These two steps store data under the person's number, so they can run only once the file
        // exists.
        Card->ApplyMemberTypeOnSave(aac001);
        Card->StoreChangedPhoto(aac001);
    } catch (const EPardexaError &e) {
        TjzqFunPack::MessageBox_Error(e.message());
        return;
    }

    QString slipFailure;
    // Forgetting the last slip here, even when no new one is asked for, keeps the print button
    // from printing the previous person's slip after this save.
    m_LastDANJUHAO = -1;
    if (Switch_GuaHao->isChecked()) {
        // Button2Click() has made sure that both indexes are at least 1. Box entry 2, for example,
        // is m_feeItems[1].
        const TRegistrationFeeItem &fee = m_feeItems[ComboBox_GuaHaoShouFeiXiangMu->currentIndex() - 1];
        const TRegistrationTarget &target = m_targets[ComboBox_YuYueYiSheng->currentIndex() - 1];
        _TGuaHaoDanDengJiRec r;
        // The number is drawn before the posting, which receives it both as an argument and inside
        // the record.
        r.DANJUHAO = int(MyDataModule->NewRegistrationSlipNumber());
        r.CAOZUOYUANSN = m_pUSD->UserSN;
        r.SHOUFEIBIAOZHI = Switch_GuaHao_ShiFouFuKuan->isChecked();
        // Only the day is chosen here, so the time is set to midnight; the part of the day travels
        // separately in JIUZHENSHIJIANDUAN.
        r.YUYUESHIJIAN = QDateTime(DateEdit_GuaHao_YuYueShiJian->date(), QTime(0, 0));
        // A target stands for a doctor or for a department, and a number it does not have is
        // passed on as -1.
        r.YUYUEYISHENGSN = int(target.YISHENGSN);
        r.YUYUEKESHISN = int(target.KESHISN);
        r.YUYUEBEIZHU = Edit_YuYue_BeiZhu->text().trimmed();
        r.BINGRENSN = int(aac001);
        r.SHOUFEIXIANGMU_3MLSN = int(fee.MLSN);
        r.JIUZHENYOUXIANJIBIE = PopupBox_YuYueYouXianJiBie->currentText();
        r.JIUZHENSHIJIANDUAN = PopupBox_YuYueShiDuan->currentText();
        // The amount is the price read when the window was opened, the same one the box shows to
        // the user.
        r.YINGSHOUJINE = fee.DJ_SJ;
        // A refused slip does not undo the person's file, which has been saved by now. The reason
        // is kept for the message below.
        if (MyDataModule->GuaHaoDan_DengJi(r.DANJUHAO, m_pUSD, r))
            m_LastDANJUHAO = r.DANJUHAO;
        else
            slipFailure = TMyDataModule::LastFailure().Reason;
    }
    // The person is finished whether or not the slip went through, so the next save adds a new
    // file unless someone is loaded first. After a failed slip the person has to be loaded again
    // to be registered.
    m_CurrentAAC001 = -1;
    // With the switch off, a missing slip number is no failure and the success message is shown.
    if (Switch_GuaHao->isChecked() && m_LastDANJUHAO < 1)
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvCardManageFrm_GuaHao_Failed, {slipFailure}));
    else
        TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    // m_LastDANJUHAO is left alone here, so the slip can still be printed after the card has been
    // emptied.
    Card->ClearCard();
    Card->TianChongHuiYuanLeiXing(-1);
    ChongZhiGuaHaoXinXi();
}

void TGuaHaoDengJiGuanLiFrm::Button_DaYinGuaHaoDanClick()
{
    // There is a slip to print only after a save that registered one. The number is kept after
    // printing, so pressing the button again prints the same slip and raises its count once more.
    if (m_LastDANJUHAO < 1) {
        refuse(Switch_GuaHao, _ucsvCardManageFrm_GuaHaoDaYin_CuoCu);
        return;
    }
    // The count is raised first, also when the print is cancelled.
    MyDataModule->GuaHaoDan_ZengJiaDaYinCiShu(int(m_LastDANJUHAO), m_pUSD);
    Frame_PRN_GuaHaoDan1->DaYinGuaHaoDan(m_pUSD, m_LastDANJUHAO);
}
