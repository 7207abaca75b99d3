// The maintenance console on a fresh clinic database, driven through its
// controls.
#include "TestProgramFolder.h"

#include "UAdminFileDialog.h"
#include "UHouTaiShuJuGuanHuFrm.h"
#include "UjzqFunPack.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test gets its own console window on a fresh database. Message boxes never open: the
// responder answers each with OK and keeps its text in `messages`, so an empty list after a click
// means that no box was raised.
class Console : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        // Installed before the window is built, so a box raised while it is being constructed is
        // recorded too. The lambda captures this fixture, which is why TearDown has to take it out
        // again.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind, const QString &msg) {
            messages << msg;
            return mrOk;
        });
        window = std::make_unique<THouTaiShuJuGuanHuFrm>(nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the database and both responders are still in place. Only
        // then are the responders removed and the database taken down. Left to the destructors,
        // the window would go after `messages`, because members are destroyed in reverse order of
        // declaration.
        window.reset();
        TjzqFunPack::SetDialogResponder(nullptr);
        SetOpenFileResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    // Loads the editor without running anything; the test clicks the button itself. Messages
    // collected so far are dropped, so check them before typing the next statement. setPlainText
    // also clears the selection and puts the caret at the start, which matters to the tests that
    // place a cursor afterwards.
    void type(const QString &sql)
    {
        window->Memo_Command->setPlainText(sql);
        messages.clear();
    }
    int gridRows() { return window->FDQuery1->rowCount(); }
    QString cell(int row, int column)
    {
        return window->FDQuery1->data(window->FDQuery1->index(row, column)).toString();
    }
    // Reads through the program's own connection, not the console's, so it sees only what the
    // console has committed. An index whose flag is NULL does not match `= 1` and is left out, as
    // one with 0 is. TRIM removes the blanks that pad system names.
    QStringList inactiveIndices()
    {
        QStringList names;
        QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral(
            "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1 ORDER BY 1"));
        while (q.next())
            names << q.value(0).toString();
        q.finish();
        return names;
    }
    // Looks at direct children only and compares the whole text, so the spacing and numbers in a
    // node's label are part of what a test checks. Returns null when there is no such child;
    // assert on that before using the node.
    QTreeWidgetItem *find(QTreeWidgetItem *under, const QString &text)
    {
        for (int i = 0; i < under->childCount(); ++i)
            if (under->child(i)->text(0) == text)
                return under->child(i);
        return nullptr;
    }
    // Writes a numbered file, s1.sql first, into the temporary folder and returns its path. The
    // local QFile closes when the function returns, so the content is flushed before the console
    // opens the script.
    QString script(const QString &content)
    {
        const QString path = scripts.filePath(QStringLiteral("s%1.sql").arg(++scriptCount));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
        return path;
    }

    std::unique_ptr<THouTaiShuJuGuanHuFrm> window;
    QStringList messages;
    // Removed with its files when the fixture is destroyed, so scripts do not leak from one test
    // into the next.
    QTemporaryDir scripts;
    int scriptCount = 0;
};

} // namespace

