// Grouped pick menus and the record-content preset window: the menu tree
// for the grouping cases, the preset menu's configure button, and the
// window's add, edit, delete and preview.
#include "PickerWindowTest.h"

#include "UBingLiNeiRongYuSheFrm.h"
#include "UMain3DScene.h"
#include "UPickMenus.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QTableView>
#include <QTest>
#include <QWidgetAction>

namespace {

// The menu as an indented outline: "[title]" for the title item, "+name" for
// a group (its content indented below it), plain text for an item.
QStringList outline(QMenu *menu, const QString &indent = QString())
{
    // Each recursion passes on an indent two blanks longer, so the leading blanks give the depth:
    // a row with levels A and C and the text T1 becomes "+A", "  +C", "    T1".
    QStringList lines;
    for (QAction *a : menu->actions()) {
        // A title is recognised by being a widget action, whatever its text, so this test comes
        // before the ones that read a submenu or a caption.
        if (qobject_cast<QWidgetAction *>(a))
            lines << indent + QStringLiteral("[title]");
        else if (a->menu())
            lines << indent + QStringLiteral("+") + a->text() << outline(a->menu(), indent + QStringLiteral("  "));
        else
            lines << indent + a->text();
    }
    return lines;
}

// Rows (DALEI, ZHONGLEI, XIAOLEI, NEIRONG) as a preset list hands them over.
TQueryRows presetRows(const QVector<QStringList> &rows)
{
    TQueryRows r;
    r.Fields = {QStringLiteral("LIUSHUISN"), QStringLiteral("DALEI"), QStringLiteral("ZHONGLEI"),
                QStringLiteral("XIAOLEI"), QStringLiteral("NEIRONG")};
    // Keys count up from 1 in row order. The second row therefore has key 2, which the click test
    // relies on.
    int key = 0;
    for (const QStringList &row : rows) {
        QVector<QVariant> values{++key};
        // An empty string becomes a typed null, as an unfilled database column would arrive, so
        // the grouping cases cover null levels and not just empty text.
        for (const QString &v : row)
            values << (v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v));
        r.Rows << values;
    }
    return r;
}

QStringList build(QMenu &menu, const TQueryRows &rows)
{
    // The reader holds its own copy of the rows, so it does not depend on the caller's variable.
    // The names passed after it say which field holds the key, the three levels and the text.
    TPickMenus::CreatePopupMenuByABCOrder(&menu, nullptr, [rows] { return rows; }, nullptr, nullptr, QString(),
                                          QString(), QString(), QStringLiteral("LIUSHUISN"), QStringLiteral("DALEI"),
                                          QStringLiteral("ZHONGLEI"), QStringLiteral("XIAOLEI"),
                                          QStringLiteral("NEIRONG"), -1, true);
    return outline(&menu);
}

} // namespace

// Adds nothing to the base fixture; it gives the menu tests a suite name of their own.
class PickMenus : public PickerWindowTest
{
};

TEST_F(PickMenus, GroupingCasesGiveTheseMenuTrees)
{
    // One grouping case: the name is printed on failure, each row holds three levels and the text,
    // and the tree is what outline must return.
    struct Case {
        const char *name;
        QVector<QStringList> rows;
        QStringList tree;
    };
    // Rows are grouped in the order they come, and a group goes on only while the next row has the
    // same levels. A, B, A therefore gives three groups, since the builder does not go back to the
    // first A. Names are compared without surrounding blanks, an empty level is skipped rather
    // than shown as a blank group, and a second level belongs to its first level, so M under A and
    // M under B stay apart.
    const QVector<Case> cases = {
        {"two in X then one without levels",
         {{"X", "", "", "T1"}, {"X", "", "", "T2"}, {"", "", "", "T3"}},
         {"[title]", "+X", "  T1", "  T2", "T3"}},
        {"a level skipped in the middle",
         {{"A", "", "C", "T1"}},
         {"[title]", "+A", "  +C", "    T1"}},
        {"the same second level under two first levels",
         {{"A", "M", "", "T1"}, {"B", "M", "", "T2"}},
         {"[title]", "+A", "  +M", "    T1", "+B", "  +M", "    T2"}},
        {"a first level that comes back opens a second group",
         {{"A", "", "", "T1"}, {"B", "", "", "T2"}, {"A", "", "", "T3"}},
         {"[title]", "+A", "  T1", "+B", "  T2", "+A", "  T3"}},
        {"blanks around names do not make new groups",
         {{" A", "M ", "", "T1"}, {"A ", " M", "", "T2"}},
         {"[title]", "+A", "  +M", "    T1", "    T2"}},
        {"no rows: the title alone", {}, {"[title]"}},
    };
    for (const Case &c : cases) {
        // A fresh menu for each case, because building appends to the menu and earlier actions
        // would show up in the next outline.
        QMenu menu;
        EXPECT_EQ(build(menu, presetRows(c.rows)), c.tree) << c.name;
    }
}

