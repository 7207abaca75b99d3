// The input dialog TGloInputDlg driven headless with QTest, the
// input boxes and the multi-field query through the real dialogs and through
// the responder seams.
#include "UControlEffects.h"
#include "UGloDefinition.h"
#include "UGloInputDlg.h"
#include "UPardexaError.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace {

// Pretends the dialog has been open for longer than the key guard.
void ageDialog(TGloInputDlg &dlg)
{
    // Elapsed time is measured as TickCount() minus this field, so moving the start back by 1000
    // puts the dialog past the 300 ms limit without waiting.
    dlg.m_StartTimeTick -= 1000;
}

// Runs the action on the next modal dialog of the given class once it shows.
template <typename Dialog>
void whenDialogShows(std::function<void(Dialog *)> action)
{
    // A modal call does not return until its dialog is answered, so the action has to be armed
    // before that call. The dialog's own event loop then fires this timer.
    auto *poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        // The cast yields null while no modal widget is up or it is of another class, and the
        // polling goes on. Asking for QDialog matches any dialog derived from it.
        if (auto *dlg = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, because the action may process events and a second
            // timeout would run it again. deleteLater() is used since the timer is still inside
            // its own signal here.
            poll->stop();
            poll->deleteLater();
            action(dlg);
        }
    });
    poll->start();
}

TCalloutBalloon *balloonOf(QWidget *container)
{
    // Only direct children are searched, so the balloon is found when the given widget is its
    // parent; otherwise the result is null.
    return container->findChild<TCalloutBalloon *>(QStringLiteral("__GlobalHintSpecailPopup_"),
                                                   Qt::FindDirectChildrenOnly);
}

} // namespace

TEST(InputDialog, DesignAndTheRowOfEachKind)
{
    TjzqParam p;
    // The dialog gets the address of p and its answer is read from p.val1, so p is declared first
    // and outlives the dialog.
    TGloInputDlg dlg(nullptr, eIT_Text, QStringLiteral("张三"), {}, QStringLiteral("姓名"), &p);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("数据输入"));
    EXPECT_EQ(dlg.size(), QSize(650, 210));
    EXPECT_EQ(dlg.Button_OK->text(), QStringLiteral("确认"));
    EXPECT_EQ(dlg.Button_Cancle->text(), QStringLiteral("取消"));
    EXPECT_EQ(dlg.findChild<QLineEdit *>(QStringLiteral("Edit_String")), dlg.Edit_String);
    // isVisible() is false for every child of a hidden window, so the row checks below mean
    // something only after show().
    dlg.show();
    EXPECT_TRUE(dlg.Layout_String->isVisible());
    EXPECT_FALSE(dlg.Layout_Date->isVisible());
    EXPECT_FALSE(dlg.Layout_SingleList->isVisible());
    EXPECT_EQ(dlg.Label_String->text(), QStringLiteral("姓名"));
    // The initial text is not only filled in but selected, so typing replaces it.
    EXPECT_EQ(dlg.Edit_String->selectedText(), QStringLiteral("张三"));

    // The initial value is a number in a QVariant here, not a string; the edit shows it as text.
    TGloInputDlg number(nullptr, eIT_Integer, 12, {}, QStringLiteral("数量"), &p);
    EXPECT_EQ(number.Edit_String->text(), QStringLiteral("12"));
    EXPECT_EQ(number.Edit_String->toolTip(), _ucsvGloInputFrm_DecimalInputHInt);
    TGloInputDlg decimal(nullptr, eIT_Float, 2.7, {}, QStringLiteral("价格"), &p);
    EXPECT_EQ(decimal.Edit_String->text(), QStringLiteral("2.7"));
}

