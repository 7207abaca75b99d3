/*
 * Follows a doctor's order from saving to deletion: a header in G_YIZHU_A1 with its lines in
 * G_YIZHU_A2, both of which move to the history tables G_YIZHU_A1T2 and G_YIZHU_A2T2 when it is
 * deleted. The number is drawn from a sequence first; saving under a number in use replaces that
 * order. A charged order can no longer be overwritten or deleted but can still be cloned. Helpers
 * build lines and compare them with what is read back, and tests snapshot headers and count rows
 * around failing calls, because such a call has to leave the stored order as it was.
 */
#include "ClinicTestKit.h"
#include "ClinicalFixture.h"
#include "UClinicalWriteHelpers.h"
#include "UOrderData.h"
#include "UPardexaError.h"
#include "UPatientData.h"

namespace {

_YiZhuMingXiRec line(qint64 id, qint64 group, qint64 position, const QString &kind, const QString &name, int dose,
                     int perDay, int days, const char *listPrice, const char *price)
{
    _YiZhuMingXiRec l;
    l.MINGXIJILUSN = id;
    l.MLSN = 5000 + id;
    l.MC = name;
    l.GG = QStringLiteral("0.25g*24粒");
    l.DW = QStringLiteral("粒");
    l.FENLEI = kind;
    l.YONGLIANG = dose;
    l.PINDU = perDay;
    l.TIANSHU = days;
    l.LINCHUANGYONGLIANG = QStringLiteral("0.5g");
    l.YONGFA = QStringLiteral("口服");
    l.FENZUDADANHAO = group;
    l.ZUNEIPAIXUHAO = position;
    // The parsed amount is taken without a check, so the prices passed in have to be valid
    // numbers.
    l.DANJIA_K1 = *Money::parse(QString::fromLatin1(listPrice));
    l.DANJIA_K2 = *Money::parse(QString::fromLatin1(price));
    l.YBLB = _dbFieldValue_3DICT_Insure_A;
    return l;
}

// A Western single drug, a group of two infusion drugs, two herbs and an
// examination, with the texts a doctor types.
QVector<_YiZhuMingXiRec> mixedOrder()
{
    QVector<_YiZhuMingXiRec> lines;
    lines << line(101, 101, 101, _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("阿莫西林胶囊"), 2, 3, 5, "1.285", "1.285");
    lines << line(102, 102, 102, _dbFieldValue_YiZhuMingXiFenLei_ZuYao, QStringLiteral("0.9%氯化钠注射液"), 1, 1, 3, "3.5", "3.15");
    // Shares group 102 with the saline line and follows it at position 103; a line on its own has
    // a group to itself. The quotation marks in the name have to come back unchanged.
    lines << line(103, 102, 103, _dbFieldValue_YiZhuMingXiFenLei_ZuYao, QStringLiteral("头孢曲松钠\"罗氏\""), 2, 1, 3, "12.345", "11.0");
    // The spaces around the name and the preparation test the trimming, and the empty
    // specification set below has to come back empty.
    _YiZhuMingXiRec herb = line(104, 104, 104, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, QStringLiteral("  金银花  "), 15, 1, 7, "0.0825", "0.0825");
    herb.CAOYAOPAOZHI = QStringLiteral(" 后下 ");
    herb.GG = QString();
    herb.YONGFA = QStringLiteral("水煎服，日一剂；分早晚两次温服");
    lines << herb;
    // Turns on the flags that the other lines leave alone, so a column that is skipped or swapped
    // while saving shows up. The price of 0 beside a list price of 0.06 also shows that the two
    // prices are stored apart.
    _YiZhuMingXiRec selfProvided = line(105, 105, 105, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, QStringLiteral("连翘"), 10, 1, 7, "0.06", "0");
    selfProvided.SHIFOUZIBEI = true;
    selfProvided.SHIFOUZHENGDAN = true;
    selfProvided.ZHENGDANLEIXINGSN = 3;
    selfProvided.YPSFJY = true;
    selfProvided.YBLB = _dbFieldValue_3DICT_Insure_Other;
    lines << selfProvided;
    lines << line(106, 106, 106, _dbFieldValue_YiZhuMingXiFenLei_JianCha, QStringLiteral("胸部正位片(DR)"), 1, 1, 1, "80", "72");
    return lines;
}

// The given lines come by value, because the function sorts its copy into the order that reading
// delivers: kind, then group, then position inside the group. After that it compares pair by pair.
// Names and other free texts are compared trimmed, since saving strips them; ids, flags and prices
// have to match exactly.
void expectSameLines(const QVector<_YiZhuMingXiRec> &stored, QVector<_YiZhuMingXiRec> given)
{
    // Leaves the function when the counts differ; the loop below indexes both lists by the length
    // of the first.
    ASSERT_EQ(stored.size(), given.size());
    std::sort(given.begin(), given.end(), [](const _YiZhuMingXiRec &a, const _YiZhuMingXiRec &b) {
        return std::make_tuple(a.FENLEI, a.FENZUDADANHAO, a.ZUNEIPAIXUHAO) < std::make_tuple(b.FENLEI, b.FENZUDADANHAO, b.ZUNEIPAIXUHAO);
    });
    for (int i = 0; i < stored.size(); ++i) {
        const _YiZhuMingXiRec &s = stored[i], &g = given[i];
        // Names the item in each failure message, since the index alone would refer to the sorted
        // copy.
        SCOPED_TRACE(g.MC.toStdString());
        EXPECT_EQ(s.MINGXIJILUSN, g.MINGXIJILUSN);
        EXPECT_EQ(s.MLSN, g.MLSN);
        EXPECT_EQ(s.MC, g.MC.trimmed());
        EXPECT_EQ(s.GG, g.GG.trimmed());
        EXPECT_EQ(s.DW, g.DW.trimmed());
        EXPECT_EQ(s.FENLEI, g.FENLEI);
        EXPECT_EQ(std::make_tuple(s.YONGLIANG, s.PINDU, s.TIANSHU), std::make_tuple(g.YONGLIANG, g.PINDU, g.TIANSHU));
        EXPECT_EQ(s.LINCHUANGYONGLIANG, g.LINCHUANGYONGLIANG.trimmed());
        EXPECT_EQ(s.YONGFA, g.YONGFA.trimmed());
        EXPECT_EQ(std::make_tuple(s.FENZUDADANHAO, s.ZUNEIPAIXUHAO), std::make_tuple(g.FENZUDADANHAO, g.ZUNEIPAIXUHAO));
        EXPECT_EQ(s.SHIFOUZIBEI, g.SHIFOUZIBEI);
        EXPECT_EQ(s.CAOYAOPAOZHI, g.CAOYAOPAOZHI.trimmed());
        EXPECT_EQ(s.SHIFOUZHENGDAN, g.SHIFOUZHENGDAN);
        EXPECT_EQ(s.ZHENGDANLEIXINGSN, g.ZHENGDANLEIXINGSN);
        EXPECT_EQ(s.YPSFJY, g.YPSFJY);
        EXPECT_EQ(s.YBLB, g.YBLB);
        EXPECT_EQ(s.DANJIA_K1, g.DANJIA_K1);
        EXPECT_EQ(s.DANJIA_K2, g.DANJIA_K2);
    }
}

} // namespace

