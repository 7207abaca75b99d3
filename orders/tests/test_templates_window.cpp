// The order templates window on a real database: proven prescriptions,
// common order items and collected whole orders kept by their owner.
#include "OrderFrameFixture.h"

#include "UControlEffects.h"
#include "UOrderData.h"
#include "UYanFangHeQiTaYiZhuFrm.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>

namespace {

// Runs the templates window against the database, with its dialogs answered from queues: queries
// feeds the multi-field questions here, while inputs, answer and answerPicker() come from the base
// fixture. A test queues its answers, calls a slot or triggers a menu action, and then reads the
// messages shown, the window's data sets and the tables. The window has three pages, for
// prescriptions, common items and whole orders, and each list has a current record that the menu
// actions work on. Some tests change data behind the window's back through dm() to see how it
// copes.
class TemplatesWindowTest : public OrderFrameTest
{
protected:
    void SetUp() override
    {
        OrderFrameTest::SetUp();
        // Each question takes one queued answer from the front, and an empty queue counts as a
        // cancel, so an unexpected question ends at once instead of waiting for a user. The
        // prompts are recorded either way.
        TjzqFunPack::SetInputQueryResponder([this](const QString &, const QStringList &prompts, QStringList &values) {
            queryPrompts << prompts;
            if (queries.isEmpty())
                return mrCancel;
            values = queries.takeFirst();
            return mrOk;
        });
    }
    // The window goes first, while the database and user data it works with still exist. The
    // responder captures this fixture and has to be removed before the fixture is destroyed, or a
    // later question would call into a dead object.
    void TearDown() override
    {
        delete window.data();
        TjzqFunPack::SetInputQueryResponder(nullptr);
        OrderFrameTest::TearDown();
    }
    // Deletes any window left from before and shows a new one. The window has no parent; the
    // guarded pointer turns null when it is deleted, so a second delete does nothing.
    TYanFangHeQiTaYiZhuFrm &openWindow()
    {
        delete window.data();
        window = new TYanFangHeQiTaYiZhuFrm(nullptr, &usd);
        window->show();
        return *window;
    }
    // Returns the text of the callout visible in the window, or an empty string when there is none
    // or it is hidden. A check that passed without a callout therefore fails the comparison.
    QString balloon()
    {
        auto *b = window->findChild<TCalloutBalloon *>();
        if (!b || b->isHidden())
            return QString();
        auto *label = b->findChild<QLabel *>();
        return label ? label->text() : QString();
    }
    // Reads a field by name as text; a negative row means the current record. Booleans come back
    // as "true" or "false", which the sharing checks rely on.
    QString column(TMemDataSet *d, const char *field, int row = -1)
    {
        return d->Value(row < 0 ? d->RecNo() : row, d->FindField(QString::fromLatin1(field))).toString();
    }

