// The catalogue window as the stock keeper uses it: the list with its
// search, range and export, the two item editors with their save, the
// sub-categories and the manufacturers.
#include "InventoryFixture.h"

#include "UAdminWidgets.h"
#include "UF3MLGuanLiFrm.h"
#include "UFrame_ShuJuDaoChuXuanZe.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UInventoryWidgets.h"
#include "UTextFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

namespace {

// Holds the one window of a test and reads it from two sides: rows() and names() look at the
// list's dataset, item() at the stored row. The tests add their rows before open() when the first
// list has to contain them.
class CatalogueWindow : public InventoryTest
{
protected:
    // The window is built on usd from the base fixture, so it is destroyed before the base takes
    // its own set-up down. Left to the member's destructor, it would outlive that step.
    void TearDown() override
    {
        frm.reset();
        InventoryTest::TearDown();
    }
    // The window gets no parent, which leaves the unique_ptr as its only owner. A second call
    // would replace the first window.
    TF3MLGuanLiFrm &open()
    {
        frm = std::make_unique<TF3MLGuanLiFrm>(nullptr, &usd);
        return *frm;
    }

    // n more items "批量药品001"… by number, in one statement.
    void fillCatalogue(int n)
    {
        // Names are padded to three digits so that sorting by name follows the number, which holds
        // up to 999. The codes are not padded (PLYP7, PLYP34), and each seventh item is delisted,
        // so 347 items give 49 delisted ones.
        exec(QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                 "INSERT INTO G_3MMX (MLSN, LB_3MDLB, LBSN, MC, DW, GG, DJ_JJ, DJ_SJ, YBLB, JSM, R_GUID, ISLOCKED, "
                 "YPSFCFY, YPSFJY, R_LASTMODIFYTIME, SHIFOUXITONGGUANLI, KCSL, MRYL) VALUES (NEXT VALUE FOR SEQ_G_3MMXSN, "
                 "'西药', -1, '批量药品' || LPAD(:I, 3, '0'), '盒', '1g', 1, 2, '甲类', 'PLYP' || :I, FUN_GENUUID_D(), "
                 "MOD(:I, 7) = 0, FALSE, FALSE, LOCALTIMESTAMP, FALSE, 0, 1); I = I + 1; END END")
                 .arg(n));
    }

    int rows() { return frm->FDMT_Dict->RecordCount(); }
    QStringList names()
    {
        QStringList list;
        const int mc = frm->FDMT_Dict->FindField(QStringLiteral("MC"));
        for (int r = 0; r < rows(); ++r)
            list << frm->FDMT_Dict->Value(r, mc).toString();
        return list;
    }
    // Makes the item the current row, which is what the modify button works on. The list must
    // contain it, so a search in force can make this fail.
    void select(qint64 mlsn) { ASSERT_TRUE(LocateRow(*frm->FDMT_Dict, QStringLiteral("MLSN"), mlsn)); }
    // Reads the database and not the list, so it shows what a save really wrote.
    QVariant item(qint64 mlsn, const char *col)
    {
        return column(QStringLiteral("G_3MMX"), QString::fromLatin1(col), QStringLiteral("MLSN = %1").arg(mlsn));
    }

    std::unique_ptr<TF3MLGuanLiFrm> frm;
};

} // namespace

