// The staff and rights window on a fresh clinic database, driven through its
// controls.
#include "AdminWindowTest.h"

#include "UGloResourceString.h"
#include "UUserManageFrm.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Drives the staff window through its own buttons, switches and grids, then checks the result
// twice: in the controls and in the database rows. SetUp seeds a department and three fee items,
// tests add operators as needed, and open() then builds the window over that data. A typical test
// goes on with select(), which moves the grid to an operator, a button that opens the editor or
// the rights list, and a save. Messages collect in the inherited shown list, while column() and
// grantsOf() read what was really stored.
class StaffWindow : public AdminWindowTest
{
protected:
    // The base class goes first because the inserts below need its database. Items 501 and 502 are
    // in use and 503 is locked, so the fee combo offers two of the three, plus its (无) entry.
    void SetUp() override
    {
        AdminWindowTest::SetUp();
        pediatrics = int(dm().KeShiBuMen_ZengJia(nullptr, QStringLiteral("儿科"), QStringLiteral("临床"), false, QString()));
        feeItem(501, QStringLiteral("普通门诊挂号"), QStringLiteral("5"), false);
        feeItem(502, QStringLiteral("专家门诊挂号"), QStringLiteral("20.5"), false);
        feeItem(503, QStringLiteral("旧挂号费"), QStringLiteral("3"), true);
    }
    // The window was given a pointer to the fixture's usd, so it is destroyed before the base
    // class takes its own state down.
    void TearDown() override
    {
        window.reset();
        AdminWindowTest::TearDown();
    }
    void feeItem(int mlsn, const QString &name, const QString &price, bool locked)
    {
        exec(QStringLiteral("INSERT INTO G_3MMX (MLSN, LB_3MDLB, MC, DJ_SJ, R_GUID, ISLOCKED, YPSFCFY, YPSFJY, "
                            "R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL) VALUES (%1, '挂号', '%2', %3, "
                            "FUN_GENUUID_D(), %4, FALSE, FALSE, LOCALTIMESTAMP, FALSE, 0)")
                 .arg(mlsn)
                 .arg(name, price, locked ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    }
    // Goes through the data module, not the window, so a test can start from a stored operator
    // whose password is known to be old123. A fee of -1 means no default fee item, the same value
    // the window stores for (无).
    qint64 newOperator(const QString &name, int dept, int fee = -1)
    {
        TOperatorValues v;
        v.xm = name;
        v.xb = _dbFieldValue_SEX_Female;
        v.mima = QStringLiteral("old123");
        v.bumenbianhao = dept;
        v.caozuoyuanjiaose = true;
        v.yishengjiaose = true;
        v.guahaofeisn = fee;
        return dm().CaoZuoYuan_ZengJia(nullptr, v);
    }
    // The lists are already filled when the constructor returns, so rows a test wants to see must
    // be inserted before this call. The fixture keeps ownership; the reference stays good until
    // the next open() or TearDown.
    TUserManageFrm &open()
    {
        window = std::make_unique<TUserManageFrm>(nullptr, &usd);
        return *window;
    }
    // Column 0 holds the USERSN as text. The closing assertion catches a number that is not in the
    // grid, where the loop would leave the selection unmoved. Being an ASSERT inside a helper, it
    // returns from select() and not from the calling test.
    void select(int usersn)
    {
        for (int row = 0; row < window->StringGrid_User->rowCount(); ++row)
            if (window->StringGrid_User->item(row, 0)->text().toInt() == usersn)
                window->StringGrid_User->setCurrentCell(row, 0);
        ASSERT_EQ(window->CurrentUser()->USERSN, usersn);
    }
    // Translates a right's number into its row in the window's loaded list, which also serves as
    // the row of StringGrid_Rights. Returns -1 when the right is not listed, so the rights list
    // must be loaded first.
    int rightRow(int quanxiansn)
    {
        for (int i = 0; i < window->FDQuery_Rights.size(); ++i)
            if (window->FDQuery_Rights[i].QUANXIANSN == quanxiansn)
                return i;
        return -1;
    }
    // Reads the grants back from the database keyed by right, so two snapshots can be compared
    // whole and an unwanted change to another right shows up too.
    QMap<int, bool> grantsOf(qint64 usersn)
    {
        QMap<int, bool> grants;
        for (const TGrantRow &g : dm().ReadOperatorGrants(int(usersn)))
            grants.insert(g.QUANXIANSN, g.SHIFOUSHOUQUAN);
        return grants;
    }
    // Fetches one stored field of an operator straight from the table, past whatever the window
    // has in memory.
    QVariant column(qint64 usersn, const char *name)
    {
        return scalar(QStringLiteral("SELECT %1 FROM G_AE01_A1 WHERE USERSN = %2").arg(QLatin1String(name)).arg(usersn));
    }

    int pediatrics = -1;
    std::unique_ptr<TUserManageFrm> window;
};

} // namespace

TEST_F(StaffWindow, ANewOperatorIsStoredAndGetsTheCompleteListOfRights)
{
    TUserManageFrm &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("员工及权限管护"));
    // The editor starts on 男, so the choice of 女 further down is a real change of the control.
    EXPECT_EQ(w.PopupBox_Sex->currentText(), QStringLiteral("男"));
    ASSERT_EQ(w.ComboBox_MoRenGuaHao->count(), 3) << "(无) and the two fee items in use";
    EXPECT_EQ(w.ComboBox_MoRenGuaHao->itemText(0), QStringLiteral("(无)"));
    EXPECT_EQ(w.ComboBox_MoRenGuaHao->itemText(2), QStringLiteral("(20.50) 专家门诊挂号"));