    QPointer<TYanFangHeQiTaYiZhuFrm> window;
    QList<QStringList> queries;
    QList<QStringList> queryPrompts;
};

TEST_F(TemplatesWindowTest, ProvenPrescriptionsAreCreatedChangedSharedAndDeleted)
{
    TmyUserSecurityData other;
    other.UserSN = 42;
    const qint64 foreign = dm().YanFangChangYongYiZhu_YanFang_ZengJia(&other, QString(), QStringLiteral("他人方"), QString());
    // The other operator's prescription is marked as shared, the case in which it would be most
    // likely to slip into this user's list.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_XiuGai(&other, foreign, {}, {}, {}, true, {}));
    openWindow();
    EXPECT_EQ(window->FDQuery_YanFang->RecordCount(), 0); // another operator's, even shared: not here

    // A name made of blanks is refused like an empty one, so it does not count as filled in.
    queries << QStringList{QStringLiteral("  "), QStringLiteral("外感")};
    window->Button_JianLiYanFangClick();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 必须输入验方的名称"));
    EXPECT_EQ(queryPrompts.last(), (QStringList{QStringLiteral("验方名称(必录)"), QStringLiteral("验方分类(可选)")}));
    queries << QStringList{QStringLiteral("银翘散"), QStringLiteral("外感")};
    window->Button_JianLiYanFangClick();
    queries << QStringList{QStringLiteral("桑菊饮"), QString()};
    window->Button_JianLiYanFangClick();
    ASSERT_EQ(window->FDQuery_YanFang->RecordCount(), 2);
    EXPECT_EQ(column(window->FDQuery_YanFang, "MINGCHENG"), QStringLiteral("桑菊饮")); // the new one is current
    EXPECT_EQ(window->Edit_YanFangMingCheng->text(), QStringLiteral("桑菊饮"));
    // A name longer than a template's name may be: refused, nothing stored.
    queries << QStringList{QString(31, QChar(0x65B9)), QString()};
    window->Button_JianLiYanFangClick();
    EXPECT_EQ(shown.last().section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("error: 操作失败!"));
    // The count is limited to user 1, because the table also holds the prescription created above
    // for user 42.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1"), QStringLiteral("USERSN = 1")), 2);

    // The usage may not be emptied; the category may.
    inputs << QString();
    window->MenuItem_YanFang_XiuGaiYongFa->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 必须输入验方用法才能修改"));
    inputs << QStringLiteral("水煎服，日一剂");
    window->MenuItem_YanFang_XiuGaiYongFa->trigger();
    EXPECT_EQ(column(window->FDQuery_YanFang, "YONGFA"), QStringLiteral("水煎服，日一剂"));
    // The list is read again after the change, which would put the current record back at the
    // start; the window has to find the changed prescription again.
    EXPECT_EQ(column(window->FDQuery_YanFang, "MINGCHENG"), QStringLiteral("桑菊饮")); // located again
    inputs << QStringLiteral("疏风");
    window->MenuItem_YanFang_XiuGaiFenLei->trigger();
    inputs << QString();
    window->MenuItem_YanFang_XiuGaiFenLei->trigger();
    EXPECT_EQ(column(window->FDQuery_YanFang, "ZIDINGFENLEI"), QString());
    inputs << QString();
    window->MenuItem_YanFang_XiuGaiMingCheng->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 必须输入验方的名称"));

    answer = mrYes;
    window->MenuItem_YanFang_GongXiang->trigger();
    EXPECT_EQ(column(window->FDQuery_YanFang, "GONGXIANG"), QStringLiteral("true"));
    // The same menu entry shares and unshares. Here No is an answer with an effect of its own, not
    // a way to leave things as they are.
    answer = mrNo; // No unshares
    window->MenuItem_YanFang_GongXiang->trigger();
    EXPECT_EQ(column(window->FDQuery_YanFang, "GONGXIANG"), QStringLiteral("false"));

    // A herb removed, then the prescription.
    const qint64 current = window->CurrentYanFang();
    const qint64 herb = newItem(QStringLiteral("菊花"), _dbFieldValue_3MDLB_CaoYao, "0.4");
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(&usd, current, herb, 10, QString()));
    // The herb was added directly in the database, of which the window knows nothing. This call is
    // what makes it read the herb list again for the current prescription.
    window->BindSourceDB_YanFangSubDataSourceDataChange();
    ASSERT_EQ(window->FDQuery_YanFangYaoPin->RecordCount(), 1);
    answer = mrYes;
    window->Button_YanFang_ShanChuYaoPinClick();
    EXPECT_EQ(shown.last(), QStringLiteral("confirm: 确认要剔除该草药吗?\r\n草药名: 菊花"));
    EXPECT_EQ(window->FDQuery_YanFangYaoPin->RecordCount(), 0);
    window->MenuItem_ShanChuYanFang->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("confirm: 确认要删除该验方吗?\r\n验方名: 桑菊饮"));
    // Of the two prescriptions created above, the one not current is left, which shows that the
    // deletion hit the right one.
    EXPECT_EQ(window->FDQuery_YanFang->RecordCount(), 1);

    // The search box takes its text literally.
    window->Edit_YanFangJianSuo->setText(QStringLiteral("%"));
    EXPECT_EQ(window->FDQuery_YanFang->RecordCount(), 0);
    window->Edit_YanFangJianSuo->setText(QStringLiteral("银翘"));
    EXPECT_EQ(window->FDQuery_YanFang->RecordCount(), 1);
}

