/*
 * Plans follow-up appointments for patients: the upper panel takes one person and the details of
 * an appointment, the grid below lists the appointments read from the database. Picking a person
 * loads the archive into m_person, which the registration later relies on for the key and the
 * name. Registering and removing both ask for confirmation, write through the data module and then
 * read the list again. The rows in m_rows and the data set behind the grid are replaced together
 * in refresh(), so the current grid row can be traced back to its record.
 */
#include "UMenZhenSuiFangYuYueFrm.h"

#include "UExportPopup.h"
#include "UFollowUpLists.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UOperationFailed.h"
#include "UOrderWindowParts.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UVisitLists.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr QRgb kGold = 0xFFFFD700;
// The columns' widths: method 20, reason 100; the remark box takes 50.
constexpr int kMethodLength = 20;
// Limits the typed text as well as the listed reasons, so the box cannot hold more than the column
// takes.
constexpr int kReasonLength = 100;
// Also cuts a complaint that is filled in by the program: of 80 characters the first 50 remain.
constexpr int kRemarkLength = 50;
// Stands for "no birth date", since a QDateEdit cannot be empty. It is both the minimum and the
// initial value of the birth date box, which shows that minimum as a blank.
const QDate kNoDate(1800, 1, 1);

QLineEdit *readOnlyEdit(QWidget *parent, const char *name)
{
    auto *e = Named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    return e;
}

} // namespace

