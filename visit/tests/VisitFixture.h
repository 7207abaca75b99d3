/*
 * Gives a test of the visit windows its starting data and answers for the person at the screen.
 * The responders installed in SetUp log a message or prompt first and then answer it from the
 * members, so a test fills the queues before the action and reads the logs after it. A prompt that
 * finds its queue empty is cancelled. Modal dialogs hold up the caller in an event loop of their
 * own, so the timer helpers have to be started before the action that opens one.
 */
#pragma once
// The visit windows on a fresh clinic database: the first administrator
// logged in (every right), a patient, records written as a doctor would,
// every message and input box answered by the test, prints captured to PDF.

#include "PrintTestKit.h"
#include "USqlKit.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UMenZhenRiZhiShuXieFrm.h"
#include "UPickerDlg.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "UControlEffects.h"

class VisitTest : public PrintFrameTest
{
protected:
    void SetUp() override
    {
        PrintFrameTest::SetUp();
        // The message is logged before onConfirm runs, and answer is read after it, so the
        // callback can act between question and reply and can still change the reply to this same
        // question.
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            const char *prefix = kind == TMessageBoxKind::Confirm ? "confirm: "
                : kind == TMessageBoxKind::Error                  ? "error: "
                                                                  : "info: ";
            shown << QString::fromLatin1(prefix) + msg;
            if (kind == TMessageBoxKind::Confirm && onConfirm)
                onConfirm(msg);
            return kind == TMessageBoxKind::Confirm ? answer : mrOk;
        });
        // Takes one queued value per prompt: inputs = {5.0, 0} answers an amount and then a
        // choice. On an empty queue the prompt is still logged, and value stays untouched.
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &request, QVariant &value) {
            prompts << request.prompt;
            if (inputs.isEmpty())
                return mrCancel;
            value = inputs.takeFirst();
            return mrOk;
        });
        // One queued list answers all fields of a query at once.
        TjzqFunPack::SetInputQueryResponder([this](const QString &caption, const QStringList &, QStringList &values) {
            prompts << caption;
            if (queryAnswers.isEmpty())
                return mrCancel;
            values = queryAnswers.takeFirst();
            return mrOk;
        });
        // Needs the database and login of the base SetUp. pd is read back from the stored archive,
        // not built by hand.
        patient = addPatient(QStringLiteral("王小明"), QDate(1980, 3, 14));
        pd = dm().RenYuan_DuQuDangAn(patient, &usd);
    }
    void TearDown() override
    {
        // The runner and responders are static and the lambdas hold this, so they are cleared
        // before the fixture goes away.
        TMenZhenRiZhiShuXieFrm::SetModalRunner(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        TjzqFunPack::SetInputQueryResponder(nullptr);
        PrintFrameTest::TearDown();
    }

    qint64 next(const char *sequence) { return SqlKit(dm()).DBExecProc_GetSequenceValue(QString::fromLatin1(sequence)); }

    // A record of the patient written by `writer` (the logged-in doctor by
    // default), changed as the test needs.
    qint64 record(const std::function<void(_MenZhenRiZhiRec &)> &edit = {}, qint64 writer = -1)
    {
        _MenZhenRiZhiRec r;
        r.MENZHENJILUSN = next("SEQ_G_MZRZ_SN");
        // A writer of 0 or below means the logged-in operator.
        r.SHUXIEZHESN = writer > 0 ? writer : usd.UserSN;
        r.MENZHENSHIJIAN = QDateTime(QDate(2024, 5, 6), QTime(10, 30));
        r.BINGRENSN = patient;
        r.MENZHENLEIXING = _dbFieldValue_MenZhenRiZhiLeiXing_PuTong;
        r.CHUZHENFUZHEN = _dbFieldValue_MenZhenRiZhiLeiXing_ChuZhen;
        // Two days before the visit of 6 May, to agree with the complaint.
        r.FABINGSHIJIAN = QDateTime(QDate(2024, 5, 4), QTime(0, 0));
        r.ZHUSHU = QStringLiteral("发热两天");
        r.MENZHENZHENDUAN = QStringLiteral("急性上呼吸道感染");
        r.SHUXIESHIJIAN = r.MENZHENSHIJIAN;
        // Runs after the defaults, so edit can override any of them, the key included; the key
        // returned is the one after the edit.
        if (edit)
            edit(r);
        EXPECT_TRUE(dm().MenZhenRiZhi_ZengJiaHuoFuGai(&usd, r));
        return r.MENZHENJILUSN;
    }

    // A second doctor of the clinic.
    qint64 colleague(const QString &name = QStringLiteral("李卫东"))
    {
        TOperatorValues v;
        v.xm = name;
        v.xb = _dbFieldValue_SEX_Male;
        // The department carries the doctor's name, so colleagues of different names get different
        // departments.
        const qint64 department = dm().KeShiBuMen_ZengJia(&usd, QStringLiteral("内科") + name, QStringLiteral("临床"),
                                                          false, QString());
        v.bumenbianhao = int(department);
        v.yishengjiaose = true;
        const qint64 id = dm().CaoZuoYuan_ZengJia(&usd, v);
        EXPECT_GT(id, 0);
        return id;
    }

    int count(const QString &table, const QString &where = QString())
    {
        // Both arguments go in with one arg call, so a percent sign in the condition is not taken
        // for a placeholder.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                          .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }

    // Makes every insert into `table` fail from now on.
    void failInsertsInto(const QString &table)
    {
        // The exception has to exist before the trigger that raises it. Its name is fixed, so call
        // this once per database.
        exec(QStringLiteral("CREATE EXCEPTION PDX_TEST_FAILURE 'injected failure'"));
        exec(QStringLiteral("CREATE TRIGGER PDX_TEST_FAIL_%1 FOR %1 ACTIVE BEFORE INSERT POSITION 0 AS "
                            "BEGIN EXCEPTION PDX_TEST_FAILURE; END")
                 .arg(table));
    }

    // The text of the balloon shown in the window, empty when none is open.
    static QString balloon(QWidget *window)
    {
        for (auto *b : window->findChildren<TCalloutBalloon *>()) {
            // isHidden looks at the balloon's own state, so a balloon counts even if its window is
            // not on the screen.
            if (b->isHidden())
                continue;
            if (auto *label = b->findChild<QLabel *>())
                return label->text();
        }
        return QString();
    }
    static void closeBalloons(QWidget *window)
    {
        for (auto *b : window->findChildren<TCalloutBalloon *>())
            b->hide();
    }

    // The modal dialogs opened from now on are handed to `onModal` as soon
    // as they show.
    void whenModalShows(std::function<void(QDialog *)> onModal, QObject *owner)
    {
        // The timer runs until owner is destroyed and calls onModal on each tick while a dialog is
        // active, so the callback must close the dialog or bear being called again.
        auto *timer = new QTimer(owner);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, owner, [onModal] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                onModal(d);
        });
        timer->start();
    }

    // Answers the next picker once it is on the screen: picks its first row,
    // or cancels it.
    static void answerPicker(bool pick = true)
    {
        // Has no owner and polls until a picker shows, so an unused call would answer a later
        // picker.
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, pick] {
            auto *dlg = qobject_cast<TPickerDlg *>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            // Stopped before the picker is answered, so no further tick can answer a second time.
            poll->stop();
            poll->deleteLater();
            if (pick)
                dlg->DoSelectOK();
            else
                dlg->Button_ExitClick();
        });
        poll->start();
    }

    bool shownContains(const QString &text) const
    {
        for (const QString &s : shown)
            if (s.contains(text))
                return true;
        return false;
    }

    qint64 patient = -1;
    TPatientData pd;
    // The prefix is part of the entry, so exact comparisons need "info: ", "error: " or "confirm:
    // " in front.
    QStringList shown;
    QStringList prompts;
    QVariantList inputs;
    QList<QStringList> queryAnswers;
    // Used for confirmations; other messages get mrOk.
    int answer = mrYes;
    std::function<void(const QString &)> onConfirm;
};
