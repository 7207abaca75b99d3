// Glow and balloon marks, animations, the 3D switch, tab
// transitions, button groups, popup points and sorting by a column title.
#include "UControlEffects.h"
#include "UGridLink.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPauseAnimation>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Searches the direct children of the parent and leaves deeper ones out, so the size of the result
// tells how many objects of that name one control owns. Tests that expect a single one check the
// size, and .value(0) gives a null pointer when there is none.
template <typename T>
QList<T *> named(QObject *parent, const char *name)
{
    return parent->findChildren<T *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// Polls the condition every 10 ms until it holds or the time has run out. The condition is tested
// before the clock, so one that already holds gives true at once, whatever the limit.
bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        // qWait runs the event loop while it waits. Timers and animations move on only there, so a
        // plain sleep would leave the condition unchanged until the limit.
        QTest::qWait(10);
    }
    return true;
}

} // namespace

// The glow, its pulsing animation and its timer are children of the control and are found by their
// fixed names. A second call has to find these three again instead of adding new ones, so the
// pointers taken after the first call are still used after the second.
TEST(GlowEffect, TwoCallsMakeOneGlowAndTheSecondRestartsItsTime)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    form.show();
    TjzqFunPack::AppendGlowEffect(edit, 1.0, 0xFFFFD700);
    auto glows = named<TGlowEffect>(edit, "__GlobalGlowEffectSpecail_");
    // Stops the test here when the count is wrong, since the next line takes the first element.
    ASSERT_EQ(glows.size(), 1);
    TGlowEffect *glow = glows[0];
    EXPECT_EQ(edit->graphicsEffect(), glow);
    EXPECT_TRUE(glow->isEnabled());
    EXPECT_EQ(glow->GlowColor(), QColor::fromRgba(0xFFFFD700));
    // An empty list yields a null pointer here, which the assertion on both pointers below catches
    // before either is used.
    auto *anim = named<QSequentialAnimationGroup>(edit, "__GlobalGlowEffectAnimationSpecail_").value(0);
    auto *timer = named<QTimer>(edit, "__GlobalGlowEffectTimerSpecail_").value(0);
    ASSERT_TRUE(anim && timer);
    EXPECT_EQ(anim->state(), QAbstractAnimation::Running);

    // Part of the first second runs out, then the second call comes: it
    // keeps the one glow, takes the new colour and starts the time again.
    ASSERT_TRUE(waitFor([&] { return timer->remainingTime() <= 700; }, 30000));
    TjzqFunPack::AppendGlowEffect(edit, 1.0, 0xFFFF0000);
    // The wait above ended with at most 700 ms left of the 1000, so a larger value can only come
    // from a restarted timer.
    EXPECT_GT(timer->remainingTime(), 700);
    EXPECT_EQ(named<TGlowEffect>(edit, "__GlobalGlowEffectSpecail_").size(), 1);
    EXPECT_EQ(named<QTimer>(edit, "__GlobalGlowEffectTimerSpecail_").size(), 1);
    EXPECT_EQ(glow->GlowColor(), QColor::fromRgba(0xFFFF0000));
    EXPECT_TRUE(glow->isEnabled());
    // When its time is up the glow goes out and stops pulsing.
    EXPECT_TRUE(waitFor([&] { return !glow->isEnabled(); }, 30000));
    EXPECT_FALSE(timer->isActive());
    // The animation object still exists after the glow has gone out and is merely no longer
    // running, so a later call has something to start again.
    EXPECT_NE(anim->state(), QAbstractAnimation::Running);

    // An absent control: nothing happens, and nothing is left anywhere.
    TjzqFunPack::AppendGlowEffect(nullptr, 3, 0xFFFFD700);
    // Searches the whole tree below the form, not just direct children, so a glow attached in the
    // wrong place would be counted too. The one found is the edit's own.
    EXPECT_EQ(form.findChildren<TGlowEffect *>().size(), 1);
}