// Drives orders through the data module as a user would, and offers the shortcuts that the tests
// share: drawing a number, saving with usual values, reading the header, charging, and deleting
// with the error text as the result.
class DoctorsOrders : public ClinicalTest
{
protected:
    // An order gets its number before it is saved, so a test can draw one and then check that a
    // failed save left nothing under it.
    qint64 newNumber() { return SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN")); }
    // Creates the order or replaces the one already under this number. Doctor, time, diagnosis and
    // code are fixed, the last two with spaces around them to test the trimming. The result is
    // passed on, because many tests expect false.
    bool save(qint64 number, qint64 patient, const QVector<_YiZhuMingXiRec> &lines, bool pending = false,
              const QString &advice = QStringLiteral("饭后服用"), const QString &kind = _dbFieldValue_YiZhuYongYaoLeiXing_PuTong)
    {
        return dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, number, 1, patient, QDateTime(QDate(2024, 5, 6), QTime(10, 15)),
                                                 advice, QStringLiteral(" 急性扁桃体炎 "), QStringLiteral(" J03.900 "),
                                                 kind, pending, lines);
    }
    QMap<QString, QString> header(qint64 number)
    {
        return RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_YIZHU_A1 WHERE YIZHUJILUSN = %1").arg(number));
    }
    // Sets the flag and a document number directly in the table, without going through a real
    // charge. Saving and deleting refuse the order from then on.
    void charge(qint64 number)
    {
        exec(QStringLiteral("UPDATE G_YIZHU_A1 SET SHOUFEIBIAOZHI = TRUE, SHOUFEIDANJUHAO = 880001 WHERE YIZHUJILUSN = %1")
                 .arg(number));
    }
    // Deleting reports its refusals by exception, while saving returns false. This turns the
    // exception into its text, so a test can compare it with the expected refusal; a call that
    // does not throw gives a text that matches none of them.
    QString deleteFailure(qint64 number)
    {
        try {
            dm().MenZhenYiZhu_ShanChu(&usd, number, QStringLiteral("删除"));
        } catch (const EPardexaError &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    }
};

TEST_F(DoctorsOrders, NewOrderRoundTripsFieldByField)
{
    const qint64 patient = addPatient();
    // Moves the last visit into the past. Without this, a stamp from creating the patient could
    // pass for the one that saving has to set.
    ageLastVisit(patient);
    const qint64 number = newNumber();
    ASSERT_TRUE(save(number, patient, mixedOrder(), true, QStringLiteral("  多饮水；忌辛辣 \"生冷\"  "),
                     QStringLiteral(" 儿科处方 ")));
    const auto h = header(number);
    EXPECT_EQ(h[QStringLiteral("BINGRENSN")].toLongLong(), patient);
    EXPECT_EQ(h[QStringLiteral("YIZHUZHESN")], QStringLiteral("1"));
    // Compared up to the minute only, so the way seconds are written in the snapshot does not
    // matter.
    EXPECT_TRUE(h[QStringLiteral("YIZHUSHIJIAN")].startsWith(QStringLiteral("2024-05-06T10:15")));
    EXPECT_EQ(h[QStringLiteral("YONGYAOYIZHU")], QStringLiteral("多饮水；忌辛辣 \"生冷\""));
    EXPECT_EQ(h[QStringLiteral("LINCHUANGZHENDUAN")], QStringLiteral("急性扁桃体炎"));
    EXPECT_EQ(h[QStringLiteral("ICDBIANMA")], QStringLiteral("J03.900"));
    EXPECT_EQ(h[QStringLiteral("YONGYAOLEIXING")], QStringLiteral("儿科处方"));
    EXPECT_EQ(h[QStringLiteral("SHOUFEIBIAOZHI")], QStringLiteral("false"));
    // An order that has not been charged holds -1 as its document number, not null.
    EXPECT_EQ(h[QStringLiteral("SHOUFEIDANJUHAO")], QStringLiteral("-1"));
    EXPECT_EQ(h[QStringLiteral("SHIFOUDAIBAN")], QStringLiteral("true"));
    // Saving does not write the request summary; the column stays null until the summary is stored
    // by its own call.
    EXPECT_EQ(h[QStringLiteral("JC_SHENQINGDAN_BINGSHIZHAIYAO")], QStringLiteral("<null>"));
    expectSameLines(dm().ReadOrderLines(number), mixedOrder());
    EXPECT_TRUE(lastVisitStamped(patient));

    const QVector<TOrderListRow> list = dm().ReadPatientOrders(patient);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].YIZHUJILUSN, number);
    EXPECT_EQ(list[0].USERNAME, QStringLiteral("系统管理员"));
    EXPECT_EQ(list[0].SHOUFEIDANJUHAO, -1);
}