// Qt::Window makes this a window of its own even when it has an owner. The constructor already
// reads the server's time and the appointment list, so the data module must be ready before the
// window is created.
TMenZhenSuiFangYuYueFrm::TMenZhenSuiFangYuYueFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd)
{
    setObjectName(QStringLiteral("MenZhenSuiFangYuYueFrm"));
    setWindowTitle(QStringLiteral("随访预约计划"));
    resize(1200, 760);
    // No person is chosen at the start; personChosen() judges by the key in this record.
    m_person.EmptyAllValues();
    auto *layout = new QVBoxLayout(this);
    Label_BiaoTi = Named(new QLabel(QStringLiteral("门诊随访预约计划"), this), "Label_BiaoTi");
    QFont f = Label_BiaoTi->font();
    f.setPointSizeF(f.pointSizeF() + 6);
    f.setBold(true);
    Label_BiaoTi->setFont(f);
    layout->addWidget(Label_BiaoTi);

    auto *panel = new QGridLayout;
    panel->setHorizontalSpacing(6);
    const auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    Edit_NEW_AAC003 = readOnlyEdit(this, "Edit_NEW_AAC003");
    Edit_XB = readOnlyEdit(this, "Edit_XB");
    DateEdit_NEW_CSRQ = Named(new QDateEdit(this), "DateEdit_NEW_CSRQ");
    DateEdit_NEW_CSRQ->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_NEW_CSRQ->setReadOnly(true);
    DateEdit_NEW_CSRQ->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Minimum, special text and date work together: the special text appears only while the date
    // equals the minimum. With 1800-01-01 the box looks blank, with 1980-05-02 it shows that date.
    // Moving the minimum away from kNoDate would make the placeholder date visible.
    DateEdit_NEW_CSRQ->setMinimumDate(kNoDate);
    DateEdit_NEW_CSRQ->setSpecialValueText(QStringLiteral(" "));
    DateEdit_NEW_CSRQ->setDate(kNoDate);
    Edit_New_Age = readOnlyEdit(this, "Edit_New_Age");
    Edit_NEW_LXDZ_TXDZ = readOnlyEdit(this, "Edit_NEW_LXDZ_TXDZ");
    Edit_LXDH = readOnlyEdit(this, "Edit_LXDH");
    Button_XuanZeRenYuan = Named(new QPushButton(QStringLiteral("选择人员"), this), "Button_XuanZeRenYuan");
    DateEdit_YuYueRiQi = Named(new QDateEdit(this), "DateEdit_YuYueRiQi");
    DateEdit_YuYueRiQi->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_YuYueRiQi->setCalendarPopup(true);
    ComboEdit_SuiFangFangShi_K1 = Named(new QComboBox(this), "ComboEdit_SuiFangFangShi_K1");
    // Must come before the lineEdit() call below, because a combo box has a line edit only while
    // it is editable. The listed methods are suggestions: other text may be typed, and NoInsert
    // keeps it from being added to the list.
    ComboEdit_SuiFangFangShi_K1->setEditable(true);
    ComboEdit_SuiFangFangShi_K1->setInsertPolicy(QComboBox::NoInsert);
    ComboEdit_SuiFangFangShi_K1->addItems({QStringLiteral("门诊随访"), QStringLiteral("电话随访"),
                                           QStringLiteral("远程随访"), QStringLiteral("入户随访")});
    ComboEdit_SuiFangFangShi_K1->lineEdit()->setMaxLength(kMethodLength);
    ComboEdit_SuiFangFangShi_K1->setCurrentText(QStringLiteral("电话随访"));
    ComboEdit_SuiFangYuanYin = Named(new QComboBox(this), "ComboEdit_SuiFangYuanYin");
    ComboEdit_SuiFangYuanYin->setEditable(true);
    ComboEdit_SuiFangYuanYin->setInsertPolicy(QComboBox::NoInsert);
    // The blank first entry lets the operator take back a chosen reason from the list.
    ComboEdit_SuiFangYuanYin->addItems({QString(), QStringLiteral("术后随访"), QStringLiteral("疗程跟踪随访"),
                                        QStringLiteral("疗效跟踪随访"), QStringLiteral("门诊坚持用药随访"),
                                        QStringLiteral("慢病一般随访"), QStringLiteral("治疗依从性随访")});
    ComboEdit_SuiFangYuanYin->lineEdit()->setMaxLength(kReasonLength);
    // Filling an empty combo box selects its first entry by itself, so the selection is taken away
    // again and the box starts with neither an entry nor a text.
    ComboEdit_SuiFangYuanYin->setCurrentIndex(-1);
    ComboEdit_SuiFangYuanYin->setEditText(QString());
    Edit_YuYueBeiZhu = Named(new QLineEdit(this), "Edit_YuYueBeiZhu");
    Edit_YuYueBeiZhu->setMaxLength(kRemarkLength);
    Edit_YuYueBeiZhu->setPlaceholderText(QStringLiteral("选填"));
    Button_DengJi = Named(new QPushButton(QStringLiteral("预约登记"), this), "Button_DengJi");
    panel->addWidget(label(QStringLiteral("已选人员")), 0, 0);
    panel->addWidget(Edit_NEW_AAC003, 0, 1);
    panel->addWidget(label(QStringLiteral("性别")), 0, 2);
    panel->addWidget(Edit_XB, 0, 3);
    panel->addWidget(label(QStringLiteral("出生日期")), 0, 4);
    panel->addWidget(DateEdit_NEW_CSRQ, 0, 5);
    panel->addWidget(Edit_New_Age, 0, 6);
    panel->addWidget(Button_XuanZeRenYuan, 0, 7);
    panel->addWidget(label(QStringLiteral("通讯地址")), 1, 0);
    panel->addWidget(Edit_NEW_LXDZ_TXDZ, 1, 1, 1, 3);
    panel->addWidget(label(QStringLiteral("联系电话")), 1, 4);
    panel->addWidget(Edit_LXDH, 1, 5, 1, 2);
    panel->addWidget(label(QStringLiteral("预约日期")), 2, 0);
    panel->addWidget(DateEdit_YuYueRiQi, 2, 1);
    panel->addWidget(label(QStringLiteral("预约随访方式")), 2, 2);
    panel->addWidget(ComboEdit_SuiFangFangShi_K1, 2, 3);
    panel->addWidget(label(QStringLiteral("随访原因")), 2, 4);
    panel->addWidget(ComboEdit_SuiFangYuanYin, 2, 5, 1, 2);
    panel->addWidget(label(QStringLiteral("预约备注")), 3, 0);
    panel->addWidget(Edit_YuYueBeiZhu, 3, 1, 1, 6);
    panel->addWidget(Button_DengJi, 3, 7);
    Edit_XB->setMaximumWidth(80);
    DateEdit_NEW_CSRQ->setMaximumWidth(130);
    Edit_New_Age->setMaximumWidth(130);
    // Spare width goes to the columns holding the inputs, in the ratio 2:1:1; the label columns
    // and the button column keep the size they need.
    panel->setColumnStretch(1, 2);
    panel->setColumnStretch(3, 1);
    panel->setColumnStretch(5, 1);
    layout->addLayout(panel);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("随访预约计划表:"), this));
    bar->addStretch(1);
    Button_TiChuTiaoMu = Named(new QPushButton(QStringLiteral("剔除预约"), this), "Button_TiChuTiaoMu");
    CornerButton2 = Named(new QPushButton(QStringLiteral("导出Excel表"), this), "CornerButton2");
    CornerButton2->setToolTip(QStringLiteral("将表格当前内容导出为电子表格文件以备使用"));
    Button_Exit = Named(new QPushButton(QStringLiteral("退出"), this), "Button_Exit");
    bar->addWidget(Button_TiChuTiaoMu);
    bar->addWidget(CornerButton2);
    bar->addWidget(Button_Exit);
    layout->addLayout(bar);

    // The data set and the grid must both exist before the link that joins them is created.
    FDQuery_YuYueDengJi = FollowUpDataSet(this, "FDQuery_YuYueDengJi");
    StringGrid = ListGrid(this, "StringGrid");
    // Each entry gives a caption, the field it shows and a width. The field names have to agree
    // with the data set, so a spelling such as SIUFANGYUANYIN may only be changed on both sides at
    // once.
    LinkGridToDataSource1 = LinkGrid(this, "LinkGridToDataSource1", FDQuery_YuYueDengJi,
                                     {{QStringLiteral("随访ID"), QStringLiteral("SUIFANGJILUHAO"), 70},
                                      {QStringLiteral("人员ID"), QStringLiteral("AAC001"), 70},
                                      {QStringLiteral("身份证号"), QStringLiteral("AAC002"), 150},
                                      {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
                                      {QStringLiteral("性别"), QStringLiteral("XB"), 40},
                                      {QStringLiteral("年龄"), QStringLiteral("CSRQ"), 80},
                                      {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 160},
                                      {QStringLiteral("电话"), QStringLiteral("LXDH"), 100},
                                      {QStringLiteral("预约日期"), QStringLiteral("YUYUERIQI"), 90},
                                      {QStringLiteral("预约随访方式"), QStringLiteral("SUIFANGFANGSHI_K1"), 90},
                                      {QStringLiteral("随访原因"), QStringLiteral("SIUFANGYUANYIN"), 110},
                                      {QStringLiteral("预约备注"), QStringLiteral("YUYUEBEIZHU"), 140},
                                      {QStringLiteral("随访拟定人"), QStringLiteral("NIDINGZHEXINGMING"), 80}},
                                     StringGrid);
    layout->addWidget(StringGrid, 1);
    Popup_DaoChuShuJu = Named(new TExportPopup(this), "Popup_DaoChuShuJu");

    connect(Button_XuanZeRenYuan, &QPushButton::clicked, this, &TMenZhenSuiFangYuYueFrm::Button_XuanZeRenYuanClick);
    connect(Button_DengJi, &QPushButton::clicked, this, &TMenZhenSuiFangYuYueFrm::Button_DengJiClick);
    connect(Button_TiChuTiaoMu, &QPushButton::clicked, this, &TMenZhenSuiFangYuYueFrm::Button_TiChuTiaoMuClick);
    connect(CornerButton2, &QPushButton::clicked, this, &TMenZhenSuiFangYuYueFrm::CornerButton2Click);
    connect(Button_Exit, &QPushButton::clicked, this, &TMenZhenSuiFangYuYueFrm::Button_ExitClick);

    // The proposed day is the database server's today, so a wrong clock on the workstation does
    // not shift it.
    DateEdit_YuYueRiQi->setDate(MyDataModule->DBExecProc_GetDBServerDateTime().date());
    refresh();
}