// One balloon belongs to the container, not to the control it points at. Later calls move it,
// change its text and show it again, so the pointers to the popup, its frame and its label stay
// valid through the whole test.
TEST(Balloon, OnePopupPerContainerPlacedBesideTheControl)
{
    QWidget form;
    form.resize(800, 600);
    auto *edit = new QLineEdit(&form);
    edit->setGeometry(50, 40, 200, 30);
    form.show();
    TjzqFunPack::BaloonPopup(&form, edit, QStringLiteral("请输入一个有效的整数"), TPlacement::Right);
    auto popups = named<TCalloutBalloon>(&form, "__GlobalHintSpecailPopup_");
    ASSERT_EQ(popups.size(), 1);
    TCalloutBalloon *popup = popups[0];
    EXPECT_TRUE(popup->isVisible());
    // The popup is a child of the form, which owns it, and yet a window of its own. Its pos() is
    // therefore in screen coordinates and is compared with the edit's rectangle mapped to the
    // screen.
    EXPECT_TRUE(popup->isWindow());
    const QRect onScreen(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    // QRect::right() is left + width - 1, so one more gives the first pixel beside the edit. With
    // x = 50 and width 200, right() is 249 and the popup starts at 250, counted from the form's
    // corner.
    EXPECT_EQ(popup->pos(), QPoint(onScreen.right() + 1, onScreen.top()));
    auto *calrect = popup->findChild<TCalloutRectangle *>(QStringLiteral("__GlobalHintSpecailCalrect_"));
    ASSERT_NE(calrect, nullptr);
    EXPECT_EQ(calrect->CalloutSide(), TCalloutRectangle::Side::Left); // points back at the edit
    auto *text = popup->findChild<QLabel *>(QStringLiteral("__GlobalHintSpecailText_"));
    EXPECT_EQ(text->text(), QStringLiteral("请输入一个有效的整数"));
    EXPECT_TRUE(waitFor([&] { return popup->Opacity() >= 1.0; }, 30000)) << "it fades in";

    // A new message replaces the old one in the same popup, now below.
    TjzqFunPack::BaloonPopup(&form, edit, QStringLiteral("身份证号包含无效字符"), TPlacement::Bottom);
    EXPECT_EQ(named<TCalloutBalloon>(&form, "__GlobalHintSpecailPopup_").size(), 1);
    // Read through the label pointer taken after the first call, which shows that the label was
    // kept and given a new text.
    EXPECT_EQ(text->text(), QStringLiteral("身份证号包含无效字符"));
    // The same rule downwards: y = 40 and height 30 give bottom() = 69, so the popup starts at 70,
    // in line with the edit's left side.
    EXPECT_EQ(popup->pos(), QPoint(onScreen.left(), onScreen.bottom() + 1));
    // The callout side is the opposite of the placement: a balloon below the edit points up, and
    // one to its right points left.
    EXPECT_EQ(calrect->CalloutSide(), TCalloutRectangle::Side::Top);

    // A click elsewhere closes it.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    // It closes with its container too.
    TjzqFunPack::BaloonPopup(&form, edit, QStringLiteral("again"), TPlacement::Right);
    EXPECT_TRUE(popup->isVisible());
    form.hide();
    EXPECT_FALSE(popup->isVisible());
}

// Covers the two ways a balloon goes without a click: a key press, and its own timer when the user
// does nothing.
TEST(Balloon, GoesAwayAtTheNextKeyOrByItself)
{
    QWidget form;
    form.resize(400, 300);
    auto *edit = new QLineEdit(&form);
    auto *button = new QPushButton(QStringLiteral("存盘"), &form);
    button->setGeometry(50, 80, 100, 30);
    form.show();
    // Looks the popup up anew at each use, so the checks do not depend on whether a later call
    // keeps the popup or makes another.
    auto balloon = [&] { return named<TCalloutBalloon>(&form, "__GlobalHintSpecailPopup_").value(0); };

    TjzqFunPack::BaloonPopup(&form, edit, QStringLiteral("请输入姓名"), TPlacement::Bottom);
    ASSERT_TRUE(balloon()->isVisible());
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_FALSE(balloon()->isVisible()) << "the next key closes it";

    // Untouched, it does not stay over the buttons below it: its clock runs
    // from the moment it shows (brought forward here) and then it goes.
    TjzqFunPack::BaloonPopup(&form, edit, QStringLiteral("请输入姓名"), TPlacement::Bottom);
    ASSERT_TRUE(balloon()->isVisible());
    auto *clock = balloon()->findChild<QTimer *>(QStringLiteral("__GlobalHintSpecailTimer_"));
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isActive());
    // Starting a running QTimer again with a new interval replaces the old one. With 0 it fires at
    // the next pass of the event loop, so the test need not sit through the real display time.
    clock->start(0);
    EXPECT_TRUE(waitFor([&] { return !balloon()->isVisible(); }, 30000));
    QTest::keyClick(edit, Qt::Key_B); // no balloon to close: nothing happens
    // The "a" is the key that closed the first balloon. It reached the edit as well, so closing
    // the balloon does not swallow the user's typing.
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

// Goes through the waiting, the immediate and the delayed form on one property. Each step starts
// from the value the step before it left: 1.0, then 0.0, then 0.5.
TEST(Animations, FloatAnimationsReachTheirValue)
{
    TGlowEffect target; // any object with a float property
    TjzqFunPack::AnimateFloatWait(&target, "Softness", 1.0, 0.15);
    EXPECT_DOUBLE_EQ(target.Softness(), 1.0) << "waits until the value is reached";

    TjzqFunPack::AnimateFloat(&target, "Softness", 0.0, 0.1, TAnimationType::Out, TInterpolationType::Quadratic);
    // No event loop has run since the call, so the animation has had no chance to move the value
    // away from 1.0.
    EXPECT_DOUBLE_EQ(target.Softness(), 1.0); // returns at once
    // The comparison is exact on purpose: the animation must end on the target value itself and
    // not just close to it.
    EXPECT_TRUE(waitFor([&] { return target.Softness() == 0.0; }, 30000));

    // Delayed: the value holds while the pause runs, then moves.
    TjzqFunPack::AnimateFloatDelay(&target, "Softness", 0.5, 0.05, 0.6);
    auto *delayed = target.findChild<QSequentialAnimationGroup *>();
    ASSERT_NE(delayed, nullptr);
    // The delay is a pause placed in front of the property animation in a sequential group. While
    // the pause is the current step, nothing writes to the property.
    EXPECT_TRUE(qobject_cast<QPauseAnimation *>(delayed->currentAnimation()));
    EXPECT_DOUBLE_EQ(target.Softness(), 0.0);
    EXPECT_TRUE(waitFor([&] { return target.Softness() == 0.5; }, 30000));

    TjzqFunPack::AnimateFloatWait(&target, "NoSuchProperty", 1, 0.1); // nothing to animate: returns
    TjzqFunPack::AnimateFloatWait(nullptr, "Softness", 1, 0.1);
    // Both refused calls came back without waiting for an animation that does not exist, and the
    // value from the delayed step is untouched.
    EXPECT_DOUBLE_EQ(target.Softness(), 0.5);
}

// The effect blocks until the turn is over and runs the event loop meanwhile. The state in the
// middle of the turn can thus be seen only from a timer, while the state after it is checked right
// after the call.
TEST(Switch3D, TurnsAScreenshotAndGivesTheControlBack)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *panel = new QLabel(QStringLiteral("人员信息"), &form);
    layout->addWidget(panel);
    form.resize(300, 200);
    form.show();
    const QRect before = panel->geometry();
    bool sawLayer = false;
    // Has to be queued before the effect starts, because the next line returns only when the turn
    // is finished. The timer fires inside the effect's own event loop, when the layer is up and
    // the control is hidden.
    QTimer::singleShot(0, &form, [&] {
        auto *layer = form.findChild<TTurningLayer *>(QStringLiteral("__Switch3DLayer_"));
        // The layer must cover exactly the rectangle the control had, or the picture would jump
        // when the turn begins.
        sawLayer = layer && layer->isVisible() && !panel->isVisible() && layer->geometry() == before;
    });
    TjzqFunPack::ControlSwitch3DEffect(panel, QStringLiteral("x"), 0.6);
    EXPECT_TRUE(sawLayer) << "the turning picture stands in for the control while it turns";
    EXPECT_TRUE(panel->isVisible());
    // A layout normally gives the room of a hidden widget to the others, so hiding the control for
    // the turn could have moved or resized it.
    EXPECT_EQ(panel->geometry(), before); // the layout kept its place
    // The layer is already gone when the call returns, with no further pass of the event loop
    // needed.
    EXPECT_EQ(form.findChild<TTurningLayer *>(), nullptr);

    // The layer is a child of the control's parent, so a control without a parent has no place to
    // put one.
    QLabel orphan(QStringLiteral("no parent"));
    TjzqFunPack::ControlSwitch3DEffect(&orphan, QStringLiteral("Y"), 0.2); // nothing to do
    TjzqFunPack::ControlSwitch3DEffect(nullptr, QStringLiteral("Y"), 0.2);
    EXPECT_TRUE(orphan.findChildren<TTurningLayer *>().isEmpty());
}