    w.Button1->click();
    EXPECT_TRUE(w.MultiView1->IsShowed());
    // The blanks around the name are deliberate: the saved USERNAME is expected without them.
    w.Edit_Name->setText(QStringLiteral(" 林晓梅 "));
    w.PopupBox_Sex->setCurrentText(QStringLiteral("女"));
    w.Edit_Password->setText(QStringLiteral("mei2024"));
    w.ComboBox_SuoShuKeShi->setCurrentIndex(w.ComboBox_SuoShuKeShi->findData(pediatrics));
    // Index 0 is (无) and 1 is item 501, so index 2 picks item 502, which the stored GUAHAOFEISN
    // confirms below.
    w.ComboBox_MoRenGuaHao->setCurrentIndex(2);
    w.Switch_NurseRole->setChecked(true);
    w.Switch_DoctorRole->setChecked(false);
    w.ComboEdit_ZhiCheng->setEditText(QStringLiteral("主管护师"));
    w.ComboEdit_ZhenDuanShi->setEditText(QStringLiteral("三诊断室"));
    w.Edit_GuaHaoDanQianZhui->setText(QStringLiteral("ek"));
    w.CornerButton_Save->click();
    // Comparing the whole list proves that exactly one message appeared, not merely that the
    // success message was among them.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("info: 操作成功!")}));
    EXPECT_FALSE(w.MultiView1->IsShowed());
    EXPECT_TRUE(w.Edit_Name->text().isEmpty());