TEST_F(DoctorsOrders, OverwriteReplacesTheLinesAndKeepsPatientAndChargeColumns)
{
    const qint64 patient = addPatient(), other = addPatient(QStringLiteral("李四"));
    const qint64 number = newNumber();
    ASSERT_TRUE(save(number, patient, mixedOrder()));
    // Stored before overwriting, because the save has no argument for the summary and must not
    // wipe it.
    ASSERT_TRUE(dm().MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(&usd, number, QStringLiteral("咽痛3天  ")));
    const auto before = header(number);
    // Both patients are set back, so that afterwards it can be told whose visit the overwrite
    // stamped.
    ageLastVisit(patient);
    ageLastVisit(other);

    // Takes only the infusion pair and changes a dose and a price, so old lines left in place
    // cannot pass for the new ones.
    QVector<_YiZhuMingXiRec> fewer = mixedOrder().mid(1, 2);
    fewer[0].YONGLIANG = 2;
    fewer[1].DANJIA_K2 = *Money::parse(QStringLiteral("10.999"));
    // The sheet names another patient on purpose. The order has to stay with its first patient,
    // under its old R_GUID and with the summary from above.
    ASSERT_TRUE(save(number, other, fewer, false, QStringLiteral("  先皮试  "), QStringLiteral(" 急诊处方 ")));
    const auto after = header(number);
    EXPECT_EQ(after[QStringLiteral("BINGRENSN")].toLongLong(), patient);
    EXPECT_EQ(after[QStringLiteral("R_GUID")], before[QStringLiteral("R_GUID")]);
    EXPECT_EQ(after[QStringLiteral("JC_SHENQINGDAN_BINGSHIZHAIYAO")], QStringLiteral("咽痛3天"));
    // Overwriting trims less than the first save does: the advice loses only the spaces at its
    // end, and the kind of order in the next check keeps the spaces at both ends.
    EXPECT_EQ(after[QStringLiteral("YONGYAOYIZHU")], QStringLiteral("  先皮试"));
    EXPECT_EQ(after[QStringLiteral("YONGYAOLEIXING")], QStringLiteral(" 急诊处方 "));
    expectSameLines(dm().ReadOrderLines(number), fewer);
    // The visit is the order's own patient's, whoever the sheet named.
    EXPECT_TRUE(lastVisitStamped(patient));
    EXPECT_FALSE(lastVisitStamped(other));

    // A line that fails half-way (an id given twice) leaves the order as it
    // was: header and every old line.
    const auto kept = header(number);
    QVector<_YiZhuMingXiRec> broken = mixedOrder();
    // The fifth line repeats the id of the fourth, so the failure comes when the header and
    // earlier lines may already be written. All of that has to be undone together with the removal
    // of the old lines.
    broken[4].MINGXIJILUSN = broken[3].MINGXIJILUSN;
    EXPECT_FALSE(save(number, patient, broken, true, QStringLiteral("不该保存")));
    EXPECT_EQ(header(number), kept);
    expectSameLines(dm().ReadOrderLines(number), fewer);

    // An empty list is a valid order: it takes away all the lines and keeps the header.
    ASSERT_TRUE(save(number, patient, {}));
    EXPECT_TRUE(dm().ReadOrderLines(number).isEmpty());
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1")), 1);
}

