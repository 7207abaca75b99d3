// The item insurance-code window: an item picked with the picker panel is
// coded; coding it again asks first and keeps the replaced codes in the
// history; the national code becomes the item's insurance code.
#include "InventoryFixture.h"

#include "UF3MLGuanLiFrm.h"
#include "UFrame_3MLJianSuo.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UTextFormat.h"
#include "UYiBaoMuLuFuMaFrm.h"

#include <QPointer>
#include <QPushButton>

namespace {

// Fixture with three items to code: a drug, a treatment and a delisted drug. The helpers fill the
// edits and read back the window's list and the stored assignment, so the tests can compare what
// is shown with what is in the database.
class ItemInsuranceCodes : public PickingWindowTest<TYiBaoMuLuFuMaFrm>
{
protected:
    void SetUp() override
    {
        PickingWindowTest::SetUp();
        // addItem returns the item's key, kept for the queries below. The last argument is the
        // search code that pick() types in lower case; a further true marks the item as delisted.
        amoxicillin = addItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, QStringLiteral("AMXLJN"));
        acupuncture = addItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao, QStringLiteral("ZJ"));
        delisted = addItem(QStringLiteral("停售的片剂"), _dbFieldValue_3MDLB_XiYao, QStringLiteral("TSDPJ"), true);
    }
    // Sets all four edits on every call, so nothing that a pick or an earlier step left in them
    // can slip into the next assignment.
    void codes(const QString &national, const QString &provincial, const QString &city, const QString &note = QString())
    {
        frm->Edit_GuoJiaFuMa->setText(national);
        frm->Edit_ShengJiFuMa->setText(provincial);
        frm->Edit_ShiZhouFuMa->setText(city);
        frm->Edit_BeiZhuXinXi->setText(note);
    }
    QStringList edits()
    {
        return {frm->Edit_GuoJiaFuMa->text(), frm->Edit_ShengJiFuMa->text(), frm->Edit_ShiZhouFuMa->text()};
    }
    // Joins the three codes and the note with bars, as in XA01|SC-01||首次. COALESCE is needed
    // because joining NULL would make the whole text NULL. An item without an assignment has no
    // row and gives an empty string, whereas a row of empty values would give three bars.
    QString current(qint64 mlsn)
    {
        return scalar(QStringLiteral("SELECT COALESCE(GUOJIA_FUMA, '') || '|' || COALESCE(SHENGJI_FUMA, '') || '|' || "
                                     "COALESCE(SHIZHOU_FUMA, '') || '|' || COALESCE(BEIZHUXINXI, '') FROM G_3MMX_A3 "
                                     "WHERE MLSN = %1")
                          .arg(mlsn))
            .toString();
    }
    // Reads the rows in the order the list holds them, so the tests can check sorting and
    // filtering with one comparison.
    QStringList listedNames()
    {
        QStringList names;
        for (int r = 0; r < frm->FDMT_FuMa->RecordCount(); ++r)
            names << frm->FDMT_FuMa->Value(r, frm->FDMT_FuMa->FindField(QStringLiteral("MC"))).toString();
        return names;
    }

    qint64 amoxicillin = 0, acupuncture = 0, delisted = 0;
};

} // namespace