// Renders the layer straight into images, without showing a window or running an animation, and
// probes single pixels. The layer is as large as its picture, 100 x 60, so the centre of the turn
// is at (50, 30).
TEST(Switch3D, TheLayerDrawsThePerspectiveTurn)
{
    QWidget host;
    QPixmap shot(100, 60);
    shot.fill(Qt::red);
    TTurningLayer layer(&host, shot);
    layer.resize(100, 60);
    const QImage flat = layer.grab().toImage();
    EXPECT_EQ(flat.pixelColor(50, 30).red(), 255);
    // An opacity of 0.8 gives an alpha of about 0.8 x 255 = 204. The limit of 150 leaves room for
    // rounding, yet fails if the picture is missing.
    EXPECT_GT(flat.pixelColor(50, 30).alpha(), 150); // drawn at opacity 0.8
    // At 90 degrees about the vertical axis the picture shrinks to a line at x = 50, so x = 10
    // must be fully transparent.
    layer.SetRotationAngleY(90); // edge on: nothing left in the left quarter
    const QImage edge = layer.grab().toImage();
    EXPECT_EQ(edge.pixelColor(10, 30).alpha(), 0);
    // Back to the flat position first, so that the next image shows the effect of the distance
    // alone.
    layer.SetRotationAngleY(0);
    layer.SetPositionZ(500); // farther away: smaller
    const QImage far = layer.grab().toImage();
    // The picture shrinks towards its centre, which uncovers the corner at (2, 2), while the
    // centre at (50, 30) stays covered.
    EXPECT_EQ(far.pixelColor(2, 2).alpha(), 0);
    EXPECT_GT(far.pixelColor(50, 30).alpha(), 150);
}

