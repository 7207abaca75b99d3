// The supplier window as the stock keeper uses it: suppliers added by name,
// their other columns edited in the grid and written by key, built-in ones
// left alone, the grid's filter, and a disabled supplier gone from the
// picker.
#include "InventoryFixture.h"

#include "UGongHuoShangGuanLiFrm.h"

#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <memory>

namespace {

// The refusal test edits this row, and the filter test expects its name, 库存盘点盈亏, in the unfiltered
// list.
constexpr qint64 kBuiltInSupplier = 510100009; // shipped with the database

// Fixture for one supplier window. The tests insert rows with supplier(), call open(), then drive
// the window through goTo(), edit() and its button slots. shownNames() and currentKey() tell what
// the window shows, while stored() asks the database, so the two can be compared.
class SupplierWindow : public InventoryTest
{
protected:
    // The window has to go while the base fixture it was opened on is still up, hence the reset
    // before the base TearDown().
    void TearDown() override
    {
        frm.reset();
        InventoryTest::TearDown();
    }
    TGongHuoShangGuanLiFrm &open()
    {
        // A second open() would build the new window before destroying the old one, and a
        // reference returned earlier dies with the old one.
        frm = std::make_unique<TGongHuoShangGuanLiFrm>(nullptr, &usd);
        return *frm;
    }
    qint64 supplier(const QString &name)
    {
        // Goes round the window, with a fixed old time, so that a later change to R_LASTMODIFYTIME
        // would show. Both values are filled by one arg() call, so a percent sign inside a name is
        // not taken for a place marker.
        exec(QStringLiteral("INSERT INTO G_GONGHUOSHANG (MINGCHENG, ISLOCKED, JSM, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI) "
                            "VALUES ('%1', FALSE, '%2', TIMESTAMP '2020-01-02 03:04:05', FALSE)")
                 .arg(quoted(name), TjzqFunPack::jzqGetHZPinYin(name).left(10)));
        // The insert names no key, so it is read back by name; each name must therefore occur once
        // in the table.
        return scalar(QStringLiteral("SELECT GONGHUOSHANGSN FROM G_GONGHUOSHANG WHERE MINGCHENG = '%1'").arg(quoted(name)))
            .toLongLong();
    }
    QVariant stored(qint64 key, const char *col)
    {
        return column(QStringLiteral("G_GONGHUOSHANG"), QString::fromLatin1(col),
                      QStringLiteral("GONGHUOSHANGSN = %1").arg(key));
    }
    // The grid as the operator sees it: the names of the shown rows.
    QStringList shownNames()
    {
        QStringList names;
        // Reads the model the view itself shows, so the filter and the row order both count.
        // Column 2 holds the name.
        QAbstractItemModel *m = frm->StringGrid_GongHuoShang->model();
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, 2).data().toString();
        return names;
    }
    qint64 currentKey() { return frm->FDQuery->KeyOf(frm->CurrentRow()); }
    // Moving the current cell is also how a test leaves a row, which is what sets off the writing
    // of its edits. The key is first turned into a row of the query and then into a row of the
    // grid. A failed assertion ends only this helper, not the test that called it.
    void goTo(qint64 key)
    {
        const int row = frm->GridRowOf(frm->FDQuery->RowOfKey(key));
        ASSERT_GE(row, 0);
        frm->StringGrid_GongHuoShang->setCurrentIndex(frm->StringGrid_GongHuoShang->model()->index(row, 3));
    }
    // Types into a cell of the current row, as the grid's editor hands it over.
    void edit(const char *field, const QVariant &value)
    {
        // A true result means only that the row took the value. It reaches the database when the
        // row is left or Button3Click() runs.
        const int row = frm->CurrentRow();
        ASSERT_TRUE(frm->FDQuery->SetValue(row, QString::fromLatin1(field), value));
    }
    std::unique_ptr<TGongHuoShangGuanLiFrm> frm;
};

} // namespace

