// The registration desk on a fresh clinic database: the person saved alone
// or with a slip, the checks in their order, the doctor's fee item chosen
// with him, queue numbers through the desk, the print count raised before
// each print and the printed slip read back from PDF.
#include "OrderListFixture.h"
#include "UControlEffects.h"
#include "UFrame_PRN_GuaHaoDan.h"
#include "UGuaHaoDengJiGuanLiFrm.h"
#include "UPatientCard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Works the registration desk through its own controls, on a database with two fee items, one of
// them tied to a doctor. A click on Button2 saves; the outcome is then checked in the tables, in
// the balloon hints and in the collected messages. When a slip was made, m_LastDANJUHAO holds its
// number, which the queries use and which the print button prints. A save resets the card and the
// registration inputs but not the switch, so the cases fill the inputs in again and turn the
// switch on only once.
class RegistrationDeskTest : public OrderListTest
{
protected:
    void SetUp() override
    {
        OrderListTest::SetUp();
        // The price goes in as text and comes back in the desk's list with two decimals: "8" shows
        // as (8.00) and "25" as (25.00). The tests pick the items by that text.
        fee = item(QStringLiteral("普通门诊挂号"), _dbFieldValue_3MDLB_GuaHao, "8", 0);
        expert = item(QStringLiteral("专家门诊挂号"), _dbFieldValue_3MDLB_GuaHao, "25", 0);
        // Gives the doctor the 25.00 item as his own fee and L as his slip prefix. This is done
        // before the window is built, so whatever it reads at opening already includes both.
        exec(QStringLiteral("UPDATE G_AE01_A1 SET GUAHAOFEISN = %1, GUAHAODANQIANZHUI = 'L' WHERE USERSN = %2")
                 .arg(expert)
                 .arg(other));
        desk = new TGuaHaoDengJiGuanLiFrm(nullptr, &usd);
        // Closing must not destroy the window, because the fixture owns it and deletes it in
        // TearDown().
        desk->setAttribute(Qt::WA_DeleteOnClose, false);
        desk->show();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down. The QPointer is null if the window
        // is already gone, and deleting null does nothing.
        delete desk.data();
        OrderListTest::TearDown();
    }
    QString balloon()
    {
        auto *b = desk->findChild<TCalloutBalloon *>();
        // A balloon object can outlast its display, so a hidden one counts as no message;
        // otherwise the text of an earlier hint could be taken for a new one.
        if (!b || b->isHidden())
            return QString();
        auto *label = b->findChild<QLabel *>();
        return label ? label->text() : QString();
    }
    // The sex has a default because a save needs one and the card starts without it. A text that
    // is not in the list makes findText() return -1, which clears the choice.
    void person(const QString &name, const QString &sex = _dbFieldValue_SEX_Female)
    {
        desk->Card->Edit_AAC003->setText(name);
        desk->Card->ComboBox_XB->setCurrentIndex(desk->Card->ComboBox_XB->findText(sex));
    }
    // Takes the first entry that starts or ends with the wanted text, so a doctor can be found by
    // name alone whatever stands before it. With no match the box keeps its old choice and the
    // test is marked failed but goes on.
    void choose(QComboBox *c, const QString &startsWith)
    {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(startsWith) || c->itemText(i).endsWith(startsWith)) {
                c->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "no entry " << startsWith.toStdString();
    }
    void registerOn(bool on)
    {
        // A click toggles the switch, so it is clicked only when its state differs; asking twice
        // for the same state is harmless.
        if (desk->Switch_GuaHao->isChecked() != on)
            QTest::mouseClick(desk->Switch_GuaHao, Qt::LeftButton);
    }
    int slipCount() { return count(QStringLiteral("G_GUAHAO_A1")); }