// The page changes at once and the slide runs on afterwards as a child of the tab widget. Its
// direction follows from the old and the new index: 2 to 0 is backwards, 0 to 1 is forwards.
TEST(Navigation, SwitchToTabSlidesForwardsOrBackwards)
{
    QTabWidget tabs;
    for (const char *name : {"挂号", "收费", "发药"})
        tabs.addTab(new QLabel(QString::fromUtf8(name)), QString::fromUtf8(name));
    tabs.resize(400, 300);
    tabs.show();
    // Selected directly, without a transition, so that the first switch starts from the last page
    // and has to go back.
    tabs.setCurrentIndex(2);
    TjzqFunPack::SwitchToTabWithTransition(&tabs, tabs.widget(0));
    EXPECT_EQ(tabs.currentIndex(), 0);
    auto *slide = tabs.findChild<TSlideTransition *>(QStringLiteral("__TabSlideTransition_"));
    ASSERT_NE(slide, nullptr);
    EXPECT_TRUE(slide->Backwards());
    TjzqFunPack::SwitchToTabWithTransition(&tabs, tabs.widget(1));
    EXPECT_EQ(tabs.currentIndex(), 1);
    // Looked up again, because the second switch came while the first slide could still be
    // running, and the earlier pointer may no longer be the slide in use.
    slide = tabs.findChild<TSlideTransition *>(QStringLiteral("__TabSlideTransition_"));
    ASSERT_NE(slide, nullptr);
    EXPECT_FALSE(slide->Backwards());
    // The slide removes itself when it has finished. The check after it relies on this: a slide
    // found there could only come from the call on the active page.
    EXPECT_TRUE(waitFor([&] { return tabs.findChild<TSlideTransition *>() == nullptr; }, 2000));
    TjzqFunPack::SwitchToTabWithTransition(&tabs, tabs.widget(1)); // already active: nothing
    EXPECT_EQ(tabs.findChild<TSlideTransition *>(), nullptr);
    QLabel stranger;
    TjzqFunPack::SwitchToTabWithTransition(&tabs, &stranger);
    // A widget that is not a page of the tabs is ignored, and the current page stays.
    EXPECT_EQ(tabs.currentIndex(), 1);

    QStackedWidget stack;
    stack.addWidget(new QLabel(QStringLiteral("a")));
    stack.addWidget(new QLabel(QStringLiteral("b")));
    stack.show();
    // The same function takes a stacked widget, which has pages but no tab bar.
    TjzqFunPack::SwitchToTabWithTransition(&stack, stack.widget(1));
    EXPECT_EQ(stack.currentIndex(), 1);
}