TEST(InputDialog, EnterReleasedWithin300MsOfOpeningIsIgnored)
{
    TjzqParam p;
    TGloInputDlg dlg(nullptr, eIT_Text, QStringLiteral("abc"), {}, QStringLiteral("输入"), &p);
    dlg.show();
    // The Enter that opened the dialog is released after it appeared.
    QTest::keyRelease(dlg.Edit_String, Qt::Key_Return);
    // A whole click of the keypad's Enter, press and release, must not answer either. Result 0
    // with an invalid val1 is the state of a dialog nobody has answered.
    QTest::keyClick(dlg.Edit_String, Qt::Key_Enter);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(p.val1.isValid());
    // Once the guard has passed, the release answers the dialog.
    ASSERT_TRUE(QTest::qWaitFor([&] { return uint32_t(TGloInputDlg::TickCount() - dlg.m_StartTimeTick) > 300; }, 30000));
    QTest::keyRelease(dlg.Edit_String, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(p.val1, QVariant(QStringLiteral("abc")));
}

TEST(InputDialog, EscapeReleasedInTheEditCancelsAfterTheGuard)
{
    TjzqParam p;
    p.val1 = QStringLiteral("unchanged");
    TGloInputDlg dlg(nullptr, eIT_Text, QStringLiteral("abc"), {}, QStringLiteral("输入"), &p);
    dlg.show();
    // The first release falls within the guard and is ignored; the same key after ageDialog()
    // cancels. Cancelling must leave the value the caller had put into the block.
    QTest::keyRelease(dlg.Edit_String, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    ageDialog(dlg);
    QTest::keyRelease(dlg.Edit_String, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_EQ(p.val1, QVariant(QStringLiteral("unchanged")));
}

TEST(InputDialog, EscapeAnywhereOnTheFormCancels)
{
    TjzqParam p;
    TGloInputDlg dlg(nullptr, eIT_Date, QDate(2024, 2, 29), {}, QStringLiteral("日期"), &p);
    dlg.show();
    // The key goes to the form and not to an edit, and right after show(): the 300 ms guard does
    // not hold here.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_FALSE(p.val1.isValid());
}

TEST(InputDialog, UpAndDownStepTheNumberByOne)
{
    struct Case { TUsualInputFrmType kind; QVariant start; Qt::Key key; const char *shown; };
    // The value is cut towards zero and then stepped: 2.7 becomes 2 and goes down to 1, -2.7
    // becomes -2 and goes up to -1. Rounding down instead would turn -2.7 into -3 and show -2.
    const Case cases[] = {
        {eIT_Integer, 12, Qt::Key_Up, "13"},
        {eIT_Float, 2.7, Qt::Key_Down, "1"},     // truncated before the step
        {eIT_Float, -2.7, Qt::Key_Up, "-1"},
        {eIT_Integer, 0, Qt::Key_Down, "-1"},
    };
    for (const auto &c : cases) {
        TjzqParam p;
        TGloInputDlg dlg(nullptr, c.kind, c.start, {}, QStringLiteral("数"), &p);
        dlg.show();
        QTest::keyClick(dlg.Edit_String, c.key);
        EXPECT_EQ(dlg.Edit_String->text(), QString::fromUtf8(c.shown)) << c.start.toString().toStdString();
    }
}

TEST(InputDialog, TheWheelStepsTooAndATextThatIsNoNumberStays)
{
    TjzqParam p;
    TGloInputDlg dlg(nullptr, eIT_Integer, 5, {}, QStringLiteral("数"), &p);
    dlg.show();
    // Sends one wheel event with the given vertical angle; 120 is one notch of a usual mouse wheel
    // in Qt's units. sendEvent() delivers at once, so the text can be checked right after.
    auto wheel = [&](int dy) {
        QWheelEvent e(QPointF(5, 5), dlg.Edit_String->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, dy),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(dlg.Edit_String, &e);
    };
    // Two notches up take 5 to 7, and one notch down then gives 6.
    wheel(120);
    wheel(120);
    EXPECT_EQ(dlg.Edit_String->text(), QStringLiteral("7"));
    wheel(-120);
    EXPECT_EQ(dlg.Edit_String->text(), QStringLiteral("6"));
    // setText() puts in what is made of allowed characters but is no number. Stepping must leave
    // it alone rather than count from 0 or from the leading 1.
    dlg.Edit_String->setText(QStringLiteral("1-2"));
    QTest::keyClick(dlg.Edit_String, Qt::Key_Up);
    EXPECT_EQ(dlg.Edit_String->text(), QStringLiteral("1-2"));
}

TEST(InputDialog, TheNumberEditsTakeOnlyTheirCharacters)
{
    TjzqParam p;
    TGloInputDlg integer(nullptr, eIT_Integer, 0, {}, QStringLiteral("数"), &p);
    integer.show();
    integer.Edit_String->clear();
    // Refused characters are dropped one by one and the rest is kept: without the letter, the
    // point and the space, "-1a2.5 " becomes -125, not -12.
    QTest::keyClicks(integer.Edit_String, QStringLiteral("-1a2.5 "));
    EXPECT_EQ(integer.Edit_String->text(), QStringLiteral("-125"));
    TGloInputDlg decimal(nullptr, eIT_Float, 0, {}, QStringLiteral("数"), &p);
    decimal.show();
    decimal.Edit_String->clear();
    // The float kind lets the point through but not the letter e, so a number with an exponent
    // cannot be typed.
    QTest::keyClicks(decimal.Edit_String, QStringLiteral("-1a2.5e"));
    EXPECT_EQ(decimal.Edit_String->text(), QStringLiteral("-12.5"));
}

TEST(InputDialog, AnInvalidNumberKeepsTheDialogOpenWithTheBalloon)
{
    struct Case { TUsualInputFrmType kind; const char *typed; const QString &message; };
    // Texts such as "12-3", "1.2.3" and "-" consist of characters the edits accept one at a time,
    // so only the check of the whole text on OK can reject them. Each kind has its own message.
    const Case cases[] = {
        {eIT_Integer, "12-3", _ucsvGloInputFrm_InputIntegerError},
        {eIT_Integer, "", _ucsvGloInputFrm_InputIntegerError},
        {eIT_Float, "1.2.3", _ucsvGloInputFrm_InputFloatErrOr},
        {eIT_Float, "-", _ucsvGloInputFrm_InputFloatErrOr},
    };
    for (const auto &c : cases) {
        TjzqParam p;
        TGloInputDlg dlg(nullptr, c.kind, 1, {}, QStringLiteral("数"), &p);
        dlg.show();
        dlg.Edit_String->setText(QString::fromUtf8(c.typed));
        // A rejected OK must change nothing: the dialog stays visible, its result stays 0 and the
        // block gets no value.
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible()) << c.typed;
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_FALSE(p.val1.isValid());
        TCalloutBalloon *balloon = balloonOf(&dlg);
        // Fatal, because the balloon is dereferenced in the checks that follow.
        ASSERT_NE(balloon, nullptr) << c.typed;
        EXPECT_TRUE(balloon->isVisible());
        EXPECT_EQ(balloon->findChild<QLabel *>(QStringLiteral("__GlobalHintSpecailText_"))->text(), c.message);
        EXPECT_EQ(balloon->Placement(), TPlacement::Right);
        EXPECT_EQ(balloon->PlacementTarget(), dlg.Edit_String);
        // The click went to the OK button, yet the focus belongs to the edit, ready for the
        // correction. focusWidget() asks the dialog for its own focus child, which does not depend
        // on the window being active.
        EXPECT_EQ(dlg.focusWidget(), dlg.Edit_String);
        // Corrected, the same dialog answers.
        dlg.Edit_String->setText(QStringLiteral("42"));
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), mrOk);
        // Read as a double so that one check serves both the integer and the float rows.
        EXPECT_EQ(p.val1.toDouble(), 42.0);
    }
}