TEST_F(TemplatesWindowTest, ACommonItemIsCheckedBeforeItIsStoredAndKeptWhenRefused)
{
    const qint64 supply = newItem(QStringLiteral("一次性使用无菌注射器带针"), _dbFieldValue_3MDLB_WeiCai, "1.2");
    const qint64 longName = newItem(QString(31, QChar(0x836F)), _dbFieldValue_3MDLB_XiYao, "2");
    openWindow();
    window->CornerButton_ChangYongYiZhuClick();

    window->Button4Click();
    EXPECT_EQ(balloon(), QStringLiteral("请先选择一个品目,再录入用量，用法"));
    // As the item picker leaves the editor.
    auto choose = [this](qint64 mlsn, const QString &name, const QString &cls) {
        SetTag(window->Edit_MC, mlsn);
        SetTagString(window->Edit_MC, cls);
        window->Edit_MC->setText(name);
        window->Edit_DW->setText(QStringLiteral("支"));
        window->Edit_YL->setText(QStringLiteral("0"));
        window->Edit_YF->clear();
    };
    choose(supply, QStringLiteral("一次性使用无菌注射器带针"), _dbFieldValue_3MDLB_WeiCai);
    // The checks run in a fixed order, item, amount, usage, and the first that fails shows its
    // callout. Amount and usage are both unfilled here, and it is the amount that is reported.
    window->Button4Click();
    EXPECT_EQ(balloon(), QStringLiteral("用量必须大于0！"));
    window->Edit_YL->setText(QStringLiteral("2"));
    window->Button4Click();
    EXPECT_EQ(balloon(), QStringLiteral("必须输入用法"));
    // Three refused attempts must have left no template behind.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")), 0);

    window->Edit_YF->setText(QStringLiteral("肌注"));
    window->Edit_FL->setText(QStringLiteral("注射"));
    window->Button4Click();
    EXPECT_EQ(shown.last(), QStringLiteral("info: 操作成功!"));
    ASSERT_EQ(window->FDQuery_ChangYongYao->RecordCount(), 1);
    // The order kind is derived from the item's catalogue class, here WeiCai to ZhenLiao; the user
    // does not enter it.
    EXPECT_EQ(column(window->FDQuery_ChangYongYao, "YIZHUFENLEI"), _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao); // a supply
    EXPECT_EQ(column(window->FDQuery_ChangYongYao, "YONGFA"), QStringLiteral("肌注"));
    // After a successful save the editor goes back to no item, marked by -1, and amount 0, so a
    // second press cannot store the same item again.
    EXPECT_EQ(TagOf(window->Edit_MC), -1);
    EXPECT_EQ(window->Edit_YL->text(), QStringLiteral("0"));

    // An item whose name is longer than a template's name: refused, the
    // entries stay for another try.
    choose(longName, QString(31, QChar(0x836F)), _dbFieldValue_3MDLB_XiYao);
    window->Edit_YL->setText(QStringLiteral("1"));
    window->Edit_YF->setText(QStringLiteral("口服"));
    // All the editor's checks pass this time and the storing itself fails. The item number and
    // usage must stay, unlike after a success, and the earlier template remains the only one.
    window->Button4Click();
    EXPECT_EQ(shown.last().section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("error: 操作失败!"));
    EXPECT_EQ(TagOf(window->Edit_MC), longName);
    EXPECT_EQ(window->Edit_YF->text(), QStringLiteral("口服"));
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")), 1);

    answer = mrYes;
    window->FDQuery_ChangYongYao->SetRecNo(0);
    window->Button2Click();
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("confirm: 确认要删除该常用医嘱吗?")));
    // The unit stored is the catalogue's ("g"), not what the editor showed.
    EXPECT_TRUE(shown.last().contains(QStringLiteral("用量: 2  g"))) << shown.last().toStdString();
    EXPECT_EQ(window->FDQuery_ChangYongYao->RecordCount(), 0);
}