// Before the call the first button is down and the third is up, so the call has to release the one
// and also press the other.
TEST(Navigation, ButtonGroupsActingAsTabs)
{
    QWidget bar;
    QList<QToolButton *> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons << new QToolButton(&bar);
        buttons.last()->setCheckable(true);
    }
    // The nested button is a grandchild of the bar. It is checked beforehand, so a search through
    // all levels would release it and fail the last check.
    auto *inner = new QWidget(&bar);
    auto *nested = new QToolButton(inner);
    nested->setCheckable(true);
    nested->setChecked(true);
    buttons[0]->setChecked(true);
    TjzqFunPack::UnpressedAllOtherButtonsExcept(&bar, buttons[2]);
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_TRUE(buttons[2]->isChecked());
    EXPECT_TRUE(nested->isChecked()); // only direct children count
}

// The menu point is the lower left corner of the control in screen coordinates, and the parent
// form is the top window above it, here two levels up.
TEST(Navigation, PopupPointAndParentForm)
{
    QWidget form;
    form.setGeometry(100, 120, 400, 300);
    auto *box = new QWidget(&form);
    box->setGeometry(10, 20, 80, 30);
    auto *button = new QToolButton(box);
    button->setGeometry(5, 4, 40, 25);
    form.show();
    EXPECT_EQ(TjzqFunPack::GetControlPopupMenu_PopupPointF(button), QPointF(button->mapToGlobal(QPoint(0, 25))));
    // Adds up the offsets inside the form: 10 + 5 = 15 across, and 20 + 4 + 25 = 49 down, where 25
    // is the button's height.
    EXPECT_EQ(TjzqFunPack::GetControlPopupMenu_PopupPointF(button) - QPointF(form.mapToGlobal(QPoint(0, 0))),
              QPointF(15, 49));
    EXPECT_EQ(TjzqFunPack::GetControlParentForm(button), &form);
    EXPECT_EQ(TjzqFunPack::GetControlParentForm(nullptr), nullptr);
    // Without a control the point is the default (0, 0), and no widget is touched.
    EXPECT_EQ(TjzqFunPack::GetControlPopupMenu_PopupPointF(nullptr), QPointF());
}

// --- the grid link and sorting by a column title -----------------------------

namespace {
// Three patients, appended in an order that none of the sorted results below repeats, so a sort
// that did nothing would show. The fourth column is bound to a field the dataset does not have,
// for the tests of a refused index.
struct PatientList {
    PatientList()
    {
        data.SetFields({{QStringLiteral("XM"), QMetaType::QString}, {QStringLiteral("NL"), QMetaType::Int},
                        {QStringLiteral("CSRQ"), QMetaType::QDate}});
        data.Open();
        data.AppendRecord({QStringLiteral("王五"), 40, QDate(1984, 1, 1)});
        data.AppendRecord({QStringLiteral("张三"), 8, QDate(2016, 5, 2)});
        data.AppendRecord({QStringLiteral("李四"), 65, QDate(1959, 9, 9)});
        link.SetDataSource(&data);
        link.SetColumns({{QStringLiteral("姓名"), QStringLiteral("XM")}, {QStringLiteral("年龄"), QStringLiteral("NL")},
                         {QStringLiteral("出生日期"), QStringLiteral("CSRQ")}, {QStringLiteral("坏列"), QStringLiteral("NOPE")}});
    }
    // Reads the first field of the rows in the order and selection the dataset shows at the
    // moment, so index and filter both have their effect on it.
    QStringList names() const
    {
        QStringList out;
        for (int r = 0; r < data.RecordCount(); ++r)
            out << data.Value(r, 0).toString();
        return out;
    }
    // Declared before the link, which is given its address. Members are destroyed in reverse
    // order, so the link goes first and does not outlive its dataset.
    TMemDataSet data;
    TLinkGridToDataSource link;
};
} // namespace