TEST_F(DoctorsOrders, ChargedOrderIsNeitherOverwrittenNorDeleted)
{
    const qint64 patient = addPatient();
    const qint64 number = newNumber();
    ASSERT_TRUE(save(number, patient, mixedOrder()));
    charge(number);
    const auto before = header(number);
    // Fewer lines and another advice, so even a partial overwrite would show in the header or in
    // the number of lines.
    EXPECT_FALSE(save(number, patient, mixedOrder().mid(0, 1), false, QStringLiteral("改过的医嘱")));
    EXPECT_EQ(header(number), before);
    EXPECT_EQ(dm().ReadOrderLines(number).size(), mixedOrder().size());

    EXPECT_EQ(deleteFailure(number), _ucsvMenZhenYiZhu_ShanChu_YiShouFeiCuoWu);
    // The refused deletion may not leave copies in the history tables, and the count of the live
    // lines has to be complete.
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1T2")), 0);
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2T2")), 0);
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2")), mixedOrder().size());
    // The exception leaves the deletion half-way, so the transaction has to be ended on that path
    // too; one left open would take in the writes that follow.
    EXPECT_EQ(dm().TransactionDepth(), 0);

    // The request summary may still be stored on a charged order.
    EXPECT_TRUE(dm().MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(&usd, number, QStringLiteral("复查")));
    EXPECT_FALSE(dm().MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(&usd, 999999, QStringLiteral("复查")));
}

TEST_F(DoctorsOrders, DeletingAPushedOrderMovesItToHistoryWithItsBacklogItem)
{
    const qint64 patient = addPatient();
    const qint64 number = newNumber();
    ASSERT_TRUE(save(number, patient, mixedOrder(), true));
    // The backlog item refers to the order by its number, which is how deleting finds it again.
    ASSERT_TRUE(dm().DaiBan_TuiSong(number, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu, QStringLiteral("张三 医嘱"),
                                    QString()));
    const auto before = header(number);
    // A user number of its own for the deletion. The 4 in the history row and in the revoked
    // backlog item then stands for the person who deleted, not for doctor 1 who wrote the order.
    usd.UserSN = 4;
    ASSERT_TRUE(dm().MenZhenYiZhu_ShanChu(&usd, number, QStringLiteral(" 开错药 'x' ")));
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1")), 0);
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2")), 0);
    const auto history = RowSnapshot(dm(), QStringLiteral("SELECT * FROM G_YIZHU_A1T2"));
    // Goes through all header columns as they were before and expects each in the history row, so
    // a column forgotten in the move is noticed. The time of the last change is left out, as the
    // move may renew it.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != QStringLiteral("R_LASTMODIFYTIME")) {
            EXPECT_EQ(history[it.key()], it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(history[QStringLiteral("CHEXIAOZHESN")], QStringLiteral("4"));
    // The spaces at the ends are gone, but the single quotes inside the text have to survive on
    // their way into the statement.
    EXPECT_EQ(history[QStringLiteral("CHEXIAOBEIZHUXINXI")], QStringLiteral("开错药 'x'"));
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2T2"), QStringLiteral("YIZHUJILUSN = %1").arg(number)), mixedOrder().size());
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 0);
    // The backlog item is not dropped but moved to G_DAIBAN_A2, marked as deleted by the same
    // user.
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A2"), QStringLiteral("SHIFOUSHANCHU AND SHANCHUZHESN = 4")), 1);

    // An order that is not there (any more) gets a refusal that says so: it
    // was never charged.
    EXPECT_EQ(deleteFailure(number), kOrderRefused_NotFound);
    EXPECT_EQ(TMyDataModule::LastFailure().Reason, kOrderRefused_NotFound);
    // The second attempt may not add another history row.
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1T2")), 1);
}