TEST_F(CatalogueWindow, TheListOpensWith200SearchesUpTo300ByNameAndExportsTheWholeCatalogue)
{
    // A catalogue of 350 items.
    fillCatalogue(347);
    // Three items by hand make 350 in all. They carry a Latin name, apostrophes and a percent sign
    // for the searches below, and none of them is delisted.
    addItem(QStringLiteral("ABC 合剂"), _dbFieldValue_3MDLB_ChengYao, QStringLiteral("ABCHJ"));
    addItem(QStringLiteral("维生素'E'胶丸"), _dbFieldValue_3MDLB_XiYao, QStringLiteral("WSSEJW"));
    addItem(QStringLiteral("5%葡萄糖"), _dbFieldValue_3MDLB_XiYao, QStringLiteral("5PTT"));
    TF3MLGuanLiFrm &w = open();
    // The first load stops at 200 rows, while the same empty search run below goes up to 300.
    EXPECT_EQ(rows(), 200);
    EXPECT_TRUE(w.RadioButton_QuanBu->isChecked());
    EXPECT_EQ(w.ComboBox_ZL_3MDLB->currentText(), QStringLiteral("西药"));
    EXPECT_EQ(w.ComboBox_YP_YBLB->currentText(), QStringLiteral("甲类"));

    struct Case {
        QRadioButton *range;
        QString text;
        int count;
        QString first; // the first name, the list sorted by name
    };
    // With 350 items, 49 of them delisted, 301 remain on offer and are cut to 300. "plyp34" finds
    // PLYP34 and PLYP340 to PLYP347, nine in all, of which only 343 is a multiple of 7. "批量药品__7"
    // finds the numbers ending in 7 from 007 to 347, which are 35.
    const QVector<Case> cases = {
        {w.RadioButton_QuanBu, QString(), 300, QStringLiteral("5%葡萄糖")},
        {w.RadioButton_WeiXiaJia, QString(), 300, QStringLiteral("5%葡萄糖")},
        {w.RadioButton_YiXiaJia, QString(), 49, QStringLiteral("批量药品007")},
        {w.RadioButton_QuanBu, QStringLiteral("abc"), 1, QStringLiteral("ABC 合剂")},
        {w.RadioButton_QuanBu, QStringLiteral("plyp34"), 9, QStringLiteral("批量药品034")},
        {w.RadioButton_YiXiaJia, QStringLiteral("plyp34"), 1, QStringLiteral("批量药品343")},
        {w.RadioButton_QuanBu, QStringLiteral("'E'"), 1, QStringLiteral("维生素'E'胶丸")},
        // "%" and "_" typed are wildcards.
        {w.RadioButton_QuanBu, QStringLiteral("5%糖"), 1, QStringLiteral("5%葡萄糖")},
        {w.RadioButton_QuanBu, QStringLiteral("批量药品__7"), 35, QStringLiteral("批量药品007")},
        {w.RadioButton_QuanBu, QStringLiteral("zzz"), 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(c.range->text(), c.text).toStdString());
        c.range->setChecked(true);
        w.Edit_Query->setText(c.text);
        // Called by hand because setText sends no change signal when the text stays the same, as
        // in the first three cases, where it is empty throughout.
        w.Edit_QueryChange();
        EXPECT_EQ(rows(), c.count);
        // The search for "zzz" leaves no rows, and first() must not be called on an empty list.
        if (c.count > 0) {
            EXPECT_EQ(names().first(), c.first);
        }
        // Sorting a copy by QString's own comparison, which goes by character code, and expecting
        // no change proves the order of the whole list and not just its first row.
        QStringList sorted = names();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(names(), sorted);
    }

    // The export lists the whole catalogue until the next key.
    QTemporaryDir out;
    // Stands in for the save dialog. The name is returned without an extension, and the file is
    // expected below with ".XLS" added. The lambda refers to out, so the directory has to live
    // until the export is done.
    TjzqFunPack::SetSaveFileResponder([&](const TSaveFileRequest &) { return out.filePath(QStringLiteral("目录")); });
    // The last case left "zzz" in the search box with an empty list. The export must not depend on
    // that, so the box is cleared first.
    w.Edit_Query->clear();
    w.RadioButton_QuanBu->setChecked(true);
    w.CornerButton_ExportToXlsClick();
    EXPECT_EQ(rows(), 350);
    TFrame_ShuJuDaoChu *chooser = w.Popup_DaoChu->Frame_ShuJuDaoChu1;
    w.Popup_DaoChu->hide();
    // The chooser offers 23 columns. The checks further down rely on their order, with the name as
    // the fifth.
    ASSERT_EQ(chooser->ListBox1->count(), 23);
    chooser->CornerButton_DaoChuClick();
    const QString file = out.filePath(QStringLiteral("目录.XLS"));
    ASSERT_TRUE(QFileInfo::exists(file)) << shown.join(QLatin1Char('\n')).toStdString();
    QProcess reader;
    // A separate Python program reads the workbook, so the file is checked by something other than
    // the code that wrote it. Both paths come from macros set outside this test.
    reader.start(QStringLiteral(PARDEXA_PYTHON3), {QStringLiteral(PARDEXA_XLS_READER), file});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString()
                                    << " (the reader needs the Debian package python3-xlrd)";
    // The reader prints JSON in which "rows" is an object keyed by the row number as text. Each
    // cell is an array with its value at index 1.
    const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    EXPECT_EQ(book.value(QStringLiteral("nrows")).toInt(), 351) << "the title row and every item";
    const QJsonObject sheet = book.value(QStringLiteral("rows")).toObject();
    QStringList titles, exported;
    for (const QJsonValue cell : sheet.value(QStringLiteral("0")).toArray())
        titles << cell.toArray().at(1).toString();
    EXPECT_EQ(titles.mid(0, 5), (QStringList{QStringLiteral("目录ID"), QStringLiteral("下架"), QStringLiteral("大类别"),
                                              QStringLiteral("小类别"), QStringLiteral("名称")}));
    // Row 0 holds the titles, so the items are rows 1 to 350. Index 4 is the fifth column, the
    // name.
    for (int r = 1; r <= 350; ++r)
        exported << sheet.value(QString::number(r)).toArray().at(4).toArray().at(1).toString();
    EXPECT_TRUE(exported.contains(QStringLiteral("批量药品347")));
    // removeDuplicates returns how many entries it took out. Zero over 350 rows means no item was
    // exported twice in place of another.
    EXPECT_EQ(exported.removeDuplicates(), 0);
    EXPECT_TRUE(exported.contains(QStringLiteral("维生素'E'胶丸")));

    // 347 names contain this character, so the limit of 300 is visible again.
    w.Edit_Query->setText(QStringLiteral("批"));
    EXPECT_EQ(rows(), 300) << "the next key brings back the limited list";
}

