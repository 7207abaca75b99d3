// The department window on a fresh clinic database, driven through its controls.
#include "AdminWindowTest.h"

#include "UAdminWidgets.h"
#include "UDeptManageFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// A test works the controls of TDeptManageFrm as a user would and then compares the messages
// gathered in shown, the state of the editor and the list, and the rows of G_AE02_A1. Departments
// a test wants in the list are inserted through dm() before open(). answer has to be set before
// the click that saves, since the question comes up during that click.
class DepartmentWindow : public AdminWindowTest
{
protected:
    TDeptManageFrm &open()
    {
        window = std::make_unique<TDeptManageFrm>(nullptr, &usd);
        return *window;
    }
    // Makes the row with this DEPTSN current, as the change button works on the current
    // department. Column 0 holds the number as text. A number not in the list leaves the selection
    // alone and fails the check below; that ASSERT leaves this helper, not the test that called
    // it.
    void selectDept(int deptsn)
    {
        for (int row = 0; row < window->StringGrid_Dept->rowCount(); ++row)
            if (window->StringGrid_Dept->item(row, 0)->text().toInt() == deptsn)
                window->StringGrid_Dept->setCurrentCell(row, 0);
        ASSERT_EQ(window->CurrentDept()->DEPTSN, deptsn);
    }
    QString nameOf(qint64 deptsn)
    {
        return scalar(QStringLiteral("SELECT DEPTNAME FROM G_AE02_A1 WHERE DEPTSN = %1").arg(deptsn)).toString();
    }
    qint64 departments() { return scalar(QStringLiteral("SELECT COUNT(*) FROM G_AE02_A1")).toLongLong(); }

    std::unique_ptr<TDeptManageFrm> window;
};

} // namespace

TEST_F(DepartmentWindow, ANewDepartmentIsStoredTrimmedSelectedAndReported)
{
    TDeptManageFrm &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("科室部门设置管理"));
    EXPECT_EQ(w.PopupBox_Kind->count(), 5);
    EXPECT_EQ(w.PopupBox_Kind->currentText(), QStringLiteral("临床"));
    w.Button1->click();
    EXPECT_TRUE(w.MultiView1->IsShowed());
    // -1 marks a new department. When an existing one is being changed the tag holds its DEPTSN,
    // as the next test checks.
    EXPECT_EQ(w.Edit_NameTag, -1);
    w.Edit_Name->setText(QStringLiteral("  中医科 "));
    w.PopupBox_Kind->setCurrentText(QStringLiteral("药房"));
    w.Edit_GuaHaoDanQianZhui->setText(QStringLiteral(" ZY"));
    w.CornerButton_Save->click();
    // A new department is saved without a question, so the success message is the one entry; a
    // change asks first.
    ASSERT_EQ(shown, (QStringList{QStringLiteral("info: 操作成功!")}));
    EXPECT_FALSE(w.MultiView1->IsShowed());
    const TDepartmentRow *d = w.CurrentDept();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->DEPTNAME, QStringLiteral("中医科"));
    EXPECT_EQ(d->DEPTKIND, QStringLiteral("药房"));
    EXPECT_EQ(d->GUAHAODANQIANZHUI, QStringLiteral("ZY"));
    EXPECT_FALSE(d->ISLOCKED);
}