TEST_F(DoctorsOrders, EveryRefusalSaysWhyInTheWordsTheOrderListShows)
{
    const qint64 patient = addPatient();
    // Four numbers for four states: charged, pushed, never existing, and drawn but not yet used.
    const qint64 charged = newNumber(), pushed = newNumber(), missing = 999999, fresh = newNumber();
    ASSERT_TRUE(save(charged, patient, mixedOrder()));
    charge(charged);
    ASSERT_TRUE(save(pushed, patient, {}));
    // The first push succeeds, which makes any further push of this order a refusal in the cases
    // below.
    ASSERT_EQ(dm().PushOrderToBacklog(&usd, pushed), TOrderPush::Pushed);
    const auto keys = [](qint64 order) { return QStringLiteral("YIZHUJILUSN=%1").arg(order); };
    // A refused save is identified by order and patient, the other operations on one order by its
    // number alone.
    const auto saveKeys = [&](qint64 order, qint64 person) {
        return QStringLiteral("YIZHUJILUSN=%1 BINGRENSN=%2").arg(order).arg(person);
    };
    const auto deleted = [&](qint64 order, const QString &shown) {
        // The returned lambda runs only later, inside ExpectRefused. It copies order and shown,
        // because these are parameters of the outer lambda and no longer exist by then. notPushed
        // does the same with its number.
        return [&, order, shown] { EXPECT_EQ(deleteFailure(order), shown); };
    };
    const auto notPushed = [&](qint64 order) {
        return [&, order] { EXPECT_EQ(dm().PushOrderToBacklog(&usd, order), TOrderPush::NotPushable); };
    };
    struct Case {
        QString operation, keys, reason;
        std::function<void()> write;
    };
    // Each case names the operation, its keys, the expected reason and the call itself. The order
    // charged above is refused with different words when it is saved and when it is deleted, so
    // the two texts may not be mixed up.
    const Case cases[] = {
        {QStringLiteral("MenZhenYiZhu_ZengJiaHuoFuGai"), saveKeys(charged, patient), _ucsvMenZhenYiZhu_BianGengError_YiShouFei,
         [&] { EXPECT_FALSE(save(charged, patient, {})); }},
        {QStringLiteral("MenZhenYiZhu_ZengJiaHuoFuGai"), saveKeys(fresh, 987654), kPatientRefused_NotFound,
         [&] { EXPECT_FALSE(save(fresh, 987654, {})); }},
        {QStringLiteral("MenZhenYiZhu_ZengJiaHuoFuGai"), saveKeys(fresh, patient), kClinicalRefused_NoDate,
         [&] {
             EXPECT_FALSE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, fresh, 1, patient, QDateTime(), QString(), QString(),
                                                            QString(), QString(), false, {}));
         }},
        {QStringLiteral("MenZhenYiZhu_ShanChu"), keys(charged), _ucsvMenZhenYiZhu_ShanChu_YiShouFeiCuoWu,
         deleted(charged, _ucsvMenZhenYiZhu_ShanChu_YiShouFeiCuoWu)},
        {QStringLiteral("MenZhenYiZhu_ShanChu"), keys(missing), kOrderRefused_NotFound,
         deleted(missing, kOrderRefused_NotFound)},
        {QStringLiteral("MenZhenYiZhu_KeLong"), QStringLiteral("OLD_YIZHUJILUSN=%1 NEW_YIZHUJILUSN=%2").arg(missing).arg(fresh),
         kOrderRefused_NotFound, [&] { EXPECT_FALSE(dm().MenZhenYiZhu_KeLong(&usd, missing, fresh, patient, true)); }},
        {QStringLiteral("MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao"), keys(missing), kOrderRefused_NotFound,
         [&] { EXPECT_FALSE(dm().MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(&usd, missing, QStringLiteral("复查"))); }},
        {QStringLiteral("PushOrderToBacklog"), keys(pushed), kOrderRefused_NotPushable, notPushed(pushed)},
        {QStringLiteral("PushOrderToBacklog"), keys(charged), kOrderRefused_NotPushable, notPushed(charged)},
    };
    // Both headers and the counts of lines, backlog items and history rows are held in one value
    // and compared after the last case, so a refused call that wrote something is noticed.
    const auto before = std::make_tuple(header(charged), header(pushed), count(QStringLiteral("G_YIZHU_A2")),
                                        count(QStringLiteral("G_DAIBAN_A1")), count(QStringLiteral("G_YIZHU_A1T2")));
    for (const Case &c : cases)
        ExpectRefused(c.operation, c.keys, c.reason, c.write);
    EXPECT_EQ(std::make_tuple(header(charged), header(pushed), count(QStringLiteral("G_YIZHU_A2")),
                              count(QStringLiteral("G_DAIBAN_A1")), count(QStringLiteral("G_YIZHU_A1T2"))),
              before);
    // Only the charged and the pushed order exist: the refused saves and the refused clone under
    // the fresh number left no header behind.
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1")), 2);
}

