// The administration windows as the program registers them: their actions
// are enabled and open them the way the action table says.
#include "TestProgramFolder.h"
#include "UBingLiNeiRongYuSheFrm.h"
#include "UDaYinMuBanGuanLiFrm.h"
#include "UMainFrm.h"
#include "UMainFrm_ActionTable.h"
#include "UProgramStart.h"
#include "UWindowRegistry.h"
#include "UXueXiYuanDiFrm.h"
#include "UYanFangHeQiTaYiZhuFrm.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Gives each test a fresh database and a main window with the program's own registrations, signed
// in as user 1 with rights control off. The responder, the login runner, the process ender and the
// registry are shared by the whole process, so TearDown has to put each of them back.
class AdminActions : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        // Every message box is answered with No, so none can stop a test by waiting for a person,
        // and a question is declined unless a test sets another responder.
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });
        TMainFrm::SetLoginDialogRunner([](TMainFrm *) { return mrOk; });
        TMainFrm::SetProcessEnder([](int) {});
        // Registered before the main window is built: an action is enabled only if its window is
        // known.
        TProgramModules::RegisterFeatureWindows();
        frm = new TMainFrm;
        jzqCurrentUserUSD->UserSN = 1;
        jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    }
    void TearDown() override
    {
        // The window goes first, while the registry, the hooks and the database it may still use
        // are in place. If it has already been destroyed, the QPointer is null and the delete does
        // nothing.
        delete frm.data();
        // Without this the registrations and open-window slots would carry over into the next
        // test.
        TWindowRegistry::Instance().Clear();
        TjzqFunPack::SetDialogResponder(nullptr);
        TMainFrm::SetLoginDialogRunner(nullptr);
        TMainFrm::SetProcessEnder(nullptr);
        FreshDatabaseTest::TearDown();
    }
    // Triggers the action as an operator without any right, rights control
    // on: the messages it shows.
    QStringList triggerWithoutRights(QAction *action)
    {
        // Rights control stays on and the list of rights stays empty after the call. A caller that
        // goes on to open windows has to switch the control off again, as the loop over the bridge
        // and TV windows does.
        jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
        jzqCurrentUserUSD->ClearRightList();
        QStringList refusals;
        TjzqFunPack::SetDialogResponder([&](TMessageBoxKind, const QString &msg) {
            refusals << msg;
            return mrOk;
        });
        action->trigger();
        // The responder above holds a reference to the local refusals, so it must be replaced
        // before this function returns; a later message box would otherwise write into a list that
        // no longer exists.
        TjzqFunPack::SetDialogResponder([](TMessageBoxKind, const QString &) { return mrNo; });
        return refusals;
    }

    // Turns null by itself if the main window is destroyed during a test, so TearDown cannot
    // delete it twice.
    QPointer<TMainFrm> frm;
};

} // namespace

// Checks table and registry in both directions: an action is enabled exactly when its window is
// registered, and each registered class appears in the table, so no window is built in without a
// way to reach it.
TEST_F(AdminActions, EveryActionWhoseWindowTheProgramHasIsEnabled)
{
    const TWindowRegistry &registry = TWindowRegistry::Instance();
    QStringList inTable;
    for (const TMainActionEntry &entry : MainActionTable()) {
        const QString cls = QString::fromLatin1(entry.windowClass);
        inTable << cls;
        // The visit window is registered through its own factory and not by class name, so Has()
        // would not find it.
        const bool exists = entry.kind == TActionKind::Visit ? registry.HasVisit() : registry.Has(cls);
        // Both outcomes count: for a window that was not registered, exists is false and the
        // action must be disabled.
        EXPECT_EQ(frm->Action(QString::fromLatin1(entry.action))->isEnabled(), exists) << entry.action;
    }
    // Every window the program registers is reached from the table.
    for (const QString &cls : registry.RegisteredClasses())
        EXPECT_TRUE(inTable.contains(cls)) << cls.toStdString();

    // The record-content presets open on the address subject.
    QAction *presets = frm->Action(QStringLiteral("Action_GeRenDingZhi"));
    ASSERT_TRUE(presets->isEnabled());
    QString opened, subject;
    // Queued before trigger() because that call blocks until the modal window is closed; the
    // lambda runs inside the window's event loop. Both results are read there, before close(), and
    // compared once trigger() has returned.
    QTimer::singleShot(0, [&] {
        if (auto *w = qobject_cast<TBingLiNeiRongYuSheFrm *>(QApplication::activeModalWidget())) {
            opened = QString::fromLatin1(w->metaObject()->className());
            subject = w->ComboBox_KeMu->currentText();
            w->close();
        }
    });
    presets->trigger();
    EXPECT_EQ(opened, QStringLiteral("TBingLiNeiRongYuSheFrm"));
    EXPECT_EQ(subject, QStringLiteral("人员地址"));
}

