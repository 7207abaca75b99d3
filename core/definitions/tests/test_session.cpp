/*
 * Checks the session state of the logged-in operator, the catalogue of rights, the clearing of
 * shared parameter and patient blocks, the message bus and some stored vocabulary texts. Rights
 * are tested by filling a local TmyUserSecurityData with AppendRightItem and asking HasRight under
 * both positions of the rights-control switch. The program's global objects are only read, so the
 * tests leave nothing behind for each other.
 */
#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UMessageBus.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>

TEST(Session, FreshSessionHasNoOperatorAndNoRights)
{
    TmyUserSecurityData usd;
    // -1 stands for "no operator"; it must not be a number a real user could have.
    EXPECT_EQ(usd.UserSN, -1);
    EXPECT_EQ(usd.UserDeptSN, -1);
    EXPECT_TRUE(usd._RightsList.isEmpty());
    EXPECT_FALSE(usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI);
    EXPECT_TRUE(usd.UserName.isEmpty());
}

TEST(Session, GlobalsExistFromProgramStart)
{
    // ASSERT rather than EXPECT, because the pointer is dereferenced below.
    ASSERT_NE(jzqCurrentUserUSD, nullptr);
    ASSERT_NE(jzqUParam, nullptr);
    EXPECT_EQ(jzqCurrentUserUSD->UserSN, -1);
}

// With the switch off the list has no say: a right entered as not granted, unknown ids and even a
// negative id all pass.
TEST(Session, RightsControlOffGrantsEverything)
{
    TmyUserSecurityData usd;
    usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    usd.AppendRightItem(10610, {10610, QStringLiteral("划价收费"), false});
    for (int id : {10610, 10010, 99999, -5})
        EXPECT_TRUE(usd.HasRight(id)) << id;
}

// With the switch on, a right needs an entry that is also granted. A missing entry counts as
// refused.
TEST(Session, RightsControlOnAnswersTheGrant)
{
    TmyUserSecurityData usd;
    usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
    usd.AppendRightItem(10610, {10610, QStringLiteral("划价收费"), true});
    usd.AppendRightItem(10611, {10611, QStringLiteral("撤销收费单"), false});
    EXPECT_TRUE(usd.HasRight(_TQuanXian_Rec::HuaJiaShouFei));
    EXPECT_FALSE(usd.HasRight(_TQuanXian_Rec::CheXiaoShouFeiDan));
    EXPECT_FALSE(usd.HasRight(_TQuanXian_Rec::ChuanRanBingBaoGaoKa)); // missing from the dictionary

    EXPECT_EQ(usd.NoPermitWarning(10611),
              QStringLiteral("你没有执行 < 撤销收费单 > 的授权,请联系管理员获取该操作权限"));
    // For an id without an entry the warning is still built, with nothing between the brackets.
    EXPECT_EQ(usd.NoPermitWarning(12050),
              QStringLiteral("你没有执行 <  > 的授权,请联系管理员获取该操作权限"));
}

// Entries are keyed by id, so the second call replaces both the name and the grant, and the list
// does not grow.
TEST(Session, AppendRightItemTwiceKeepsTheSecond)
{
    TmyUserSecurityData usd;
    usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
    usd.AppendRightItem(10010, {10010, QStringLiteral("旧"), true});
    usd.AppendRightItem(10010, {10010, QStringLiteral("三大目录管护"), false});
    EXPECT_EQ(usd._RightsList.size(), 1);
    EXPECT_FALSE(usd.HasRight(10010));
    EXPECT_EQ(usd._RightsList.value(10010).QUANXIANMINGCHENG, QStringLiteral("三大目录管护"));
    usd.ClearRightList();
    EXPECT_TRUE(usd._RightsList.isEmpty());
}

TEST(RightsCatalogue, HoldsEightySixUniqueRightsInIdOrder)
{
    const auto &catalogue = RightsCatalogue();
    // The loop and the front() and back() checks need a filled catalogue, so a wrong size stops
    // the test here.
    ASSERT_EQ(catalogue.size(), 86);
    QSet<int> ids;
    for (int i = 0; i < catalogue.size(); ++i) {
        ids.insert(catalogue[i].id);
        EXPECT_FALSE(catalogue[i].label.isEmpty());
        if (i > 0) {
            // Strictly rising ids rule out duplicates between neighbours as well as a wrong order.
            EXPECT_LT(catalogue[i - 1].id, catalogue[i].id);
        }
    }
    EXPECT_EQ(ids.size(), 86);
    EXPECT_EQ(catalogue.front().id, _TQuanXian_Rec::SanDaMuLuGuanHu);
    EXPECT_EQ(catalogue.back().id, _TQuanXian_Rec::ChuanRanBingBaoGaoKa);
    EXPECT_EQ(catalogue.back().label, QStringLiteral("传染病报告卡管护"));
}