TEST_F(PickMenus, ItemsCarryTheirKeyAndClicksReachTheCaller)
{
    QMenu menu;
    QList<QPair<QString, int>> clicked;
    const TQueryRows rows = presetRows({{"", "", "", "咳嗽三天"}, {"", "", "", "发热一天"}});
    // The fourth argument is called with the clicked action. Text and key are both read from that
    // action, so the caller needs no table of its own to find the preset.
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(
        &menu, nullptr, [rows] { return rows; },
        [&](QAction *a) { clicked.append({a->text(), a->data().toInt()}); }, QStringLiteral("病史主诉"),
        QStringLiteral("张三"));
    TMenuTitleItem *title = TPickMenus::TitleItemOf(&menu);
    ASSERT_NE(title, nullptr);
    // The caption is the last argument, here a name, and not the subject passed before it.
    EXPECT_EQ(title->Caption(), QStringLiteral("张三"));
    EXPECT_TRUE(title->Raised());
    ASSERT_NE(title->ConfigButton(), nullptr);
    EXPECT_EQ(title->ConfigButton()->text(), QStringLiteral("改"));
    // Action 0 is the title and neither row has a level, so index 2 is the second row, whose key
    // is 2.
    menu.actions().at(2)->trigger();
    EXPECT_EQ(clicked, (QList<QPair<QString, int>>{{QStringLiteral("发热一天"), 2}}));

    // Without a subject, rows or menu nothing is added, not even the title.
    QMenu empty;
    // The same menu serves all the calls below. That works because the first three must leave it
    // empty, so its emptiness has to be checked before the call that does add a title.
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(&empty, nullptr, [rows] { return rows; }, nullptr, QString(),
                                                  QString());
    EXPECT_TRUE(empty.actions().isEmpty());
    // Rows that cannot be read or lack the text field add nothing either.
    TPickMenus::CreatePopupMenuByABCOrder(&empty, nullptr, []() -> TQueryRows { throw std::runtime_error("down"); },
                                          nullptr, nullptr, QString(), QString(), QString(), QString(), QString(),
                                          QString(), QString(), QStringLiteral("NEIRONG"), -1, false);
    // Here the rows can be read and only the named text field is absent. The reader in the call
    // before throws, and that exception has to be caught inside the builder or it would end this
    // test.
    TPickMenus::CreatePopupMenuByABCOrder(&empty, nullptr, [rows] { return rows; }, nullptr, nullptr, QString(),
                                          QString(), QString(), QString(), QString(), QString(), QString(),
                                          QStringLiteral("NO_SUCH_FIELD"), -1, false);
    EXPECT_TRUE(empty.actions().isEmpty());
    // The flat title has the default text.
    TPickMenus::CreatePopupMenuByABCOrder(&empty, nullptr, [rows] { return rows; }, nullptr, nullptr, QString(),
                                          QString(), QString(), QString(), QString(), QString(), QString(),
                                          QStringLiteral("NEIRONG"), -1, false);
    // Asserted before the title is used, since the lines below dereference it.
    ASSERT_NE(TPickMenus::TitleItemOf(&empty), nullptr);
    EXPECT_EQ(TPickMenus::TitleItemOf(&empty)->Caption(), QStringLiteral("快捷选择"));
    // The flat title has no configure button, so code that wants the button has to check for null.
    EXPECT_EQ(TPickMenus::TitleItemOf(&empty)->ConfigButton(), nullptr);
    // An unset value also converts to 0, so this shows that no row key got in: the first row's key
    // would have been 1.
    EXPECT_EQ(empty.actions().at(1)->data().toInt(), 0); // no key field
}