TEST_F(AdminActions, EachActionOpensItsAdministrationWindow)
{
    // These windows are modal: each trigger() returns only after its window was closed, so they
    // are tested in a different way from the single windows further down.
    const struct {
        const char *action;
        const char *window;
    } modal[] = {
        {"Action_YuanGongJiShouQuanGuanHu", "TUserManageFrm"},
        {"Action_KeShiXinXiGuanHu", "TDeptManageFrm"},
        {"Action_XiTongGuiZeCanShu", "TXiTongGuiZeCanShuFrm"},
        {"Action_LianXiZuoZhe", "TLianXiZuoZheFrm"},
    };
    for (const auto &m : modal) {
        SCOPED_TRACE(m.action);
        QAction *action = frm->Action(QString::fromLatin1(m.action));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        QString opened;
        QTimer::singleShot(0, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                // The name comes from the window's meta-object, so it is the class really created
                // and not the name the table asked for.
                opened = QString::fromLatin1(dialog->metaObject()->className());
                dialog->close();
            }
        });
        action->trigger();
        EXPECT_EQ(opened, QString::fromLatin1(m.window));
    }

    // The reference library is a single window: the second call shows the
    // same one, and closing it empties its slot.
    QAction *reference = frm->Action(QStringLiteral("Action_XueXiYuanDi"));
    ASSERT_TRUE(reference->isEnabled());
    reference->trigger();
    // A single window is not modal, so trigger() has already returned and the window can be looked
    // up in its slot.
    QWidget *first = TWindowRegistry::Instance().OpenInstance(QStringLiteral("TXueXiYuanDiFrm"));
    ASSERT_NE(first, nullptr);
    // The registry slot and the window's own global variable must point to the same object.
    EXPECT_EQ(first, XueXiYuanDiFrm);
    reference->trigger();
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TXueXiYuanDiFrm")), first);
    first->close();
    // close() does not destroy the window on the spot. The wait keeps events running, for up to
    // five seconds, until the deletion has happened and the global variable is cleared.
    EXPECT_TRUE(QTest::qWaitFor([] { return XueXiYuanDiFrm == nullptr; }, 5000));
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TXueXiYuanDiFrm")), nullptr);
}

// Goes through opening, opening again and closing with rights control off, and only then tries
// without the right. The first window must be gone by that time, or the empty slot checked at the
// end would prove nothing.
TEST_F(AdminActions, ThePrintTemplateManagerOpensOnceBehindItsRight)
{
    QAction *manager = frm->Action(QStringLiteral("Action_DaYinMuBanGuanLi"));
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->isEnabled());
    manager->trigger();
    QWidget *first = TWindowRegistry::Instance().OpenInstance(QStringLiteral("TDaYinMuBanGuanLiFrm"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, DaYinMuBanGuanLiFrm);
    EXPECT_STREQ(first->metaObject()->className(), "TDaYinMuBanGuanLiFrm");
    manager->trigger();
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TDaYinMuBanGuanLiFrm")), first);
    first->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return DaYinMuBanGuanLiFrm == nullptr; }, 5000));

    // With rights control on, an operator without the right is refused.
    const QStringList refusals = triggerWithoutRights(manager);
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TDaYinMuBanGuanLiFrm")), nullptr);
    // Comparing with a list of one entry checks the wording and also that the refusal was shown
    // just once.
    EXPECT_EQ(refusals, QStringList{jzqCurrentUserUSD->NoPermitWarning(_TQuanXian_Rec::DaYinYangShiMuBanGuanHu)});
}

TEST_F(AdminActions, TheOrderTemplatesWindowOpensOnceWithoutARightsCheck)
{
    jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true; // and no right granted
    QAction *templates = frm->Action(QStringLiteral("Action_YanFangHeChangYongYao"));
    ASSERT_NE(templates, nullptr);
    ASSERT_TRUE(templates->isEnabled());
    templates->trigger();
    QWidget *first = TWindowRegistry::Instance().OpenInstance(QStringLiteral("TYanFangHeQiTaYiZhuFrm"));
    // With rights control on, a check in front of this window would have refused it and left the
    // slot empty, so a window here shows that there is none.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, YanFangHeQiTaYiZhuFrm);
    templates->trigger();
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TYanFangHeQiTaYiZhuFrm")), first);
    first->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return YanFangHeQiTaYiZhuFrm == nullptr; }, 5000));
}