TEST_F(CatalogueWindow, ANewDrugAndANewServiceItemAreWrittenAsTheEditorsFillThem)
{
    TF3MLGuanLiFrm &w = open();
    w.Button1Click();
    EXPECT_TRUE(w.MultiView_YP->IsShowed());
    // type() stands for the user's keys, and the search code is built from those. Setting the text
    // from code, as is done further down, leaves the search code alone.
    type(w.Edit_YP_MC, QStringLiteral("复方"));
    EXPECT_EQ(w.Edit_YP_JSM->text(), QStringLiteral("FF")) << "the search code follows the typed name";
    w.Edit_YP_MC->clear();
    type(w.Edit_YP_MC, QStringLiteral("abc1"));
    EXPECT_EQ(w.Edit_YP_JSM->text(), QStringLiteral("ABC1"));
    // The name is replaced without typing, so the code stays at ABC1 and is expected so in the
    // stored row. The blanks around this and the following fields test the trimming.
    w.Edit_YP_MC->setText(QStringLiteral("  复方甘草片 "));
    w.ComboBox_YP_JX->setEditText(QStringLiteral(" 片剂 "));
    w.Edit_YP_GG->setText(QStringLiteral(" 100片 "));
    w.Edit_YP_DW->setText(QStringLiteral(" 瓶 "));
    w.Edit_YP_SCDWDZ->setText(QStringLiteral(" 北京制药厂 "));
    w.Edit_YP_PZWH->setText(QStringLiteral("国药准字H1100"));
    w.Edit_YP_BZXX->setText(QStringLiteral(" 饭后 "));
    w.SpinBox_YP_DJ_JJ->setValue(1.235);
    w.SpinBox_YP_DJ_SJ->setValue(2.5);
    w.SpinBox_YP_YPSLBJ->setValue(20);
    w.Switch_YP_YPSFJY->setChecked(true);
    w.SpinBox_YP_MRYL->setValue(3);
    // The first save is answered with No and must leave both the table and the open editor as they
    // were, since the second save uses the same entries.
    answer = mrNo;
    w.Button_YP_SaveClick();
    EXPECT_EQ(shown, QStringList{QStringLiteral("confirm: 保存项目吗?")});
    EXPECT_EQ(count(QStringLiteral("G_3MMX")), 0) << "nothing is written before Yes";
    EXPECT_TRUE(w.MultiView_YP->IsShowed());

    answer = mrYes;
    // GEN_ID with a step of 0 reads the sequence without moving it. The saved key must then be
    // exactly one higher, so a single save draws a single number.
    const qint64 before = scalar(QStringLiteral("SELECT GEN_ID(SEQ_G_3MMXSN, 0) FROM RDB$DATABASE")).toLongLong();
    w.Button_YP_SaveClick();
    ASSERT_EQ(count(QStringLiteral("G_3MMX")), 1);
    // Needs no condition, as the assertion above has made sure there is one row.
    const qint64 mlsn = scalar(QStringLiteral("SELECT MLSN FROM G_3MMX")).toLongLong();
    EXPECT_EQ(mlsn, before + 1) << "the key is drawn from the item sequence after the confirmation";
    const QString where = QStringLiteral("MLSN = %1").arg(mlsn);
    auto col = [&](const char *c) { return column(QStringLiteral("G_3MMX"), QString::fromLatin1(c), where); };
    EXPECT_EQ(col("MC").toString(), QStringLiteral("复方甘草片"));
    EXPECT_EQ(col("JX").toString(), QStringLiteral("片剂"));
    EXPECT_EQ(col("GG").toString(), QStringLiteral("100片"));
    EXPECT_EQ(col("DW").toString(), QStringLiteral("瓶"));
    EXPECT_EQ(col("SCDWDZ").toString(), QStringLiteral("北京制药厂"));
    EXPECT_EQ(col("BZXX").toString(), QStringLiteral(" 饭后 ")) << "the note is stored as entered";
    EXPECT_EQ(col("JSM").toString(), QStringLiteral("ABC1"));
    // The raw value counts ten-thousandths: 1.235 is 12350 and 2.5 is 25000. The third decimal of
    // the purchase price must therefore survive both the spin box and the column.
    EXPECT_EQ(Money::fromVariant(col("DJ_JJ")), Money::fromRaw(12350));
    EXPECT_EQ(Money::fromVariant(col("DJ_SJ")), Money::fromRaw(25000));
    EXPECT_EQ(col("YPSLBJ").toInt(), 20);
    EXPECT_TRUE(col("YPSFJY").toBool());
    EXPECT_EQ(col("MRYL").toInt(), 3);
    // These values were not entered. The class is the one the editor started with, -1 stands for
    // no sub-category, and a new item begins with no stock.
    EXPECT_EQ(col("LB_3MDLB").toString(), QStringLiteral("西药"));
    EXPECT_EQ(col("LBSN").toInt(), -1);
    EXPECT_EQ(col("KCSL").toInt(), 0);
    EXPECT_FALSE(col("SHIFOUXITONGGUANLI").toBool());
    EXPECT_FALSE(w.MultiView_YP->IsShowed()) << "a save closes the editor";
    // -1 means that no item is being modified. Together with the emptied name it shows that a save
    // resets the editor and does not merely hide it.
    EXPECT_EQ(w.m_YP_MLSN, -1);
    EXPECT_TRUE(w.Edit_YP_MC->text().isEmpty());
    EXPECT_EQ(CurrentValue(*w.FDMT_Dict, QStringLiteral("MLSN")).toLongLong(), mlsn) << "the list shows the saved item";

    // A service item: the class list showing a stock class turns to "诊疗";
    // one showing "检查" keeps it.
    w.Button3Click();
    EXPECT_EQ(w.ComboBox_ZL_3MDLB->currentText(), QStringLiteral("诊疗"));
    w.ComboBox_ZL_3MDLB->setCurrentText(QStringLiteral("检查"));
    w.Switch_ZL_ISLOCKED->setChecked(true);
    // Opens the editor again without a save in between, to show that the class and the switch are
    // carried over from the previous opening.
    w.Button3Click();
    EXPECT_EQ(w.ComboBox_ZL_3MDLB->currentText(), QStringLiteral("检查"));
    EXPECT_TRUE(w.Switch_ZL_ISLOCKED->isChecked()) << "the delisted switch keeps what it showed";
    w.Edit_ZL_MC->setText(QStringLiteral("B超(腹部)"));
    w.Edit_ZL_DW->setText(QStringLiteral("次"));
    w.SpinBox_ZL_DJ->setValue(80);
    w.Button_ZL_SaveClick();
    const qint64 service = scalar(QStringLiteral("SELECT MLSN FROM G_3MMX WHERE MC = 'B超(腹部)'")).toLongLong();
    EXPECT_EQ(item(service, "LB_3MDLB").toString(), QStringLiteral("检查"));
    // The service editor has one price, and it goes to DJ_SJ. DJ_JJ is written as zero.
    EXPECT_EQ(Money::fromVariant(item(service, "DJ_SJ")), Money::fromInt(80));
    EXPECT_EQ(Money::fromVariant(item(service, "DJ_JJ")), Money());
    EXPECT_TRUE(item(service, "ISLOCKED").toBool());
}