TEST_F(TemplatesWindowTest, CollectedOrdersAreRenamedSharedAndDeleted)
{
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2");
    const qint64 order = saveOrder(patient, {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "2", "2")});
    const qint64 collected =
        dm().YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(&usd, order, QStringLiteral("感冒整单"), QString(), QString());
    openWindow();
    window->CornerButton_ZhengDanYiZhuClick();
    EXPECT_TRUE(window->CornerButton_ZhengDanYiZhu->isChecked());
    EXPECT_FALSE(window->CornerButton_YanFang->isChecked());
    // Opening the page makes the first collected order current, and its lines are loaded with it.
    ASSERT_EQ(window->CurrentZhengDanYiZhu(), collected);
    EXPECT_EQ(window->FDQuery_YiZhuMingXi->RecordCount(), 1);

    inputs << QString();
    window->MenuItem5->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 必须输入收藏的整单医嘱名称"));
    inputs << QStringLiteral("上感整单");
    window->MenuItem5->trigger();
    // Name, category and note each have their own menu entry, and each change must survive the
    // next one; all three are therefore checked together at the end.
    inputs << QStringLiteral("外感");
    window->MenuItem7->trigger();
    inputs << QStringLiteral("常用");
    window->MenuItem11->trigger();
    EXPECT_EQ(window->Edit_ZhengDanYiZhuMingCheng->text(), QStringLiteral("上感整单"));
    EXPECT_EQ(window->Edit_ZhengDanYiZhuFenLei->text(), QStringLiteral("外感"));
    EXPECT_EQ(window->Memo_ZhengDanYiZhuBeiZhu->toPlainText(), QStringLiteral("常用"));
    answer = mrYes;
    window->MenuItem13->trigger();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT GONGXIANG FROM G_GERENDINGZHI_A4_B1")).toBool());
    window->MenuItem_ShanChuZhengDanYiZhu->trigger();
    EXPECT_EQ(shown.last(), QStringLiteral("confirm: 确认要删除该收藏的整单医嘱吗?\r\n整单医嘱名: 上感整单"));
    // Deleting the collected order has to take its lines along, or they would stay in the table
    // without an owner.
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A4_B2")), 0);
    // With no collected order left the line list is closed, not merely empty, so code that reads
    // it has to check Active() first.
    EXPECT_EQ(window->FDQuery_YiZhuMingXi->Active(), false);
}

