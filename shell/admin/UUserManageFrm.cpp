/*
 * Manages the clinic's staff: a list with photos, an editor in a drawer for adding or changing a
 * person, and a pop-up for granting rights. refreshList() copies the staff from MyDataModule into
 * FDQuery_User, whose index equals the grid row, and CurrentUser() turns the selected row back
 * into a record. Edit_NameTag decides what saving does: below 1 it adds a person, otherwise it
 * changes the one with that number. SQLUSERSN does the same service for the pop-up, naming the
 * operator whose rights are shown. After a change the lists are read again from the database
 * instead of being patched.
 */
#include "UUserManageFrm.h"

#include "UAdminWidgets.h"
#include "UGloResourceString.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The main layout leaves 8 pixels at the top and the bar is 48 - 8 = 40 high, so the bar ends at
// 48. The drawer is given the same 48, so the two have to change together.
constexpr int kToolbarHeight = 48;
// The first byte is the opacity: FF is fully opaque, followed by red FF, green D7 and blue 00.
constexpr QRgb kGold = 0xFFFFD700;

// The order is that of the titles in the constructor. refreshList() fills columns 0 to 9 by
// position and from colDoctor, which is 10, by name, so a new column has to be added in all three
// places.
enum StaffColumn {
    colUserSN, colIsLocked, colUserName, colUserSex, colZhiWu, colZhiCheng, colGuaHaoFei, colZhenDuanShi,
    colQianZhui, colDeptName, colDoctor, colNurse, colOperator, colIDNO, colTELNO
};

// Builds a field that offers suggestions but takes free text as well. What is typed is not added
// to the suggestions.
QComboBox *comboEdit(const QString &name, const QStringList &suggestions, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(suggestions);
    // Qt makes the first item current when items are added to an empty box; without this the field
    // would start with the first suggestion filled in.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    return combo;
}