TEST_F(AdminActions, TheBacklogWindowOpensOnceWithoutARightsCheck)
{
    jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true; // and no right granted
    QAction *backlog = frm->Action(QStringLiteral("Action_ChuLiDaiBan"));
    ASSERT_NE(backlog, nullptr);
    ASSERT_TRUE(backlog->isEnabled());
    backlog->trigger();
    // Held in a QPointer because this test has no global window variable to watch; the pointer
    // turning null is the sign that the window was destroyed.
    QPointer<QWidget> first = TWindowRegistry::Instance().OpenInstance(QStringLiteral("TBacklogProcessDlg"));
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isModal());
    backlog->trigger();
    // The same pointer after a second trigger means that the open window was used again and no
    // second one created.
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TBacklogProcessDlg")), first.data());
    first->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TBacklogProcessDlg")), nullptr);
}

TEST_F(AdminActions, TheBridgeAndTVDisplayWindowsOpenOnceBehindTheirRights)
{
    const struct {
        const char *action;
        const char *window;
        int right;
    } windows[] = {
        {"Action_AnZhuoSheBeiLianJieQiao", "TAnZhuoLianJieQiaoChengXuFrm", _TQuanXian_Rec::AnZhuoLianJieQiao},
        {"Action_AnZhuoTVAPPZhanShiPingGuanHu", "TAnZhuoTVZhanShiPingGuanHuFrm", _TQuanXian_Rec::TVAPPZhanShiPingNeiRong},
    };
    // Each row runs the full round: open, open again, close, then a refusal without the right. The
    // window's slot must be empty at the end of a round.
    for (const auto &w : windows) {
        SCOPED_TRACE(w.action);
        QAction *action = frm->Action(QString::fromLatin1(w.action));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        const QString name = QString::fromLatin1(w.window);
        action->trigger();
        QWidget *first = TWindowRegistry::Instance().OpenInstance(name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(QString::fromLatin1(first->metaObject()->className()), name);
        EXPECT_FALSE(first->isModal());
        action->trigger();
        EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(name), first);
        // The plain pointer would keep its old address after the window is deleted, so a QPointer
        // is taken before close() to tell when that has happened.
        QPointer<QWidget> guard(first);
        first->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard.isNull(); }, 5000));
        EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(name), nullptr);

        // Run only after the slot has been seen empty, so that an empty slot afterwards means the
        // refused action opened nothing.
        const QStringList refusals = triggerWithoutRights(action);
        EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(name), nullptr);
        EXPECT_EQ(refusals, QStringList{jzqCurrentUserUSD->NoPermitWarning(w.right)});
        // Undoes what triggerWithoutRights left behind. Without it the second row's action would
        // be refused at its first trigger, and its window would be missing.
        jzqCurrentUserUSD->XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = false;
    }
}

TEST_F(AdminActions, TheCatalogueActionsOpenTheirWindows)
{
    // std::pair deduces plain character pointers from the literals, so both entries have the same
    // type although the names differ in length, as the list requires.
    for (const auto &[action, window] : {std::pair{"Action_SanDaMuLuGuanHu", "TF3MLGuanLiFrm"},
                                         std::pair{"Action_GongHuoShangGuanLi", "TGongHuoShangGuanLiFrm"}}) {
        SCOPED_TRACE(action);
        QAction *a = frm->Action(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        QString opened;
        // As with the other modal windows, the closing step has to be queued before the trigger
        // that blocks.
        QTimer::singleShot(0, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                opened = QString::fromLatin1(dialog->metaObject()->className());
                dialog->close();
            }
        });
        a->trigger();
        EXPECT_EQ(opened, QString::fromLatin1(window));
    }

    // The barcode window is a single window of the main window.
    QAction *barcodes = frm->Action(QStringLiteral("Action_TiaoXingMaGuanLi"));
    ASSERT_TRUE(barcodes->isEnabled());
    barcodes->trigger();
    QPointer<QWidget> first = TWindowRegistry::Instance().OpenInstance(QStringLiteral("TTiaoXingMaGuanLi"));
    ASSERT_NE(first, nullptr);
    // The main window is the parent, so Qt would delete the barcode window along with it if it
    // were still open.
    EXPECT_EQ(first->parentWidget(), frm.data());
    barcodes->trigger();
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TTiaoXingMaGuanLi")), first.data());
    first->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    EXPECT_EQ(TWindowRegistry::Instance().OpenInstance(QStringLiteral("TTiaoXingMaGuanLi")), nullptr);

    // The insurance windows come with the insurance interface only.
    for (const char *window : {"TYiBaoMuLuFuMaFrm", "TYiBaoDingDianJiGouFuMa"})
        EXPECT_EQ(TWindowRegistry::Instance().Has(QString::fromLatin1(window)), _TAPPConfig_Rec::IfYiBaoJieKou) << window;
}
