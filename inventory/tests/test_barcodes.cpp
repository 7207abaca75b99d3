// The barcode window as the stock keeper uses it: an item picked with the
// picker panel, its one barcode written or replaced, the list searched and
// ordered, and configurations removed.
#include "InventoryFixture.h"

#include "UFrame_3MLJianSuo.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UTiaoXingMaGuanLi.h"

#include "UTextFormat.h"

#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>

namespace {

// The four keys seeded here are shared by the tests, and each test opens the window itself through
// open(). The helpers that use frm need that call first, while configured() writes straight to the
// table and is meant to run before it, so that the window loads those rows.
class BarcodeWindow : public PickingWindowTest<TTiaoXingMaGuanLi>
{
protected:
    // Two items are of stock classes, one is a stock item marked delisted by the last argument,
    // and one is of a service class. The last two exist to show what the picker must not offer.
    void SetUp() override
    {
        PickingWindowTest::SetUp();
        amoxicillin = addItem(QStringLiteral("阿莫西林胶囊"), _dbFieldValue_3MDLB_XiYao, QStringLiteral("AMXLJN"));
        gauze = addItem(QStringLiteral("医用纱布"), _dbFieldValue_3MDLB_WeiCai, QStringLiteral("YYSB"));
        delisted = addItem(QStringLiteral("停售的片剂"), _dbFieldValue_3MDLB_XiYao, QStringLiteral("TSDPJ"), true);
        service = addItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao, QStringLiteral("ZJ"));
    }
    // Sets the fields directly and calls the click handler, so the item is whatever pick() left in
    // the window. Without a pick beforehand the call exercises the refusal for a missing item.
    void configure(const QString &barcode, int quantity = 1)
    {
        frm->Edit_TiaoXingMa->setText(barcode);
        frm->SpinBox_ShuLiang->setValue(quantity);
        frm->Button_AppendClick();
    }
    // Reads the dataset behind the list, in its own order, and not the table. A difference between
    // listed() and the table therefore shows whether the window reloaded.
    QStringList listed()
    {
        QStringList rows;
        TMemDataSet *d = frm->FDMT_TiaoMa;
        for (int r = 0; r < d->RecordCount(); ++r)
            rows << d->Value(r, d->FindField(QStringLiteral("MC"))).toString() + QLatin1Char('=')
                        + d->Value(r, d->FindField(QStringLiteral("TIAOXINGMA"))).toString();
        return rows;
    }
    // The fixed old timestamp makes a row written later through the window the newer one. The
    // barcode goes between quotes as it stands, so it must not contain an apostrophe.
    void configured(qint64 mlsn, const QString &barcode, int quantity)
    {
        exec(QStringLiteral("INSERT INTO G_3MMX_A2 (MLSN, TIAOXINGMA, SHULIANG, R_LASTMODIFYTIME) VALUES (%1, '%2', %3, "
                            "TIMESTAMP '2020-01-01 00:00:00')")
                 .arg(mlsn)
                 .arg(barcode)
                 .arg(quantity));
    }

    qint64 amoxicillin = 0, gauze = 0, delisted = 0, service = 0;
};

} // namespace

