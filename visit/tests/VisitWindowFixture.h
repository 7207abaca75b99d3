#pragma once
// The visit window and its archive tabs on a fresh clinic database, driven
// as a doctor drives them: archives written as the desk writes them, the
// window opened on a patient or on none, every message and input box
// answered by the test.

#include "VisitFixture.h"

#include "UControlEffects.h"
#include "UGridLink.h"
#include "UMenZhenJiuZhenFrm.h"
#include "UPatientCard.h"

#include <QLineEdit>
#include <QTableView>
#include <initializer_list>
#include <memory>

class VisitWindowTest : public VisitTest
{
protected:
    void TearDown() override
    {
        window.reset();
        TMenZhenJiuZhenFrm::SetAttachObserver(nullptr);
        VisitTest::TearDown();
    }

    TMenZhenJiuZhenFrm &openWindow(qint64 bingrensn = -1)
    {
        window = std::make_unique<TMenZhenJiuZhenFrm>(nullptr, &usd, bingrensn);
        window->show();
        return *window;
    }

    // An archive as the desk writes it, changed as the test needs.
    qint64 person(const QString &name, const std::function<void(TPatientData &)> &edit = {})
    {
        TPatientData p;
        p.aac003 = name;
        p.xb = _dbFieldValue_SEX_Male;
        p.jsm = TjzqFunPack::jzqGetHZPinYin(name).left(10);
        if (edit)
            edit(p);
        const qint64 id = dm().RenYuan_ZengJiaDangAn(p, &usd);
        EXPECT_GT(id, 0);
        return id;
    }
    void seal(qint64 aac001) { EXPECT_TRUE(dm().RenYuan_FengCunHuoJieFengCunDangAn(aac001, true, &usd)); }

    // Rights control on with every right but these.
    void withhold(std::initializer_list<int> rights)
    {
        usd.XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI = true;
        for (int r : rights) {
            _TQuanXianRecord rec = usd._RightsList.value(r);
            rec.QUANXIANSN = r;
            rec.SHIFOUSHOUQUAN = false;
            usd.AppendRightItem(r, rec);
        }
    }

    // The names in the old-patient list, in its order.
    QStringList listedNames() const
    {
        QStringList names;
        for (const TVisitPatientRow &r : window->PatientRows())
            names << r.AAC003;
        return names;
    }
    // Makes the list row of the archive current and double-clicks it.
    void openFromList(qint64 aac001)
    {
        TMemDataSet *d = window->FDQuery_PatientList;
        const int field = d->FindField(QStringLiteral("AAC001"));
        for (int r = 0; r < d->RecordCount(); ++r)
            if (d->Value(r, field).toLongLong() == aac001) {
                d->SetRecNo(r);
                window->StringGrid_PatientListCellDblClick();
                return;
            }
        ADD_FAILURE() << "archive " << aac001 << " is not listed";
    }

    // Answers the next patient picker once it is on the screen: searches
    // for the name and picks the one row found.
    static void pickPatientNamed(const QString &name)
    {
        auto *poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, name] {
            auto *dlg = qobject_cast<TPickerDlg *>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible() || !dlg->Edit_Query)
                return;
            poll->stop();
            poll->deleteLater();
            dlg->Edit_Query->setText(name);
            dlg->DoSelectOK();
        });
        poll->start();
    }

    static bool glows(QWidget *w) { return qobject_cast<TGlowEffect *>(w->graphicsEffect()) != nullptr; }

    std::unique_ptr<TMenZhenJiuZhenFrm> window;
};