    int queueNumber(qint64 slip)
    {
        return scalar(QStringLiteral("SELECT JIUZHENSHUNXUHAO FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(slip)).toInt();
    }

    qint64 fee = -1, expert = -1;
    QPointer<TGuaHaoDengJiGuanLiFrm> desk;
};

TEST_F(RegistrationDeskTest, PersonAloneThenChecksInOrderThenPersonWithSlip)
{
    EXPECT_EQ(desk->windowTitle(), QStringLiteral("个人信息登记及挂号"));
    EXPECT_EQ(desk->Label_GuaHaoTitle->text(), QStringLiteral("只登记不挂号"));
    EXPECT_EQ(desk->PopupBox_YuYueYouXianJiBie->currentText(), QStringLiteral("B"));
    EXPECT_EQ(desk->PopupBox_YuYueShiDuan->currentText(), QStringLiteral("全天"));
    // No sex is preselected, so the desk cannot save one that nobody chose.
    EXPECT_EQ(desk->Card->ComboBox_XB->currentIndex(), -1);

    // Nothing typed: the name is asked for.
    QTest::mouseClick(desk->Button2, Qt::LeftButton);
    EXPECT_EQ(balloon(), QStringLiteral("至少需要输入人员的姓名、性别才能建立新档案!"));

    // Switch off: the person only, nothing to print.
    const int persons = count(QStringLiteral("G_JCXXB"));
    person(QStringLiteral("赵敏"));
    QTest::mouseClick(desk->Button2, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("G_JCXXB")), persons + 1);
    EXPECT_EQ(slipCount(), 0);
    EXPECT_TRUE(desk->Card->Edit_AAC003->text().isEmpty()) << "the card is cleared after a save";
    // The last save made no slip, so the print button answers with a hint.
    QTest::mouseClick(desk->Button_DaYinGuaHaoDan, Qt::LeftButton);
    EXPECT_EQ(balloon(), QStringLiteral("最近病人登记没有同步进行挂号,没有可打印的挂号单"));

    // Switch on: the fee item, then the doctor or department, are asked for.
    registerOn(true);
    EXPECT_EQ(desk->Label_GuaHaoTitle->text(), QStringLiteral("同步进行挂号"));
    person(QStringLiteral("钱多多"), _dbFieldValue_SEX_Male);
    QTest::mouseClick(desk->Button2, Qt::LeftButton);
    // Both the fee item and the doctor are still open here, and only the fee item is asked for,
    // which fixes the order of the two checks.
    EXPECT_EQ(balloon(), QStringLiteral("你选择同步挂号,必须要选择挂号收费项目!"));
    choose(desk->ComboBox_GuaHaoShouFeiXiangMu, QStringLiteral("(8.00) 普通门诊挂号"));
    QTest::mouseClick(desk->Button2, Qt::LeftButton);
    EXPECT_EQ(balloon(), QStringLiteral("你选择同步挂号,请指定一个科室或一名医生!"));
    // The doctor brings his own fee item; a department sets it back to none.
    choose(desk->ComboBox_YuYueYiSheng, QStringLiteral("中医科"));
    // Entry 0 stands for no fee item. The 8.00 item chosen above is dropped as soon as a
    // department is picked.
    EXPECT_EQ(desk->ComboBox_GuaHaoShouFeiXiangMu->currentIndex(), 0);
    choose(desk->ComboBox_YuYueYiSheng, QStringLiteral("李卫东"));
    EXPECT_EQ(desk->ComboBox_GuaHaoShouFeiXiangMu->currentText(), QStringLiteral("(25.00) 专家门诊挂号"));
    desk->Edit_YuYue_BeiZhu->setText(QStringLiteral("  复诊  "));
    QTest::mouseClick(desk->Button2, Qt::LeftButton);
    // Fatal on failure, because the query below needs a valid slip number. The collected messages
    // are printed to show why the save was refused.
    ASSERT_GT(desk->m_LastDANJUHAO, 0) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(shown.last(), QStringLiteral("info: 操作成功!"));
    // One joined string checks four columns at once. In SQL, joining with a null gives null, so a
    // single missing column fails the whole comparison. The remark arrives without its outer
    // spaces, and B is the priority the desk offered by itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT YUYUEBEIZHU || '|' || YINGSHOUJINE || '|' || JIUZHENYOUXIANJIBIE || '|' || "
                                    "YUYUEYISHENGSN FROM G_GUAHAO_A1 WHERE DANJUHAO = %1")
                         .arg(desk->m_LastDANJUHAO))
                  .toString(),
              QStringLiteral("复诊|25.0000|B|%1").arg(other));
    EXPECT_EQ(desk->ComboBox_YuYueYiSheng->currentIndex(), 0) << "the registration inputs are reset";
    EXPECT_TRUE(desk->Switch_GuaHao->isChecked()) << "the switch keeps its state";
}