QCheckBox *switchBox(const QString &name, bool on, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

// The item whose value is the key, or the first item when none is.
void chooseByValue(QComboBox *combo, const QVariant &key)
{
    // A null value is sorted out before toInt(), which would turn it into 0 and could match an
    // item whose value really is 0.
    const int index = key.isValid() && !key.isNull() ? combo->findData(key.toInt()) : -1;
    // An empty box has no first item, so it gets -1, no choice.
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

} // namespace

TUserManageFrm::TUserManageFrm(QWidget *Owner, TmyUserSecurityData *usd) : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("UserManageFrm"));
    setWindowTitle(QStringLiteral("员工及权限管护"));

    Button1 = new QPushButton(QStringLiteral("增加员工"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button_XiuGaiXinXi = new QPushButton(QStringLiteral("修改信息"), this);
    Button_XiuGaiXinXi->setObjectName(QStringLiteral("Button_XiuGaiXinXi"));
    Button_FenPeiQuanXian = new QPushButton(QStringLiteral("分配权限"), this);
    Button_FenPeiQuanXian->setObjectName(QStringLiteral("Button_FenPeiQuanXian"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    // Inside a dialog Qt makes push buttons automatic defaults, and Enter in an input field would
    // press one of them.
    for (QPushButton *b : {Button1, Button_XiuGaiXinXi, Button_FenPeiQuanXian, Button_Exit})
        b->setAutoDefault(false);

    StringGrid_User = new QTableWidget(this);
    StringGrid_User->setObjectName(QStringLiteral("StringGrid_User"));
    // Fifteen titles in the order of StaffColumn.
    SetUpListGrid(StringGrid_User,
                  {QStringLiteral("员工ID"), QStringLiteral("关闭账号"), QStringLiteral("姓名"), QStringLiteral("性别"),
                   QStringLiteral("职务"), QStringLiteral("职称"), QStringLiteral("默认挂号"), QStringLiteral("诊断室"),
                   QStringLiteral("挂号单排号前缀"), QStringLiteral("所在科室"), QStringLiteral("医生岗"),
                   QStringLiteral("护士岗"), QStringLiteral("登录软件"), QStringLiteral("身份证号"),
                   QStringLiteral("联系电话")});
    ImageControl1 = new TImageControl(this);
    ImageControl1->setObjectName(QStringLiteral("ImageControl1"));
    ImageControl1->setFixedSize(180, 220);

    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->addWidget(Button1);
    toolbar->addWidget(Button_XiuGaiXinXi);
    toolbar->addWidget(Button_FenPeiQuanXian);
    toolbar->addStretch(1);
    toolbar->addWidget(Button_Exit);
    auto *bar = new QWidget(this);
    bar->setFixedHeight(kToolbarHeight - 8);
    bar->setLayout(toolbar);
    auto *photo = new QVBoxLayout;
    photo->addWidget(new QLabel(QStringLiteral("头  像"), this));
    photo->addWidget(ImageControl1);
    photo->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addWidget(StringGrid_User, 1);
    body->addLayout(photo);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->addWidget(bar);
    main->addLayout(body, 1);

    // The rights of one operator, in a pop-up under "分配权限".
    Popup_QuanXian = new QFrame(this, Qt::Popup);
    Popup_QuanXian->setObjectName(QStringLiteral("Popup_QuanXian"));
    Popup_QuanXian->setFrameShape(QFrame::StyledPanel);
    auto *rightsTitle = new QLabel(QStringLiteral("权限分配列表(双击变更授权)"), Popup_QuanXian);
    QFont bold = rightsTitle->font();
    bold.setBold(true);
    rightsTitle->setFont(bold);
    Label_QuanXianYongHu = new QLabel(Popup_QuanXian);
    Label_QuanXianYongHu->setObjectName(QStringLiteral("Label_QuanXianYongHu"));
    StringGrid_Rights = new QTableWidget(Popup_QuanXian);
    StringGrid_Rights->setObjectName(QStringLiteral("StringGrid_Rights"));
    SetUpListGrid(StringGrid_Rights, {QStringLiteral("授权状态"), QStringLiteral("功能模块操作权限名称")});
    StringGrid_Rights->horizontalHeader()->setStretchLastSection(true);
    auto *rightsLayout = new QVBoxLayout(Popup_QuanXian);
    auto *rightsHeading = new QHBoxLayout;
    rightsHeading->addWidget(rightsTitle);
    rightsHeading->addStretch(1);
    rightsHeading->addWidget(Label_QuanXianYongHu);
    rightsLayout->addLayout(rightsHeading);
    rightsLayout->addWidget(StringGrid_Rights, 1);
    Popup_QuanXian->resize(420, 560);

    MultiView1 = new TDrawerPanel(this, 480, kToolbarHeight);
    MultiView1->setObjectName(QStringLiteral("MultiView1"));
    auto *drawer = new QVBoxLayout(MultiView1);
    drawer->setContentsMargins(0, 0, 0, 0);
    // buildEditor() creates the save button and the input fields, so it must run before the
    // connections and the filling of the choices below.
    drawer->addWidget(buildEditor());

    connect(Button1, &QPushButton::clicked, this, &TUserManageFrm::Button1Click);
    connect(Button_XiuGaiXinXi, &QPushButton::clicked, this, &TUserManageFrm::Button_XiuGaiXinXiClick);
    connect(Button_FenPeiQuanXian, &QPushButton::clicked, this, &TUserManageFrm::Button_FenPeiQuanXianClick);
    connect(CornerButton_Save, &QPushButton::clicked, this, &TUserManageFrm::CornerButton_SaveClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::close);
    connect(StringGrid_Rights, &QTableWidget::cellDoubleClicked, this, &TUserManageFrm::StringGrid_RightsCellDblClick);
    // Moving sideways within a row also raises this signal; the photo is loaded again just when
    // the row itself changes.
    connect(StringGrid_User, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            showCurrentPicture();
    });

    // The choices are filled once, when the window opens.
    PopupBox_Sex->addItems({_dbFieldValue_SEX_Male, _dbFieldValue_SEX_Female});
    PopupBox_Sex->setCurrentIndex(0);
    // No staff member has the number -1, so this selects the first row, if there is one.
    refreshList(-1);
    // "None" comes first with the value -1. That makes it the choice chooseByValue() falls back to
    // when a person's fee item is not in the list.
    ComboBox_MoRenGuaHao->addItem(_dbFieldValue_Kong_DummyForQueryNone, -1);
    for (const TChoiceItem &item : MyDataModule->ReadRegistrationFeeItems())
        ComboBox_MoRenGuaHao->addItem(item.text, item.value);
    ComboBox_MoRenGuaHao->setCurrentIndex(0);
    for (const TChoiceItem &item : MyDataModule->ReadUnlockedDepartments())
        ComboBox_SuoShuKeShi->addItem(item.text, item.value);
    // With no unlocked department there is nothing to choose, and CornerButton_SaveClick() refuses
    // to save as long as that is so.
    ComboBox_SuoShuKeShi->setCurrentIndex(ComboBox_SuoShuKeShi->count() > 0 ? 0 : -1);
    resize(1240, 760);
}

// Creates the fields of the editor and arranges them. The page has no parent at first; the
// drawer's layout takes it over when the constructor adds it.
QWidget *TUserManageFrm::buildEditor()
{
    auto *page = new QWidget;
    auto *title = new QLabel(QStringLiteral("员工信息"), page);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);

    Edit_Name = new QLineEdit(page);
    Edit_Name->setObjectName(QStringLiteral("Edit_Name"));
    Edit_Name->setMaxLength(50);
    PopupBox_Sex = new QComboBox(page);
    PopupBox_Sex->setObjectName(QStringLiteral("PopupBox_Sex"));
    Edit_Password = new QLineEdit(page);
    Edit_Password->setObjectName(QStringLiteral("Edit_Password"));
    Edit_Password->setEchoMode(QLineEdit::Password);
    Edit_Password->setMaxLength(8);
    ComboBox_SuoShuKeShi = new QComboBox(page);
    ComboBox_SuoShuKeShi->setObjectName(QStringLiteral("ComboBox_SuoShuKeShi"));
    Edit_TelNO = new QLineEdit(page);
    Edit_TelNO->setObjectName(QStringLiteral("Edit_TelNO"));
    Edit_TelNO->setMaxLength(50);
    Edit_IDNO = new QLineEdit(page);
    Edit_IDNO->setObjectName(QStringLiteral("Edit_IDNO"));
    Edit_IDNO->setMaxLength(50);
    // These starting states hold for the first new employee: an open account, a doctor, allowed to
    // log in. Later additions find the switches as they were last left.
    Switch_IsLocked = switchBox(QStringLiteral("Switch_IsLocked"), false, page);
    Switch_NurseRole = switchBox(QStringLiteral("Switch_NurseRole"), false, page);
    Switch_DoctorRole = switchBox(QStringLiteral("Switch_DoctorRole"), true, page);
    Switch_OperateRole = switchBox(QStringLiteral("Switch_OperateRole"), true, page);
    ImageControl_UserPicture = new TImageControl(page);
    ImageControl_UserPicture->setObjectName(QStringLiteral("ImageControl_UserPicture"));
    ImageControl_UserPicture->setFixedSize(130, 160);
    ImageControl_UserPicture->setToolTip(QStringLiteral("单击选择照片"));
    ImageControl_UserPicture->EnableOpenDialog(QStringLiteral("选择一张人员照片"),
                                               QStringLiteral("图片文件|*.JPG;*.JPEG;*.PNG;*.BMP"));
    ComboEdit_ZhiWu = comboEdit(QStringLiteral("ComboEdit_ZhiWu"),
                                {QStringLiteral("卫生室主任"), QStringLiteral("门诊主任"), QStringLiteral("理疗部主任"),
                                 QStringLiteral("药房主任"), QStringLiteral("理疗师"), QStringLiteral("护士"),
                                 QStringLiteral("医师"), QStringLiteral("收费员"), QStringLiteral("专家")},
                                page);
    ComboEdit_ZhiCheng = comboEdit(
        QStringLiteral("ComboEdit_ZhiCheng"),
        {QStringLiteral("家庭医生"), QStringLiteral("全科医师"), QStringLiteral("中医师"), QStringLiteral("医士"),
         QStringLiteral("医师"), QStringLiteral("主治医师"), QStringLiteral("副主任医师"), QStringLiteral("主任医师"),
         QStringLiteral("妇幼医师"), QStringLiteral("理疗师"), QStringLiteral("药剂师"), QStringLiteral("护士"),
         QStringLiteral("护师"), QStringLiteral("主管护师"), QStringLiteral("副主任护师")},
        page);
    ComboEdit_ZhenDuanShi = comboEdit(
        QStringLiteral("ComboEdit_ZhenDuanShi"),
        {QStringLiteral("一诊断室"), QStringLiteral("二诊断室"), QStringLiteral("三诊断室"), QStringLiteral("四诊断室"),
         QStringLiteral("五诊断室"), QStringLiteral("六诊断室"), QStringLiteral("七诊断室"), QStringLiteral("八诊断室"),
         QStringLiteral("九诊断室")},
        page);
    ComboBox_MoRenGuaHao = new QComboBox(page);
    ComboBox_MoRenGuaHao->setObjectName(QStringLiteral("ComboBox_MoRenGuaHao"));
    Edit_GuaHaoDanQianZhui = new QLineEdit(page);
    Edit_GuaHaoDanQianZhui->setObjectName(QStringLiteral("Edit_GuaHaoDanQianZhui"));
    Edit_GuaHaoDanQianZhui->setMaxLength(3);
    CornerButton_Save = new QPushButton(QStringLiteral("存盘"), page);
    CornerButton_Save->setObjectName(QStringLiteral("CornerButton_Save"));
    CornerButton_Save->setAutoDefault(false);

    // Name, sex and password beside the photo; the rest below.
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("姓    名"), Edit_Name);
    top->addRow(QStringLiteral("性    别"), PopupBox_Sex);
    top->addRow(QStringLiteral("密    码"), Edit_Password);
    top->addRow(QStringLiteral("所属科室"), ComboBox_SuoShuKeShi);
    top->addRow(QStringLiteral("联系电话"), Edit_TelNO);
    auto *photo = new QVBoxLayout;
    photo->addWidget(ImageControl_UserPicture);
    photo->addWidget(new QLabel(QStringLiteral("人员照片"), page), 0, Qt::AlignHCenter);
    auto *upper = new QHBoxLayout;
    upper->addLayout(top, 1);
    upper->addLayout(photo);

    auto *switches = new QGridLayout;
    // Plain char labels hold UTF-8 here, hence the fromUtf8() below. The order of the entries
    // decides the place in the grid.
    const struct {
        const char *label;
        QCheckBox *box;
    } flags[] = {{"关闭账号", Switch_IsLocked},
                 {"护士岗位", Switch_NurseRole},
                 {"医生岗位", Switch_DoctorRole},
                 {"登录软件", Switch_OperateRole}};
    int i = 0;
    for (const auto &f : flags) {
        f.box->setText(QString::fromUtf8(f.label));
        // Two switches to a row: numbers 0 and 1 go to row 0, numbers 2 and 3 to row 1, with the
        // remainder of the division giving the column.
        switches->addWidget(f.box, i / 2, i % 2);
        ++i;
    }
    auto *lower = new QFormLayout;
    lower->addRow(QStringLiteral("身份证号"), Edit_IDNO);
    lower->addRow(QStringLiteral("人员职务"), ComboEdit_ZhiWu);
    lower->addRow(QStringLiteral("人员职称"), ComboEdit_ZhiCheng);
    lower->addRow(QStringLiteral("诊  断  室"), ComboEdit_ZhenDuanShi);
    lower->addRow(QStringLiteral("默认挂号"), ComboBox_MoRenGuaHao);
    lower->addRow(QStringLiteral("挂号前缀"), Edit_GuaHaoDanQianZhui);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addLayout(upper);
    layout->addLayout(switches);
    layout->addLayout(lower);
    layout->addWidget(CornerButton_Save);
    layout->addStretch(1);
    return page;
}