TEST_F(Console, RunSelectShowsTheRowsCountsThemAndKeepsTheHistory)
{
    EXPECT_EQ(window->Label_Result->text(), QStringLiteral("Result"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("后台数据运维支持")));
    type(QStringLiteral("SELECT RDB$RELATION_NAME, RDB$SYSTEM_FLAG FROM RDB$RELATIONS WHERE RDB$RELATION_NAME LIKE 'G_AC03%' ORDER BY 1"));
    window->Button1->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gridRows(), 2);
    // A prefix test, since the system column is a fixed-length CHAR and its value may come back
    // padded with blanks.
    EXPECT_TRUE(cell(0, 0).startsWith(QStringLiteral("G_AC03_A1")));
    EXPECT_EQ(cell(1, 1), QStringLiteral("0"));
    EXPECT_EQ(window->Label_Result->text(), QStringLiteral("Result: 2 record(s) fetched !"));
    // Equality holds because this is the first statement run: the history contains it and nothing
    // else.
    EXPECT_EQ(window->Memo_History->toPlainText(), window->Memo_Command->toPlainText());
    // A system table has no primary key: the rows stay read-only, and the
    // line under the grid says why.
    EXPECT_FALSE(window->FDQuery1->flags(window->FDQuery1->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(window->Label_GridState->text(), QStringLiteral("Read-only: RDB$RELATIONS has no primary key.")) << window->Label_GridState->text().toStdString();

    // Only the selection runs; a selection of blanks runs the whole editor.
    type(QStringLiteral("SELECT V1 FROM G_AC01\nSELECT V2, V1 FROM G_AC01"));
    // The first statement is 21 characters long and the line break sits at index 21, so position
    // 22 is the start of the second line. Selecting from there to the end leaves exactly the
    // second statement.
    QTextCursor cursor = window->Memo_Command->textCursor();
    cursor.setPosition(22);
    cursor.setPosition(window->Memo_Command->toPlainText().size(), QTextCursor::KeepAnchor);
    window->Memo_Command->setTextCursor(cursor);
    EXPECT_EQ(window->StatementText(), QStringLiteral("SELECT V2, V1 FROM G_AC01"));
    window->Button1->click();
    // The second statement puts V2 first, so 978 in column 0 shows that the selection ran and not
    // the first line, which would have put V1 there.
    EXPECT_EQ(cell(0, 0), QStringLiteral("978"));
    type(QStringLiteral("  SELECT V2 FROM G_AC01  "));
    cursor = window->Memo_Command->textCursor();
    // Selects the two leading blanks. StatementText then falls back to the whole text and returns
    // it untrimmed, with the blanks at both ends.
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    window->Memo_Command->setTextCursor(cursor);
    EXPECT_EQ(window->StatementText(), QStringLiteral("  SELECT V2 FROM G_AC01  "));
}

namespace {

// A table of the console's own to edit through the grid.
class ConsoleGrid : public Console
{
protected:
    // The tables are made through the console's own execute button, one statement a click. T_EDIT
    // has a primary key and two rows; T_LOOSE has no key and V_EDIT is a view, for the cases where
    // the grid must refuse edits. Rows are selected by ID in the tests, so grid row 0 is ID 1 and
    // row 1 is ID 2.
    void SetUp() override
    {
        Console::SetUp();
        for (const char *sql : {
                 "CREATE TABLE T_EDIT (ID INTEGER NOT NULL PRIMARY KEY, MC VARCHAR(10), JINE NUMERIC(18,4), "
                 "RQ DATE, BZ VARCHAR(10))",
                 "INSERT INTO T_EDIT VALUES (1, '甲', 1.5, DATE '2024-01-02', 'x')",
                 "INSERT INTO T_EDIT VALUES (2, '乙', 2.5, DATE '2024-02-03', 'y')",
                 "CREATE TABLE T_LOOSE (ID INTEGER, MC VARCHAR(10))",
                 "INSERT INTO T_LOOSE VALUES (1, '散')",
                 "CREATE VIEW V_EDIT AS SELECT ID, MC FROM T_EDIT",
             }) {
            type(QString::fromUtf8(sql));
            window->Button2->click();
        }
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    }
    // Fills the grid and then forgets the messages of doing so, so a later count of messages
    // covers the editing alone.
    void select(const QString &sql)
    {
        type(sql);
        window->Button1->click();
        messages.clear();
    }
    // Goes through the model's setData, the call an item editor makes when it closes. False means
    // the cell refused the text; true means the model holds it as a pending edit, not that the
    // database has it.
    bool edit(int row, int column, const QString &text)
    {
        return window->FDQuery1->setData(window->FDQuery1->index(row, column), text);
    }
    // Makes another row current. The change of row is what posts the pending edits of the row left
    // behind.
    void leaveTo(int row)
    {
        window->StringGrid1->setCurrentIndex(window->FDQuery1->index(row, 0));
    }
    // Reads the column over the program's connection, so an uncommitted change does not show. The
    // cast gives decimals at the column's full scale, 1.5 as 1.5000, and COALESCE turns NULL into
    // '<null>' so that it can be told from an empty string.
    QString stored(const char *column, int id)
    {
        return scalar(QStringLiteral("SELECT COALESCE(CAST(%1 AS VARCHAR(40)), '<null>') FROM T_EDIT WHERE ID = %2")
                          .arg(QLatin1String(column))
                          .arg(id))
            .toString();
    }
};

} // namespace

TEST_F(ConsoleGrid, AnEditedRowIsPostedByItsPrimaryKeyWhenTheGridLeavesIt)
{
    // Column 4 is computed from MC and belongs to no table. It must refuse edits while the four
    // real columns beside it stay editable.
    select(QStringLiteral("SELECT ID, MC, JINE, RQ, MC || '!' AS SHOUT FROM T_EDIT ORDER BY ID"));
    EXPECT_TRUE(window->Label_GridState->text().startsWith(QStringLiteral("Editable: changes to T_EDIT are saved by its primary key (ID)")))
        << window->Label_GridState->text().toStdString();
    EXPECT_FALSE(edit(0, 4, QStringLiteral("an expression"))) << "an expression is not a column";
    // Row 0 has to be current before the edits, so that moving to row 1 further down counts as
    // leaving it.
    leaveTo(0);
    ASSERT_TRUE(edit(0, 1, QStringLiteral("丙")));
    // A decimal the driver's double would not carry reaches the column exactly.
    ASSERT_TRUE(edit(0, 2, QStringLiteral("123456789012.3456")));
    ASSERT_TRUE(edit(0, 3, QStringLiteral("2025-12-31")));
    EXPECT_TRUE(window->FDQuery1->RowEdited(0));
    EXPECT_EQ(stored("MC", 1), QStringLiteral("甲")) << "nothing is written while the row is being edited";

    leaveTo(1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(window->FDQuery1->HasEdits());
    EXPECT_EQ(stored("MC", 1), QStringLiteral("丙"));
    EXPECT_EQ(stored("JINE", 1), QStringLiteral("123456789012.3456"));
    EXPECT_EQ(stored("RQ", 1), QStringLiteral("2025-12-31"));
    EXPECT_EQ(stored("MC", 2), QStringLiteral("乙")) << "the other row is untouched";
    EXPECT_EQ(cell(0, 1), QStringLiteral("丙"));
    EXPECT_FALSE(window->Data().InTransaction()) << "committed";

    // An empty text is NULL, except in a character column.
    ASSERT_TRUE(edit(1, 1, QString()));
    ASSERT_TRUE(edit(1, 2, QString()));
    window->Button3->click(); // "Commit" posts what waits
    // A null QString compares equal to an empty one, so this expects an empty string in the
    // column; NULL would have come back as '<null>'.
    EXPECT_EQ(stored("MC", 2), QString());
    EXPECT_EQ(stored("JINE", 2), QStringLiteral("<null>"));

    // The key itself may change: the row is found by the key as read.
    ASSERT_TRUE(edit(1, 0, QStringLiteral("20")));
    window->Button3->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_EDIT WHERE ID = 20")).toInt(), 1);
    // A second edit of the same row after its key changed. It reaches the database only if the key
    // remembered for the row moved on from 2 to 20 with the previous post.
    ASSERT_TRUE(edit(1, 1, QStringLiteral("丁")));
    window->Button3->click();
    EXPECT_EQ(stored("MC", 20), QStringLiteral("丁"));
}

TEST_F(ConsoleGrid, AFailedPostShowsTheDatabasesMessageAndKeepsTheEdits)
{
    select(QStringLiteral("SELECT ID, MC, JINE FROM T_EDIT ORDER BY ID"));
    // Both cases use row 0. The first text has 12 characters for a VARCHAR(10); the second cannot
    // be converted to NUMERIC. The model accepts either one, and the failure comes when the row is
    // posted.
    const struct {
        const char *what;
        int row;
        int column;
        const char *text;
    } refused[] = {
        {"too long for the column", 0, 1, "十一个字的名称太长了吧啊"},
        {"not a number", 0, 2, "12x"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        messages.clear();
        leaveTo(r.row);
        ASSERT_TRUE(edit(r.row, r.column, QString::fromUtf8(r.text)));
        // With two rows, 1 - row is the other one: leaving row 0 goes to row 1, which triggers the
        // post that must fail.
        leaveTo(1 - r.row);
        // Exactly one box: a failed post is reported once, even though moving the current row set
        // it off.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("SQL Exception occured!\r\n")));
        // After the failure the row is still marked as edited and shows the refused text, so the
        // operator can correct it, while the table keeps both old values and no transaction is
        // left open.
        EXPECT_TRUE(window->FDQuery1->RowEdited(r.row));
        EXPECT_EQ(cell(r.row, r.column), QString::fromUtf8(r.text));
        EXPECT_EQ(stored("MC", 1), QStringLiteral("甲"));
        EXPECT_EQ(stored("JINE", 1), QStringLiteral("1.5000"));
        EXPECT_FALSE(window->Data().InTransaction());
        window->Button4->click(); // "Rollback" drops the edits
        EXPECT_FALSE(window->FDQuery1->HasEdits());
        // The grid is back at the values it had read. It shows 1.5, whereas stored() above gives
        // 1.5000 because of its cast.
        EXPECT_EQ(cell(r.row, r.column), r.column == 1 ? QStringLiteral("甲") : QStringLiteral("1.5"));
    }

    // Two rows in one transaction: the second one's failure keeps the first
    // from being written too.
    messages.clear();
    // Row 0 gets a valid text, row 1 an invalid number. The grid's current row is not moved here,
    // so both edits are still waiting when Button3 posts them together.
    ASSERT_TRUE(edit(0, 1, QStringLiteral("好")));
    ASSERT_TRUE(edit(1, 2, QStringLiteral("abc")));
    window->Button3->click();
    ASSERT_EQ(messages.size(), 1);
    // The valid edit of row 0 was not kept on its own, and both rows remain marked as edited, so
    // nothing the operator typed is lost.
    EXPECT_EQ(stored("MC", 1), QStringLiteral("甲"));
    EXPECT_TRUE(window->FDQuery1->RowEdited(0) && window->FDQuery1->RowEdited(1));

    // A row another workstation deleted meanwhile is not there to update.
    window->Button4->click();
    messages.clear();
    ASSERT_TRUE(edit(1, 1, QStringLiteral("晚了")));
    // Deletes the row behind the console's back, after it was read and edited. The UPDATE by key 2
    // then finds no row, which has to be reported as an error rather than pass as a success.
    exec(QStringLiteral("DELETE FROM T_EDIT WHERE ID = 2"));
    window->Button3->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("T_EDIT with the key (2) is no longer there"))) << messages[0].toStdString();
    EXPECT_TRUE(window->FDQuery1->RowEdited(1));

    // Closing with edits that cannot be posted keeps the window open.
    window->show();
    window->Button_Exit->click();
    EXPECT_TRUE(window->isVisible());
    window->Button4->click();
    window->Button_Exit->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ConsoleGrid, AResultWithoutOneTablesPrimaryKeyStaysReadOnlyAndSaysWhy)
{
    // Each query breaks one condition for editing, and the label must name that condition. Joining
    // T_EDIT to itself counts as two tables, told apart by alias, because one result row then
    // stands for two stored rows. A view has no primary key even when it shows its table's key
    // column.
    const struct {
        const char *sql;
        const char *reason;
    } cases[] = {
        {"SELECT A.ID, B.MC FROM T_EDIT A JOIN T_EDIT B ON B.ID = A.ID",
         "the columns come from more than one table (T_EDIT A, T_EDIT B)"},
        {"SELECT E.MC, L.MC FROM T_EDIT E JOIN T_LOOSE L ON L.ID = E.ID",
         "the columns come from more than one table (T_EDIT E, T_LOOSE L)"},
        {"SELECT ID, MC FROM T_LOOSE", "T_LOOSE has no primary key"},
        {"SELECT MC, JINE FROM T_EDIT", "the primary key column ID of T_EDIT is not in the result"},
        {"SELECT ID, MC FROM V_EDIT", "V_EDIT has no primary key"},
        {"SELECT COUNT(*) FROM T_EDIT", "no column of the result is a column of a table"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        select(QString::fromUtf8(c.sql));
        // The flags below are read on row 0. Without a row the index would be invalid and have no
        // editable flag, and the loop would pass without testing anything.
        ASSERT_GT(window->FDQuery1->rowCount(), 0);
        EXPECT_EQ(window->Label_GridState->text(), QStringLiteral("Read-only: %1.").arg(QString::fromUtf8(c.reason)));
        for (int column = 0; column < window->FDQuery1->columnCount(); ++column)
            EXPECT_FALSE(window->FDQuery1->flags(window->FDQuery1->index(0, column)) & Qt::ItemIsEditable);
        // The model itself refuses the change too; the missing flag alone would stop only the
        // view's editors.
        EXPECT_FALSE(edit(0, 0, QStringLiteral("1")));
    }
}

TEST_F(Console, ASelectThatCannotBeCountedStillShowsItsRowsThenTheCountingError)
{
    // A line comment at the end swallows the counting statement's closing
    // parenthesis.
    type(QStringLiteral("SELECT V2 FROM G_AC01 -- the data version"));
    window->Button1->click();
    // The rows come first and the count afterwards, so a failed count costs the operator a message
    // but not the result.
    EXPECT_EQ(gridRows(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("978"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("SQL Exception occured!\r\n")));
    EXPECT_TRUE(window->Memo_History->toPlainText().contains(QStringLiteral("the data version")));

    // A statement that changes data is not run as a query.
    type(QStringLiteral("UPDATE G_AC01 SET V2 = 1"));
    window->Button1->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT V2 FROM G_AC01")).toInt(), 978);
    // The earlier result is gone as well: a refused statement leaves an empty grid, not the row of
    // the SELECT before it.
    EXPECT_EQ(gridRows(), 0);
}

TEST_F(Console, StatementsRunAndCommitOnTheConsolesOwnTransaction)
{
    type(QStringLiteral("CREATE TABLE T_CONSOLE (ID INTEGER NOT NULL, MC VARCHAR(20))"));
    window->Button2->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    // RDB$DATABASE has exactly one row, so the two SELECTs yield one row each, and a single INSERT
    // reports two affected records.
    type(QStringLiteral("INSERT INTO T_CONSOLE (ID, MC) SELECT 1, 'a' FROM RDB$DATABASE UNION ALL SELECT 2, 'b' FROM RDB$DATABASE"));
    window->Button2->click();
    EXPECT_EQ(window->Label_Result->text(), QStringLiteral("Result: 2 record(s) affected!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_CONSOLE")).toInt(), 2) << "committed";
    EXPECT_FALSE(window->Data().InTransaction());

    // ID is NOT NULL, so this statement fails inside the database and the console has to roll back
    // its own transaction.
    type(QStringLiteral("INSERT INTO T_CONSOLE (ID) VALUES (NULL)"));
    window->Button2->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("SQL Exception occured!\r\n")));
    EXPECT_FALSE(window->Data().InTransaction()) << "rolled back";
    // Three statements named T_CONSOLE, but the history holds two: the CREATE and the first
    // INSERT. The failed one is not recorded.
    EXPECT_EQ(window->Memo_History->toPlainText().count(QStringLiteral("T_CONSOLE")), 2);

    // Commit and Rollback touch only the console's transaction, never one the
    // program has open on its own connection.
    {
        // Opens a transaction on the program's connection with an uncommitted row, then presses
        // the console's Rollback and Commit. The depth must still be 1 afterwards, and the
        // transaction must still be able to commit.
        WriteTransaction tx(dm());
        tx.Execute(QStringLiteral("INSERT INTO T_CONSOLE (ID, MC) VALUES (3, 'program')"));
        window->Button4->click();
        window->Button3->click();
        EXPECT_EQ(dm().TransactionDepth(), 1);
        tx.Commit();
    }
    // Two rows from the console plus the program's one. Had Rollback reached the program's
    // transaction, the count would be 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_CONSOLE")).toInt(), 3);
}