// Both tests count: a variant never filled is invalid, while an empty database value can be valid
// and still null.
bool TMenZhenSuiFangYuYueFrm::personChosen() const
{
    return m_person.aac001.isValid() && !m_person.aac001.isNull();
}

// Replaces m_rows and the data set's content in one go; changing only one of them would make
// CurrentAppointment() match the grid against outdated rows. standOn is the key of the appointment
// to stand on afterwards, as after a registration.
void TMenZhenSuiFangYuYueFrm::refresh(qint64 standOn)
{
    m_rows = TFollowUpData(*MyDataModule).ReadAppointments();
    ShowFollowUps(FDQuery_YuYueDengJi, m_rows, standOn);
}

// Null when there is no current appointment. The pointer belongs to the rows of the last reading,
// so take what is needed from it before calling refresh().
const TFollowUpRow *TMenZhenSuiFangYuYueFrm::CurrentAppointment() const
{
    return CurrentFollowUp(FDQuery_YuYueDengJi, m_rows);
}

// Copies m_person into the read-only fields. Without a valid birth date the date box gets kNoDate,
// which shows blank, and the age is emptied, so nothing of the previous person remains.
void TMenZhenSuiFangYuYueFrm::showPerson()
{
    Edit_NEW_AAC003->setText(m_person.aac003.toString());
    Edit_XB->setText(m_person.xb.toString());
    const QDateTime birth = m_person.csrq.toDateTime();
    DateEdit_NEW_CSRQ->setDate(birth.isValid() ? birth.date() : kNoDate);
    Edit_NEW_LXDZ_TXDZ->setText(m_person.lxdz_txdz.toString());
    Edit_LXDH->setText(m_person.lxdh.toString());
    Edit_New_Age->setText(birth.isValid() ? TjzqFunPack::jzqConvertBirthdayToAge(birth.date()) : QString());
}