TEST(InputDialog, ValuesOfEachKind)
{
    // One block serves all the scopes below, and each accepted dialog overwrites the val1 of the
    // one before it.
    TjzqParam p;
    {
        TGloInputDlg dlg(nullptr, eIT_Integer, 7, {}, QStringLiteral("数"), &p);
        dlg.show();
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        // The type is checked as well as the value, because toInt() would also convert a string
        // "7".
        EXPECT_EQ(p.val1.typeId(), QMetaType::Int);
        EXPECT_EQ(p.val1.toInt(), 7);
    }
    {
        TGloInputDlg dlg(nullptr, eIT_Float, 0.5, {}, QStringLiteral("数"), &p);
        dlg.show();
        dlg.Edit_String->setText(QStringLiteral("-12.25"));
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        EXPECT_EQ(p.val1.typeId(), QMetaType::Double);
        // An exact comparison works here since -12.25 has an exact binary form.
        EXPECT_EQ(p.val1.toDouble(), -12.25);
    }
    {
        TGloInputDlg dlg(nullptr, eIT_Date, QDate(2024, 2, 29), {}, QStringLiteral("日期"), &p);
        dlg.show();
        EXPECT_TRUE(dlg.Layout_Date->isVisible());
        EXPECT_EQ(dlg.DateEdit_Date->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        EXPECT_EQ(p.val1, QVariant(QDate(2024, 2, 29)));
    }
    {
        // An initial value that cannot be read as a date makes the edit start at today; the
        // constructor does not throw.
        TGloInputDlg dlg(nullptr, eIT_Date, QStringLiteral("not a date"), {}, QStringLiteral("日期"), &p);
        EXPECT_EQ(dlg.DateEdit_Date->date(), QDate::currentDate());
    }
    {
        TGloInputDlg dlg(nullptr, eIT_Time, QTime(8, 30), {}, QStringLiteral("时间"), &p);
        dlg.show();
        EXPECT_EQ(dlg.TimeEdit_Time->displayFormat(), QStringLiteral("HH:mm"));
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        EXPECT_EQ(p.val1, QVariant(QTime(8, 30)));
    }
    {
        // The value is split over a date edit and a time edit and joined again on OK. Changing
        // only the time from 23:45 to 07:05 must keep the date.
        const QDateTime when(QDate(2023, 12, 31), QTime(23, 45));
        TGloInputDlg dlg(nullptr, eIT_DateTime, when, {}, QStringLiteral("日期时间"), &p);
        dlg.show();
        EXPECT_EQ(dlg.DateEdit_DateTime->date(), when.date());
        EXPECT_EQ(dlg.TimeEdit_DateTime->time(), when.time());
        dlg.TimeEdit_DateTime->setTime(QTime(7, 5));
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        EXPECT_EQ(p.val1, QVariant(QDateTime(QDate(2023, 12, 31), QTime(7, 5))));
    }
}

TEST(InputDialog, ListIndexOutsideTheRangeSelectsNothing)
{
    const QStringList items = {QStringLiteral("现金"), QStringLiteral("银行卡"), QStringLiteral("微信")};
    struct Case { QVariant extra; int selected; };
    // With three items the valid indexes are 0 to 2, so 3 is the first one too many. The string
    // "1" selects nothing either, although a QVariant could convert it to the number 1.
    const Case cases[] = {{5, -1}, {3, -1}, {-1, -1}, {QVariant(), -1}, {QStringLiteral("1"), -1}, {0, 0}, {2, 2}};
    for (const auto &c : cases) {
        TjzqParam p;
        TGloInputDlg dlg(nullptr, eIT_SingleList, items, c.extra, QStringLiteral("付款方式"), &p);
        dlg.show();
        EXPECT_EQ(dlg.ComboBox_SingleList->count(), 3);
        EXPECT_EQ(dlg.ComboBox_SingleList->maxVisibleItems(), 12);
        EXPECT_EQ(dlg.ComboBox_SingleList->currentIndex(), c.selected) << c.extra.toString().toStdString();
        QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
        // OK is accepted without a selection and answers -1, so callers must be ready for that
        // index.
        EXPECT_EQ(p.val1, QVariant(c.selected));
    }
}

TEST(InputDialog, EnterInTheListAnswersAtOnce)
{
    TjzqParam p;
    TGloInputDlg dlg(nullptr, eIT_SingleList, QStringList{QStringLiteral("甲"), QStringLiteral("乙")}, 1,
                     QStringLiteral("选择"), &p);
    dlg.show();
    QTest::keyClick(dlg.ComboBox_SingleList, Qt::Key_Return); // no 300 ms guard in the list
    EXPECT_EQ(dlg.result(), mrOk);
    // The answer is the index of the item, not its text.
    EXPECT_EQ(p.val1, QVariant(1));
}

TEST(InputDialog, TheListKindWithoutATextListIsACallerError)
{
    TjzqParam p;
    // The constructor itself throws, so no dialog comes into being. A string is not split at its
    // commas; the items must come as a string list.
    EXPECT_THROW(TGloInputDlg(nullptr, eIT_SingleList, QStringLiteral("a,b"), 0, QString(), &p), EPardexaError);
}

// --- the input boxes -------------------------------------------------------------

TEST(InputBox, TheRealDialogAnswersOkWithTheValue)
{
    // This block is shared beyond the test, so it is reset first; the value checked at the end
    // must come from this dialog.
    jzqUParam->EmptyValue();
    whenDialogShows<TGloInputDlg>([](TGloInputDlg *dlg) {
        dlg->Edit_String->setText(QStringLiteral("36"));
        // The release follows the opening within milliseconds and would be ignored without this.
        ageDialog(*dlg);
        QTest::keyRelease(dlg->Edit_String, Qt::Key_Return);
    });
    EXPECT_EQ(TjzqFunPack::DoInputBox(eIT_Integer, 1, {}, QStringLiteral("数量"), jzqUParam), mrOk);
    EXPECT_EQ(jzqUParam->val1, QVariant(36));
}

TEST(InputBox, CancelLeavesTheBlockUntouched)
{
    TjzqParam block;
    block.val1 = QStringLiteral("before");
    whenDialogShows<TGloInputDlg>([](TGloInputDlg *dlg) { QTest::mouseClick(dlg->Button_Cancle, Qt::LeftButton); });
    EXPECT_EQ(TjzqFunPack::DoInputBox(eIT_Text, QStringLiteral("x"), {}, QStringLiteral("备注"), &block), mrCancel);
    EXPECT_EQ(block.val1, QVariant(QStringLiteral("before")));
}

TEST(InputBox, CallBackGetsTheResultAndTheValue)
{
    whenDialogShows<TGloInputDlg>([](TGloInputDlg *dlg) { QTest::mouseClick(dlg->Button_OK, Qt::LeftButton); });
    int result = 0;
    QVariant value;
    // The locals are captured by reference and checked right after the call, which relies on the
    // callback having run before the call returns.
    TjzqFunPack::DoInputBoxCallBack(eIT_SingleList, QStringList{QStringLiteral("甲"), QStringLiteral("乙")}, 1,
                                    QStringLiteral("选择"), [&](int r, QVariant &v) {
                                        result = r;
                                        value = v;
                                    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(value, QVariant(1));
}

TEST(InputBox, TheResponderSeamAnswersWithoutADialog)
{
    QList<TInputBoxRequest> asked;
    // The responder takes the place of the dialog. It answers the float kind with mrOk and the
    // others with mrCancel, after setting a value that must then be dropped.
    TjzqFunPack::SetInputBoxResponder([&](const TInputBoxRequest &r, QVariant &value) {
        asked << r;
        if (r.kind == eIT_Float) {
            value = 19.5;
            return mrOk;
        }
        value = QStringLiteral("ignored");
        return mrCancel;
    });
    TjzqParam block;
    EXPECT_EQ(TjzqFunPack::DoInputBox(eIT_Float, 10.0, {}, QStringLiteral("新价格"), &block), mrOk);
    EXPECT_EQ(block.val1, QVariant(19.5));
    TjzqParam untouched;
    EXPECT_EQ(TjzqFunPack::DoInputBox(eIT_Text, QString(), {}, QStringLiteral("名称"), &untouched), mrCancel);
    EXPECT_FALSE(untouched.val1.isValid());
    int cbResult = 0;
    // The callback variant asks the same responder, which makes this the third request recorded in
    // asked.
    TjzqFunPack::DoInputBoxCallBack(eIT_Float, 1.0, {}, QStringLiteral("x"), [&](int r, QVariant &v) {
        cbResult = r;
        EXPECT_EQ(v, QVariant(19.5));
    });
    EXPECT_EQ(cbResult, mrOk);
    // The responder stays installed across calls and refers to the local list asked, so it must be
    // removed before the test ends. Left in place, it would also answer later tests.
    TjzqFunPack::SetInputBoxResponder(nullptr);
    // Fatal, because the elements are indexed next.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].prompt, QStringLiteral("新价格"));
    EXPECT_EQ(asked[0].inivalue, QVariant(10.0));
}

TEST(InputQueryMulti, TheRealDialogHandsBackTheTexts)
{
    whenDialogShows<QDialog>([](QDialog *dlg) {
        // Any dialog would match QDialog, so the name makes sure that this is the query before its
        // edits are used.
        ASSERT_EQ(dlg->objectName(), QStringLiteral("InputQueryDlg"));
        auto *user = dlg->findChild<QLineEdit *>(QStringLiteral("Edit_Query_0"));
        auto *secret = dlg->findChild<QLineEdit *>(QStringLiteral("Edit_Query_1"));
        EXPECT_EQ(user->text(), QStringLiteral("admin"));
        EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
        secret->setText(QStringLiteral("秘密"));
        // Closes the dialog with the result directly, without going through a button.
        dlg->done(mrOk);
    });
    int result = 0;
    QStringList values;
    // The character \x01 in front of the second prompt turns its edit into a password field. Only
    // one default is given for the two prompts; the second edit is filled by the action above.
    TjzqFunPack::InputQuery_Multi(QStringLiteral("登录"), {QStringLiteral("用户"), QStringLiteral("\x01密码")},
                                  {QStringLiteral("admin")}, [&](int r, const QStringList &v) {
                                      result = r;
                                      values = v;
                                  });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(values, (QStringList{QStringLiteral("admin"), QStringLiteral("秘密")}));
}

TEST(InputQueryMulti, TheResponderSeam)
{
    // The values arrive holding the defaults and are changed in place: 90 becomes 95, while the
    // untouched first entry comes back as it was.
    TjzqFunPack::SetInputQueryResponder([](const QString &caption, const QStringList &prompts, QStringList &values) {
        EXPECT_EQ(caption, QStringLiteral("会员规则"));
        EXPECT_EQ(prompts.size(), 2);
        values[1] = QStringLiteral("95");
        return mrOk;
    });
    QStringList got;
    TjzqFunPack::InputQuery_Multi(QStringLiteral("会员规则"), {QStringLiteral("名称"), QStringLiteral("折扣")},
                                  {QStringLiteral("金卡"), QStringLiteral("90")},
                                  [&](int, const QStringList &v) { got = v; });
    // Removed again, or the next query would be answered here instead of by a dialog.
    TjzqFunPack::SetInputQueryResponder(nullptr);
    EXPECT_EQ(got, (QStringList{QStringLiteral("金卡"), QStringLiteral("95")}));
}

TEST(Buttons, EnterPressesTheFocusedButtonOnce)
{
    // A plain widget, so QDialog's own handling of Enter plays no part in the rows that use it.
    QWidget window;
    auto *push = new QPushButton(QStringLiteral("存盘"), &window);
    auto *tool = new QToolButton(&window);
    auto *edit = new QLineEdit(&window);
    auto *check = new QCheckBox(QStringLiteral("共享"), &window);
    push->setGeometry(0, 0, 80, 30);
    tool->setGeometry(0, 40, 80, 30);
    edit->setGeometry(0, 80, 80, 30);
    check->setGeometry(0, 120, 80, 30);
    QDialog dialog;
    auto *dialogButton = new QPushButton(QStringLiteral("确认"), &dialog); // auto-default in a dialog
    TjzqParam p;
    TGloInputDlg input(nullptr, eIT_Text, QStringLiteral("abc"), {}, QStringLiteral("输入"), &p);
    window.show();
    dialog.show();
    input.show();

    // The focused widget and the button whose clicks are counted are separate columns: in the edit
    // row the focus is in the edit while push must stay unpressed. The expected 1 also catches a
    // double click, should both the dialog and the button react to one key.
    const struct {
        const char *what;
        QWidget *focus;
        QAbstractButton *button;
        Qt::Key key;
        int clicks;
    } cases[] = {
        {"a button in a window", push, push, Qt::Key_Return, 1},
        {"the keypad's Enter", push, push, Qt::Key_Enter, 1},
        {"a tool button", tool, tool, Qt::Key_Return, 1},
        {"a dialog's own button, once", dialogButton, dialogButton, Qt::Key_Return, 1},
        {"a dialog's button that is not auto-default", input.Button_Cancle, input.Button_Cancle, Qt::Key_Return, 1},
        {"an edit: no button pressed", edit, push, Qt::Key_Return, 0},
        {"a check box keeps to Space", check, check, Qt::Key_Return, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Three windows are open and only the active one can hold the keyboard focus, so the right
        // one is activated first. The wait lets the window system's events arrive.
        c.focus->window()->activateWindow();
        c.focus->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.focus->hasFocus(); }, 5000));
        int clicks = 0;
        const QMetaObject::Connection counted =
            QObject::connect(c.button, &QAbstractButton::clicked, [&] { ++clicks; });
        QTest::keyClick(c.focus, c.key);
        EXPECT_EQ(clicks, c.clicks);
        // The lambda refers to clicks, which ends with this pass, and push is counted in several
        // rows. A connection left over would write to a dead variable.
        QObject::disconnect(counted);
    }
}