TEST_F(CatalogueWindow, ModifyingOpensTheEditorOfTheClassAndKeepsStockAndInsuranceCode)
{
    const qint64 material = addItem(QStringLiteral("医用纱布"), _dbFieldValue_3MDLB_WeiCai);
    const qint64 fee = addItem(QStringLiteral("普通挂号"), _dbFieldValue_3MDLB_GuaHao);
    const qint64 builtIn = addItem(QStringLiteral("系统挂号"), _dbFieldValue_3MDLB_GuaHao);
    exec(QStringLiteral("UPDATE G_3MMX SET SHIFOUXITONGGUANLI = TRUE WHERE MLSN = %1").arg(builtIn));
    // A service item that still carries drug columns, with stock and an
    // insurance code.
    const qint64 treatment = addItem(QStringLiteral("针灸"), _dbFieldValue_3MDLB_ZhenLiao);
    // Each drug column gets a value other than its empty one. Otherwise the checks after the save
    // could not tell a cleared column from one that was not touched.
    exec(QStringLiteral("UPDATE G_3MMX SET KCSL = 5, YBJKBM = 'GJ0001', SCDWDZ = '某厂', PZWH = 'X', YPCFYF1 = 'A', "
                        "YPCFYF2 = 'B', JX = '片剂', BAIFANGWEIZHI = 'A1', YPSLBJ = 9, YPSFCFY = TRUE, YPSFJY = TRUE, "
                        "DJ_JJ = 4 WHERE MLSN = %1")
             .arg(treatment));
    // Opened only after the updates, so the list already holds the built-in mark and the drug
    // columns.
    TF3MLGuanLiFrm &w = open();

    struct Opening {
        qint64 mlsn;
        bool drugEditor;
        bool serviceEditor;
        QString message;
    };
    // The material is no drug and still belongs in the drug editor, while the registration fee
    // opens the service editor. The built-in item opens neither and gives a message.
    for (const Opening &o :
         {Opening{material, true, false, QString()}, Opening{fee, false, true, QString()},
          Opening{builtIn, false, false, QStringLiteral("error: <系统挂号> 是系统内置管理项目,不允许修改!")}}) {
        // Both editors are hidden before each round, so that one still open from the round before
        // is not taken for the result of this click.
        w.MultiView_YP->HideMaster();
        w.MultiView_ZL->HideMaster();
        shown.clear();
        select(o.mlsn);
        w.Button4Click();
        EXPECT_EQ(w.MultiView_YP->IsShowed(), o.drugEditor) << o.mlsn;
        EXPECT_EQ(w.MultiView_ZL->IsShowed(), o.serviceEditor) << o.mlsn;
        EXPECT_EQ(shown, o.message.isEmpty() ? QStringList() : QStringList{o.message});
    }
    // The two rounds after the material hid its editor and opened other rows. Its key and name are
    // still there, so hiding alone does not reset the editor.
    EXPECT_EQ(w.m_YP_MLSN, material);
    EXPECT_EQ(w.Edit_YP_MC->text(), QStringLiteral("医用纱布"));

    w.MultiView_YP->HideMaster();
    select(treatment);
    w.Button4Click();
    ASSERT_TRUE(w.MultiView_ZL->IsShowed());
    EXPECT_EQ(w.m_ZL_MLSN, treatment);
    w.Edit_ZL_DW->setText(QStringLiteral("次"));
    w.SpinBox_ZL_DJ->setValue(35);
    // The answer is not set in this test, and the save goes through with the one the fixture
    // starts with.
    w.Button_ZL_SaveClick();
    EXPECT_FALSE(w.MultiView_ZL->IsShowed());
    EXPECT_EQ(item(treatment, "DW").toString(), QStringLiteral("次"));
    EXPECT_EQ(Money::fromVariant(item(treatment, "DJ_SJ")), Money::fromInt(35));
    // The service editor writes none of the drug columns ...
    for (const char *c : {"SCDWDZ", "PZWH", "YPCFYF1", "YPCFYF2", "JX", "BAIFANGWEIZHI"})
        EXPECT_EQ(item(treatment, c).toString(), QString()) << c;
    // These were 9 and TRUE before the save, and the purchase price was 4.
    EXPECT_EQ(item(treatment, "YPSLBJ").toInt(), 0);
    EXPECT_FALSE(item(treatment, "YPSFCFY").toBool());
    EXPECT_FALSE(item(treatment, "YPSFJY").toBool());
    EXPECT_EQ(Money::fromVariant(item(treatment, "DJ_JJ")), Money());
    // ... and keeps the stock and the insurance code.
    EXPECT_EQ(item(treatment, "KCSL").toInt(), 5);
    EXPECT_EQ(item(treatment, "YBJKBM").toString(), QStringLiteral("GJ0001"));

    // An insurance code given meanwhile elsewhere survives a later save.
    select(material);
    w.Button4Click();
    // Changes the row after the editor has loaded it. If the save wrote back the code as loaded,
    // the new one would be lost.
    exec(QStringLiteral("UPDATE G_3MMX SET YBJKBM = 'GJ0002' WHERE MLSN = %1").arg(material));
    w.Button_YP_SaveClick();
    EXPECT_EQ(item(material, "YBJKBM").toString(), QStringLiteral("GJ0002"));

    // Saving a new item while a built-in row is selected is no modification.
    select(builtIn);
    w.Button3Click();
    w.Edit_ZL_MC->setText(QStringLiteral("复诊挂号"));
    w.Edit_ZL_DW->setText(QStringLiteral("次"));
    shown.clear();
    w.Button_ZL_SaveClick();
    // With a built-in row current, a check that looked at the list instead of the item in the
    // editor would refuse here. The question alone, with no error after it, shows that this does
    // not happen.
    EXPECT_EQ(shown, QStringList{QStringLiteral("confirm: 保存项目吗?")});
    EXPECT_EQ(count(QStringLiteral("G_3MMX"), QStringLiteral("MC = '复诊挂号'")), 1);
}