// Returns null when no row is selected or the row lies outside the list. The pointer leads into
// FDQuery_User, so it must not be used after refreshList() has replaced that list.
const TStaffRow *TUserManageFrm::CurrentUser() const
{
    const int row = StringGrid_User->currentRow();
    return row >= 0 && row < FDQuery_User.size() ? &FDQuery_User[row] : nullptr;
}

// Reads the staff again and rebuilds the grid, then selects the person with the given number. If
// that person is not found, the selection stays at the former row number as far as the new list
// allows.
void TUserManageFrm::refreshList(int locateUsersn)
{
    // Has to be read before the row count changes, since shrinking the grid can move the current
    // row.
    const int previous = StringGrid_User->currentRow();
    FDQuery_User = MyDataModule->ReadStaffList();
    // Keeps currentCellChanged quiet while the cells and the list are being rebuilt; for that
    // reason the photo is loaded by an explicit call at the end.
    const QSignalBlocker block(StringGrid_User);
    StringGrid_User->setRowCount(FDQuery_User.size());
    int target = -1;
    for (int i = 0; i < FDQuery_User.size(); ++i) {
        const TStaffRow &u = FDQuery_User[i];
        // Ten texts for columns 0 to 9, placed by their position in this array, so their order
        // must stay that of StaffColumn.
        const QString cells[] = {QString::number(u.USERSN),
                                 u.ISLOCKED ? _dbFieldValue_Boolean_DummyTrue : _dbFieldValue_Boolean_DummyFalse,
                                 u.USERNAME, u.USERSEX, u.ZHIWU, u.ZHICHENG, u.GUAHAOFEI_MC, u.ZHENDUANSHI,
                                 u.GUAHAODANQIANZHUI, u.DEPTNAME};
        for (int c = 0; c < int(std::size(cells)); ++c)
            StringGrid_User->setItem(i, c, TextCell(cells[c].trimmed()));
        StringGrid_User->setItem(i, colDoctor, CheckCell(u.ISDOCTORROLE));
        StringGrid_User->setItem(i, colNurse, CheckCell(u.ISNURSEROLE));
        StringGrid_User->setItem(i, colOperator, CheckCell(u.ISOPERATORROLE));
        StringGrid_User->setItem(i, colIDNO, TextCell(u.IDNO.trimmed()));
        StringGrid_User->setItem(i, colTELNO, TextCell(u.TELNO.trimmed()));
        if (u.USERSN == locateUsersn)
            target = i;
    }
    // Keeps the selection near its old place: if row 7 was current and 5 rows are left, row 4 is
    // chosen. With no former row, -1 is raised to 0.
    if (target < 0 && !FDQuery_User.isEmpty())
        target = qBound(0, previous, int(FDQuery_User.size()) - 1);
    // An empty list leaves target at -1. CurrentUser() then returns null and the photo is emptied
    // below.
    if (target >= 0)
        StringGrid_User->setCurrentCell(target, 0);
    FitColumns(StringGrid_User, 260);
    showCurrentPicture();
}