TEST_F(TemplatesWindowTest, HerbsItemsAndOrdersArePickedThroughTheirPickers)
{
    newItem(QStringLiteral("金银花"), _dbFieldValue_3MDLB_CaoYao, "0.5");
    const qint64 lianqiao = newItem(QStringLiteral("连翘"), _dbFieldValue_3MDLB_CaoYao, "0.4");
    const qint64 drug = newItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, "2");
    const qint64 exam = newItem(QStringLiteral("心电图"), _dbFieldValue_3MDLB_JianCha, "25");
    // The first order mixes a herb with a drug, while the second has a drug alone. The herb import
    // below needs both: one to show what is left out, one to show the refusal.
    saveOrder(addPatient(QStringLiteral("钱七")),
              {orderLine(lianqiao, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, 7, 12, "0.4", "0.4"),
               orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 2, "2", "2")});
    saveOrder(addPatient(QStringLiteral("孙八")), {orderLine(drug, _dbFieldValue_YiZhuMingXiFenLei_DanYao, 5, 1, "2", "2")});
    openWindow();
    queries << QStringList{QStringLiteral("银翘散"), QString()};
    window->Button_JianLiYanFangClick();
    ASSERT_GT(window->CurrentYanFang(), 0);

    // A herb from the picker with its amount and preparation.
    answerPicker(QStringLiteral("金银花"));
    // Two questions follow the picker, so two answers are queued in that order: 7 is the amount
    // and 2 the position in the list of preparations, which comes out as 先煎.
    inputs << 7 << 2;
    window->Button_YanFang_JiaYaoPinClick();
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("输入药品用量"), QStringLiteral("选择草药炮制")}));
    // The amount question starts from 6; the answer 7 differs from it, so the stored value must
    // come from the answer and not from the default.
    EXPECT_EQ(initialValues.first(), QVariant(6));
    ASSERT_EQ(window->FDQuery_YanFangYaoPin->RecordCount(), 1);
    EXPECT_EQ(column(window->FDQuery_YanFangYaoPin, "MC", 0), QStringLiteral("金银花"));
    EXPECT_EQ(column(window->FDQuery_YanFangYaoPin, "YONGLIANG", 0), QStringLiteral("7"));
    EXPECT_EQ(column(window->FDQuery_YanFangYaoPin, "CAOYAOPAOZHI", 0), QStringLiteral("先煎"));
    // An amount of 0 is refused before anything is written.
    answerPicker(QStringLiteral("连翘"));
    inputs << 0;
    window->Button_YanFang_JiaYaoPinClick();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 必须输入药品用量！"));
    EXPECT_EQ(window->FDQuery_YanFangYaoPin->RecordCount(), 1);

    // A patient's herbs are copied after the prescription's own; an order
    // without herbs says so.
    answerPicker(QStringLiteral("钱七"));
    window->Button1Click();
    // The order has two lines but the drug is left out, so one own herb and one copied herb make
    // 2. The copied one comes after the prescription's own.
    ASSERT_EQ(window->FDQuery_YanFangYaoPin->RecordCount(), 2);
    EXPECT_EQ(column(window->FDQuery_YanFangYaoPin, "MC", 1), QStringLiteral("连翘"));
    answerPicker(QStringLiteral("孙八"));
    window->Button1Click();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 你选择的医嘱处方不包含草药方剂，无法复制为验方方剂!"));
    EXPECT_EQ(window->FDQuery_YanFangYaoPin->RecordCount(), 2);

    // The common item's editor takes a picked item, but never a herb.
    window->CornerButton_ChangYongYiZhuClick();
    answerPicker(QStringLiteral("金银花"));
    window->Button_ChangYongYao_XuanYaoPinClick();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 不能选择草药作为常用医嘱快捷选择"));
    // The refusal also leaves the editor without an item, so the herb cannot be saved by the next
    // press.
    EXPECT_EQ(TagOf(window->Edit_MC), -1);
    answerPicker(QStringLiteral("心电图"));
    window->Button_ChangYongYao_XuanYaoPinClick();
    EXPECT_EQ(TagOf(window->Edit_MC), exam);
    EXPECT_EQ(TagStringOf(window->Edit_MC), _dbFieldValue_3MDLB_JianCha);
    EXPECT_EQ(window->Edit_MC->text(), QStringLiteral("心电图"));
    // A cancelled picker empties the editor here: the exam chosen just before is gone and the tag
    // is back at -1.
    answerPicker(QString(), false);
    window->Button_ChangYongYao_XuanYaoPinClick();
    EXPECT_EQ(TagOf(window->Edit_MC), -1);
    EXPECT_TRUE(window->Edit_MC->text().isEmpty());

    // A whole order collected under a name; an empty name is refused.
    window->CornerButton_ZhengDanYiZhuClick();
    answerPicker(QStringLiteral("钱七"));
    // The order is picked first and the name asked afterwards, so a refused name means that the
    // picker has to be answered again for the next attempt.
    queries << QStringList{QStringLiteral(" "), QString()};
    window->Button3Click();
    EXPECT_EQ(shown.last(), QStringLiteral("error: 必须输入收藏的整单医嘱名称"));
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A4_B1")), 0);
    answerPicker(QStringLiteral("钱七"));
    queries << QStringList{QStringLiteral("上感方"), QStringLiteral("外感")};
    window->Button3Click();
    ASSERT_EQ(window->FDQuery_ZhengDanYiZhu->RecordCount(), 1);
    EXPECT_EQ(window->Edit_ZhengDanYiZhuMingCheng->text(), QStringLiteral("上感方"));
    // Collecting a whole order keeps both of its lines, the herb and the drug, where the import
    // into a prescription took the herb alone.
    EXPECT_EQ(window->FDQuery_YiZhuMingXi->RecordCount(), 2);

    // The proven prescription deleted at another desk meanwhile: the import
    // of an order's herbs says why nothing was copied.
    const qint64 prescription = window->CurrentYanFang();
    ASSERT_GT(prescription, 0);
    // Deleting through dm() leaves the window's list untouched, so it still has the prescription
    // as its current record and passes a number that no longer exists.
    ASSERT_TRUE(dm().YanFangChangYongYiZhu_YanFang_ShanChu(&usd, prescription));
    answerPicker(QStringLiteral("钱七"));
    window->Button1Click();
    // The reason for the refusal follows the general failure line, so the user learns that the
    // prescription is gone and does not look for a fault in the chosen order.
    EXPECT_EQ(shown.last(), QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n")
                                + kOrderTemplateRefused_NotPrescription);
    EXPECT_EQ(count(QStringLiteral("G_GERENDINGZHI_A2_B1")), 0);
}

} // namespace