// The comparison is made on the trimmed name and leaves out the department being edited: " 内科  "
// collides with 内科, yet 内科 may be saved again under its own number.
TEST_F(DepartmentWindow, DuplicateNamesAreRefusedButADepartmentMayKeepItsOwnName)
{
    const qint64 clinic = dm().KeShiBuMen_ZengJia(nullptr, QStringLiteral("内科"), QStringLiteral("临床"), false, QString());
    const qint64 surgery = dm().KeShiBuMen_ZengJia(nullptr, QStringLiteral("外科"), QStringLiteral("临床"), false, QString());
    TDeptManageFrm &w = open();
    const qint64 before = departments();

    // A new department whose name differs only by blanks.
    w.Button1->click();
    w.Edit_Name->setText(QStringLiteral(" 内科  "));
    w.CornerButton_Save->click();
    EXPECT_EQ(shown, (QStringList{
                         QStringLiteral("error: 输入的科室名称 <内科> 与其他科室名称重复,不允许科室名称同名,不能保存!")}));
    EXPECT_TRUE(w.MultiView1->IsShowed()) << "the editor stays open for another name";
    EXPECT_EQ(departments(), before);

    // Renaming the surgery to the clinic's name.
    shown.clear();
    selectDept(int(surgery));
    w.Button4->click();
    EXPECT_EQ(w.Edit_NameTag, surgery);
    w.Edit_Name->setText(QStringLiteral("内科"));
    w.CornerButton_Save->click();
    // One message means the duplicate check comes before the confirming question, so answer plays
    // no part here.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("error: 输入的科室名称 <内科>")));
    EXPECT_EQ(nameOf(surgery), QStringLiteral("外科"));

    // Keeping its own name and changing its kind passes after Yes.
    shown.clear();
    answer = mrYes;
    selectDept(int(clinic));
    w.Button4->click();
    w.PopupBox_Kind->setCurrentText(QStringLiteral("检查"));
    w.Switch_IsLocked->setChecked(true);
    w.CornerButton_Save->click();
    // The question alone is recorded: a successful change, unlike a new department, is not
    // followed by a success message.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("confirm: 确认修改科室信息存盘吗\r\n科室名称: 内科")}));
    EXPECT_FALSE(w.MultiView1->IsShowed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT DEPTKIND FROM G_AE02_A1 WHERE DEPTSN = %1").arg(clinic)).toString(),
              QStringLiteral("检查"));
    EXPECT_EQ(w.StringGrid_Dept->item(w.StringGrid_Dept->rowCount() - 1, 1)->text(), QStringLiteral("内科"))
        << "now disabled, it sorts last";
}

TEST_F(DepartmentWindow, NoToTheChangeQuestionSavesNothingAndClosesTheEditor)
{
    const qint64 clinic = dm().KeShiBuMen_ZengJia(nullptr, QStringLiteral("内科"), QStringLiteral("临床"), false, QString());
    TDeptManageFrm &w = open();
    selectDept(int(clinic));
    w.Button4->click();
    w.Edit_Name->setText(QStringLiteral("内一科"));
    answer = mrNo;
    w.CornerButton_Save->click();
    EXPECT_EQ(shown.size(), 1);
    // No closes the editor and drops the typed name, whereas a refused duplicate keeps it open.
    EXPECT_FALSE(w.MultiView1->IsShowed());
    EXPECT_EQ(nameOf(clinic), QStringLiteral("内科"));
}

TEST_F(DepartmentWindow, AnEmptyNameIsMarkedAndNothingIsSaved)
{
    TDeptManageFrm &w = open();
    const qint64 before = departments();
    w.Button1->click();
    w.Edit_Name->setText(QStringLiteral("   "));
    w.CornerButton_Save->click();
    // The complaint comes as a balloon in the window, not as a message box, so shown stays empty.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(balloonText(&w), QStringLiteral("必须输入科室名称,才能存盘科室资料！"));
    EXPECT_NE(w.Edit_Name->graphicsEffect(), nullptr) << "the name glows";
    EXPECT_TRUE(w.MultiView1->IsShowed());
    EXPECT_EQ(departments(), before);
}

TEST_F(DepartmentWindow, AFailedChangeIsReportedAndTheListShowsWhatIsStored)
{
    const qint64 clinic = dm().KeShiBuMen_ZengJia(nullptr, QStringLiteral("内科"), QStringLiteral("临床"), false, QString());
    refuseUpdatesOf(QStringLiteral("G_AE02_A1"));
    TDeptManageFrm &w = open();
    selectDept(int(clinic));
    w.Button4->click();
    w.Edit_Name->setText(QStringLiteral("内一科"));
    answer = mrYes;
    w.CornerButton_Save->click();
    // "操作失败!" with the database's reason beneath it.
    EXPECT_EQ(shown.value(1).section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("error: 操作失败!"));
    // Entry 0 is the confirming question and entry 1 the failure; value() gives an empty string if
    // entry 1 is missing, so the check fails instead of aborting.
    EXPECT_TRUE(shown.value(1).contains(QStringLiteral("\r\n"))) << shown.value(1).toStdString();
    EXPECT_EQ(w.CurrentDept()->DEPTNAME, QStringLiteral("内科"));
    EXPECT_EQ(nameOf(clinic), QStringLiteral("内科"));
}