TEST_F(DoctorsOrders, DeleteThatCannotRevokeTheBacklogItemLeavesTheOrder)
{
    const qint64 number = newNumber();
    ASSERT_TRUE(save(number, addPatient(), mixedOrder(), true));
    ASSERT_TRUE(dm().DaiBan_TuiSong(number, 1, 1, _dbFieldValue_DaiBanLeiXing_MenZhenYiZhu, QStringLiteral("医嘱"),
                                    QString()));
    // A revoked backlog item has to be inserted into this table, so making the insert fail breaks
    // the deletion at that step.
    failInsertsInto(QStringLiteral("G_DAIBAN_A2"));
    EXPECT_EQ(deleteFailure(number), _ucsvMenZhenYiZhu_ShanChu_DaiBanCuoWu);
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2")), mixedOrder().size());
    // Copies that had already reached the history tables have to be undone as well, or the order
    // would exist twice.
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1T2")) + count(QStringLiteral("G_YIZHU_A2T2")), 0);
    EXPECT_EQ(count(QStringLiteral("G_DAIBAN_A1")), 1);
}

TEST_F(DoctorsOrders, BadInputStoresNothing)
{
    const qint64 patient = addPatient();
    struct Case {
        const char *what;
        // Gets the number from the loop, so each case tries one that is not in use and cannot fail
        // because of an existing order.
        std::function<bool(qint64 number)> save;
    };
    const QList<Case> cases = {
        {"item name longer than 100",
         [&](qint64 n) {
             auto lines = mixedOrder();
             // The name that is too long sits on the fourth line, so three good lines come before
             // it and may not remain stored.
             lines[3].MC = QString(101, QChar(0x836F));
             return save(n, patient, lines);
         }},
        {"advice longer than 200", [&](qint64 n) { return save(n, patient, mixedOrder(), false, QString(201, QLatin1Char('a'))); }},
        {"two lines with one id",
         [&](qint64 n) {
             auto lines = mixedOrder();
             // Two lines with one id collide only when the second is written; the header and the
             // first line have to go with it.
             lines[1].MINGXIJILUSN = lines[0].MINGXIJILUSN;
             return save(n, patient, lines);
         }},
        {"no patient", [&](qint64 n) { return save(n, -1, mixedOrder()); }},
        {"patient without archive", [&](qint64 n) { return save(n, 987654, mixedOrder()); }},
        {"no order time",
         [&](qint64 n) {
             // A QDateTime without a value is invalid and has to be refused rather than stored as
             // an order without a time.
             return dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, n, 1, patient, QDateTime(), QString(), QString(), QString(),
                                                      QString(), false, mixedOrder());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.save(newNumber()));
        EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1")), 0);
        EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2")), 0);
    }
}

TEST_F(DoctorsOrders, OrderListIsNewestFirst)
{
    const qint64 patient = addPatient(), other = addPatient(QStringLiteral("李四"));
    QVector<qint64> numbers;
    for (int day = 1; day <= 3; ++day) {
        const qint64 n = newNumber();
        ASSERT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, n, 1, patient, QDateTime(QDate(2024, 1, day), QTime(8, 0)),
                                                      QString(), QString(), QString(), QString(), false, {}));
        // The orders are made from the oldest to the newest and put in front each time, so numbers
        // ends up in the order expected of the list. Its last entry is the order of 1 January, the
        // one charged below.
        numbers.prepend(n);
    }
    // This order of the other patient is dated in May, later than the three in January, and would
    // head the list if the reading did not keep to the patient.
    ASSERT_TRUE(save(newNumber(), other, {}));
    charge(numbers.last());
    const QVector<TOrderListRow> list = dm().ReadPatientOrders(patient);
    ASSERT_EQ(list.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list[i].YIZHUJILUSN, numbers[i]);
    EXPECT_TRUE(list.last().SHOUFEIBIAOZHI);
    EXPECT_EQ(list.last().SHOUFEIDANJUHAO, 880001);
}