    // No select() is needed here: after the save the list stands on the operator just added.
    const TStaffRow *u = w.CurrentUser();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->USERNAME, QStringLiteral("林晓梅"));
    EXPECT_EQ(u->DEPTNAME, QStringLiteral("儿科"));
    EXPECT_EQ(u->GUAHAOFEISN.toInt(), 502);
    const int row = w.StringGrid_User->currentRow();
    // Column 1 is the locked flag: 否 for an open account, 是 once it is locked.
    EXPECT_EQ(w.StringGrid_User->item(row, 1)->text(), QStringLiteral("否"));
    // The grid writes the price with three decimals and the combo with two, so 20.5 reads (20.500)
    // here and (20.50) there.
    EXPECT_EQ(w.StringGrid_User->item(row, 6)->text(), QStringLiteral("(20.500) 专家门诊挂号"));
    EXPECT_EQ(w.StringGrid_User->item(row, 11)->checkState(), Qt::Checked) << "nurse";
    EXPECT_EQ(w.StringGrid_User->item(row, 10)->checkState(), Qt::Unchecked) << "doctor";
    EXPECT_TRUE(column(u->USERSN, "USERPICTURE").isNull()) << "saved without a picture: none";
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("mei2024"), column(u->USERSN, "USERPASSWORD")),
              TPasswordCheck::Match)
        << "stored in its hashed form";

    w.Button_FenPeiQuanXian->click();
    EXPECT_EQ(w.SQLUSERSN, u->USERSN);
    EXPECT_EQ(w.Label_QuanXianYongHu->text(), QStringLiteral("林晓梅"));
    // An operator without a single grant still gets one row per catalogue entry, each unchecked,
    // so that any right can be switched on from this list.
    ASSERT_EQ(w.StringGrid_Rights->rowCount(), RightsCatalogue().size());
    for (int i = 0; i < w.StringGrid_Rights->rowCount(); ++i)
        EXPECT_EQ(w.StringGrid_Rights->item(i, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.StringGrid_Rights->item(0, 1)->text(), QStringLiteral("三大目录管护"));
}

TEST_F(StaffWindow, ADoubleClickStoresExactlyOneFlippedGrantButNeverOnesOwnAdministration)
{
    const qint64 nurse = newOperator(QStringLiteral("护士甲"), pediatrics);
    TUserManageFrm &w = open();

    // The administrator's own list.
    select(1);
    w.Button_FenPeiQuanXian->click();
    const QMap<int, bool> before = grantsOf(1);
    // The handler is called directly with a row and column. The refusal is silent: the grants stay
    // equal and no message is shown.
    w.StringGrid_RightsCellDblClick(rightRow(_TQuanXian_Rec::CaoZuoYuanJiShouQuanGuanHu), 0);
    EXPECT_EQ(grantsOf(1), before) << "one's own administration right never toggles";
    EXPECT_TRUE(shown.isEmpty());
    // Column 1 here and column 0 further down both flip the grant, so the toggle does not depend
    // on hitting the check box column.
    w.StringGrid_RightsCellDblClick(rightRow(_TQuanXian_Rec::KeShiXinXiGuanHu), 1);
    QMap<int, bool> expected = before;
    // Operator 1 holds this right at the start, so one flip has to turn it off. Changing a copy of
    // the old map leaves the other entries as the values to compare with.
    expected[_TQuanXian_Rec::KeShiXinXiGuanHu] = false;
    EXPECT_EQ(grantsOf(1), expected) << "exactly the flipped grant changed";
    EXPECT_EQ(w.StringGrid_Rights->item(rightRow(_TQuanXian_Rec::KeShiXinXiGuanHu), 0)->checkState(), Qt::Unchecked);

    // Another operator's administration right toggles.
    select(int(nurse));
    w.Button_FenPeiQuanXian->click();
    const int row = rightRow(_TQuanXian_Rec::CaoZuoYuanJiShouQuanGuanHu);
    w.StringGrid_RightsCellDblClick(row, 0);
    EXPECT_TRUE(grantsOf(nurse).value(_TQuanXian_Rec::CaoZuoYuanJiShouQuanGuanHu));
    EXPECT_EQ(w.StringGrid_Rights->item(row, 0)->checkState(), Qt::Checked);
    // The second double click takes the grant back, showing a toggle and not a one-way switch.
    w.StringGrid_RightsCellDblClick(row, 0);
    EXPECT_FALSE(grantsOf(nurse).value(_TQuanXian_Rec::CaoZuoYuanJiShouQuanGuanHu));
    EXPECT_EQ(grantsOf(1), expected) << "the administrator's grants stay as they were";
}