TEST(ParamBlock, EmptyValueClearsEverySlot)
{
    TjzqParam p;
    p.val1 = 1;
    p.val2 = QStringLiteral("x");
    p.val3 = 2.5;
    p.val4 = QDateTime::currentDateTime();
    p.val5 = true;
    p.val6 = QStringLiteral("");
    p.val7 = QVariant::fromValue<void *>(&p);
    p.val8 = 8;
    p.EmptyValue();
    // Cleared means an invalid variant, not a zero or an empty text, so that a reader can tell
    // "not given" from a real value.
    for (const QVariant *v : {&p.val1, &p.val2, &p.val3, &p.val4, &p.val5, &p.val6, &p.val7, &p.val8})
        EXPECT_FALSE(v->isValid());
}

TEST(PatientData, EmptyAllValuesLeavesNothingGiven)
{
    TPatientData d;
    d.aac001 = 5;
    d.aac003 = QStringLiteral("张三");
    d.RHXueXing = QStringLiteral("阴性");
    d.EmptyAllValues();
    EXPECT_FALSE(d.aac001.isValid());
    EXPECT_FALSE(d.aac003.isValid());
    EXPECT_FALSE(d.RHXueXing.isValid());
}

TEST(MessageBus, DeliversByMessageClassAndAllowsUnsubscribeDuringDelivery)
{
    TMessageManager bus;
    QStringList seen;
    // Declared ahead of the first handler, which captures it by reference; the real id is filled
    // in only after the second subscription.
    int second = 0;
    const int first = bus.SubscribeToMessage<TUserWM_LoginMessage>(
        [&](QObject *, const TUserWM_LoginMessage &m) {
            seen << QStringLiteral("first %1").arg(m.m_Value);
            bus.Unsubscribe(second); // a later handler removed while delivering
        });
    second = bus.SubscribeToMessage<TUserWM_LoginMessage>(
        [&](QObject *, const TUserWM_LoginMessage &) { seen << QStringLiteral("second"); });
    int selfId = 0;
    selfId = bus.SubscribeToMessage<TUserWM_ZhuChuangKou_SuoLueTu>(
        [&](QObject *, const TUserWM_ZhuChuangKou_SuoLueTu &m) {
            seen << QStringLiteral("thumb %1").arg(m.m_BianHao);
            bus.Unsubscribe(selfId); // a handler removing itself
        });

    // The first handler removes the second before its turn comes. This holds only if handlers run
    // in the order of subscription and the bus honours a removal during the same delivery.
    bus.SendMessage(nullptr, TUserWM_LoginMessage(7));
    bus.SendMessage(nullptr, TUserWM_ZhuChuangKou_SuoLueTu(TUserWM_ZhuChuangKou_SuoLueTu::WM_ShanChu, nullptr));
    // Nothing is recorded, because the handler removed itself while handling the message before.
    bus.SendMessage(nullptr, TUserWM_ZhuChuangKou_SuoLueTu(1, nullptr));
    bus.Unsubscribe(first);
    // No login handler is left by now, so "first 8" must not appear.
    bus.SendMessage(nullptr, TUserWM_LoginMessage(8));

    EXPECT_EQ(seen, (QStringList{QStringLiteral("first 7"), QStringLiteral("thumb 3")}));
    // All three subscriptions are gone: two removed by handlers and one by the test.
    EXPECT_EQ(bus.SubscriptionCount(), 0);
}

TEST(Vocabulary, StoredValuesAreExactUtf8)
{
    // The expected bytes are written out in hexadecimal, so the check does not depend on the
    // encoding in which this source is read.
    EXPECT_EQ(_dbFieldValue_FuKuan_A2_XianJin.toUtf8(), QByteArray("\xe7\x8e\xb0\xe9\x87\x91"));
    EXPECT_EQ(_dbFieldValue_SuoYou_DummyForQueryAll, QStringLiteral("(全部)"));
    EXPECT_EQ(_dbFieldValue_GuaHaoJiuZhenYouXianJiBie_A, QStringLiteral("A"));
    EXPECT_EQ(_ucsvExeDelUpdSQLException, QStringLiteral("执行SQL Update/Delete Command 报错,语句:%s\r\r错误信息:%s"));
    EXPECT_EQ(_GLOBAL_IDS_OEM_ProductName, QStringLiteral("TessarineOravel门诊管护系统"));
}