// Adds a source order whose lines meet the different rules of cloning: lines that are taken over,
// and lines whose item is delisted or gone.
class ClonedOrders : public DoctorsOrders
{
protected:
    // A charged, pushed order: an amoxicillin line the patient brought
    // himself, an infusion group of two, a delisted herb and an item the
    // catalogue no longer holds.
    qint64 sourceOrder(qint64 patient)
    {
        // The catalogue differs from the line on purpose: price 2.5 against 3 and 2.7, essential
        // against not essential, insurance class A against C. The clone then shows which side each
        // value was taken from.
        addItem(9001, _dbFieldValue_3MDLB_XiYao, QStringLiteral("阿莫西林胶囊"), "2.5", false, true, _dbFieldValue_3DICT_Insure_A);
        addItem(9002, _dbFieldValue_3MDLB_XiYao, QStringLiteral("0.9%氯化钠注射液"), "4.125");
        addItem(9003, _dbFieldValue_3MDLB_XiYao, QStringLiteral("头孢曲松钠"), "15.3");
        addItem(9004, _dbFieldValue_3MDLB_CaoYao, QStringLiteral("麻黄"), "0.3", true);
        QVector<_YiZhuMingXiRec> lines;
        lines << line(301, 301, 301, _dbFieldValue_YiZhuMingXiFenLei_DanYao, QStringLiteral("阿莫西林胶囊"), 2, 3, 5, "3", "2.7");
        // Given before the saline line although its position, 303, comes after 302. Reading has to
        // sort by position and not by the order of saving.
        lines << line(303, 302, 303, _dbFieldValue_YiZhuMingXiFenLei_ZuYao, QStringLiteral("头孢曲松钠"), 2, 1, 3, "15", "14");
        lines << line(302, 302, 302, _dbFieldValue_YiZhuMingXiFenLei_ZuYao, QStringLiteral("0.9%氯化钠注射液"), 1, 1, 3, "4", "4");
        lines << line(304, 304, 304, _dbFieldValue_YiZhuMingXiFenLei_CaoYao, QStringLiteral("麻黄"), 6, 1, 7, "0.3", "0.3");
        lines << line(305, 305, 305, _dbFieldValue_YiZhuMingXiFenLei_JianCha, QStringLiteral("旧检查项目"), 1, 1, 1, "50", "50");
        lines[0].MLSN = 9001;
        lines[0].SHIFOUZIBEI = true;
        lines[0].YPSFJY = false;
        lines[0].YBLB = _dbFieldValue_3DICT_Insure_C;
        lines[0].SHIFOUZHENGDAN = true;
        lines[0].ZHENGDANLEIXINGSN = 2;
        lines[1].MLSN = 9003;
        lines[2].MLSN = 9002;
        lines[3].MLSN = 9004;
        // No catalogue item is added under this number, so the line has nothing to be looked up
        // by.
        lines[4].MLSN = 9999;
        const qint64 number = newNumber();
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(save(number, patient, lines, true));
        EXPECT_TRUE(dm().MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(&usd, number, QStringLiteral("发热3天")));
        // Charged last, since saving to a charged order is refused.
        charge(number);
        return number;
    }
};

TEST_F(ClonedOrders, CloneTakesListedItemsAtOldOrCurrentPrices)
{
    const qint64 patient = addPatient();
    const qint64 source = sourceOrder(patient);
    const auto sourceHeader = header(source);
    // k1 holds the expected list prices and k2 the charged prices of the three cloned lines. Old
    // prices come from the lines of the source, for amoxicillin 3 and 2.7; current prices are
    // those of the catalogue and the same in both columns, 2.5 for amoxicillin.
    struct Case {
        bool oldPrices;
        const char *k1[3];
        const char *k2[3];
    };
    // Lines in the order the sheet sorts them: amoxicillin, then the group
    // in its inner order (saline before ceftriaxone).
    const Case cases[] = {{true, {"3", "4", "15"}, {"2.7", "4", "14"}},
                          {false, {"2.5", "4.125", "15.3"}, {"2.5", "4.125", "15.3"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.oldPrices ? "old prices" : "current prices");
        // Repeated in each round, as the clone of the round before has already stamped the visit.
        ageLastVisit(patient);
        // The clone belongs to the user who makes it, so YIZHUZHESN has to be 6 and not the 1 of
        // the source.
        usd.UserSN = 6;
        const qint64 clone = newNumber();
        ASSERT_TRUE(dm().MenZhenYiZhu_KeLong(&usd, source, clone, patient, c.oldPrices));
        const auto h = header(clone);
        for (const char *copied : {"BINGRENSN", "YONGYAOYIZHU", "LINCHUANGZHENDUAN", "YONGYAOLEIXING", "ICDBIANMA",
                                   "JC_SHENQINGDAN_BINGSHIZHAIYAO"})
            EXPECT_EQ(h[QString::fromLatin1(copied)], sourceHeader[QString::fromLatin1(copied)]) << copied;
        EXPECT_EQ(h[QStringLiteral("YIZHUZHESN")], QStringLiteral("6"));
        // The source is charged and was saved as pending, but the clone starts afresh: not
        // charged, without a document number and not pending.
        EXPECT_EQ(h[QStringLiteral("SHOUFEIBIAOZHI")], QStringLiteral("false"));
        EXPECT_EQ(h[QStringLiteral("SHOUFEIDANJUHAO")], QStringLiteral("-1"));
        EXPECT_EQ(h[QStringLiteral("SHIFOUDAIBAN")], QStringLiteral("false"));
        EXPECT_NE(h[QStringLiteral("R_GUID")], sourceHeader[QStringLiteral("R_GUID")]);
        EXPECT_TRUE(lastVisitStamped(patient));

        const QVector<_YiZhuMingXiRec> lines = dm().ReadOrderLines(clone);
        // Of the five lines the delisted herb 9004 and the unknown item 9999 fall away, which
        // leaves three.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0].MLSN, 9001);
        EXPECT_EQ(lines[1].MLSN, 9002);
        EXPECT_EQ(lines[2].MLSN, 9003);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lines[i].DANJIA_K1, *Money::parse(QString::fromLatin1(c.k1[i]))) << i;
            EXPECT_EQ(lines[i].DANJIA_K2, *Money::parse(QString::fromLatin1(c.k2[i]))) << i;
            EXPECT_FALSE(lines[i].MINGXIJILUSN >= 301 && lines[i].MINGXIJILUSN <= 305) << "a new line id";
        }
        // Groups keep their number and their inner order, under new ids.
        EXPECT_EQ(lines[1].FENZUDADANHAO, 302);
        EXPECT_EQ(lines[2].FENZUDADANHAO, 302);
        EXPECT_LT(lines[1].ZUNEIPAIXUHAO, lines[2].ZUNEIPAIXUHAO);
        // Carried with the line; essential flag and insurance class are the
        // catalogue's of today.
        EXPECT_TRUE(lines[0].SHIFOUZIBEI);
        EXPECT_TRUE(lines[0].SHIFOUZHENGDAN);
        EXPECT_EQ(lines[0].ZHENGDANLEIXINGSN, 2);
        // Dose, times per day and days are taken over from the line, whichever prices were asked
        // for.
        EXPECT_EQ(std::make_tuple(lines[0].YONGLIANG, lines[0].PINDU, lines[0].TIANSHU), std::make_tuple(2, 3, 5));
        EXPECT_TRUE(lines[0].YPSFJY);
        EXPECT_EQ(lines[0].YBLB, _dbFieldValue_3DICT_Insure_A);
        EXPECT_FALSE(lines[1].YPSFJY);
        // The saline line was saved with class A, while its catalogue item was added without
        // naming a class and has B. The clone has to show B.
        EXPECT_EQ(lines[1].YBLB, _dbFieldValue_3DICT_Insure_B);
    }
    // The source is as it was.
    EXPECT_EQ(header(source), sourceHeader);
    // All five lines are still there, also the two that the clones left out.
    EXPECT_EQ(dm().ReadOrderLines(source).size(), 5);
}