// The raised title is a 3D text seen by a camera that sways: from one side
// the letters' left edge is nearer and looks taller, from the other side the
// right edge; the painted view (no OpenGL on this platform) draws it.
TEST(MenuTitle, TheRaisedTitleIsA3DTextSeenFromTheSwayingCamera)
{
    // The title stands alone here, with no menu to lay it out, so it is given its preferred size
    // by hand.
    TMenuTitleItem title(QStringLiteral("病史主诉"), true);
    title.resize(title.sizeHint());
    title.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&title));
    // The animation moves the camera by itself. It has to stand still, or the sway set below could
    // change before the edges are measured.
    title.Animation()->stop();
    ASSERT_NE(title.Scene(), nullptr);
    ASSERT_NE(title.Text3D(), nullptr);
    ASSERT_NE(title.Viewport3D(), nullptr);
    EXPECT_FALSE(title.UsesOpenGL());
    EXPECT_TRUE(title.Viewport3D()->inherits("TMain3DPaintedView"));
    // Mouse events pass through the 3D view to the title underneath, so the view does not swallow
    // clicks.
    EXPECT_TRUE(title.Viewport3D()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The front face is found by its object name, so renaming that object breaks this test
    // although the drawing stays the same.
    TMain3DObject *front = title.Text3D()->findChild<TMain3DObject *>(QStringLiteral("Text3D1_Front"));
    ASSERT_NE(front, nullptr);
    const QSize view = title.Viewport3D()->size();
    // The heights of the text's left and right edges on the screen.
    auto edges = [&] {
        QPointF corners[4];
        // Corners are taken from the centre of the face in the order left bottom, left top, right
        // bottom, right top. Screen y grows downwards, so bottom minus top gives a positive height
        // for each side.
        const QVector3D half = front->Size() / 2;
        const QVector3D at[4] = {{-half.x(), -half.y(), 0}, {-half.x(), half.y(), 0}, {half.x(), -half.y(), 0}, {half.x(), half.y(), 0}};
        // EXPECT and not ASSERT, because a fatal assertion returns void and this lambda returns a
        // pair.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(title.Scene()->Project(front->WorldMatrix().map(at[i]), view, corners[i]));
        return std::pair{corners[0].y() - corners[1].y(), corners[2].y() - corners[3].y()};
    };
    // At -6 the camera stands to the left, so the left edge is nearer and projects taller. At 6
    // the same measurement must come out the other way round, which a flat picture could not do.
    title.SetSwayX(-6);
    const auto [leftFromLeft, rightFromLeft] = edges();
    title.SetSwayX(6);
    const auto [leftFromRight, rightFromRight] = edges();
    EXPECT_GT(leftFromLeft, rightFromLeft) << "seen from the left, the left edge is nearer";
    EXPECT_GT(rightFromRight, leftFromRight) << "seen from the right, the right edge is nearer";
    // The sway value is the camera's x position itself, with no scaling in between.
    EXPECT_DOUBLE_EQ(title.Scene()->CameraPosition_X(), 6);
    // What the view draws: the text's green on the band, and none of it cut
    // at the view's edges, from either side.
    for (double sway : {-6.0, 6.0}) {
        title.SetSwayX(sway);
        // The picture is grabbed again for each sway, and all later measures use its own width and
        // height, not the widget's.
        const QImage picture = title.Viewport3D()->grab().toImage();
        auto green = [&](const QRect &area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c = picture.pixelColor(x, y);
                    // A pixel counts as green when its green exceeds both red and blue by more
                    // than 40. (60, 150, 80) counts, while a pale (200, 230, 200) does not, so the
                    // band is not taken for letters.
                    count += c.green() > c.red() + 40 && c.green() > c.blue() + 40;
                }
            return count;
        };
        // More than a twentieth of the picture must be green; a picture of 200 by 40 pixels needs
        // over 400 such pixels.
        EXPECT_GT(green(picture.rect()), picture.width() * picture.height() / 20) << sway;
        const int w = picture.width(), h = picture.height();
        // Four strips one pixel wide along the borders. The corner pixels fall into two strips
        // each, which does not matter because the sum has to be zero.
        EXPECT_EQ(green(QRect(0, 0, w, 1)) + green(QRect(0, h - 1, w, 1)) + green(QRect(0, 0, 1, h))
                      + green(QRect(w - 1, 0, 1, h)),
                  0)
            << "letters cut at the edge, sway " << sway;
    }

    // The flat title has no scene.
    TMenuTitleItem flat(QStringLiteral("快捷选择"), false);
    // Both accessors return null for a flat title, so callers must check before using them.
    EXPECT_EQ(flat.Scene(), nullptr);
    EXPECT_EQ(flat.Viewport3D(), nullptr);
}