TEST_F(CatalogueWindow, ASaveThatWritesNothingSaysSoAndKeepsTheEditorWithWhatWasTyped)
{
    const qint64 gone = addItem(QStringLiteral("阿莫西林胶囊"));
    const qint64 kept = addItem(QStringLiteral("头孢拉定胶囊"));
    TF3MLGuanLiFrm &w = open();
    // Expects exactly two messages, the question and then one failure, so shown has to be cleared
    // just before the save. The reason differs from case to case and is judged by the function
    // passed in.
    auto savedNothing = [&](const std::function<bool(const QString &)> &because) {
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(shown[0], QStringLiteral("confirm: 保存项目吗?"));
        ASSERT_EQ(failures(shown).size(), 1) << shown[1].toStdString();
        EXPECT_TRUE(because(failures(shown)[0])) << shown[1].toStdString();
    };
    // After a failed save the editor must still be open, with the typed name and the same key, so
    // that the user can correct the entry and save again.
    auto editorKeeps = [&](qint64 mlsn, const QString &typed) {
        EXPECT_TRUE(w.MultiView_YP->IsShowed());
        EXPECT_EQ(w.Edit_YP_MC->text(), typed);
        EXPECT_EQ(w.m_YP_MLSN, mlsn);
    };

    // Another workstation deleted the item: it is not written back in.
    select(gone);
    w.Button4Click();
    w.Edit_YP_MC->setText(QStringLiteral("阿莫西林胶囊X"));
    // The row goes after the editor has loaded it, so only the save itself can notice.
    exec(QStringLiteral("DELETE FROM G_3MMX WHERE MLSN = %1").arg(gone));
    shown.clear();
    w.Button_YP_SaveClick();
    savedNothing([](const QString &reason) { return reason == _ucsvSanDaMuLu_XiangMuYiBuCunZai; });
    editorKeeps(gone, QStringLiteral("阿莫西林胶囊X"));
    // A save that fell back to inserting a missing row would leave one here.
    EXPECT_EQ(count(QStringLiteral("G_3MMX"), QStringLiteral("MLSN = %1").arg(gone)), 0);

    // Made built in meanwhile: refused at the save as well.
    select(kept);
    w.Button4Click();
    w.Edit_YP_MC->setText(QStringLiteral("头孢拉定胶囊X"));
    exec(QStringLiteral("UPDATE G_3MMX SET SHIFOUXITONGGUANLI = TRUE WHERE MLSN = %1").arg(kept));
    shown.clear();
    w.Button_YP_SaveClick();
    // The message gives the stored name, without the X that was typed.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("confirm: 保存项目吗?"),
                                  QStringLiteral("error: <头孢拉定胶囊> 是系统内置管理项目,不允许修改!")}));
    editorKeeps(kept, QStringLiteral("头孢拉定胶囊X"));
    // The mark has to be taken back before updates on the table are refused below, because from
    // then on this statement would fail too.
    exec(QStringLiteral("UPDATE G_3MMX SET SHIFOUXITONGGUANLI = FALSE WHERE MLSN = %1").arg(kept));

    // The database refuses the write.
    refuse(QStringLiteral("UPDATE"), QStringLiteral("G_3MMX"));
    shown.clear();
    // The editor is still open after the refusal before, so the same entry is saved again without
    // selecting the item a second time.
    w.Button_YP_SaveClick();
    savedNothing(refusedByTheTest);
    editorKeeps(kept, QStringLiteral("头孢拉定胶囊X"));
    EXPECT_EQ(item(kept, "MC").toString(), QStringLiteral("头孢拉定胶囊"));

    // The item being modified is no longer in the list (another search).
    w.Edit_Query->setText(QStringLiteral("zzz"));
    shown.clear();
    w.Button_YP_SaveClick();
    // The save stops before the question, as the item in the editor cannot be found in the list.
    // The user gets a balloon instead of a message box.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(balloonText(&w), QStringLiteral("操作失败!"));
    EXPECT_EQ(balloonTarget(&w), w.Edit_YP_MC);
}