TEST_F(Console, IndexSwitchesCoverEveryNonUniqueUserIndexOrNone)
{
    // Fresh indices carry no inactive flag at all: they count as active.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT RDB$INDEX_INACTIVE FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_G_JCXXB_JSM'")).isNull());
    // Button11 switches the indices off and Button10 switches them on again. The list is read in
    // between over the other connection, so the switch must have been committed.
    window->Button11->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    const QStringList inactive = inactiveIndices();
    EXPECT_TRUE(inactive.contains(QStringLiteral("IDX_G_JCXXB_JSM")));
    EXPECT_TRUE(inactive.contains(QStringLiteral("IDX_G_AC02_MUBANFENLEI")));
    EXPECT_FALSE(inactive.contains(QStringLiteral("PK_G_JCXXB"))) << "unique indices stay";
    window->Button10->click();
    EXPECT_TRUE(inactiveIndices().isEmpty());

    // An index that may not be switched off (it serves a foreign key) makes
    // the whole switch fail: nothing is left half done.
    type(QStringLiteral("CREATE TABLE T_CHILD (SN INTEGER, CONSTRAINT FK_T_CHILD_JCXXB FOREIGN KEY (SN) REFERENCES G_JCXXB (AAC001))"));
    window->Button2->click();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    window->Button11->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("SQL Exception occured!\r\n")));
    // No index is left inactive, not even those that could have been switched off before the
    // failing one. The switch is one transaction for all of them.
    EXPECT_TRUE(inactiveIndices().isEmpty());
    EXPECT_FALSE(window->Data().InTransaction());
}