TEST_F(PickMenus, ConfigureButtonOpensThePresetWindowOnTheMenusSubjectForTheLoggedInOperator)
{
    dm().BingLiNeiRongYuShe_ZengJia(&usd, QStringLiteral("病史主诉"));
    TmyUserSecurityData other;
    other.UserSN = kOtherDoctor;
    // A preset of another operator on the same subject. Without it, a window that listed
    // everybody's presets would also show one row.
    dm().BingLiNeiRongYuShe_ZengJia(&other, QStringLiteral("病史主诉"));
    QMenu menu;
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(
        &menu, nullptr, [this] { return dm().ReadRecordPresetsForMenu(1, QStringLiteral("病史主诉")); }, nullptr,
        QStringLiteral("病史主诉"), QString());
    QString subject;
    // Starts at -1, a count no list can have, so the check below fails if the window never opened.
    int rows = -1;
    // The click does not return while the preset window is open, so the second lambda inspects the
    // window meanwhile. It copies out what the test needs and closes the window, as the window
    // must not be touched afterwards.
    const int result = withModal(
        [&] {
            TPickMenus::TitleItemOf(&menu)->ConfigButton()->click();
            return 0;
        },
        [&](QWidget *w) {
            auto *frm = qobject_cast<TBingLiNeiRongYuSheFrm *>(w);
            ASSERT_NE(frm, nullptr);
            subject = frm->SelectedSubject();
            rows = frm->FDQuery_GeRenDingZhi().rowCount();
            frm->Button_Exit->click();
        });
    Q_UNUSED(result);
    EXPECT_EQ(subject, QStringLiteral("病史主诉"));
    EXPECT_EQ(rows, 1); // only the operator's own preset
}

class PresetWindow : public PickerWindowTest
{
};

TEST_F(PresetWindow, AddEditLeaveAndDelete)
{
    const QString kemu = _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi;
    TBingLiNeiRongYuSheFrm frm(nullptr, &usd, kemu);
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("病历内容预设"));
    EXPECT_EQ(frm.ComboBox_KeMu->count(), 17);
    EXPECT_EQ(frm.SelectedSubject(), kemu);
    // A reference to the list inside the window, valid only as long as the window lives.
    TRecordPresetList &list = frm.FDQuery_GeRenDingZhi();
    EXPECT_EQ(list.headerData(TRecordPresetList::NeiRong, Qt::Horizontal).toString(), kemu);

    // With an empty list the button must return before it asks; the recorded messages stay empty.
    frm.Button_ShanChu->click(); // nothing to delete: no question
    EXPECT_TRUE(shown.isEmpty());

    frm.Button_ZengJia->click();
    frm.Button_ZengJia->click();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.TextOf(0), QStringLiteral("输入内容供以后快捷选择使用"));
    // Adding leaves the cursor in the text column, so the user can type over the default text at
    // once.
    EXPECT_EQ(frm.StringGrid_DiZhi->currentIndex().column(), int(TRecordPresetList::NeiRong));

    // Typing into the grid; the row is saved when the user leaves it.
    const int row = frm.StringGrid_DiZhi->currentIndex().row();
    list.setData(list.index(row, TRecordPresetList::NeiRong), QStringLiteral("城关镇幸福路"));
    list.setData(list.index(row, TRecordPresetList::DaLei), QStringLiteral("本镇"));
    // Sharing is a check box, so it is set through the check state role and read back from storage
    // as a boolean.
    list.setData(list.index(row, TRecordPresetList::GongXiang), Qt::Checked, Qt::CheckStateRole);
    // The three changes are held as one pending edit and are not written cell by cell.
    EXPECT_TRUE(list.HasPendingEdit());
    // With two rows, 1 - row is always the other one: 0 gives 1 and 1 gives 0. Moving there is
    // what triggers the save.
    frm.StringGrid_DiZhi->setCurrentIndex(list.index(1 - row, TRecordPresetList::NeiRong));
    EXPECT_FALSE(list.HasPendingEdit());
    // Read through the data module, not from the window's list, so this proves the edit reached
    // the database.
    const TQueryRows stored = dm().ReadOwnRecordPresets(1, kemu);
    ASSERT_EQ(stored.Rows.size(), 2);
    EXPECT_EQ(stored.Value(0, QStringLiteral("DALEI")).toString(), QStringLiteral("本镇")); // levels first (descending)
    EXPECT_EQ(stored.Value(0, QStringLiteral("NEIRONG")).toString(), QStringLiteral("城关镇幸福路"));
    EXPECT_TRUE(stored.Value(0, QStringLiteral("GONGXIANG")).toBool());

    // Delete asks first; No keeps the preset.
    frm.Button_ShuaXin->click();
    // After the refresh the list has the stored order, so row 0 is the preset with the level 本镇,
    // the one the question must quote.
    frm.StringGrid_DiZhi->setCurrentIndex(list.index(0, TRecordPresetList::NeiRong));
    frm.Button_ShanChu->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), QStringLiteral("confirm: 确认删除这个设置内容吗?\r\n\r\n所属科目: 人员地址\r\n设置内容: 城关镇幸福路"));
    EXPECT_EQ(list.rowCount(), 2);
    // Until here the recorded question was answered with a refusal. From now on it is confirmed,
    // so the same click removes the row.
    answer = mrYes;
    frm.Button_ShanChu->click();
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(dm().ReadOwnRecordPresets(1, kemu).Rows.size(), 1);
}