// Shows the photo of the selected person. With nobody selected an empty byte array is passed, so
// that the last person's photo does not stay on.
void TUserManageFrm::showCurrentPicture()
{
    const TStaffRow *u = CurrentUser();
    ImageControl1->SetPictureData(u ? u->USERPICTURE : QByteArray());
}

void TUserManageFrm::emptyEditor()
{
    Edit_Name->clear();
    // Marks the editor as holding a new person. Without this a save after "增加员工" would overwrite
    // the person edited last.
    Edit_NameTag = -1;
    Edit_Password->clear();
    Edit_TelNO->clear();
    Edit_IDNO->clear();
    // An editable box can hold text that belongs to none of its items, so the text is emptied as
    // well as the index, here and in the next two boxes.
    ComboEdit_ZhiWu->setCurrentIndex(-1);
    ComboEdit_ZhiWu->setEditText(QString());
    ComboEdit_ZhiCheng->setCurrentIndex(-1);
    ComboEdit_ZhiCheng->setEditText(QString());
    ComboEdit_ZhenDuanShi->setCurrentIndex(-1);
    ComboEdit_ZhenDuanShi->setEditText(QString());
    Edit_GuaHaoDanQianZhui->clear();
    ImageControl_UserPicture->Clear();
}

void TUserManageFrm::closeEditor()
{
    MultiView1->HideMaster();
}