void TMenZhenSuiFangYuYueFrm::Button_XuanZeRenYuanClick()
{
    // A cancelled choice comes back empty and leaves the previous person and all inputs untouched.
    const std::optional<TPatientChoice> picked = TPick::Patient(this, m_pUSD, QString(), false);
    if (!picked)
        return;
    m_person = MyDataModule->RenYuan_DuQuDangAn(picked->AAC001, m_pUSD);
    // Shown before the key is tested, so that when the archive gave no person the panel is emptied
    // too and does not go on naming the one before.
    showPerson();
    if (!personChosen())
        return;
    // The complaint of a record of today or yesterday is what the follow-up
    // is usually about.
    const std::optional<QString> complaint =
        TFollowUpData(*MyDataModule).ReadRecentComplaint(m_person.aac001.toLongLong());
    // The remark is overwritten even when no complaint was found; otherwise the previous person's
    // complaint would be registered for this one.
    Edit_YuYueBeiZhu->setText(complaint ? complaint->trimmed() : QString());
    // Reason and method are cleared as well, including the method preset by the constructor, so
    // each newly picked person starts without the choices made for the last.
    ComboEdit_SuiFangYuanYin->setCurrentIndex(-1);
    ComboEdit_SuiFangYuanYin->setEditText(QString());
    ComboEdit_SuiFangFangShi_K1->setCurrentIndex(-1);
    ComboEdit_SuiFangFangShi_K1->setEditText(QString());
}