TEST_F(PresetWindow, AnEditPendingWhenTheWindowClosesIsKept)
{
    const QString kemu = _dbFieldValue_BingLiYuShe_KeMu_MenZhenYiZhu;
    dm().BingLiNeiRongYuShe_ZengJia(&usd, kemu);
    TBingLiNeiRongYuSheFrm frm(nullptr, &usd, kemu);
    frm.show();
    TRecordPresetList &list = frm.FDQuery_GeRenDingZhi();
    // The cursor never leaves this row, so closing the window is the only chance to save the text.
    list.setData(list.index(0, TRecordPresetList::NeiRong), QStringLiteral("多饮水,注意休息"));
    // Esc ends the window with result 2 but does not discard the edit, as the stored text below
    // shows.
    QTest::keyClick(&frm, Qt::Key_Escape);
    EXPECT_EQ(frm.result(), 2);
    EXPECT_EQ(dm().ReadOwnRecordPresets(1, kemu).Value(0, QStringLiteral("NEIRONG")).toString(),
              QStringLiteral("多饮水,注意休息"));
}

TEST_F(PresetWindow, SubjectChangeRereadsAndPreviewShowsTheMenuTheEditorsBuild)
{
    const QString address = _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi;
    const QString complaint = _dbFieldValue_BingLiYuShe_KeMu_BingShiZhuSu;
    const qint64 a = dm().BingLiNeiRongYuShe_ZengJia(&usd, complaint);
    const qint64 b = dm().BingLiNeiRongYuShe_ZengJia(&usd, complaint);
    // The first preset goes under the level 呼吸, the second keeps all levels empty, so the preview
    // has to show one group and one plain item.
    dm().BingLiNeiRongYuShe_XiuGai(a, std::nullopt, QStringLiteral("呼吸"), QString(), QString(), QStringLiteral("咳嗽"));
    dm().BingLiNeiRongYuShe_XiuGai(b, std::nullopt, QString(), QString(), QString(), QStringLiteral("头痛"));

    TBingLiNeiRongYuSheFrm frm(nullptr, &usd, address);
    // The address subject has no presets, so its preview is the title alone. The click returns
    // while the menu is still open, so the test can read the menu and has to close it itself.
    frm.Button_JianShiXiaoGuo->click();
    EXPECT_EQ(outline(frm.PopupMenu_CeShi), QStringList{QStringLiteral("[title]")});
    frm.PopupMenu_CeShi->close();

    // Choosing another subject has to reread the list and rename the text column without a click
    // on refresh.
    frm.ComboBox_KeMu->setCurrentText(complaint);
    EXPECT_EQ(frm.FDQuery_GeRenDingZhi().rowCount(), 2);
    EXPECT_EQ(frm.FDQuery_GeRenDingZhi().headerData(TRecordPresetList::NeiRong, Qt::Horizontal).toString(), complaint);
    frm.Button_JianShiXiaoGuo->click();
    EXPECT_EQ(outline(frm.PopupMenu_CeShi),
              (QStringList{QStringLiteral("[title]"), QStringLiteral("+呼吸"), QStringLiteral("  咳嗽"),
                           QStringLiteral("头痛")}));
    frm.PopupMenu_CeShi->close();
}