void TUserManageFrm::Button1Click()
{
    // Sex, switches and the two choices keep what they last held.
    emptyEditor();
    MultiView1->ShowMaster();
    Edit_Name->setFocus();
    // The effect is run just when the panel is really on screen, which it is not while the window
    // itself is hidden.
    if (MultiView1->isVisible())
        TjzqFunPack::ControlSwitch3DEffect(MultiView1, QStringLiteral("Y"), 2);
}

// Copies the selected person into the editor and remembers the number in Edit_NameTag, so that
// saving changes this person instead of adding one. Nothing is written to the database until then.
void TUserManageFrm::Button_XiuGaiXinXiClick()
{
    const TStaffRow *u = CurrentUser();
    if (!u)
        return;
    Edit_Name->setText(u->USERNAME.trimmed());
    Edit_NameTag = u->USERSN;
    // The text must match one of the two choices. If it does not, the box keeps what it last
    // showed, and saving stores that.
    const int sex = PopupBox_Sex->findText(u->USERSEX.trimmed());
    if (sex >= 0)
        PopupBox_Sex->setCurrentIndex(sex);
    Edit_Password->clear(); // the stored password is never shown
    Edit_TelNO->setText(u->TELNO.trimmed());
    Edit_IDNO->setText(u->IDNO.trimmed());
    // Set as text and not by index, so that a value outside the suggestions is shown and saved
    // unchanged.
    ComboEdit_ZhiWu->setEditText(u->ZHIWU.trimmed());
    ComboEdit_ZhiCheng->setEditText(u->ZHICHENG.trimmed());
    ComboEdit_ZhenDuanShi->setEditText(u->ZHENDUANSHI.trimmed());
    ImageControl_UserPicture->SetPictureData(u->USERPICTURE);
    Switch_IsLocked->setChecked(u->ISLOCKED);
    Switch_NurseRole->setChecked(u->ISNURSEROLE);
    Switch_DoctorRole->setChecked(u->ISDOCTORROLE);
    Switch_OperateRole->setChecked(u->ISOPERATORROLE);
    // A locked or deleted department, and a fee item withdrawn from use or
    // never set, fall back to the first choice; saving stores that.
    chooseByValue(ComboBox_SuoShuKeShi, u->DEPTSN);
    chooseByValue(ComboBox_MoRenGuaHao, u->GUAHAOFEISN);
    Edit_GuaHaoDanQianZhui->setText(u->GUAHAODANQIANZHUI.trimmed());
    MultiView1->ShowMaster();
    Edit_Name->setFocus();
}

