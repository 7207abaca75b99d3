// The consumables destruction register and the disinfection register as the
// clinic keeps them: lines checked as they are entered, a list saved whole
// or not at all, found again by its period and revoked by deletion; neither
// touches stock.
#include "StockViewFixture.h"
#include "UFrame_3MLJianSuo.h"
#include "UGloResourceString_Inventory.h"
#include "URegisterWindowParts.h"
#include "UTextFormat.h"
#include "UXiaoDuMieJunDengJi.h"
#include "UYiLiaoYongPinHuiSunDengJiFrm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace {

using Registers = StockViewTest;

// Names come in the order in which the list holds its entries, so a comparison checks the sorting
// too. QVector::value gives an empty value for an index outside the entry, which shows up as an
// empty name.
QStringList entryNames(const TEntryList *list)
{
    QStringList names;
    const int mc = list->FieldIndex(QStringLiteral("MC"));
    for (const QVector<QVariant> &e : list->Entries())
        names << e.value(mc).toString();
    return names;
}

} // namespace

TEST_F(Registers, DestructionLinesAreCheckedAsTheyAreEntered)
{
    const qint64 gauze = item(QStringLiteral("医用纱布"), _dbFieldValue_3MDLB_WeiCai);
    item(QStringLiteral("一次性注射器"), _dbFieldValue_3MDLB_WeiCai);
    auto &w = open<TYiLiaoYongPinHuiSunDengJiFrm>();
    // The destruction day starts as today. The saving test below relies on this, as it never fills
    // in that edit.
    EXPECT_EQ(w.Edit_HuiSunRiQi->text(), today.toString(QStringLiteral("yyyyMMdd")));

    // Nothing picked yet.
    w.Button_NaRuDengJi->click();
    EXPECT_EQ(balloonText(&w), _ucsvYiLiaoYongPinHuiSun_XuanZe_Error);
    EXPECT_EQ(balloonTarget(&w), w.Frame_3MLJianSuo->Edit_3MLJianSuo);

    PickInPanel(w.Frame_3MLJianSuo, QStringLiteral("纱布"));
    EXPECT_EQ(w.Edit_MC->text(), QStringLiteral("医用纱布"));
    EXPECT_EQ(w.focusWidget(), w.Edit_HuiSunShuLiang) << "the pick leads to the quantity";

    // One fault per case. Both dates share a message, so the last column tells which edit was
    // refused.
    const struct {
        const char *name;
        const char *quantity;
        const char *expiry;
        const char *destroyed;
        QString message;
        QWidget *at;
    } refused[] = {
        {"quantity 0", "0", "20260101", "20250101", _ucsvYiLiaoYongPinHuiSun_XuanZe_Error, w.Edit_HuiSunShuLiang},
        {"no quantity", "", "20260101", "20250101", _ucsvYiLiaoYongPinHuiSun_XuanZe_Error, w.Edit_HuiSunShuLiang},
        {"30 February", "3", "20210230", "20250101", _ucsvYiLiaoYongPinHuiSun_XuanZe_RiQi_Error, w.Edit_YouXiaoRiQi},
        {"31 December 1899", "3", "18991231", "20250101", _ucsvYiLiaoYongPinHuiSun_XuanZe_RiQi_Error, w.Edit_YouXiaoRiQi},
        {"seven digits", "3", "2026011", "20250101", _ucsvYiLiaoYongPinHuiSun_XuanZe_RiQi_Error, w.Edit_YouXiaoRiQi},
        {"a destruction day of 2101", "3", "20260101", "21010101", _ucsvYiLiaoYongPinHuiSun_XuanZe_RiQi_Error,
         w.Edit_HuiSunRiQi},
    };
    // The three edits are set afresh each time, so a fault from one case cannot cause the refusal
    // of the next.
    for (const auto &c : refused) {
        w.Edit_HuiSunShuLiang->setText(QString::fromLatin1(c.quantity));
        w.Edit_YouXiaoRiQi->setText(QString::fromLatin1(c.expiry));
        w.Edit_HuiSunRiQi->setText(QString::fromLatin1(c.destroyed));
        w.Button_NaRuDengJi->click();
        EXPECT_EQ(balloonText(&w), c.message) << c.name;
        EXPECT_EQ(balloonTarget(&w), c.at) << c.name;
        EXPECT_TRUE(w.HSNR->IsEmpty()) << c.name;
    }

    // "007" enters as 7; the edge days of the accepted range are days.
    w.Edit_HuiSunShuLiang->setText(QStringLiteral("007"));
    // The last and the first accepted day. The refused 21010101 and 18991231 above lie one day
    // outside on either side.
    w.Edit_YouXiaoRiQi->setText(QStringLiteral("21001231"));
    w.Edit_HuiSunRiQi->setText(QStringLiteral("19000101"));
    w.Edit_ChanPinPiHao->setText(QStringLiteral(" P-01 "));
    w.ComboEdit_HuiSunFangShi->setCurrentIndex(1);
    w.Button_NaRuDengJi->click();
    ASSERT_EQ(w.HSNR->Count(), 1);
    // The field is spelled HUISNSHULIANG, unlike the edit. Fields are looked up by name, so a
    // different spelling here alone would not find it.
    EXPECT_EQ(w.HSNR->Current(QStringLiteral("HUISNSHULIANG")).toInt(), 7);
    EXPECT_EQ(w.HSNR->Current(QStringLiteral("YOUXIAORIQI")).toDate(), QDate(2100, 12, 31));
    EXPECT_EQ(w.HSNR->Current(QStringLiteral("HUISUNRIQI")).toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(w.HSNR->Current(QStringLiteral("CHANPINPIHAO")).toString(), QStringLiteral("P-01"));
    EXPECT_EQ(w.HSNR->Current(QStringLiteral("MLSN")).toLongLong(), gauze);
    // What the next line needs again stays; what belongs to this line goes.
    EXPECT_EQ(w.Edit_HuiSunRiQi->text(), QStringLiteral("19000101"));
    // Entry 1 of the box, chosen above, is kept for the next line just as the destruction day is.
    EXPECT_EQ(w.ComboEdit_HuiSunFangShi->currentText(), QStringLiteral("剪切毁型"));
    EXPECT_TRUE(w.Edit_HuiSunShuLiang->text().isEmpty());
    EXPECT_TRUE(w.Edit_YouXiaoRiQi->text().isEmpty());
    EXPECT_TRUE(w.Edit_ChanPinPiHao->text().isEmpty());
    EXPECT_EQ(w.focusWidget(), w.Frame_3MLJianSuo->Edit_3MLJianSuo);

    // The same item twice in one list is refused.
    w.Edit_HuiSunShuLiang->setText(QStringLiteral("2"));
    // There is no new pick: the item of the last line is still chosen, so quantity and expiry are
    // enough to try it a second time.
    w.Edit_YouXiaoRiQi->setText(QStringLiteral("20260101"));
    w.Button_NaRuDengJi->click();
    EXPECT_EQ(balloonText(&w), FormatText(_ucsvYiLiaoYongPinHuiSun_XuanZe_ChongFu, {QStringLiteral("医用纱布")}));
    EXPECT_EQ(balloonTarget(&w), w.Edit_MC);
    EXPECT_EQ(w.HSNR->Count(), 1);
    // Three characters, so 999 is the largest quantity that can be typed.
    EXPECT_EQ(w.Edit_HuiSunShuLiang->maxLength(), 3);
}

// The drug does exist in the catalogue, so finding nothing is due to what the panel offers.
// Without a current row the name edit stays empty too.
TEST_F(Registers, TheDestructionPanelOffersNoDrug)
{
    item(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao);
    auto &w = open<TYiLiaoYongPinHuiSunDengJiFrm>();
    PickInPanel(w.Frame_3MLJianSuo, QStringLiteral("阿莫"));
    EXPECT_FALSE(w.Frame_3MLJianSuo->HasCurrentRow());
    EXPECT_TRUE(w.Edit_MC->text().isEmpty());
}

// Saves the same list three times: refused by the database, declined by the user and finally
// written. After that the saved lines are queried by period and one of them is revoked.
TEST_F(Registers, ADestructionListIsSavedWholeOrNotAtAllAndARevokedLineIsGone)
{
    const QString names[] = {QStringLiteral("医用纱布"), QStringLiteral("一次性注射器"), QStringLiteral("棉签")};
    for (const QString &n : names)
        item(n, _dbFieldValue_3MDLB_WeiCai);
    const QStringList stockBefore = stockState();
    auto &w = open<TYiLiaoYongPinHuiSunDengJiFrm>();
    // The destruction day is left at its preset of today, which is the day the queries further
    // down look for.
    auto enter = [&](const QString &name, const char *quantity) {
        PickInPanel(w.Frame_3MLJianSuo, name);
        w.Edit_HuiSunShuLiang->setText(QString::fromLatin1(quantity));
        w.Edit_YouXiaoRiQi->setText(QStringLiteral("20260101"));
        w.Button_NaRuDengJi->click();
    };
    for (const QString &n : names)
        enter(n, "2");
    // Entered as gauze, syringe and swabs, but listed by the characters' code points: 一 is U+4E00,
    // 医 U+533B and 棉 U+68C9.
    EXPECT_EQ(entryNames(w.HSNR), (QStringList{QStringLiteral("一次性注射器"), QStringLiteral("医用纱布"), QStringLiteral("棉签")}))
        << "the list by item name";

    // A database that refuses the third line keeps the first two out too.
    refuseInsertAfter(QStringLiteral("G_YLYP_HSDJ"), 2);
    shown.clear();
    w.Button_BenDanCunPan->click();
    // The first two inserts went through before the third was refused, so 0 rows means that they
    // were rolled back.
    EXPECT_EQ(count(QStringLiteral("G_YLYP_HSDJ")), 0);
    EXPECT_EQ(w.HSNR->Count(), 3) << "the list stays to be saved again";
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("confirm: ") + FormatText(_ucsvYiLiaoYongPinHuiSun_CunPan_TiShi, {3}));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("error: ") + _ucsvT_CaoZuo_ShiBai));

    // The refusal is lifted before No is tried. Otherwise the empty table would not tell whether
    // the answer or the trigger had kept the lines out.
    exec(QStringLiteral("DROP TRIGGER T_TEST_REFUSE"));
    answer = mrNo;
    w.Button_BenDanCunPan->click();
    EXPECT_EQ(count(QStringLiteral("G_YLYP_HSDJ")), 0) << "No writes nothing";
    answer = mrYes;
    shown.clear();
    w.Button_BenDanCunPan->click();
    // value(1) gives an empty text if there was no second box, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(shown.value(1), QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong);
    EXPECT_EQ(count(QStringLiteral("G_YLYP_HSDJ")), 3);
    EXPECT_TRUE(w.HSNR->IsEmpty());
    EXPECT_EQ(stockState(), stockBefore) << "the register moves no stock";
    // Once saved, the item may be entered in a new list.
    enter(names[0], "1");
    // The duplicate check looks at the list being entered, not at the lines already saved.
    EXPECT_EQ(w.HSNR->Count(), 1);
    shown.clear();
    w.Button_TiChuPinMu->click();
    // The question names the item, its specification, unit and quantity. Specification and unit
    // come from the fixture's item(), since the test sets neither.
    EXPECT_EQ(shown.value(0), QStringLiteral("confirm: ")
                                   + FormatText(_ucsvYiLiaoYongPinHuiSun_TiChu_TiShi,
                                                {names[0], QStringLiteral("10mg*20"), QStringLiteral("盒"), 1}));
    EXPECT_TRUE(w.HSNR->IsEmpty());

    // The query finds them by their destruction day, bound as a day.
    w.TabControl1->setCurrentWidget(w.TabItem_ChaXun);
    // No dates are set yet, so the preset period has to include today.
    w.ChaXun->Button_ChaXun->click();
    EXPECT_EQ(w.ChaXun->ChaXun->RecordCount(), 3);
    w.ChaXun->DateEdit_Dt1->setDate(today.addDays(1));
    w.ChaXun->DateEdit_Dt2->setDate(today.addDays(1));
    w.ChaXun->Button_ChaXun->click();
    EXPECT_EQ(w.ChaXun->ChaXun->RecordCount(), 0);
    // The same day at both ends is a period of one day: both ends belong to it.
    w.ChaXun->DateEdit_Dt1->setDate(today);
    w.ChaXun->DateEdit_Dt2->setDate(today);
    w.ChaXun->Button_ChaXun->click();
    ASSERT_EQ(w.ChaXun->ChaXun->RecordCount(), 3);

    // Revoking the current row deletes it, after one question.
    TMemDataSet &rows = *w.ChaXun->ChaXun->DataSet;
    // The button works on the current row. Row 0 is made current and its number read from the same
    // row, so the check below looks for exactly the line that was revoked.
    rows.SetRecNo(0);
    const qint64 id = rows.Value(0, rows.FindField(QStringLiteral("MINGXIJILUHAO"))).toLongLong();
    shown.clear();
    w.ChaXun->Button_CheXiaoDengJi->click();
    EXPECT_TRUE(shown.value(0).startsWith(QStringLiteral("confirm: 确认要撤销该毁损登记吗?")));
    // The question ends with the destruction day, written with dashes here although the edit takes
    // eight digits.
    EXPECT_TRUE(shown.value(0).endsWith(today.toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(shown.value(1), QStringLiteral("info: ") + _ucsvT_CaoZuo_ChengGong);
    EXPECT_EQ(count(QStringLiteral("G_YLYP_HSDJ"), QStringLiteral("MINGXIJILUHAO = %1").arg(id)), 0);
    EXPECT_EQ(w.ChaXun->ChaXun->RecordCount(), 2) << "the result is read again";
}

TEST_F(Registers, DisinfectionNeedsItsObjectAndMethodAndKeepsItsTimeOfDay)
{
    // The clock has to be set before the window opens, because the window takes its preset date
    // and time then. The 27 seconds are there to be dropped: the edit must show 14:35.
    QueryKit::SetWorkstationClock([this] { return QDateTime(today, QTime(14, 35, 27)); });
    auto &w = open<TXiaoDuMieJunDengJi>();
    EXPECT_EQ(w.TimeEdit_XiaoDuShiJian_ShiJian->time(), QTime(14, 35));
    EXPECT_EQ(w.DateEdit_XiaoDuShiJian_RiQi->date(), today);

    // One message serves both fields, so the control tells which is missing. Text made of blanks
    // counts as empty.
    const struct {
        const char *name;
        const char *object;
        const char *method;
        QWidget *at;
    } refused[] = {
        {"no object", "", "压力蒸汽灭菌", w.ComboEdit_XiaoDuDuiXiang},
        {"an object of blanks", "   ", "压力蒸汽灭菌", w.ComboEdit_XiaoDuDuiXiang},
        {"no method", "病房", " ", w.ComboEdit_XiaoDuFangShi},
    };
    for (const auto &c : refused) {
        w.ComboEdit_XiaoDuDuiXiang->setEditText(QString::fromUtf8(c.object));
        w.ComboEdit_XiaoDuFangShi->setEditText(QString::fromUtf8(c.method));
        w.Button_NaRuDengJi->click();
        EXPECT_EQ(balloonText(&w), _ucsvXiaoDuMieJunDengJi_XiaoDuDuiXiangHeFangShi_Error) << c.name;
        EXPECT_EQ(balloonTarget(&w), c.at) << c.name;
        EXPECT_TRUE(w.XDNR->IsEmpty()) << c.name;
    }

    // Entering a line clears the object and the duration, so each round fills them in again.
    // Unlike the destruction register, this one accepts the same entry twice.
    for (int i = 0; i < 2; ++i) {
        w.ComboEdit_XiaoDuDuiXiang->setEditText(QStringLiteral("  病房 "));
        w.ComboEdit_XiaoDuFangShi->setEditText(QStringLiteral("紫外线消毒器近距离照射"));
        w.ComboEdit_XiaoDuYinZi->setEditText(QStringLiteral("紫外线"));
        w.Edit_ChiXuShiJian->setText(QStringLiteral("30分钟"));
        w.Button_NaRuDengJi->click();
    }
    ASSERT_EQ(w.XDNR->Count(), 2) << "the same object and method twice in one list";
    // Entered as "  病房 "; the blanks around it are cut off before the line is kept.
    EXPECT_EQ(w.XDNR->Current(QStringLiteral("XIAODUDUIXIANG")).toString(), QStringLiteral("病房"));
    EXPECT_TRUE(w.ComboEdit_XiaoDuDuiXiang->currentText().isEmpty());
    EXPECT_TRUE(w.Edit_ChiXuShiJian->text().isEmpty());
    EXPECT_EQ(w.ComboEdit_XiaoDuYinZi->currentText(), QStringLiteral("紫外线")) << "the agent stays";

    w.Button_BenDanCunPan->click();
    ASSERT_EQ(count(QStringLiteral("G_XDMJDJ")), 2);
    // Day and time come from two edits and are stored as one value, with the seconds at 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(CAOZUOSHIJIAN) FROM G_XDMJDJ")).toDateTime(), QDateTime(today, QTime(14, 35)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(XIAODUDUIXIANG) FROM G_XDMJDJ")).toString(), QStringLiteral("病房"));

    // A period ending that day finds the entries made at 14:35.
    w.ChaXun->DateEdit_Dt1->setDate(today.addDays(-3));
    // The last day counts up to its end. A limit at its midnight would miss entries made at 14:35.
    w.ChaXun->DateEdit_Dt2->setDate(today);
    w.ChaXun->Button_ChaXun->click();
    EXPECT_EQ(w.ChaXun->ChaXun->RecordCount(), 2);
    // The grid shows the time to the minute.
    EXPECT_EQ(column(w.ChaXun->ChaXun, "CAOZUOSHIJIAN").value(0),
              today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 14:35"));
    // Ending the period one day earlier must exclude them again.
    w.ChaXun->DateEdit_Dt2->setDate(today.addDays(-1));
    w.ChaXun->Button_ChaXun->click();
    EXPECT_EQ(w.ChaXun->ChaXun->RecordCount(), 0);
}

// Follows the destruction register's pattern with the other window: a refused save, a repeated
// one, then a query and a revocation, here of a row picked out by the filter.
TEST_F(Registers, ADisinfectionListIsSavedWholeOrNotAtAllAndARevokedEntryIsGone)
{
    auto &w = open<TXiaoDuMieJunDengJi>();
    for (const char *object : {"手术器械", "注射器", "治疗室"}) {
        w.ComboEdit_XiaoDuDuiXiang->setEditText(QString::fromUtf8(object));
        w.ComboEdit_XiaoDuFangShi->setEditText(QStringLiteral("压力蒸汽灭菌"));
        w.Button_NaRuDengJi->click();
    }
    // Two inserts pass and the third is refused, as the list has three entries.
    refuseInsertAfter(QStringLiteral("G_XDMJDJ"), 2);
    w.Button_BenDanCunPan->click();
    EXPECT_EQ(count(QStringLiteral("G_XDMJDJ")), 0);
    // The list survives the failure, so the next click saves the same three entries without
    // entering them again.
    EXPECT_EQ(w.XDNR->Count(), 3);
    exec(QStringLiteral("DROP TRIGGER T_TEST_REFUSE"));
    w.Button_BenDanCunPan->click();
    EXPECT_EQ(count(QStringLiteral("G_XDMJDJ")), 3);

    w.ChaXun->Button_ChaXun->click();
    ASSERT_EQ(w.ChaXun->ChaXun->RecordCount(), 3);
    // The filter narrows the rows shown without a new query. Revoking must then hit the row in
    // view, the syringe, and not whichever entry holds that place in the unfiltered result.
    w.ChaXun->ChaXun->FilterEdit->setText(QStringLiteral("注射"));
    ASSERT_EQ(w.ChaXun->ChaXun->RecordCount(), 1);
    shown.clear();
    w.ChaXun->Button_CheXiaoDengJi->click();
    EXPECT_TRUE(shown.value(0).contains(QStringLiteral("消毒对象：注射器")));
    EXPECT_EQ(count(QStringLiteral("G_XDMJDJ"), QStringLiteral("XIAODUDUIXIANG = '注射器'")), 0);
    // The two entries hidden by the filter are untouched.
    EXPECT_EQ(count(QStringLiteral("G_XDMJDJ")), 2);

    // Nothing to revoke in an empty result: no question.
    w.ChaXun->DateEdit_Dt1->setDate(today.addDays(5));
    // Nothing was entered for five days ahead, so the result is empty and there is no current row
    // to revoke.
    w.ChaXun->DateEdit_Dt2->setDate(today.addDays(5));
    w.ChaXun->Button_ChaXun->click();
    shown.clear();
    w.ChaXun->Button_CheXiaoDengJi->click();
    EXPECT_TRUE(shown.isEmpty());
}