// Runs Button1Click() through refused and accepted names, then checks every column the window
// fills in by itself.
TEST_F(SupplierWindow, ASupplierIsAddedOnceByItsTrimmedNameWithItsSearchCode)
{
    const qint64 first = supplier(QStringLiteral("华北医药公司"));
    TGongHuoShangGuanLiFrm &w = open();
    struct Case {
        QVariant typed; // invalid: the box cancelled
        QString message;
        bool added;
    };
    // One character over the limit, the smallest name that must be refused.
    const QString tooLong(TSupplierData::kNameMax + 1, QChar(u'药'));
    // The third name matches the existing supplier only after trimming. The last one carries an
    // apostrophe, a percent sign and an underscore, which mean something in SQL and must be stored
    // as typed.
    const QVector<Case> cases = {
        {QVariant(), QString(), false},
        {QStringLiteral("   "), QStringLiteral("error: 必须录入供货商名称"), false},
        {QStringLiteral("  华北医药公司 "), QStringLiteral("error: ") + _ucsvGongHuoShangGuanLi_ShuRu_ChongFuError, false},
        {tooLong, QStringLiteral("error: 供货商名称不能超过100个字"), false},
        {QStringLiteral(" 广州白云山中一药业有限公司（总厂） "), QString(), true},
        {QStringLiteral("O'Brien 50%_Pharma"), QString(), true},
    };
    // Messages and inputs are cleared for each case, so nothing carries over. An empty inputs list
    // stands for the cancelled box.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toString().left(20).toStdString());
        const int before = count(QStringLiteral("G_GONGHUOSHANG"));
        shown.clear();
        inputs.clear();
        if (c.typed.isValid())
            inputs << c.typed;
        w.Button1Click();
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(count(QStringLiteral("G_GONGHUOSHANG")), before + (c.added ? 1 : 0));
    }
    // prompts is not cleared in the loop, so its first entry comes from the cancelled case.
    EXPECT_EQ(prompts.first(), QStringLiteral("输入供货商名称(之后不能更改)"));

    const qint64 added = scalar(QStringLiteral("SELECT GONGHUOSHANGSN FROM G_GONGHUOSHANG WHERE MINGCHENG = "
                                               "'广州白云山中一药业有限公司（总厂）'"))
                             .toLongLong();
    ASSERT_GT(added, 0);
    // 广州白云山中一药业有 gives these ten letters; the characters after it are cut off.
    EXPECT_EQ(stored(added, "JSM").toString(), QStringLiteral("GZBYSZYYYY")) << "the first ten initials";
    EXPECT_FALSE(stored(added, "ISLOCKED").toBool());
    EXPECT_FALSE(stored(added, "SHIFOUXITONGGUANLI").toBool());
    const QString guid = stored(added, "R_GUID").toString();
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(guid.size(), 38);
    EXPECT_EQ(guid, guid.toUpper());
    EXPECT_TRUE(guid.startsWith(QLatin1Char('{')) && guid.endsWith(QLatin1Char('}')));
    EXPECT_TRUE(stored(added, "R_LASTMODIFYTIME").toDateTime().isValid());
    EXPECT_EQ(count(QStringLiteral("G_GONGHUOSHANG"), QStringLiteral("MINGCHENG = 'O''Brien 50%_Pharma'")), 1);

    // The duplicate moved the list to the supplier of that name.
    shown.clear();
    inputs = {QStringLiteral("华北医药公司 ")};
    w.Button1Click();
    EXPECT_EQ(currentKey(), first);
}