TEST_F(CatalogueWindow, ANameOrUnitMissingIsMarkedAndQuotesAndWildcardsAreStoredAsTyped)
{
    TF3MLGuanLiFrm &w = open();
    struct Case {
        QString name, unit;
        QString balloon;
        QWidget *at;
    };
    // One opening serves all three cases, because a refused save leaves the editor open.
    w.Button3Click();
    // The name is checked before the unit: with both empty, the balloon is the one for the name. A
    // field holding nothing but blanks counts as missing.
    for (const Case &c : {Case{QStringLiteral("   "), QStringLiteral("次"), _ucsvDictItemManageFrm_ZL_MC_SaveError, w.Edit_ZL_MC},
                          Case{QString(), QString(), _ucsvDictItemManageFrm_ZL_MC_SaveError, w.Edit_ZL_MC},
                          Case{QStringLiteral("推拿"), QStringLiteral("  "), _ucsvDictItemManageFrm_ZL_DW_SaveError, w.Edit_ZL_DW}}) {
        w.Edit_ZL_MC->setText(c.name);
        w.Edit_ZL_DW->setText(c.unit);
        shown.clear();
        w.Button_ZL_SaveClick();
        EXPECT_TRUE(shown.isEmpty()) << "no question before the fields are right";
        EXPECT_EQ(balloonText(&w), c.balloon);
        EXPECT_EQ(balloonTarget(&w), c.at);
        EXPECT_NE(c.at->graphicsEffect(), nullptr) << "the field glows";
    }
    w.Button1Click();
    w.Edit_YP_MC->setText(QStringLiteral("甘草"));
    w.Button_YP_SaveClick();
    EXPECT_EQ(balloonText(&w), _ucsvDictItemManageFrm_YP_DW_SaveError);
    // Neither the three attempts in the service editor nor the one in the drug editor wrote a row.
    EXPECT_EQ(count(QStringLiteral("G_3MMX")), 0);
    w.MultiView_YP->HideMaster();

    // A row of a class that is none of the ten opens in the service editor
    // with no class chosen, and is saved only once one is.
    const qint64 odd = addItem(QStringLiteral("旧系统项目"), _dbFieldValue_3MDLB_ZhenLiao);
    // Set by SQL, because the class list of the editor does not offer this value.
    exec(QStringLiteral("UPDATE G_3MMX SET LB_3MDLB = '杂项' WHERE MLSN = %1").arg(odd));
    // The window was opened on an empty catalogue, so a search is needed to bring the new row into
    // the list before it can be selected.
    w.Edit_Query->setText(QStringLiteral("旧系统"));
    select(odd);
    w.Button4Click();
    ASSERT_TRUE(w.MultiView_ZL->IsShowed());
    EXPECT_EQ(w.ComboBox_ZL_3MDLB->currentIndex(), -1);
    shown.clear();
    w.Button_ZL_SaveClick();
    // A missing class is caught before the question, just like a missing name or unit.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(balloonText(&w), _ucsvDictItemManageFrm_3MDLB_SaveError);
    EXPECT_EQ(item(odd, "LB_3MDLB").toString(), QStringLiteral("杂项"));
    w.ComboBox_ZL_3MDLB->setCurrentText(QStringLiteral("其他"));
    w.Button_ZL_SaveClick();
    EXPECT_EQ(item(odd, "LB_3MDLB").toString(), QStringLiteral("其他"));

    w.Button1Click();
    w.Edit_YP_MC->setText(QStringLiteral("O'Neil 50%_止咳"));
    w.Edit_YP_DW->setText(QStringLiteral("瓶"));
    w.Button_YP_SaveClick();
    // The doubled apostrophe is SQL's way of writing one. With "=" the percent sign and the
    // underscore stand for themselves, so this matches only the exact text.
    EXPECT_EQ(count(QStringLiteral("G_3MMX"), QStringLiteral("MC = 'O''Neil 50%_止咳'")), 1);
    // The item of the odd class and this one.
    EXPECT_EQ(count(QStringLiteral("G_3MMX")), 2);
    EXPECT_EQ(w.Edit_YP_MC->maxLength(), 100) << "a name never grows past its column";
}