// The steps build on each other: each starts from the codes and history the step before left in
// the database, so their order matters.
TEST_F(ItemInsuranceCodes, ASecondAssignmentAsksFirstAndKeepsTheReplacedCodes)
{
    TYiBaoMuLuFuMaFrm &w = open();
    struct Step {
        QString item;
        QStringList typed; // national, provincial, city, note
        int answer;
        QStringList boxes;
        QString balloon;
        QString stored;      // the codes in force afterwards
        int history;         // history rows of the item afterwards
        QString catalogue;   // the item's YBJKBM afterwards
    };
    // Built from the same template the window uses, so a change of wording does not break the
    // test. The prefix is how the fixture records a question in shown.
    const QString overwrite =
        QStringLiteral("confirm: ") + FormatText(_ucsvYiBaoMuLuDuiMa_TiShi_ChongFu, {QStringLiteral("阿莫西林胶囊")});
    // Without a picked item, or with blanks alone, only a balloon appears. The third step stores
    // trimmed codes without a question and without history, as nothing is replaced. Answering no
    // changes nothing. Answering yes replaces the whole set and does not merge it: |SC-02|| has
    // lost XA01 and the note, and the old set makes history 1.
    const QVector<Step> steps = {
        {QString(), {QStringLiteral("X"), QString(), QString(), QString()}, mrYes, {}, _ucsvYiBaoMuLuDuiMa_ShuRu_TiShi,
         QString(), 0, QString()},
        {QStringLiteral("amx"), {QStringLiteral("  "), QString(), QString(), QString()}, mrYes, {},
         _ucsvYiBaoMuLuDuiMa_Error_DuiMa, QString(), 0, QString()},
        {QStringLiteral("amx"), {QStringLiteral(" XA01 "), QStringLiteral("SC-01"), QString(), QStringLiteral(" 首次 ")},
         mrYes, {}, QString(), QStringLiteral("XA01|SC-01||首次"), 0, QStringLiteral("XA01")},
        {QStringLiteral("amx"), {QStringLiteral("XA02"), QString(), QString(), QString()}, mrNo, {overwrite}, QString(),
         QStringLiteral("XA01|SC-01||首次"), 0, QStringLiteral("XA01")},
        // Only a provincial code: the catalogue's code becomes empty.
        {QStringLiteral("amx"), {QString(), QStringLiteral("SC-02"), QString(), QString()}, mrYes, {overwrite}, QString(),
         QStringLiteral("|SC-02||"), 1, QString()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.typed.join(QLatin1Char('/')).toStdString());
        if (!s.item.isEmpty())
            pick(s.item);
        // Must follow the pick, because picking an item that has codes fills the edits with them
        // and would overwrite the typed ones.
        codes(s.typed[0], s.typed[1], s.typed[2], s.typed[3]);
        shown.clear();
        // Set before the click, since the question is answered while Button_AppendClick is still
        // running.
        answer = s.answer;
        w.Button_AppendClick();
        EXPECT_EQ(shown, s.boxes);
        EXPECT_EQ(balloonText(&w), s.balloon);
        // Hidden so that its text is not read again as the result of the next step. A window that
        // has not shown a balloon yet may have none to find.
        if (auto *balloon = w.findChild<TCalloutBalloon *>())
            balloon->hide();
        EXPECT_EQ(current(amoxicillin), s.stored);
        EXPECT_EQ(count(QStringLiteral("G_3MMX_A3B2"), QStringLiteral("MLSN = %1").arg(amoxicillin)), s.history);
        EXPECT_EQ(column(QStringLiteral("G_3MMX"), QStringLiteral("YBJKBM"), QStringLiteral("MLSN = %1").arg(amoxicillin))
                      .toString(),
                  s.catalogue);
    }
    // The history row holds the replaced codes, with who replaced them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GUOJIA_FUMA || '|' || SHENGJI_FUMA || '|' || ZUOFEIZHESN FROM G_3MMX_A3B2")).toString(),
              QStringLiteral("XA01|SC-01|1"));
    EXPECT_EQ(edits(), (QStringList{QString(), QString(), QString()})) << "a stored assignment clears the edits";
    EXPECT_EQ(w.Edit_BeiZhuXinXi->text(), QString());
    // After storing, the list stands on the item just coded, so the user sees the result without
    // searching for it.
    EXPECT_EQ(CurrentValue(*w.FDMT_FuMa, QStringLiteral("MLSN")).toLongLong(), amoxicillin);
    EXPECT_EQ(CurrentText(*w.FDMT_FuMa, QStringLiteral("USERNAME")), QStringLiteral("系统管理员"));

    // The catalogue window shows the national code and keeps it on a save.
    pick(QStringLiteral("amx"));
    // The item already has codes, so the window asks again; answer still holds mrYes from the last
    // step and lets the assignment through.
    codes(QStringLiteral("XA09"), QString(), QString());
    w.Button_AppendClick();
    // Opened only after the assignment, so that it loads the new national code.
    TF3MLGuanLiFrm catalogue(nullptr, &usd);
    ASSERT_TRUE(LocateRow(*catalogue.FDMT_Dict, QStringLiteral("MLSN"), amoxicillin));
    EXPECT_EQ(CurrentText(*catalogue.FDMT_Dict, QStringLiteral("YBJKBM")), QStringLiteral("XA09"));
    catalogue.Button4Click();
    // Only the specification is changed. A save that wrote YBJKBM from an empty or outdated value
    // would lose XA09, which the last check would show.
    catalogue.Edit_YP_GG->setText(QStringLiteral("0.25g*24"));
    catalogue.Button_YP_SaveClick();
    EXPECT_EQ(column(QStringLiteral("G_3MMX"), QStringLiteral("YBJKBM"), QStringLiteral("MLSN = %1").arg(amoxicillin)).toString(),
              QStringLiteral("XA09"));
}