// The steps build on each other: each goTo() both leaves the row edited before it and picks the
// row for the next edit().
TEST_F(SupplierWindow, EditedColumnsAreWrittenByKeyWhenTheRowIsLeftOrSaved)
{
    const qint64 a = supplier(QStringLiteral("甲药业"));
    const qint64 b = supplier(QStringLiteral("乙药业"));
    TGongHuoShangGuanLiFrm &w = open();
    EXPECT_FALSE(w.FDQuery->flags(w.FDQuery->index(0, 2)) & Qt::ItemIsEditable) << "the name is fixed";
    EXPECT_FALSE(w.FDQuery->flags(w.FDQuery->index(0, 0)) & Qt::ItemIsEditable);

    goTo(a);
    edit("DIANHUA", QStringLiteral("010-1234"));
    // Another workstation changes another column meanwhile: only the edited
    // column is written.
    exec(QStringLiteral("UPDATE G_GONGHUOSHANG SET DIZHI = '新地址' WHERE GONGHUOSHANGSN = %1").arg(a));
    EXPECT_EQ(stored(a, "DIANHUA").toString(), QString()) << "nothing is written while the row is edited";
    // Leaving the row writes it. The new DIZHI surviving next to the new DIANHUA shows that the
    // update did not carry the old address along.
    goTo(b);
    EXPECT_EQ(stored(a, "DIANHUA").toString(), QStringLiteral("010-1234"));
    EXPECT_EQ(stored(a, "DIZHI").toString(), QStringLiteral("新地址"));
    EXPECT_EQ(stored(a, "R_LASTMODIFYTIME").toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)))
        << "the row keeps the time it was added";

    // 停用 and "编辑存盘": the supplier leaves the supplier picker.
    EXPECT_EQ(dm().SearchSupplierPicks(QStringLiteral("乙")).Rows.size(), 1);
    // Supplier b is still the current row from the last goTo(). The picker found it once just
    // before, so the later zero is due to this flag.
    edit("ISLOCKED", true);
    edit("JSM", QStringLiteral("YYYYYYYYYYYY")); // longer than the column keeps
    // Saves without leaving the row. Twelve letters were typed, and ten are expected in the table.
    w.Button3Click();
    EXPECT_TRUE(stored(b, "ISLOCKED").toBool());
    EXPECT_EQ(stored(b, "JSM").toString(), QStringLiteral("YYYYYYYYYY"));
    EXPECT_EQ(dm().SearchSupplierPicks(QStringLiteral("乙")).Rows.size(), 0);
    EXPECT_TRUE(shown.isEmpty());

    // A built-in supplier: the change is undone and refused.
    goTo(kBuiltInSupplier);
    // Taken before the edit, as the value both the table and the grid must return to.
    const QVariant phone = stored(kBuiltInSupplier, "DIANHUA");
    edit("DIANHUA", QStringLiteral("999"));
    goTo(a);
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: <库存盘点盈亏> 是系统内置管理项目,不允许修改!")});
    EXPECT_EQ(stored(kBuiltInSupplier, "DIANHUA").toString(), phone.toString());
    EXPECT_EQ(w.FDQuery->Value(w.FDQuery->RowOfKey(kBuiltInSupplier), QStringLiteral("DIANHUA")).toString(),
              phone.toString())
        << "the grid shows the stored value again";

    // The database refuses the write: the row stays in edit and current.
    refuse(QStringLiteral("UPDATE"), QStringLiteral("G_GONGHUOSHANG"));
    // Row a is current again, so this edit belongs to a. Clearing shown drops the built-in
    // refusal, so that exactly one message is expected below.
    shown.clear();
    edit("DIANHUA", QStringLiteral("020-5555"));
    goTo(b);
    // Fatal on a wrong size, because the next line reads the first element.
    ASSERT_EQ(failures(shown).size(), 1);
    EXPECT_TRUE(refusedByTheTest(failures(shown)[0])) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_TRUE(w.FDQuery->Editing());
    EXPECT_EQ(currentKey(), a);
    EXPECT_EQ(w.FDQuery->Value(w.CurrentRow(), QStringLiteral("DIANHUA")).toString(), QStringLiteral("020-5555"));
}

// Filters by name, by search code and by awkward characters, then adds a supplier while a filter
// is in force.
TEST_F(SupplierWindow, TheFilterNarrowsTheRowsReadAndAnAddedSupplierShowsTheWholeList)
{
    supplier(QStringLiteral("华北医药公司"));
    supplier(QStringLiteral("华南药业"));
    supplier(QStringLiteral("O'Neil 药品"));
    TGongHuoShangGuanLiFrm &w = open();
    struct Case {
        QString text;
        QStringList names;
    };
    // "hb" finds 华北医药公司 through its initials, in either case of letter. In 华%业 the percent sign
    // stands for any text, so 华南药业 fits and 华北医药公司, which has no 业, does not. Blanks alone bring
    // back every row, and the comparison includes the order.
    for (const Case &c : {Case{QStringLiteral("华"), {QStringLiteral("华北医药公司"), QStringLiteral("华南药业")}},
                          Case{QStringLiteral("hb"), {QStringLiteral("华北医药公司")}},
                          Case{QStringLiteral("'"), {QStringLiteral("O'Neil 药品")}},
                          Case{QStringLiteral("华%业"), {QStringLiteral("华南药业")}},
                          Case{QStringLiteral("  "), {QStringLiteral("华北医药公司"), QStringLiteral("华南药业"),
                                                      QStringLiteral("O'Neil 药品"), QStringLiteral("库存盘点盈亏")}}}) {
        // Setting the text is enough; no button has to be pressed.
        w.Edit_JieGuoZhongJianSuo->setText(c.text);
        EXPECT_EQ(shownNames(), c.names) << c.text.toStdString();
    }
    w.Edit_JieGuoZhongJianSuo->setText(QStringLiteral("华南"));
    inputs = {QStringLiteral("东方药材行")};
    w.Button1Click();
    // Three inserted suppliers, the built-in one and the new one make five, though 华南 alone would
    // match just one.
    EXPECT_EQ(shownNames().size(), 5) << "the whole list again";
    EXPECT_EQ(w.Edit_JieGuoZhongJianSuo->text(), QStringLiteral("华南")) << "the filter box keeps its text";
    EXPECT_EQ(w.FDQuery->Value(w.CurrentRow(), QStringLiteral("MINGCHENG")).toString(), QStringLiteral("东方药材行"));
}