TEST_F(Console, TheStructureTreeReadsTheSystemTables)
{
    // Three columns for three label forms: NUMERIC(18,3) is stored as a BIGINT and shows its
    // scale, 50 UTF8 characters at up to 4 bytes each occupy 200 bytes, and an INTEGER takes 4.
    type(QStringLiteral("CREATE TABLE T_TREE (JINE NUMERIC(18,3) NOT NULL, XM VARCHAR(50) CHARACTER SET UTF8, SN INTEGER)"));
    window->Button2->click();
    // The trigger body contains semicolons, yet the text is sent as one statement. Button2 does
    // not split the editor's text; only scripts are split.
    type(QStringLiteral("CREATE TRIGGER TR_T_TREE_BI FOR T_TREE ACTIVE BEFORE INSERT POSITION 3 AS BEGIN NEW.SN = 1; END"));
    window->Button2->click();
    type(QStringLiteral("CREATE SEQUENCE SEQ_T_TREE START WITH 5 INCREMENT BY 2"));
    window->Button2->click();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->TreeView_Struct->topLevelItemCount(), 0) << "the tree starts empty";

    window->Button9->click();
    ASSERT_EQ(window->TreeView_Struct->topLevelItemCount(), 4);
    QTreeWidgetItem *tables = window->TreeView_Struct->topLevelItem(0);
    // The number of tables is left open here, but the counts of sequences, procedures and
    // functions below are exact. They have to be adjusted when the clinic schema gains or loses
    // one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Table/View-UserDefine \\( \\d+ \\)$")).match(tables->text(0)).hasMatch());
    QTreeWidgetItem *table = find(tables, QStringLiteral("T_TREE"));
    ASSERT_TRUE(table);
    EXPECT_TRUE(find(table, QStringLiteral("JINE ( BIGINT - NotNULL )  NUMERIC ( 18.3 )")));
    EXPECT_TRUE(find(table, QStringLiteral("XM ( VARCHAR - Null )  50 char(s) occupy 200 bytes")));
    EXPECT_TRUE(find(table, QStringLiteral("SN ( INTEGER - Null )  4 byte(s)")));
    QTreeWidgetItem *triggers = find(table, QStringLiteral("Trigger(s)-UserDefine ( 1 )"));
    ASSERT_TRUE(triggers);
    EXPECT_EQ(triggers->child(0)->text(0), QStringLiteral("TR_T_TREE_BI  (before insert 3  Active )"));
    QTreeWidgetItem *patients = find(tables, QStringLiteral("G_JCXXB"));
    ASSERT_TRUE(patients);
    QTreeWidgetItem *patientIndices = find(patients, QStringLiteral("Index(s)-UserDefine ( 4 )"));
    ASSERT_TRUE(patientIndices);
    EXPECT_TRUE(find(patientIndices, QStringLiteral("IDX_G_JCXXB_JSM  (ACTIVE )")));

    QTreeWidgetItem *sequences = window->TreeView_Struct->topLevelItem(1);
    // The 14 include SEQ_T_TREE, created above; the fresh database brings 13.
    EXPECT_EQ(sequences->text(0), QStringLiteral("Sequence(s) ( 14 )"));
    EXPECT_TRUE(find(sequences, QStringLiteral("SEQ_T_TREE  ( Start With 5 Step 2 )")));
    QTreeWidgetItem *procedures = window->TreeView_Struct->topLevelItem(2);
    EXPECT_EQ(procedures->text(0), QStringLiteral("Procedure(s)-UserDefine ( 7 )")); // three of them keep the patient search aid
    EXPECT_TRUE(find(procedures, QStringLiteral("PROCE01")));
    EXPECT_EQ(window->TreeView_Struct->topLevelItem(3)->text(0), QStringLiteral("Stored Function(s) ( 1 )"));
    EXPECT_TRUE(find(window->TreeView_Struct->topLevelItem(3), QStringLiteral("FUN_GENUUID_D  ( Create Function )")));

    // A double click puts the bare name into the editor at the caret.
    type(QStringLiteral("SELECT * FROM"));
    // The caret is at the start after type(), so it is moved to the end; otherwise the name would
    // land in front of SELECT.
    QTextCursor end = window->Memo_Command->textCursor();
    end.movePosition(QTextCursor::End);
    window->Memo_Command->setTextCursor(end);
    // Calls the handler directly, so the tree need not be visible. The name goes in with a blank
    // on either side: the text ended in FROM without one, and the result has one before and one
    // after T_TREE.
    window->OnDbStructureItemDblClick(table);
    window->OnDbStructureItemDblClick(find(table, QStringLiteral("Trigger(s)-UserDefine ( 1 )"))); // a group: nothing
    EXPECT_EQ(window->Memo_Command->toPlainText(), QStringLiteral("SELECT * FROM T_TREE "));
}