TEST_F(StaffWindow, AnEmptyPasswordOnEditKeepsTheStoredOneAndATypedOneReplacesIt)
{
    const qint64 doctor = newOperator(QStringLiteral("张医生"), pediatrics);
    const QVariant stored = column(doctor, "USERPASSWORD");
    TUserManageFrm &w = open();
    select(int(doctor));
    w.Button_XiuGaiXinXi->click();
    // Edit_NameTag carries the USERSN of the operator being edited.
    EXPECT_EQ(w.Edit_NameTag, doctor);
    EXPECT_TRUE(w.Edit_Password->text().isEmpty()) << "the stored password is never shown";
    w.Edit_TelNO->setText(QStringLiteral("13800001111"));
    w.CornerButton_Save->click();
    EXPECT_EQ(column(doctor, "TELNO").toString(), QStringLiteral("13800001111"));
    // Compares the raw stored value instead of verifying the password, so even a fresh hash of the
    // same password would be noticed if it differed.
    EXPECT_EQ(column(doctor, "USERPASSWORD"), stored);

    select(int(doctor));
    w.Button_XiuGaiXinXi->click();
    w.Edit_Password->setText(QStringLiteral("new456"));
    w.CornerButton_Save->click();
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("new456"), column(doctor, "USERPASSWORD")),
              TPasswordCheck::Match);
    // Both checks are needed: the new password must match and the old one must have stopped
    // matching.
    EXPECT_EQ(TMyDataModule::CaoZuoYuan_YanZhengMiMa(QStringLiteral("old123"), column(doctor, "USERPASSWORD")),
              TPasswordCheck::NoMatch);
}

TEST_F(StaffWindow, NobodyCanCloseHisOwnAccountOrLoginButAnotherOperatorsCan)
{
    const qint64 nurse = newOperator(QStringLiteral("护士甲"), pediatrics);
    TUserManageFrm &w = open();
    // Locking the account and giving up the login role are tried one at a time, since either alone
    // must be refused.
    for (const char *which : {"lock", "login"}) {
        shown.clear();
        select(1);
        w.Button_XiuGaiXinXi->click();
        // Wrapping the pointer in a QByteArray compares the characters; comparing two char
        // pointers would compare addresses.
        if (QByteArray(which) == "lock")
            w.Switch_IsLocked->setChecked(true);
        else
            w.Switch_OperateRole->setChecked(false);
        w.CornerButton_Save->click();
        EXPECT_EQ(shown, (QStringList{QStringLiteral(
                              "error: 不能关闭自己正在登录使用的账号,也不能取消自己的登录软件岗位!")}))
            << which;
        EXPECT_TRUE(w.MultiView1->IsShowed()) << "the editor stays open to put it right";
        EXPECT_FALSE(column(1, "ISLOCKED").toBool());
        EXPECT_TRUE(column(1, "ISOPERATORROLE").toBool());
        // The refused save left the editor open with the changed switch, so both are put back
        // before the next pass tries the other one.
        w.Switch_IsLocked->setChecked(false);
        w.Switch_OperateRole->setChecked(true);
    }

    shown.clear();
    select(int(nurse));
    w.Button_XiuGaiXinXi->click();
    // The two changes refused above are made together on somebody else's account and go through in
    // one save.
    w.Switch_IsLocked->setChecked(true);
    w.Switch_OperateRole->setChecked(false);
    w.CornerButton_Save->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("info: 操作成功!")}));
    EXPECT_TRUE(column(nurse, "ISLOCKED").toBool());
    EXPECT_FALSE(column(nurse, "ISOPERATORROLE").toBool());
    EXPECT_EQ(w.StringGrid_User->item(w.StringGrid_User->currentRow(), 1)->text(), QStringLiteral("是"));
}