TEST_F(ItemInsuranceCodes, AFailedAssignmentSaysSoAndKeepsTheCodesTyped)
{
    TYiBaoMuLuFuMaFrm &w = open();
    // Refuses the insert of the new assignment. Acupuncture has no codes yet, so no question comes
    // first and the failure is the only box.
    refuse(QStringLiteral("INSERT"), QStringLiteral("G_3MMX_A3"));
    pick(QStringLiteral("zj"));
    codes(QStringLiteral("ZL01"), QStringLiteral("S1"), QStringLiteral("C1"), QStringLiteral("备注"));
    w.Button_AppendClick();
    ASSERT_EQ(failures(shown).size(), 1);
    EXPECT_TRUE(refusedByTheTest(failures(shown)[0])) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(edits(), (QStringList{QStringLiteral("ZL01"), QStringLiteral("S1"), QStringLiteral("C1")}));
    EXPECT_EQ(w.Edit_BeiZhuXinXi->text(), QStringLiteral("备注"));
    // Neither table may keep a part of the failed assignment: no codes row, and no national code
    // in the catalogue either.
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A3")), 0);
    EXPECT_EQ(column(QStringLiteral("G_3MMX"), QStringLiteral("YBJKBM"), QStringLiteral("MLSN = %1").arg(acupuncture)).toString(),
              QString());
    EXPECT_EQ(w.Edit_BeiZhuXinXi->maxLength(), 200) << "a note never grows past its column";
}

TEST_F(ItemInsuranceCodes, PickingFillsTheCodesInForceAndTheListSearchesAllFourCodes)
{
    // Stored through the data module before the window opens, so the list is already filled when
    // it loads. The quote in CD'01 is there for the search below.
    ASSERT_TRUE(dm().SanDaMulu_YiBaoFuMaXinXiDengJi(&usd, amoxicillin, QStringLiteral("XA01"), QStringLiteral("SC-7788"),
                                                     QStringLiteral("CD'01"), QString(), QString()));
    ASSERT_TRUE(dm().SanDaMulu_YiBaoFuMaXinXiDengJi(&usd, delisted, QStringLiteral("XB02"), QString(), QString(),
                                                     QStringLiteral("jw-99"), QString()));
    TYiBaoMuLuFuMaFrm &w = open();
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("停售的片剂"), QStringLiteral("阿莫西林胶囊")}))
        << "the newest assignment first; a delisted item's codes stay listed";

    pick(QStringLiteral("amx"));
    EXPECT_EQ(edits(), (QStringList{QStringLiteral("XA01"), QStringLiteral("SC-7788"), QStringLiteral("CD'01")}));
    // focusWidget() names the child that has the focus within its window, so this holds even when
    // the test window is not the active one.
    EXPECT_EQ(w.focusWidget(), w.Edit_GuoJiaFuMa);
    // The edits still show the amoxicillin codes although the picked item is now the acupuncture.
    pick(QStringLiteral("zj"));
    EXPECT_EQ(edits(), (QStringList{QStringLiteral("XA01"), QStringLiteral("SC-7788"), QStringLiteral("CD'01")}))
        << "an item without codes leaves the edits";
    EXPECT_EQ(w.Edit_MC->text(), QStringLiteral("针灸")) << "every class is offered";
    pick(QStringLiteral("tsdpj"));
    EXPECT_EQ(w.Edit_MC->text(), QString()) << "a delisted item cannot be picked";

    struct Case {
        QString text;
        QStringList names;
    };
    // Each text hits a different column: 7788 the provincial code, cd' the city code, JW- the
    // note, and x the national codes XA01 and XB02. Case does not count and a quote is plain text.
    // In a%1 the percent sign spans characters, so XA01 matches and XB02 does not. An empty text
    // brings back the full list.
    for (const Case &c : {Case{QStringLiteral("7788"), {QStringLiteral("阿莫西林胶囊")}},
                          Case{QStringLiteral("cd'"), {QStringLiteral("阿莫西林胶囊")}},
                          Case{QStringLiteral("JW-"), {QStringLiteral("停售的片剂")}},
                          Case{QStringLiteral("x"), {QStringLiteral("停售的片剂"), QStringLiteral("阿莫西林胶囊")}},
                          Case{QStringLiteral("a%1"), {QStringLiteral("阿莫西林胶囊")}},
                          Case{QString(), {QStringLiteral("停售的片剂"), QStringLiteral("阿莫西林胶囊")}}}) {
        // Setting the text is enough to filter; no button or Enter is needed.
        w.Edit_Query->setText(c.text);
        EXPECT_EQ(listedNames(), c.names) << c.text.toStdString();
    }
}