TEST_F(Console, AScriptRunsUpToItsErrorAndKeepsOnlyWhatItCommitted)
{
    // Covers what a splitter at semicolons would get wrong: a leading comment, a semicolon inside
    // a string, and a procedure body under another terminator. SET TERM is a command for the
    // script runner and not SQL, so the console has to interpret it itself.
    const QString good = script(QStringLiteral(
        "-- 表和过程\n"
        "CREATE TABLE T_SCRIPT (ID INTEGER, MC VARCHAR(40));\n"
        "COMMIT;\n"
        "INSERT INTO T_SCRIPT VALUES (1, '分号;在字符串里');\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P_SCRIPT RETURNS (N INTEGER) AS\nBEGIN\n  SELECT COUNT(*) FROM T_SCRIPT INTO :N;\n  SUSPEND;\nEND^\n"
        "SET TERM ; ^\n"
        "COMMIT WORK;\n"));
    QString answer = good;
    // The lambda returns `answer` by reference to the local variable, so assigning a new path
    // there decides which file the next click opens.
    SetOpenFileResponder([&](const QString &, const QString &) { return answer; });
    window->Button7->click();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT MC FROM T_SCRIPT")).toString(), QStringLiteral("分号;在字符串里"));
    // The procedure counts T_SCRIPT, which has one row at this point. The result shows that its
    // body arrived whole, inner semicolons included.
    EXPECT_EQ(scalar(QStringLiteral("SELECT N FROM P_SCRIPT")).toInt(), 1);

    answer = script(QStringLiteral("INSERT INTO T_SCRIPT VALUES (2, 'kept');\nCOMMIT;\n"
                                   "INSERT INTO T_SCRIPT VALUES (3, 'dropped');\nINSERT INTO NO_SUCH_TABLE VALUES (4);\n"));
    window->Button7->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Line 4:"))) << messages[0].toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_SCRIPT")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_SCRIPT WHERE ID = 3")).toInt(), 0);
    EXPECT_FALSE(window->Data().InTransaction());

    messages.clear();
    // An empty path stands for a cancelled dialog and must end the action quietly, with no error
    // about a file that cannot be opened.
    answer.clear(); // cancelled
    window->Button7->click();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Console, GuidAndServerTime)
{
    window->Button12->click();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                    .match(window->Edit_GuidStr->text())
                    .hasMatch())
        << window->Edit_GuidStr->text().toStdString();
    window->Button13->click();
    const QDateTime shown = QDateTime::fromString(window->Edit_NowFloatString->text(), QStringLiteral("yyyy-MM-dd HH:mm"));
    // Checked before the comparison, because secsTo returns 0 for an invalid date and the next
    // line would then pass.
    ASSERT_TRUE(shown.isValid()) << window->Edit_NowFloatString->text().toStdString();
    // The text has no seconds, so it can lag the clock by almost a minute from that alone. 120
    // seconds leaves room for this and for the time the test itself takes.
    EXPECT_LE(qAbs(shown.secsTo(QDateTime::currentDateTime())), 120);
}
