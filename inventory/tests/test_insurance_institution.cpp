// The institution insurance-code window: the clinic's codes and interface
// access, the staff's and the departments' codes, each written by key when
// its row is left or the window closes; the authorization code masked in the
// window and protected in the database.
#include "InventoryFixture.h"

#include "UInsuranceAccessCode.h"
#include "UInsuranceCodeData.h"
#include "UYiBaoDingDianJiGouFuMa.h"

#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace {

// Fixture that seeds two departments and three operators and owns the one open window. A locked
// row of each kind carries an old code, so a test can show that it is neither listed nor
// overwritten, while the unlocked rows start without codes.
class InstitutionCodes : public InventoryTest
{
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED, YBJK_YIBAOBIANMA) VALUES "
                            "(801, '中医科', '临床', FALSE, NULL)"));
        exec(QStringLiteral("INSERT INTO G_AE02_A1 (DEPTSN, DEPTNAME, DEPTKIND, ISLOCKED, YBJK_YIBAOBIANMA) VALUES "
                            "(802, '已撤科室', '临床', TRUE, 'OLD-D')"));
        // Operators 901 and 902 are unlocked and get NULL as doctor code; 903 is locked and gets
        // 'OLD-U'. The %4 argument brings its own quotes, because NULL has to reach the SQL as a
        // keyword and not as text.
        for (const auto &[sn, name, locked] :
             {std::tuple{901, "李医生", false}, std::tuple{902, "王护士", false}, std::tuple{903, "离职药师", true}})
            exec(QStringLiteral("INSERT INTO G_AE01_A1 (USERSN, USERNAME, DEPTSN, ISNURSEROLE, ISDOCTORROLE, ISLOCKED, "
                                "ISOPERATORROLE, YBJK_YISHIBIANMA) VALUES (%1, '%2', 801, FALSE, TRUE, %3, TRUE, %4)")
                     .arg(sn)
                     .arg(QString::fromUtf8(name))
                     .arg(locked ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                     .arg(locked ? QStringLiteral("'OLD-U'") : QStringLiteral("NULL")));
    }
    void TearDown() override
    {
        // The window goes before the base fixture is torn down, since it works on the session data
        // the base provides. Deleting a null pointer does nothing, so tests that never open a
        // window, or whose window is already gone, pass through here too.
        delete frm.data();
        InventoryTest::TearDown();
    }
    // Overwrites frm without deleting what it pointed to, so a test that opens a second window
    // must delete the first one itself.
    TYiBaoDingDianJiGouFuMa &open()
    {
        frm = new TYiBaoDingDianJiGouFuMa(nullptr, &usd);
        return *frm;
    }
    // Moves the grid's current row, which makes the window write the row being left. A failed
    // ASSERT here ends only this helper, not the calling test, and the window may refuse the move,
    // so callers check the outcome themselves.
    void chooseStaff(int usersn)
    {
        const int row = frm->FDQuery_User->RowOfKey(usersn);
        ASSERT_GE(row, 0);
        frm->StringGrid_User->setCurrentIndex(frm->FDQuery_User->index(row, 0));
    }
    void chooseDept(int deptsn)
    {
        const int row = frm->FDQuery_Dept->RowOfKey(deptsn);
        ASSERT_GE(row, 0);
        frm->StringGrid_Dept->setCurrentIndex(frm->FDQuery_Dept->index(row, 0));
    }
    // Reads the table in the database and not the window's rows, so a value still pending in the
    // window does not show. NULL comes back as an empty string.
    QString staff(int usersn, const char *col)
    {
        return column(QStringLiteral("G_AE01_A1"), QString::fromLatin1(col), QStringLiteral("USERSN = %1").arg(usersn))
            .toString();
    }
    QString institution(const char *col)
    {
        return column(QStringLiteral("G_AC01_A2"), QString::fromLatin1(col), QStringLiteral("LIUSHUISN = 1")).toString();
    }
    // Leaves the edit, as moving the focus elsewhere does.
    static void leave(QLineEdit *edit) { emit edit->editingFinished(); }

    // Becomes null by itself when the window is destroyed, which keeps TearDown from deleting it
    // twice.
    QPointer<TYiBaoDingDianJiGouFuMa> frm;
};

} // namespace