TEST_F(BarcodeWindow, EachItemKeepsOneBarcodeAndTheLastOneConfiguredWins)
{
    TTiaoXingMaGuanLi &w = open();
    struct Step {
        QString item;    // typed into the picker; empty: nothing picked
        QString barcode; // typed
        int quantity;
        QString balloon;  // shown at the end, empty for none
        // Null skips the check of the target, for steps where no balloon is expected.
        QWidget *at;
        QStringList rows; // G_3MMX_A2 afterwards: "MLSN=barcode*quantity"
    };
    // Builds the same text as the query loop below, so row(5, "6901", 2) gives "5=6901*2" and the
    // two lists compare directly.
    auto row = [](qint64 mlsn, const char *code, int n) {
        return QStringLiteral("%1=%2*%3").arg(mlsn).arg(QString::fromLatin1(code)).arg(n);
    };
    // The steps run in order on one window and one table, and each builds on the rows left before
    // it. The blank barcode and the single digit between blanks get different balloons, and the 13
    // digits are stored without their blanks.
    const QVector<Step> steps = {
        {QString(), QStringLiteral("6901"), 1, _ucsvTiaoXingMaGuanLi_ShuRu_TiShi, w.Frame_3MLJianSuo->Edit_3MLJianSuo, {}},
        {QStringLiteral("amx"), QStringLiteral("   "), 1, _ucsvTiaoXingMaGuanLi_Error_TiaoMa, w.Edit_TiaoXingMa, {}},
        {QStringLiteral("amx"), QStringLiteral(" 7 "), 1, _ucsvTiaoXingMaGuanLi_Error_TiaoMaChangDu, w.Edit_TiaoXingMa, {}},
        {QStringLiteral("amx"), QStringLiteral(" 6901234567892 "), 10, QString(), nullptr,
         {row(amoxicillin, "6901234567892", 10)}},
        // Again: the overwrite is announced and replaces barcode and quantity.
        {QStringLiteral("amx"), QStringLiteral("6909999"), 5,
         FormatText(_ucsvTiaoXingMaGuanLi_TiShi_ChongFu, {QStringLiteral("阿莫西林胶囊")}), w.Edit_MC,
         {row(amoxicillin, "6909999", 5)}},
        // The same barcode on another item is accepted.
        {QStringLiteral("yysb"), QStringLiteral("6909999"), 2, QString(), nullptr,
         {row(amoxicillin, "6909999", 5), row(gauze, "6909999", 2)}},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE((s.item + QLatin1Char('/') + s.barcode).toStdString());
        if (!s.item.isEmpty())
            pick(s.item);
        configure(s.barcode, s.quantity);
        EXPECT_EQ(balloonText(&w), s.balloon);
        if (s.at) {
            EXPECT_EQ(balloonTarget(&w), s.at);
        }
        QStringList stored;
        // Ordering by key gives the rows a fixed order for the comparison: the amoxicillin was
        // added first and is expected first.
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MLSN, TIAOXINGMA, SHULIANG FROM G_3MMX_A2 ORDER BY MLSN"));
        while (q.next())
            stored << QStringLiteral("%1=%2*%3").arg(q.value(0).toLongLong()).arg(q.value(1).toString()).arg(q.value(2).toInt());
        // Ends the result set before the next step writes to the same table.
        q.finish();
        EXPECT_EQ(stored, s.rows);
        // A balloon left visible would be read by the next step, which may expect none. The
        // pointer is null as long as no balloon was created.
        if (auto *balloon = w.findChild<TCalloutBalloon *>())
            balloon->hide();
    }
    // Replacing a barcode is announced by balloon only, with no message box to answer.
    EXPECT_TRUE(shown.isEmpty());
    // After a configuration the newest comes first, the quantity is back to 1.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("医用纱布=6909999"), QStringLiteral("阿莫西林胶囊=6909999")}));
    EXPECT_EQ(w.SpinBox_ShuLiang->value(), 1);
    EXPECT_EQ(CurrentValue(*w.FDMT_TiaoMa, QStringLiteral("MLSN")).toLongLong(), gauze);
    EXPECT_EQ(w.Edit_TiaoXingMa->text(), QStringLiteral("6909999")) << "the barcode edit keeps its text";
}