TEST_F(StaffWindow, ALockedDepartmentOrFeeItemFallsBackToTheFirstChoiceAndIsSaved)
{
    const int closed = int(dm().KeShiBuMen_ZengJia(nullptr, QStringLiteral("旧科室"), QStringLiteral("临床"), false, QString()));
    const qint64 doctor = newOperator(QStringLiteral("王医生"), closed, 503);
    // The operator joined while the department was open; it is locked afterwards, before the
    // window loads its choices. Fee item 503 has been locked since SetUp.
    ASSERT_TRUE(dm().KeShiBuMen_XiuGai(nullptr, closed, std::nullopt, std::nullopt, true, std::nullopt));
    TUserManageFrm &w = open();
    EXPECT_EQ(w.ComboBox_SuoShuKeShi->findData(closed), -1) << "a locked department is not offered";
    select(int(doctor));
    EXPECT_EQ(w.CurrentUser()->GUAHAOFEI_MC, QStringLiteral("(3.000) 旧挂号费")) << "the list still names it";
    w.Button_XiuGaiXinXi->click();
    EXPECT_EQ(w.ComboBox_SuoShuKeShi->currentIndex(), 0);
    EXPECT_EQ(w.ComboBox_MoRenGuaHao->currentText(), QStringLiteral("(无)"));
    // The first department comes from the fresh database, so its number is read from the combo
    // instead of being assumed.
    const int first = w.ComboBox_SuoShuKeShi->itemData(0).toInt();
    // Nothing was touched in the editor, yet saving writes the fallbacks: the first department
    // replaces the locked one and -1 replaces 503.
    w.CornerButton_Save->click();
    EXPECT_EQ(column(doctor, "DEPTSN").toInt(), first);
    EXPECT_EQ(column(doctor, "GUAHAOFEISN").toInt(), -1);
}

TEST_F(StaffWindow, APhotoIsStoredAsJpegAndAnEmptyControlKeepsTheStoredOne)
{
    const qint64 doctor = newOperator(QStringLiteral("李医生"), pediatrics);
    TUserManageFrm &w = open();
    select(int(doctor));
    w.Button_XiuGaiXinXi->click();
    EXPECT_TRUE(w.ImageControl_UserPicture->IsEmpty());
    QImage portrait(60, 80, QImage::Format_RGB32);
    portrait.fill(QColor(200, 170, 150));
    w.ImageControl_UserPicture->SetPicture(portrait);
    w.CornerButton_Save->click();
    const QByteArray stored = column(doctor, "USERPICTURE").toByteArray();
    // FF D8 is the marker every JPEG stream begins with. JPEG is lossy, so the next check compares
    // the 60 by 80 size and not the pixels.
    ASSERT_TRUE(stored.startsWith("\xff\xd8")) << "a JPEG";
    EXPECT_EQ(QImage::fromData(stored).size(), portrait.size());
    EXPECT_FALSE(w.ImageControl1->IsEmpty()) << "the list shows the selected operator's photo";

    select(int(doctor));
    w.Button_XiuGaiXinXi->click();
    EXPECT_FALSE(w.ImageControl_UserPicture->IsEmpty());
    w.ImageControl_UserPicture->Clear();
    w.CornerButton_Save->click();
    // Byte equality shows that the cleared control neither removed the photo nor caused it to be
    // encoded again.
    EXPECT_EQ(column(doctor, "USERPICTURE").toByteArray(), stored);
}

TEST_F(StaffWindow, WithoutANameOrANewOperatorsPasswordNothingIsSaved)
{
    TUserManageFrm &w = open();
    const QVariant before = scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE01_A1"));
    // Each case breaks one rule: a name of blanks with a good password, then a good name with a
    // blank or an empty password.
    const struct {
        const char *name;
        const char *password;
        QString balloon;
    } cases[] = {
        {"  ", "abc123", QStringLiteral("必须输入员工的姓名,科室,才能存盘新录入的员工资料！")},
        // Blanks are no password: the login would let anyone in as him.
        {"林晓梅", "   ", _ucsvWorkManageFrm_PasswordEmpty},
        {"林晓梅", "", _ucsvWorkManageFrm_PasswordEmpty},
    };
    for (const auto &c : cases) {
        w.Button1->click();
        w.Edit_Name->setText(QString::fromUtf8(c.name));
        w.Edit_Password->setText(QString::fromUtf8(c.password));
        w.CornerButton_Save->click();
        // These refusals come as a balloon on the window, so the message list has to stay empty.
        EXPECT_TRUE(shown.isEmpty()) << c.name << "/" << c.password;
        EXPECT_EQ(balloonText(&w), c.balloon) << c.name << "/" << c.password;
        EXPECT_TRUE(w.MultiView1->IsShowed());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE01_A1")), before);
    }
}
