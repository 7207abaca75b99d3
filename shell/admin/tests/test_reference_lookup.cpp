// The reference library window on a fresh clinic database with small
// libraries of our own.
#include "AdminWindowTest.h"

#include "UXueXiYuanDiFrm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace {

class ReferenceWindow : public AdminWindowTest
{
protected:
    void SetUp() override
    {
        AdminWindowTest::SetUp();
        // 350 terms whose words run backwards: table order and word order differ.
        exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 350) DO BEGIN "
                            "INSERT INTO G_AC04_A7 (MINGXIJILUSN, PINYIN, CIHUI, JIESHI) VALUES (:I, 'CY' || :I, "
                            "'词汇' || LPAD(1000 - :I, 4, '0'), '第' || :I || '条解释' || ASCII_CHAR(10) || '第二行'); "
                            "I = I + 1; END END"));
        exec(QStringLiteral("INSERT INTO G_AC04_A5 (MINGXIJILUSN, YINPIANMINGCHENG, PINYIN, GONGNENGZHUZHI) "
                            "VALUES (1, '黄芪', 'HQ', '补气升阳')"));
        // The lower case dg beside the upper case HQ lets a search show that letter case counts.
        exec(QStringLiteral("INSERT INTO G_AC04_A5 (MINGXIJILUSN, YINPIANMINGCHENG, PINYIN, GONGNENGZHUZHI) "
                            "VALUES (2, '当归', 'dg', '补血活血')"));
        exec(QStringLiteral("INSERT INTO G_AC04_A5 (MINGXIJILUSN, YINPIANMINGCHENG, PINYIN, GONGNENGZHUZHI) "
                            "VALUES (3, '牛''s 膝', 'NX', '逐瘀通经')"));
    }
    TXueXiYuanDiFrm &open()
    {
        // Call it once per test: TearDown() deletes the window held in the member, and a second
        // call would overwrite that pointer.
        window = new TXueXiYuanDiFrm(nullptr, &usd);
        return *window;
    }
    void TearDown() override
    {
        delete window;
        AdminWindowTest::TearDown();
    }
    // Typed text: the box gets the text and the key releases of typing.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        // Key releases other than Enter follow the text, so a window that searched on one of them
        // would be caught. sendEvent() delivers at once, which is why the events can live on the
        // stack.
        for (int key : {int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_Backspace)}) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &release);
        }
    }
    static void enter(QLineEdit *edit)
    {
        // Both halves of the key stroke are sent, as a press or a release may be what starts the
        // search.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::sendEvent(edit, &release);
    }
    QStringList listColumn(QTableWidget *grid, int column)
    {
        QStringList values;
        for (int row = 0; row < grid->rowCount(); ++row)
            values << grid->item(row, column)->text();
        return values;
    }

    TXueXiYuanDiFrm *window = nullptr;
};

} // namespace

TEST_F(ReferenceWindow, OpensWith200InTableOrderAndEnterOnAnEmptyBoxLists300InOrder)
{
    TXueXiYuanDiFrm &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("学习园地"));
    ASSERT_EQ(w.StringGrid_ShuYu->rowCount(), 200);
    EXPECT_EQ(w.StringGrid_ShuYu->item(0, 0)->text(), QStringLiteral("词汇0999")) << "table order";
    // The list turns the line break into a blank; the detail panel, checked next, keeps it.
    EXPECT_EQ(w.StringGrid_ShuYu->item(0, 1)->text(), QStringLiteral("第1条解释 第二行")) << "one line in the list";
    EXPECT_EQ(w.DetailText(TReferenceTable::ShuYu, QStringLiteral("JIESHI")), QStringLiteral("第1条解释\n第二行"));

    enter(w.Edit_ShuYu_JianSuo);
    const QStringList words = listColumn(w.StringGrid_ShuYu, 0);
    ASSERT_EQ(words.size(), 300);
    QStringList sorted = words;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(words, sorted);
    // Sorting comes before the cut: the words run from 0650 to 0999 and the lowest 300 are 0650 to
    // 0949. Cutting first would take rows 1 to 300, whose lowest word is 词汇0700.
    EXPECT_EQ(words.first(), QStringLiteral("词汇0650"));
    EXPECT_EQ(w.DetailText(TReferenceTable::ShuYu, QStringLiteral("CIHUI")), QStringLiteral("词汇0650"))
        << "the panel follows the current row";
    w.StringGrid_ShuYu->setCurrentCell(2, 0);
    EXPECT_EQ(w.DetailText(TReferenceTable::ShuYu, QStringLiteral("CIHUI")), QStringLiteral("词汇0652"));
}

TEST_F(ReferenceWindow, TypingWithoutEnterChangesNothing)
{
    TXueXiYuanDiFrm &w = open();
    ASSERT_EQ(w.StringGrid_CaoYao->rowCount(), 3);
    type(w.Edit_CaoYao_JianSuo, QStringLiteral("黄芪"));
    EXPECT_EQ(w.StringGrid_CaoYao->rowCount(), 3);
    enter(w.Edit_CaoYao_JianSuo);
    EXPECT_EQ(listColumn(w.StringGrid_CaoYao, 1), QStringList{QStringLiteral("黄芪")});
    EXPECT_EQ(w.StringGrid_ShuYu->rowCount(), 200) << "other tabs keep their lists";
}

TEST_F(ReferenceWindow, TheSearchTakesTheTextAsTypedLetterCaseAndQuotesIncluded)
{
    TXueXiYuanDiFrm &w = open();
    // 补 is found in GONGNENGZHUZHI, not in a name. Two blanks count as an empty box and list all
    // three; taken literally they would match nothing, as 牛's 膝 has a single blank. The expected
    // names also fix the order, by name and not by MINGXIJILUSN.
    struct Case {
        const char *typed;
        QStringList names;
    } cases[] = {
        {"hq", {}},
        {"HQ", {QStringLiteral("黄芪")}},
        {"dg", {QStringLiteral("当归")}},
        {"DG", {}},
        {"'s", {QStringLiteral("牛's 膝")}},
        {"补", {QStringLiteral("当归"), QStringLiteral("黄芪")}},
        {"  ", {QStringLiteral("当归"), QStringLiteral("牛's 膝"), QStringLiteral("黄芪")}},
    };
    for (const Case &c : cases) {
        w.Edit_CaoYao_JianSuo->setText(QString::fromUtf8(c.typed));
        enter(w.Edit_CaoYao_JianSuo);
        EXPECT_EQ(listColumn(w.StringGrid_CaoYao, 1), c.names) << c.typed;
    }
    EXPECT_EQ(w.DetailText(TReferenceTable::CaoYao, QStringLiteral("YINPIANMINGCHENG")), QStringLiteral("当归"));
}