TEST_F(BarcodeWindow, PickingFillsAConfiguredBarcodeAndTheListSearchesByNameCodeAndBarcode)
{
    configured(amoxicillin, QStringLiteral("6901234"), 1);
    configured(delisted, QStringLiteral("6905555"), 3);
    TTiaoXingMaGuanLi &w = open();
    EXPECT_EQ(w.FDMT_TiaoMa->RecordCount(), 2) << "a delisted item's configuration stays listed";

    pick(QStringLiteral("amx"));
    EXPECT_EQ(w.Edit_TiaoXingMa->text(), QStringLiteral("6901234"));
    EXPECT_EQ(w.Edit_MC->text(), QStringLiteral("阿莫西林胶囊"));
    EXPECT_EQ(w.focusWidget(), w.Edit_TiaoXingMa) << "the focus moves to the barcode";
    pick(QStringLiteral("yysb"));
    EXPECT_EQ(w.Edit_TiaoXingMa->text(), QStringLiteral("6901234")) << "an item not listed leaves the barcode";
    EXPECT_EQ(w.Edit_MC->text(), QStringLiteral("医用纱布"));
    // Edit_MC held the gauze from the pick before. Its being empty now shows that the search
    // dropped the old item and found no new one.
    pick(QStringLiteral("tsdpj"));
    EXPECT_EQ(w.Edit_MC->text(), QString()) << "a delisted item cannot be picked";
    pick(QStringLiteral("zj"));
    EXPECT_EQ(w.Edit_MC->text(), QString()) << "only the stock classes are offered";

    struct Case {
        QString text;
        QStringList rows;
    };
    // "12" lies inside 6901234 and not in 6905555, so the barcode is matched anywhere and not just
    // at its start. "tsd" finds the code TSDPJ in lower case, and a lone apostrophe has to find
    // nothing without an error.
    for (const Case &c : {Case{QStringLiteral("12"), {QStringLiteral("阿莫西林胶囊=6901234")}},
                          Case{QStringLiteral("tsd"), {QStringLiteral("停售的片剂=6905555")}},
                          Case{QStringLiteral("'"), {}},
                          Case{QStringLiteral("690"), {QStringLiteral("停售的片剂=6905555"), QStringLiteral("阿莫西林胶囊=6901234")}},
                          Case{QString(), {QStringLiteral("停售的片剂=6905555"), QStringLiteral("阿莫西林胶囊=6901234")}}}) {
        w.Edit_Query->setText(c.text);
        EXPECT_EQ(listed(), c.rows) << c.text.toStdString();
    }
    // Relies on the last case, the empty search, having put the delisted item back in row 0.
    EXPECT_EQ(w.FDMT_TiaoMa->Value(0, w.FDMT_TiaoMa->FindField(QStringLiteral("ISLOCKED"))).toBool(), true);
    w.Edit_Query->setText(QStringLiteral("12345678901234"));
    EXPECT_EQ(w.Edit_Query->text(), QStringLiteral("1234567890")) << "the search box takes 10 characters";
}

TEST_F(BarcodeWindow, RemovalAsksFirstAndEveryFailureSaysSo)
{
    configured(amoxicillin, QStringLiteral("6901234"), 1);
    configured(gauze, QStringLiteral("6902222"), 1);
    TTiaoXingMaGuanLi &w = open();
    // The removal acts on the current row, so the test stops here if the row is not found.
    ASSERT_TRUE(LocateRow(*w.FDMT_TiaoMa, QStringLiteral("MLSN"), amoxicillin));
    answer = mrNo;
    w.Button1Click();
    // A single entry in shown also proves that No brings no further message.
    EXPECT_EQ(shown, QStringList{QStringLiteral("confirm: ")
                                 + FormatText(_ucsvTiaoXingMaGuanLi_ShuRu_QueRenTiChu, {amoxicillin, QStringLiteral("阿莫西林胶囊")})});
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A2")), 2);
    answer = mrYes;
    w.Button1Click();
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A2")), 1);
    EXPECT_EQ(listed(), QStringList{QStringLiteral("医用纱布=6902222")});

    // The answer is still Yes, so this removal passes the question and fails only in the database.
    // The gauze is the one row left to remove.
    refuse(QStringLiteral("DELETE"), QStringLiteral("G_3MMX_A2"));
    shown.clear();
    w.Button1Click();
    // Asserted, because the next check reads the first element.
    ASSERT_EQ(failures(shown).size(), 1);
    EXPECT_TRUE(refusedByTheTest(failures(shown)[0])) << "the removal shows the database's reason: "
                                                      << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("医用纱布=6902222")});

    // A write the database refuses: the list is not reloaded.
    exec(QStringLiteral("CREATE TRIGGER T_TEST_REFUSE_INSERT FOR G_3MMX_A2 BEFORE INSERT AS BEGIN "
                        "EXCEPTION E_TEST_REFUSED; END"));
    pick(QStringLiteral("amx"));
    shown.clear();
    configure(QStringLiteral("6903333"), 4);
    ASSERT_EQ(failures(shown).size(), 1);
    EXPECT_TRUE(refusedByTheTest(failures(shown)[0])) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("G_3MMX_A2")), 1);
    // A successful write sets the quantity back to 1. Here it stays at 4, so the stock keeper can
    // try again with what was entered.
    EXPECT_EQ(w.SpinBox_ShuLiang->value(), 4);
}