TEST_F(CatalogueWindow, SubCategoriesAreAddedTrimmedOnceRenamedAndChosen)
{
    // Inserted directly with the built-in mark, to have a row that the rename must refuse.
    exec(QStringLiteral("INSERT INTO G_3MLB (LBSN, LBMC, SHIFOUXITONGGUANLI) VALUES (900, '系统小类', TRUE)"));
    TF3MLGuanLiFrm &w = open();
    auto subCategories = [&] {
        QStringList names;
        for (int i = 0; i < w.ListBox_DrugItemClass->count(); ++i)
            names << w.ListBox_DrugItemClass->item(i)->text();
        return names;
    };
    w.Button1Click();
    w.CornerButton4Click();
    EXPECT_EQ(subCategories(), QStringList{QStringLiteral("系统小类")});

    struct Add {
        QVariant typed;
        QString message; // empty: added
    };
    // The rows run in order: each duplicate is one because of the row before it, and the first
    // shows that the name is stored without its blanks. The name of 51 characters gets the same
    // message as the blank one.
    for (const Add &a : {Add{QStringLiteral("  抗生素 "), QString()},
                         Add{QStringLiteral("抗生素"), QStringLiteral("info: ") + _ucsvDictItemManageFrm_LBMC_Duplicate},
                         Add{QStringLiteral("儿童'用药%"), QString()},
                         Add{QStringLiteral("儿童'用药%"), QStringLiteral("info: ") + _ucsvDictItemManageFrm_LBMC_Duplicate},
                         Add{QStringLiteral("   "), QStringLiteral("info: ") + _ucsvDictItemManageFrm_LBMC_Error},
                         Add{QString(51, QChar(u'药')), QStringLiteral("info: ") + _ucsvDictItemManageFrm_LBMC_Error}}) {
        shown.clear();
        // Supplies the answer for the input prompt that the next click opens.
        inputs = {a.typed};
        w.MenuItem_LB_NewClick();
        EXPECT_EQ(shown, a.message.isEmpty() ? QStringList() : QStringList{a.message}) << a.typed.toString().toStdString();
    }
    EXPECT_EQ(prompts.first(), _ucsvDictItemManageFrm_AppendLBMC_Hint);
    EXPECT_EQ(subCategories(), (QStringList{QStringLiteral("系统小类"), QStringLiteral("抗生素"), QStringLiteral("儿童'用药%")}));
    EXPECT_EQ(w.ListBox_DrugItemClass->currentItem()->text(), QStringLiteral("儿童'用药%")) << "the list is on the new row";
    // The name was entered twice, once with blanks, and is stored once.
    EXPECT_EQ(count(QStringLiteral("G_3MLB"), QStringLiteral("LBMC = '抗生素'")), 1);
    EXPECT_TRUE(w.Edit_YP_LB->text().isEmpty()) << "a new sub-category is not put into the editor";

    // Renaming: the built-in one is refused; its own name is accepted; an
    // empty name and another's name are refused.
    w.ListBox_DrugItemClass->setCurrentRow(0);
    shown.clear();
    w.MenuItem_LB_ModifyClick();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: <系统小类> 是系统内置管理项目,不允许修改!")});
    // Selected once for all four renames below, so the row must stay current through the refusals
    // and the accepted renames.
    w.ListBox_DrugItemClass->setCurrentRow(1);
    // Entering the unchanged name is accepted, so the duplicate check has to leave out the row
    // being renamed. The name of another row is still refused.
    for (const Add &a : {Add{QStringLiteral("抗生素"), QString()},
                         Add{QStringLiteral(" "), QStringLiteral("info: ") + _ucsvDictItemManageFrm_LBMC_Error},
                         Add{QStringLiteral("儿童'用药%"), QStringLiteral("info: ") + _ucsvDictItemManageFrm_LBMC_Duplicate},
                         Add{QStringLiteral(" 抗菌药 "), QString()}}) {
        shown.clear();
        inputs = {a.typed};
        w.MenuItem_LB_ModifyClick();
        EXPECT_EQ(shown, a.message.isEmpty() ? QStringList() : QStringList{a.message}) << a.typed.toString().toStdString();
    }
    // This is the value offered at the fourth rename. The two refused names before it have left
    // the stored one unchanged.
    EXPECT_EQ(initialValues.last().toString(), QStringLiteral("抗生素")) << "the current name is offered";
    EXPECT_EQ(subCategories()[1], QStringLiteral("抗菌药"));

    // A double click chooses it for the item.
    w.ListBox_DrugItemClass->setCurrentRow(1);
    // The handler takes the current row, which is why the row is set first.
    w.ListBox_DrugItemClassDblClick();
    EXPECT_EQ(w.Edit_YP_LB->text(), QStringLiteral("抗菌药"));
    w.Edit_YP_MC->setText(QStringLiteral("头孢"));
    w.Edit_YP_DW->setText(QStringLiteral("盒"));
    w.Button_YP_SaveClick();
    // The join goes through LBSN, so it finds the name only if the item was saved with the key of
    // the chosen sub-category. There is one item, hence one result.
    EXPECT_EQ(scalar(QStringLiteral("SELECT B.LBMC FROM G_3MMX A JOIN G_3MLB B ON B.LBSN = A.LBSN")).toString(),
              QStringLiteral("抗菌药"));
}