TEST(GridTitleClick, AscendingOnOneColumnThenAnotherColumnSortsItDescending)
{
    PatientList list;
    list.data.SetIndexFieldNames(QStringLiteral("XM:A"));
    // Column 1 is bound to NL. The index so far was on another field, ascending, and the new one
    // comes out descending: 65, 40, 8.
    TjzqFunPack::OrderByFieldOnGridTitleClick(&list.link, 1);
    EXPECT_EQ(list.data.IndexFieldNames(), QStringLiteral("NL:D"));
    EXPECT_EQ(list.names(), (QStringList{QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三")}));
    TjzqFunPack::OrderByFieldOnGridTitleClick(&list.link, 1); // the next click turns it round
    EXPECT_EQ(list.data.IndexFieldNames(), QStringLiteral("NL:A"));
    EXPECT_EQ(list.names(), (QStringList{QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("李四")}));
    // Another change of column away from an ascending index, and again the result is descending:
    // 2016 comes before 1984 and 1959.
    TjzqFunPack::OrderByFieldOnGridTitleClick(&list.link, 2);
    EXPECT_EQ(list.data.IndexFieldNames(), QStringLiteral("CSRQ:D"));
    EXPECT_EQ(list.names().first(), QStringLiteral("张三"));
}

TEST(GridTitleClick, OutsideTheColumnsOrARefusedIndexChangesNothing)
{
    PatientList list;
    list.data.SetIndexFieldNames(QStringLiteral("NL"));
    const QStringList before = list.names();
    TjzqFunPack::OrderByFieldOnGridTitleClick(&list.link, -1);
    // The columns are 0 to 3, so -1 and 4 are the nearest values outside on either side.
    TjzqFunPack::OrderByFieldOnGridTitleClick(&list.link, 4);
    TjzqFunPack::OrderByFieldOnGridTitleClick(nullptr, 0);
    EXPECT_EQ(list.data.IndexFieldNames(), QStringLiteral("NL"));
    TjzqFunPack::OrderByFieldOnGridTitleClick(&list.link, 3); // bound to a field the dataset lacks
    // The column exists but its field does not, so the new index is refused and the old one stays
    // in force along with its order.
    EXPECT_EQ(list.data.IndexFieldNames(), QStringLiteral("NL"));
    EXPECT_EQ(list.names(), before);
    // The controls must be enabled again on the refused path too, or the grid would stop following
    // the dataset.
    EXPECT_FALSE(list.data.ControlsDisabled());
}

// The link is the grid's model and ties the current row to the current record both ways: a
// selection in the grid moves the dataset, and a sort of the dataset moves the grid's selection.
TEST(GridLink, TheGridShowsTheBoundColumnsAndFollowsTheCurrentRecord)
{
    PatientList list;
    QTableView grid;
    list.link.SetGridControl(&grid);
    grid.show();
    EXPECT_EQ(list.link.columnCount(), 4);
    EXPECT_EQ(list.link.headerData(1, Qt::Horizontal).toString(), QStringLiteral("年龄"));
    EXPECT_EQ(list.link.data(list.link.index(1, 2)).toString(), QStringLiteral("2016-05-02"));
    grid.setCurrentIndex(list.link.index(2, 0));
    EXPECT_EQ(list.data.RecNo(), 2);
    // Sorting keeps the same record current.
    list.data.SetIndexFieldNames(QStringLiteral("NL:D"));
    // The record with age 65 was at row 2 and moves to row 0 under the descending index. The
    // record number changes with it, so the same patient stays current.
    EXPECT_EQ(list.data.Value(list.data.RecNo(), 0).toString(), QStringLiteral("李四"));
    EXPECT_EQ(grid.currentIndex().row(), list.data.RecNo());
    EXPECT_EQ(list.link.data(list.link.index(0, 0)).toString(), QStringLiteral("李四"));
}

// The filter decides which rows are shown and the index in which order. Rows it refuses stay
// stored, which the count at the end proves.
TEST(GridLink, AFilterShowsItsRowsInTheIndexsOrderAndKeepsTheOthers)
{
    PatientList list;
    QTableView grid;
    list.link.SetGridControl(&grid);
    list.data.SetIndexFieldNames(QStringLiteral("NL:D"));
    // The filter gets the values of one row in the order of the fields, so row[0] is XM.
    list.data.SetFilter([](const QVector<QVariant> &row) { return row[0].toString() != QStringLiteral("李四"); });
    EXPECT_EQ(list.names(), (QStringList{QStringLiteral("王五"), QStringLiteral("张三")}));
    EXPECT_EQ(list.link.rowCount(), 2);
    EXPECT_EQ(list.data.RecNo(), 0);
    // Sorting sorts the shown rows; a new row shows only when the filter takes it.
    list.data.SetIndexFieldNames(QStringLiteral("NL:A"));
    EXPECT_EQ(list.names(), (QStringList{QStringLiteral("张三"), QStringLiteral("王五")}));
    list.data.AppendRecord({QStringLiteral("李四"), 1, QDate(2020, 1, 1)});
    list.data.AppendRecord({QStringLiteral("赵六"), 2, QDate(2020, 1, 1)});
    // The appended row has age 2 and yet stands last: an append goes to the end and does not sort
    // again. The other new row was refused by the filter.
    EXPECT_EQ(list.names(), (QStringList{QStringLiteral("张三"), QStringLiteral("王五"), QStringLiteral("赵六")}));
    list.data.SetFilter([](const QVector<QVariant> &) { return false; });
    EXPECT_EQ(list.data.RecordCount(), 0);
    // With no row shown there is no current record, which is expressed as -1.
    EXPECT_EQ(list.data.RecNo(), -1);
    // Rows appended in one go under a filter are kept for when it lifts.
    list.data.AppendRecords({{QStringLiteral("孙七"), 3, QDate(2020, 1, 1)}, {QStringLiteral("周八"), 4, QDate(2020, 1, 1)}});
    EXPECT_EQ(list.data.RecordCount(), 0);
    list.data.SetFilter({});
    // Three rows from the start, two appended one by one and two in one go make 7, including those
    // the filter hid when they came.
    EXPECT_EQ(list.data.RecordCount(), 7);
    EXPECT_TRUE(list.names().contains(QStringLiteral("李四")));
    EXPECT_TRUE(list.names().contains(QStringLiteral("周八")));
}

// The default texts of dates and of dates with times are Qt's own formatting
// of "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss", whatever the date; a field's own
// display format still goes through Qt.
TEST(GridLink, DatesShowAsQtFormatsThemForAnyDate)
{
    // Takes in a leap day, years that need leading zeros, the last year of four digits, one of
    // five, a negative year and an invalid date.
    const QDate dates[] = {QDate(2024, 2, 29), QDate(1, 1, 1),     QDate(999, 12, 31), QDate(9999, 12, 31),
                           QDate(10000, 1, 1), QDate(-44, 3, 15), QDate()};
    // Two of the times carry milliseconds. The formats have no place for them, so they must be
    // dropped without rounding 23:59:59.999 up to the next day.
    const QTime times[] = {QTime(0, 0), QTime(9, 5, 7, 123), QTime(23, 59, 59, 999)};
    TMemField custom{QStringLiteral("SJ_CUSTOM"), QMetaType::QDateTime};
    custom.DisplayFormat = QStringLiteral("yy/M/d H:m");
    TMemDataSet data;
    data.SetFields({{QStringLiteral("RQ"), QMetaType::QDate}, {QStringLiteral("SJ"), QMetaType::QDateTime}, custom});
    data.Open();
    QVector<QVector<QVariant>> rows;
    // Every date is combined with every time, 7 x 3 = 21 rows. The row after the loop has a
    // date-time made from neither date nor time.
    for (const QDate &d : dates)
        for (const QTime &t : times)
            rows.append({d, QDateTime(d, t), QDateTime(d, t)});
    rows.append({QDate(), QDateTime(), QDateTime()});
    data.AppendRecords(rows);
    for (int r = 0; r < data.RecordCount(); ++r) {
        const QDate d = data.Value(r, 0).toDate();
        const QDateTime at = data.Value(r, 1).toDateTime();
        // Names the date-time in the message when a check fails, since the loop runs over many
        // rows with the same three checks.
        SCOPED_TRACE(at.toString(Qt::ISODateWithMs).toStdString());
        // The expected text is made by Qt from the value the dataset gives back. An invalid date
        // gives an empty text in Qt, so the dataset has to show an empty one as well.
        EXPECT_EQ(data.DisplayText(r, 0), d.toString(QStringLiteral("yyyy-MM-dd")));
        EXPECT_EQ(data.DisplayText(r, 1), at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        EXPECT_EQ(data.DisplayText(r, 2), at.toString(QStringLiteral("yy/M/d H:m")));
    }
    // One text written out in full, so that the test does not rest only on comparing two computed
    // results.
    EXPECT_EQ(data.DisplayText(0, 1), QStringLiteral("2024-02-29 00:00:00"));
}