// Checks that a person is chosen, asks for confirmation, writes the appointment and shows it in
// the list. Each early return leaves the panel as typed, so the operator can correct it and try
// again.
void TMenZhenSuiFangYuYueFrm::Button_DengJiClick()
{
    if (!personChosen()) {
        // Points to the button that has to be used first, instead of opening a message box.
        TjzqFunPack::AppendGlowEffect(Button_XuanZeRenYuan, 6, kGold);
        TjzqFunPack::BaloonPopup(this, Button_XuanZeRenYuan, _ucsvMenZhenSuiFangYuYue_XuanZeRenYuanTiShi, TPlacement::Right);
        return;
    }
    const qint64 person = m_person.aac001.toLongLong();
    const QDate day = DateEdit_YuYueRiQi->date();
    const QString method = ComboEdit_SuiFangFangShi_K1->currentText().trimmed();
    // A follow-up on the same day is no obstacle; it only selects the other confirmation text.
    // Both texts are filled with the same three values in the same order: name, date, method.
    const bool duplicate = TFollowUpData(*MyDataModule).HasFollowUpOn(person, day);
    // Starts as false, so only an explicit yes goes on. The lambda writes to this local variable
    // by reference, which requires MessageBox_Confirm to deliver the answer before it returns.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(
        FormatText(duplicate ? _ucsvMenZhenSuiFangYuYue_DengJiChongFuQueRen : _ucsvMenZhenSuiFangYuYue_YuYueQueRen,
                   {m_person.aac003.toString().trimmed(), day.toString(QStringLiteral("yyyy-MM-dd")), method}),
        [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // Without user data -1 is passed as the user's number. The answer is the key of the new
    // appointment, and zero or less means that nothing was registered.
    const qint64 key = MyDataModule->MenZhenSuiFang_YuYueDengJi(m_pUSD, person, m_pUSD ? m_pUSD->UserSN : -1, day, method,
                                                                ComboEdit_SuiFangYuanYin->currentText().trimmed(),
                                                                Edit_YuYueBeiZhu->text().trimmed());
    if (key <= 0) {
        ShowOperationFailed();
        return;
    }
    // The panel keeps its values: further dates for the same person follow.
    refresh(key);
    // Reported after the list has been read again, so the new appointment is already in the grid
    // behind the message.
    TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
}

void TMenZhenSuiFangYuYueFrm::Button_TiChuTiaoMuClick()
{
    const TFollowUpRow *row = CurrentAppointment();
    if (!row)
        return;
    // The key is copied before the question is put, so the removal concerns the row that was
    // current at the click and the row pointer is not needed afterwards.
    const qint64 key = row->SUIFANGJILUHAO;
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvMenZhenSuiFangYuYue_ShanChuQueRen,
                                               {row->AAC003.trimmed(), row->YUYUERIQI.toString(QStringLiteral("yyyy-MM-dd")),
                                                row->SUIFANGFANGSHI_K1.trimmed()}),
                                    [&yes](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // An appointment carried out on another workstation meanwhile is no
    // longer pending: nothing is removed, and the operator is told so.
    if (!MyDataModule->MenZhenSuiFang_YuYueShanChu(m_pUSD, key)) {
        // The recorded failure is taken and dropped here, because the operator gets this window's
        // own message instead.
        TMyDataModule::TakeLastFailure();
        TjzqFunPack::MessageBox_Error(_ucsvMenZhenSuiFangYuYue_ShanChu_Error);
    }
    // Runs after a refusal too, since the list on display may then be out of date.
    refresh();
}

void TMenZhenSuiFangYuYueFrm::CornerButton2Click()
{
    // The export gets the grid's link, which carries the columns and captions as well as the data
    // set.
    Popup_DaoChuShuJu->Popup(CornerButton2, m_pUSD, LinkGridToDataSource1);
}

void TMenZhenSuiFangYuYueFrm::Button_ExitClick()
{
    // Nothing is written on leaving: values in the panel that were not registered are not kept.
    close();
}