// Follows a typed value through its three places: the edit, the field of the row in memory, and
// the database column. Codes and certificate numbers move from the first to the second at
// different moments.
TEST_F(InstitutionCodes, ATypedCodeIsWrittenWhenAnotherRowIsChosenOrTheWindowCloses)
{
    TYiBaoDingDianJiGouFuMa &w = open();
    QStringList listed;
    for (int r = 0; r < w.FDQuery_User->RowCount(); ++r)
        listed << w.FDQuery_User->Value(r, QStringLiteral("USERNAME")).toString();
    EXPECT_FALSE(listed.contains(QStringLiteral("离职药师"))) << "locked operators are not listed";
    EXPECT_EQ(w.FDQuery_Dept->RowOfKey(802), -1) << "locked departments are not listed";

    chooseStaff(901);
    EXPECT_EQ(w.Edit_UserName->text(), QStringLiteral("李医生"));
    type(w.Edit_YBJK_YISHIBIANMA, QStringLiteral("D-0901"));
    type(w.Edit_YISHIZHENGJIANHAO, QStringLiteral("ZG-1"));
    EXPECT_EQ(staff(901, "YBJK_YISHIBIANMA"), QString()) << "nothing is written while the row is edited";
    // The doctor code is a field that follows each key, so it can be read from the row in memory
    // while the database still holds nothing.
    EXPECT_EQ(w.FDQuery_User->Value(w.FDQuery_User->RowOfKey(901), QStringLiteral("YBJK_YISHIBIANMA")).toString(),
              QStringLiteral("D-0901")) << "the code is in its row's field at once";
    // Choosing another operator without leaving the certificate edit first.
    chooseStaff(902);
    // Both values have to arrive with one row change. ZG-1 was still only in its edit, so the
    // window must collect it into the row of 901 before it writes and before the edits are
    // refilled for 902.
    EXPECT_EQ(staff(901, "YBJK_YISHIBIANMA"), QStringLiteral("D-0901"));
    EXPECT_EQ(staff(901, "YISHIZHENGJIANHAO"), QStringLiteral("ZG-1"));
    EXPECT_EQ(w.Edit_YBJK_YISHIBIANMA->text(), QString()) << "the edits show the chosen operator";
    EXPECT_EQ(w.Edit_UserName->text(), QStringLiteral("王护士"));

    // A certificate number reaches its field when the edit is left.
    type(w.Edit_HUSHIZHENGJIANHAO, QStringLiteral("HS-2"));
    EXPECT_EQ(w.FDQuery_User->Value(w.FDQuery_User->RowOfKey(902), QStringLiteral("HUSHIZHENGJIANHAO")).toString(),
              QString());
    // The signal is emitted directly, so the check does not depend on whether the test window
    // really holds the keyboard focus.
    leave(w.Edit_HUSHIZHENGJIANHAO);
    EXPECT_EQ(w.FDQuery_User->Value(w.FDQuery_User->RowOfKey(902), QStringLiteral("HUSHIZHENGJIANHAO")).toString(),
              QStringLiteral("HS-2"));
    type(w.Edit_YBJK_HUSHIBIANMA, QStringLiteral("N-0902"));
    chooseDept(801);
    type(w.Edit_YBJK_YIBAOBIANMA, QStringLiteral("KS-801"));
    // Choosing a department does not leave the staff row: 902 is still current in its own grid.
    // Two rows of two tables are therefore pending when the window closes.
    EXPECT_EQ(staff(902, "YBJK_HUSHIBIANMA"), QString());

    // Closing writes every pending row.
    w.close();
    // From here on the checks read the database, because the window has been closed and only what
    // it wrote counts.
    EXPECT_EQ(staff(902, "YBJK_HUSHIBIANMA"), QStringLiteral("N-0902"));
    EXPECT_EQ(staff(902, "HUSHIZHENGJIANHAO"), QStringLiteral("HS-2"));
    EXPECT_EQ(column(QStringLiteral("G_AE02_A1"), QStringLiteral("YBJK_YIBAOBIANMA"), QStringLiteral("DEPTSN = 801")).toString(),
              QStringLiteral("KS-801"));
    EXPECT_EQ(staff(903, "YBJK_YISHIBIANMA"), QStringLiteral("OLD-U")) << "locked rows keep their codes";
    EXPECT_EQ(column(QStringLiteral("G_AE02_A1"), QStringLiteral("YBJK_YIBAOBIANMA"), QStringLiteral("DEPTSN = 802")).toString(),
              QStringLiteral("OLD-D"));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(InstitutionCodes, AWriteTheDatabaseRefusesKeepsTheRowAndTheWindow)
{
    TYiBaoDingDianJiGouFuMa &w = open();
    // Set after the window has opened and before the first edit, so that the write of row 901 is
    // the first statement to be refused.
    refuse(QStringLiteral("UPDATE"), QStringLiteral("G_AE01_A1"));
    chooseStaff(901);
    type(w.Edit_YBJK_YAOSHIBIANMA, QStringLiteral("Y-1"));
    chooseStaff(902);
    // ASSERT rather than EXPECT, because the next line takes element 0 and an empty list has none.
    ASSERT_EQ(failures(shown).size(), 1);
    EXPECT_TRUE(refusedByTheTest(failures(shown)[0])) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.size(), 1);
    // The helper asked for 902, so 901 here means that the window undid or blocked the move. The
    // typed Y-1 must survive with it, or the user would lose the input.
    EXPECT_EQ(w.FDQuery_User->KeyOf(w.StringGrid_User->currentIndex().row()), 901) << "the grid stays on the row";
    EXPECT_EQ(w.Edit_YBJK_YAOSHIBIANMA->text(), QStringLiteral("Y-1"));
    // Emptied so that the counts below belong to the close attempt alone.
    shown.clear();
    // Closing tries the same pending row again, meets the same refusal and answers false, which
    // keeps the window open.
    EXPECT_FALSE(w.FormCloseQuery());
    ASSERT_EQ(failures(shown).size(), 1);
    EXPECT_TRUE(refusedByTheTest(failures(shown)[0])) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(InstitutionCodes, TheAuthorizationCodeIsMaskedProtectedAtRestAndReadBackUnchanged)
{
    // Another workstation stored the address before; this window changes
    // the other columns only.
    exec(QStringLiteral("UPDATE G_AC01_A2 SET YBJK_JIEKOUDIZHI = 'https://yb.example/api' WHERE LIUSHUISN = 1"));
    TYiBaoDingDianJiGouFuMa &w = open();
    EXPECT_EQ(w.Edit_JiGouMingCheng->text(), QStringLiteral("Corlan综合门诊"));
    EXPECT_EQ(w.Edit_YBJK_SHOUQUANMA->echoMode(), QLineEdit::Password) << "masked until asked";
    // Fifty characters, among them a quote and a percent sign that would upset SQL text put
    // together carelessly. The stored form of this length still has to fit in 100 characters, as
    // checked below.
    const QString code = QStringLiteral("Auth-Key_0123456789abcdefghijklmnopqrstuvwxyz!@#%'");
    ASSERT_EQ(code.size(), 50);
    type(w.Edit_YBJK_JIGOUBIANMA, QStringLiteral("H51010500001"));
    type(w.Edit_YBJK_SHOUQUANMA, code);
    type(w.Edit_YBJK_DENGLUHAO, QStringLiteral("op01"));
    w.accept();
    EXPECT_EQ(institution("YBJK_JIGOUBIANMA"), QStringLiteral("H51010500001"));
    EXPECT_EQ(institution("YBJK_DENGLUHAO"), QStringLiteral("op01"));
    EXPECT_EQ(institution("YBJK_JIEKOUDIZHI"), QStringLiteral("https://yb.example/api"));
    const QString stored = institution("YBJK_SHOUQUANMA");
    EXPECT_TRUE(stored.startsWith(QLatin1String("ybk1:")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Auth-Key")));
    EXPECT_LE(stored.size(), 100);
    // Read through a new data object and not through the window, so it shows that the stored form
    // alone is enough to get the code back.
    EXPECT_EQ(TInsuranceCodeData(dm()).ReadAuthorizationCode(), code) << "the interface reads the code itself";

    // Opened again: the code comes back masked, and shown when asked.
    delete frm.data();
    TYiBaoDingDianJiGouFuMa &again = open();
    EXPECT_EQ(again.Edit_YBJK_SHOUQUANMA->text(), code);
    EXPECT_EQ(again.Edit_YBJK_SHOUQUANMA->echoMode(), QLineEdit::Password);
    // text() returns the real code in either echo mode; only displayText() shows what the user
    // sees, so the masking has to be checked there.
    EXPECT_NE(again.Edit_YBJK_SHOUQUANMA->displayText(), code);
    again.Button_XianShiShouQuanMa->click();
    EXPECT_EQ(again.Edit_YBJK_SHOUQUANMA->displayText(), code);
    again.Button_XianShiShouQuanMa->click();
    EXPECT_EQ(again.Edit_YBJK_SHOUQUANMA->echoMode(), QLineEdit::Password);
    again.accept();
    EXPECT_EQ(institution("YBJK_SHOUQUANMA"), stored) << "an unchanged code is not written again";
}

TEST_F(InstitutionCodes, ACodeStoredInPlainTextIsReadAndStoredProtectedWithTheNextChange)
{
    // Put in directly without the ybk1: mark, which is how the reader tells a plain value from a
    // protected one.
    exec(QStringLiteral("UPDATE G_AC01_A2 SET YBJK_SHOUQUANMA = 'PLAIN-777' WHERE LIUSHUISN = 1"));
    TYiBaoDingDianJiGouFuMa &w = open();
    EXPECT_EQ(w.Edit_YBJK_SHOUQUANMA->text(), QStringLiteral("PLAIN-777"));
    type(w.Edit_YBJK_DENGLUHAO, QStringLiteral("op02"));
    w.accept();
    // Only the login name was typed, yet the save also replaces the plain code by its protected
    // form.
    EXPECT_TRUE(institution("YBJK_SHOUQUANMA").startsWith(QLatin1String("ybk1:")));
    EXPECT_EQ(TInsuranceCodeData(dm()).ReadAuthorizationCode(), QStringLiteral("PLAIN-777"));
}

// Works on the two functions alone and needs no database. Reveal returns a code, or nullopt for a
// marked value that it cannot open.
TEST(InsuranceAccessCode, StoredFormsOpenOnlyUnderTheirKeyAndUnchanged)
{
    const QByteArray key = QByteArrayLiteral("{6F1C2E0A-0000-4000-8000-0123456789AB}");
    const QString code = QStringLiteral("Auth-Key_0123456789");
    const QString stored = InsuranceAccessCode::Protect(code, key).value();
    EXPECT_EQ(InsuranceAccessCode::Reveal(stored, key), code);
    EXPECT_EQ(InsuranceAccessCode::Protect(code, key), stored) << "the same code, the same stored form";
    QString tampered = stored;
    // Index 10 lies behind the five characters of ybk1:, so the protected part is hit and not the
    // mark. An A becomes B and anything else becomes A, which guarantees a real change that is
    // still a Base64 character.
    tampered[10] = tampered[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    struct Case {
        const char *what;
        QString stored;
        QByteArray key;
        std::optional<QString> revealed;
    };
    // The first four values carry the mark and must give nullopt rather than the raw text. Without
    // the mark a value is returned as it is, so PLAIN stays PLAIN and empty stays empty, which is
    // not the same as nullopt.
    for (const Case &c : {Case{"another clinic's key", stored, QByteArrayLiteral("another"), std::nullopt},
                          Case{"a changed character", tampered, key, std::nullopt},
                          Case{"cut short", stored.left(12), key, std::nullopt},
                          Case{"not Base64", QStringLiteral("ybk1:***"), key, std::nullopt},
                          Case{"stored before it was protected", QStringLiteral("PLAIN"), key, QStringLiteral("PLAIN")},
                          Case{"empty", QString(), key, QString()}})
        EXPECT_EQ(InsuranceAccessCode::Reveal(c.stored, c.key), c.revealed) << c.what;
    EXPECT_EQ(InsuranceAccessCode::Protect(QString(), key), QString());
    // Length is a matter of bytes: in UTF-8 fifty x take 50 bytes, or 68 Base64 characters, while
    // fifty of the Chinese character below take 150 bytes, or 200 characters, beyond the limit of
    // 100.
    EXPECT_LE(InsuranceAccessCode::Protect(QString(50, QLatin1Char('x')), key)->size(), 100);
    EXPECT_EQ(InsuranceAccessCode::Protect(QString(50, QChar(u'码')), key), std::nullopt)
        << "a code whose stored form would not fit is refused";
}