TEST_F(ClonedOrders, ALineThatFailsToReadFailsTheCloneInsteadOfCloningTheLinesBeforeIt)
{
    const qint64 patient = addPatient();
    const qint64 source = sourceOrder(patient);
    // The last of the three listed lines (the sheet's order) cannot be read.
    for (const QString &sql : CatalogueColumnFailingFor(QStringLiteral("YBLB"), 9003))
        exec(sql);
    const qint64 clone = newNumber();
    // Asks for the old prices, yet fails all the same, because the insurance class is read from
    // the catalogue in both modes. The two lines before it can be read, and a clone made of just
    // those would look complete.
    EXPECT_FALSE(dm().MenZhenYiZhu_KeLong(&usd, source, clone, patient, true));
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1"), QStringLiteral("YIZHUJILUSN = %1").arg(clone)), 0);
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2"), QStringLiteral("YIZHUJILUSN = %1").arg(clone)), 0);
    // Five lines in all are those of the source, so the clone left none behind under any number.
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2")), 5);
}

TEST_F(ClonedOrders, CloneOfAMissingOrderWritesNothingAndAllDelistedGivesAnEmptyOrder)
{
    const qint64 patient = addPatient();
    const qint64 source = sourceOrder(patient);
    // A source that does not exist is refused, not cloned into an empty order.
    EXPECT_FALSE(dm().MenZhenYiZhu_KeLong(&usd, 999999, newNumber(), patient, true));
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1")), 1);
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2")), 5);

    // Onto a number that is taken: refused, the taken order untouched.
    EXPECT_FALSE(dm().MenZhenYiZhu_KeLong(&usd, source, source, patient, true));
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A2")), 5);

    // Item 9004 is delisted already and 9999 is not in the catalogue, so locking these three
    // leaves no line to take over. Cloning still succeeds then, with a header and no lines; only a
    // missing source or a number in use is refused.
    for (qint64 mlsn : {9001, 9002, 9003})
        exec(QStringLiteral("UPDATE G_3MMX SET ISLOCKED = TRUE WHERE MLSN = %1").arg(mlsn));
    const qint64 clone = newNumber();
    EXPECT_TRUE(dm().MenZhenYiZhu_KeLong(&usd, source, clone, patient, false));
    EXPECT_EQ(count(QStringLiteral("G_YIZHU_A1"), QStringLiteral("YIZHUJILUSN = %1").arg(clone)), 1);
    EXPECT_TRUE(dm().ReadOrderLines(clone).isEmpty());
}