// Checks the input, gathers it into one TOperatorValues and adds or changes the person according
// to Edit_NameTag. The checks return early and leave the editor open with its entries, so the
// operator can correct them.
void TUserManageFrm::CornerButton_SaveClick()
{
    const QString name = Edit_Name->text().trimmed();
    if (name.isEmpty() || ComboBox_SuoShuKeShi->currentIndex() < 0) {
        TjzqFunPack::BaloonPopup(this, Edit_Name, _ucsvWorkManageFrm_SaveUserErrOr, TPlacement::Bottom);
        TjzqFunPack::AppendGlowEffect(Edit_Name, 6, kGold);
        Edit_Name->setFocus();
        return;
    }
    // Nobody may lock himself out: the logged-in operator can neither close
    // his own account nor take away his own right to log in, or the clinic
    // could lose its last administrator.
    if (m_pUSD && Edit_NameTag >= 1 && Edit_NameTag == m_pUSD->UserSN
        && (Switch_IsLocked->isChecked() || !Switch_OperateRole->isChecked())) {
        TjzqFunPack::MessageBox_Error(_ucsvWorkManageFrm_ZiJiZhangHao_BuNengGuanBi);
        // Marks the switch that caused the refusal; if both did, the one that closes the account.
        TjzqFunPack::AppendGlowEffect(Switch_IsLocked->isChecked() ? Switch_IsLocked : Switch_OperateRole, 6, kGold);
        return;
    }

    // An edited operator keeps his password unless a new one is typed; a new
    // operator needs one: an empty password would let anyone log in as him.
    const QString password = Edit_Password->text().trimmed();
    if (Edit_NameTag < 1 && password.isEmpty()) {
        TjzqFunPack::BaloonPopup(this, Edit_Password, _ucsvWorkManageFrm_PasswordEmpty, TPlacement::Bottom);
        TjzqFunPack::AppendGlowEffect(Edit_Password, 6, kGold);
        Edit_Password->setFocus();
        return;
    }

    TOperatorValues v;
    v.xm = name;
    v.xb = PopupBox_Sex->currentText();
    // Set just when something was typed. An edit with a blank password field thus passes no
    // password on, and that is how the stored one is kept.
    if (!password.isEmpty())
        v.mima = password;
    // The box holds a choice here, as an index below 0 was turned away at the top.
    v.bumenbianhao = ComboBox_SuoShuKeShi->currentData().toInt();
    v.dianhua = Edit_TelNO->text().trimmed();
    v.shenfenzheng = Edit_IDNO->text().trimmed();
    v.shifoujinyong = Switch_IsLocked->isChecked();
    v.hushijiaose = Switch_NurseRole->isChecked();
    v.yishengjiaose = Switch_DoctorRole->isChecked();
    v.caozuoyuanjiaose = Switch_OperateRole->isChecked();
    // Declared outside the condition because v.tupian points to it: the buffer has to live until
    // the call that stores the person has returned.
    QBuffer photo;
    if (!ImageControl_UserPicture->IsEmpty()) {
        photo.open(QIODevice::ReadWrite);
        // Whatever kind of picture was chosen, a PNG or a BMP too, it is stored as JPEG.
        ImageControl_UserPicture->Picture().save(&photo, "JPEG");
        // Saving leaves the position at the end of the buffer; a reader starting there would find
        // no data.
        photo.seek(0);
        v.tupian = &photo;
    }
    v.zhiwu = ComboEdit_ZhiWu->currentText().trimmed();
    v.zhicheng = ComboEdit_ZhiCheng->currentText().trimmed();
    v.zhenduanshi = ComboEdit_ZhenDuanShi->currentText().trimmed();
    // No choice gives -1, the same value the "none" item carries, so both are stored alike.
    v.guahaofeisn = ComboBox_MoRenGuaHao->currentIndex() >= 0 ? ComboBox_MoRenGuaHao->currentData().toInt() : -1;
    v.guahaodanqianzhui = Edit_GuaHaoDanQianZhui->text().trimmed();

    if (Edit_NameTag < 1) {
        // Returns the new person's number; anything below 1 counts as a failure. The number then
        // lets refreshList() select the new row.
        const qint64 usersn = MyDataModule->CaoZuoYuan_ZengJia(m_pUSD, v);
        if (usersn >= 1) {
            refreshList(int(usersn));
            TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
        } else
            ShowOperationFailed();
    } else {
        // Kept in a local variable for the save and for finding the person again in the refreshed
        // list.
        const int usersn = Edit_NameTag;
        if (MyDataModule->CaoZuoYuan_XiuGai(m_pUSD, usersn, v)) {
            TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
            refreshList(usersn);
        } else
            ShowOperationFailed();
    }
    // Reached after a failed save as well as after a successful one. Emptying the editor also sets
    // Edit_NameTag back to -1, so a later save cannot hit this person by accident.
    closeEditor();
    emptyEditor();
}