TEST_F(RegistrationDeskTest, QueueNumbersThroughTheDeskAndTheSlipPrintedTwice)
{
    useContractTemplate(TFrame_PRN_GuaHaoDan::FrameContract());
    registerOn(true);
    struct Case {
        const char *target;
        const char *period;
        const char *priority;
        int number;
    };
    // Morning and afternoon share a sequence; another priority and the
    // department start their own.
    const Case cases[] = {{"李卫东", "上午", "A", 1}, {"李卫东", "下午", "A", 2}, {"李卫东", "上午", "C", 1},
                          {"中医科", "上午", "A", 1}, {"李卫东", "全天", "A", 3}};
    // Kept in the order of the cases, so slips[4] is the doctor's all-day slip with number 3.
    QVector<qint64> slips;
    int n = 0;
    for (const Case &c : cases) {
        person(QStringLiteral("病人%1").arg(++n));
        choose(desk->ComboBox_YuYueYiSheng, QString::fromUtf8(c.target));
        // The fee item is chosen after the doctor, because picking him puts his own 25.00 item in
        // its place.
        choose(desk->ComboBox_GuaHaoShouFeiXiangMu, QStringLiteral("(8.00) 普通门诊挂号"));
        choose(desk->PopupBox_YuYueShiDuan, QString::fromUtf8(c.period));
        choose(desk->PopupBox_YuYueYouXianJiBie, QString::fromUtf8(c.priority));
        QTest::mouseClick(desk->Button2, Qt::LeftButton);
        ASSERT_GT(desk->m_LastDANJUHAO, 0) << c.target;
        // For the doctor, priority A runs 1, 2, 3 over morning, afternoon and all day, while his C
        // slip in between starts at 1 and does not disturb that count.
        EXPECT_EQ(queueNumber(desk->m_LastDANJUHAO), c.number) << c.target << c.period << c.priority;
        slips << desk->m_LastDANJUHAO;
    }
    // A returned slip keeps its place: the next one of its group moves on.
    ASSERT_TRUE(dm().GuaHaoDan_TuiHaoTuiFei(int(slips[4]), &usd, QString()));
    person(QStringLiteral("病人6"));
    // No fee item is chosen for this slip: the doctor brings his own, which satisfies the check.
    choose(desk->ComboBox_YuYueYiSheng, QStringLiteral("李卫东"));
    choose(desk->PopupBox_YuYueYouXianJiBie, QStringLiteral("A"));
    QTest::mouseClick(desk->Button2, Qt::LeftButton);
    // The doctor's A slips had reached 3 and that last one was returned. The new slip gets 4, so a
    // returned number is not handed out again.
    EXPECT_EQ(queueNumber(desk->m_LastDANJUHAO), 4);

    QTest::mouseClick(desk->Button_DaYinGuaHaoDan, Qt::LeftButton);
    // Stands between the two prints so that the checks below speak for the second one.
    forgetPrint();
    QTest::mouseClick(desk->Button_DaYinGuaHaoDan, Qt::LeftButton);
    // Both clicks print the same slip, so its own count must read 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DAYINCISHU FROM G_GUAHAO_A1 WHERE DANJUHAO = %1").arg(desk->m_LastDANJUHAO))
                  .toInt(),
              2);
    ASSERT_TRUE(printed());
    const QString paper = printedText();
    // The doctor's prefix L, priority A and queue number 4 are printed as one text.
    EXPECT_TRUE(paper.contains(QStringLiteral("LA4"))) << paper.toStdString();
}

TEST_F(RegistrationDeskTest, DuplicateIdentityWarnsButSavesAndAnExistingPersonIgnoresItsOwnNumber)
{
    const QString id = QStringLiteral("11010519491231002X");
    // Puts the number on a person already on file, so the new person typed in below collides with
    // him.
    exec(QStringLiteral("UPDATE G_JCXXB SET AAC002 = '%1' WHERE AAC001 = %2").arg(id).arg(patient));
    const int persons = count(QStringLiteral("G_JCXXB"));
    person(QStringLiteral("孙丽"));
    desk->Card->Edit_AAC002->setText(id);
    QTest::mouseClick(desk->Button2, Qt::LeftButton);
    // The whole message list is searched, because other messages may follow the warning.
    EXPECT_TRUE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("info: 身份证号存在重复,系统已有人员档案使用该身份证号\r\n可能重复的身份证号: %1").arg(id)));
    EXPECT_EQ(count(QStringLiteral("G_JCXXB")), persons + 1) << "the warning does not stop the save";

    // The person on file, fetched and saved again: no warning about himself.
    exec(QStringLiteral("UPDATE G_JCXXB SET AAC002 = NULL WHERE AAC003 = '孙丽'"));
    // Drops the earlier duplicate warning, which would otherwise be found again below, and makes
    // the next message the first in the list.
    shown.clear();
    // The other holder of the number has just been cleared, so a warning from here on could only
    // come from this person's own row.
    desk->LoadPerson(patient);
    EXPECT_EQ(desk->Card->Edit_AAC003->text(), QStringLiteral("王小明"));
    desk->Card->Edit_LXDH->setText(QStringLiteral("13900001111"));
    QTest::mouseClick(desk->Button2, Qt::LeftButton);
    EXPECT_FALSE(shown.join(QLatin1Char('\n')).contains(QStringLiteral("身份证号存在重复")));
    // Changing a person on file asks for confirmation first, with the name in the question.
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("confirm: 确认要修改存盘该人员档案吗?\r\n姓名: 王小明")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LXDH FROM G_JCXXB WHERE AAC001 = %1").arg(patient)).toString(),
              QStringLiteral("13900001111"));
    // Still only the one person added above: saving a loaded person updates the row and inserts
    // none.
    EXPECT_EQ(count(QStringLiteral("G_JCXXB")), persons + 1);
    EXPECT_EQ(desk->m_CurrentAAC001, -1) << "after a save the card takes a new person";
}