TEST_F(CatalogueWindow, TheManufacturerListOffersEachNameOnceFilteredAsTyped)
{
    // Five items with one maker given twice and one of blanks only, which leaves three names to
    // offer.
    for (const char *maker : {"北京制药厂", "上海药业", "北京制药厂", "Beijing Pharma", "  "}) {
        const qint64 i = addItem(QStringLiteral("药品"));
        exec(QStringLiteral("UPDATE G_3MMX SET SCDWDZ = '%1' WHERE MLSN = %2").arg(QString::fromUtf8(maker)).arg(i));
    }
    TF3MLGuanLiFrm &w = open();
    auto offered = [&] {
        QStringList names;
        for (int i = 0; i < w.ListBox_SCDWDZ->count(); ++i)
            names << w.ListBox_SCDWDZ->item(i)->text();
        return names;
    };
    w.Button1Click();
    w.DropDownEditButton1Click();
    // The order is by character code: Latin letters come first, then 上 before 北.
    EXPECT_EQ(offered(), (QStringList{QStringLiteral("Beijing Pharma"), QStringLiteral("上海药业"), QStringLiteral("北京制药厂")}));
    type(w.Edit_YP_SCDWDZ, QStringLiteral("北京"));
    EXPECT_EQ(offered(), QStringList{QStringLiteral("北京制药厂")});
    // Cleared before the next typing, so that the filter works on the new text alone.
    w.Edit_YP_SCDWDZ->clear();
    type(w.Edit_YP_SCDWDZ, QStringLiteral("beijing"));
    EXPECT_TRUE(offered().isEmpty()) << "the manufacturer filter counts letter case";
    w.Edit_YP_SCDWDZ->clear();
    type(w.Edit_YP_SCDWDZ, QStringLiteral("Bei"));
    // The filter on "Bei" leaves one row, the Latin name. Choosing it has to replace the three
    // typed letters with the full name.
    w.ListBox_SCDWDZ->setCurrentRow(0);
    w.ListBox_SCDWDZDblClick();
    EXPECT_EQ(w.Edit_YP_SCDWDZ->text(), QStringLiteral("Beijing Pharma"));
}