// ---------------------------------------------------------------------------
// Rights

void TUserManageFrm::Button_FenPeiQuanXianClick()
{
    const TStaffRow *u = CurrentUser();
    if (!u)
        return;
    // The catalogue comes from the program, and every operator gets a row
    // for every right, so the list is complete also for a new operator.
    MyDataModule->UpdateSystemRights();
    // Follows the update of the catalogue, so that rights just added to it also get their rows for
    // the operators.
    MyDataModule->DBExecProc_UpdateUserRights();
    // Remembered because showRights() runs again after each change in the pop-up and has to read
    // the same operator's rights.
    SQLUSERSN = u->USERSN;
    Label_QuanXianYongHu->setText(u->USERNAME.trimmed());
    showRights();
    // The pop-up is a window of its own and is placed in screen coordinates; the point is the
    // lower left corner of the button.
    const QPoint below = Button_FenPeiQuanXian->mapToGlobal(QPoint(0, Button_FenPeiQuanXian->height()));
    Popup_QuanXian->move(below);
    Popup_QuanXian->show();
}

// Reads the rights of the operator in SQLUSERSN and fills the pop-up's grid, whose rows match
// FDQuery_Rights by index. It runs when the pop-up opens and again after each double-click.
void TUserManageFrm::showRights()
{
    FDQuery_Rights = MyDataModule->ReadOperatorGrants(SQLUSERSN);
    const int previous = StringGrid_Rights->currentRow();
    StringGrid_Rights->setRowCount(FDQuery_Rights.size());
    for (int i = 0; i < FDQuery_Rights.size(); ++i) {
        StringGrid_Rights->setItem(i, 0, CheckCell(FDQuery_Rights[i].SHIFOUSHOUQUAN));
        StringGrid_Rights->setItem(i, 1, TextCell(FDQuery_Rights[i].QUANXIANMINGCHENG));
    }
    // Puts the selection back on the row it was on, so that a double-click does not lose the
    // operator's place. On the first opening there was no row, and none is selected.
    if (previous >= 0 && previous < FDQuery_Rights.size())
        StringGrid_Rights->setCurrentCell(previous, 0);
    StringGrid_Rights->resizeColumnToContents(0);
}

// A double-click on either column switches the right of that row to its opposite. The column is
// not looked at.
void TUserManageFrm::StringGrid_RightsCellDblClick(int row, int)
{
    if (row < 0 || row >= FDQuery_Rights.size())
        return;
    const TGrantRow grant = FDQuery_Rights[row];
    // Nobody can withdraw his own right to administer operators and rights.
    if (m_pUSD && grant.USERSN == m_pUSD->UserSN && grant.QUANXIANSN == _TQuanXian_Rec::CaoZuoYuanJiShouQuanGuanHu)
        return;
    // The opposite of the state in the list is requested, so a granted right is withdrawn and a
    // missing one granted.
    if (!MyDataModule->SetOperatorGrant(grant.USERSN, grant.QUANXIANSN, !grant.SHIFOUSHOUQUAN))
        ShowOperationFailed();
    // Either way the list shows what is stored.
    showRights();
}
