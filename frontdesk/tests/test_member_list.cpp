// The member list on a fresh database: what it lists and in which order, the
// search over the person's numbers, cards and codes, stopping, re-opening and
// changing the type from the window with their points, and the export's
// reload of every membership.

#include "ClinicTestKit.h"
#include "UGloResourceString_Books.h"
#include "UGridLink.h"
#include "UExportPopup.h"
#include "UFrame_ShuJuDaoChuXuanZe.h"
#include "UHuiYuanXinXiGuanHuFrm.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableView>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

class MemberListTest : public FreshDatabaseTest
{
protected:
    void SetUp() override
    {
        FreshDatabaseTest::SetUp();
        usd.UserSN = 1;
        usd.UserName = QStringLiteral("系统管理员");
        TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
            shown << QString::fromLatin1(kind == TMessageBoxKind::Confirm ? "confirm: "
                                         : kind == TMessageBoxKind::Error ? "error: "
                                                                          : "info: ")
                    + msg;
            return answer;
        });
        TjzqFunPack::SetInputBoxResponder([this](const TInputBoxRequest &request, QVariant &value) {
            asked << request.prompt;
            offered = request.inivalue.toStringList();
            value = choice;
            return choiceResult;
        });
    }
    void TearDown() override
    {
        TjzqFunPack::SetDialogResponder(nullptr);
        TjzqFunPack::SetInputBoxResponder(nullptr);
        FreshDatabaseTest::TearDown();
    }

    // A person with numbers and codes, and a membership of the given state.
    void member(int aac001, const QString &name, bool active, const QString &more = QString(),
                const QString &moreValues = QString())
    {
        exec(QStringLiteral("INSERT INTO G_JCXXB (AAC001, AAC003, ZUIJINJIUZHENSHIJIAN, ISLOCKED%1) "
                            "VALUES (%2, '%3', LOCALTIMESTAMP, FALSE%4)")
                 .arg(more.isEmpty() ? QString() : QStringLiteral(", ") + more)
                 .arg(aac001)
                 .arg(name, moreValues.isEmpty() ? QString() : QStringLiteral(", ") + moreValues));
        exec(QStringLiteral("INSERT INTO G_JCXXB_A3 (AAC001, DENGJISHIJIAN, DENGJIRENSN, HUIYUANZHUANGTAI, "
                            "HUIYUANLEIXINGHAO, DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN, BEIZHUXINXI, "
                            "SHANGCILEIJIJIFEN) VALUES (%1, TIMESTAMP '2026-01-02 08:30:00', 1, %2, '01', 40, "
                            "TIMESTAMP '2026-03-04 09:15:00', '老会员', 7)")
                 .arg(aac001)
                 .arg(active ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    }
    QVariant field(THuiYuanXinXiGuanHuFrm &w, int row, const char *name)
    {
        return w.FDQuery->Value(row, w.FDQuery->FindField(QLatin1String(name)));
    }
    QList<qint64> numbers(THuiYuanXinXiGuanHuFrm &w)
    {
        QList<qint64> list;
        for (int r = 0; r < w.FDQuery->RecordCount(); ++r)
            list << field(w, r, "AAC001").toLongLong();
        return list;
    }
    // Makes the row of that person current.
    void choose(THuiYuanXinXiGuanHuFrm &w, qint64 aac001)
    {
        const int r = int(numbers(w).indexOf(aac001));
        ASSERT_GE(r, 0) << aac001;
        w.FDQuery->SetRecNo(r);
    }
    QString state(int aac001)
    {
        return scalar(QStringLiteral("SELECT TRIM(IIF(HUIYUANZHUANGTAI, 'on', 'off')) || ' ' || DANGQIANJIFEN || '/' || "
                                     "SHANGCILEIJIJIFEN || ' ' || TRIM(HUIYUANLEIXINGHAO) || ' [' || "
                                     "COALESCE(BEIZHUXINXI, '') || ']' FROM G_JCXXB_A3 WHERE AAC001 = %1")
                          .arg(aac001))
            .toString();
    }

    TmyUserSecurityData usd;
    QStringList shown, asked, offered;
    int answer = mrYes;
    QVariant choice = 0;
    int choiceResult = mrOk;
};

TEST_F(MemberListTest, OpensOnTheFirstTwoHundredActiveFirstAndSearchesInsideNumbersCardsAndCodes)
{
    // 203 stopped and 2 active members: the active ones head the list even
    // though their numbers are the highest.
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 203) DO BEGIN "
                        "INSERT INTO G_JCXXB (AAC001, AAC003, ZUIJINJIUZHENSHIJIAN, ISLOCKED) "
                        "VALUES (:I, '会员' || :I, LOCALTIMESTAMP, FALSE); "
                        "INSERT INTO G_JCXXB_A3 (AAC001, DENGJISHIJIAN, DENGJIRENSN, HUIYUANZHUANGTAI, HUIYUANLEIXINGHAO, "
                        "DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN, SHANGCILEIJIJIFEN) "
                        "VALUES (:I, LOCALTIMESTAMP, 1, FALSE, '01', 0, LOCALTIMESTAMP, 0); I = I + 1; END END"));
    member(900, QStringLiteral("甲"), true, QStringLiteral("AAC002, JSM"), QStringLiteral("'330102199001011234', 'ZhS'"));
    member(901, QStringLiteral("乙"), true, QStringLiteral("CARD_HYK, BM1"), QStringLiteral("'HY0120', 'Q''1%'"));
    member(902, QStringLiteral("丙"), false, QStringLiteral("CARD_SBK"), QStringLiteral("'SB9128'"));
    member(903, QStringLiteral("封存者12"), true, QStringLiteral("JSM"), QStringLiteral("'FCZ'"));
    exec(QStringLiteral("UPDATE G_JCXXB SET ISLOCKED = TRUE WHERE AAC001 = 903"));
    // A membership whose person row is gone is not listed either.
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3 (AAC001, DENGJISHIJIAN, DENGJIRENSN, HUIYUANZHUANGTAI, "
                        "HUIYUANLEIXINGHAO, DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN, SHANGCILEIJIJIFEN) "
                        "VALUES (999, LOCALTIMESTAMP, 1, TRUE, '01', 0, LOCALTIMESTAMP, 0)"));

    THuiYuanXinXiGuanHuFrm window(nullptr, &usd);
    ASSERT_EQ(window.FDQuery->RecordCount(), THuiYuanXinXiGuanHuFrm::kListLimit);
    const QList<qint64> opened = numbers(window);
    EXPECT_EQ(opened.mid(0, 3), (QList<qint64>{900, 901, 1}));
    EXPECT_EQ(opened.last(), 198);
    EXPECT_EQ(window.Edit_Query->maxLength(), 10);

    // What the grid shows of a row.
    QAbstractItemModel *m = window.StringGrid1->model();
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers.mid(0, 6), (QStringList{QStringLiteral("状态"), QStringLiteral("会员类型名称"),
                                              QStringLiteral("本段开始时间"), QStringLiteral("本段积分"),
                                              QStringLiteral("个人编号"), QStringLiteral("姓名")}));
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("√"));
    EXPECT_EQ(m->index(2, 0).data().toString(), QString());
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("普通会员"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("2026-03-04 09:15"));
    EXPECT_EQ(m->index(0, headers.indexOf(QStringLiteral("登记人"))).data().toString().trimmed(),
              QStringLiteral("系统管理员"));

    struct Case {
        QString typed;
        QList<qint64> listed;
    };
    const QList<qint64> twelve{900, 901, 12, 112, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 902};
    const Case cases[] = {
        {QStringLiteral("12"), twelve},         // identity number, member card, names, social-security card
        {QStringLiteral("zhs"), {900}},         // the search code regardless of case
        {QStringLiteral("ZhS"), {900}},
        {QStringLiteral("hy01"), {}},           // the card number as stored
        {QStringLiteral("HY01"), {901}},
        {QStringLiteral("q'1%"), {}},           // own codes as stored
        {QStringLiteral("Q'1%"), {901}},        // quote and percent are plain characters
        {QStringLiteral("_"), {}},
        {QStringLiteral("封存"), {}},           // the sealed person stays out
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        window.Edit_Query->setText(c.typed);
        EXPECT_EQ(numbers(window), c.listed);
    }

    // The export reloads every membership whatever the box says; the box
    // keeps its text until it changes.
    window.CornerButton_ExportToXls->click();
    EXPECT_EQ(window.FDQuery->RecordCount(), 206);
    EXPECT_EQ(window.Edit_Query->text(), QStringLiteral("封存"));

    // What the spreadsheet holds, read back by a spreadsheet reader: every
    // membership under the grid's titles.
    QTemporaryDir out;
    TjzqFunPack::SetSaveFileResponder([&](const TSaveFileRequest &) { return out.filePath(QStringLiteral("会员")); });
    window.Popup_DaoChu->hide();
    window.Popup_DaoChu->Frame_ShuJuDaoChu1->CornerButton_DaoChuClick();
    TjzqFunPack::SetSaveFileResponder(nullptr);
    const QString file = out.filePath(QStringLiteral("会员.XLS"));
    ASSERT_TRUE(QFileInfo::exists(file)) << shown.join(QLatin1Char('\n')).toStdString();
    QProcess reader;
    reader.start(QStringLiteral(PARDEXA_PYTHON3), {QStringLiteral(PARDEXA_XLS_READER), file});
    ASSERT_TRUE(reader.waitForFinished(60000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString()
                                    << " (the reader needs the Debian package python3-xlrd)";
    const QJsonObject sheet =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value(QStringLiteral("rows")).toObject();
    QStringList titles;
    for (const QJsonValue cell : sheet.value(QStringLiteral("0")).toArray())
        titles << cell.toArray().at(1).toString();
    EXPECT_EQ(titles.mid(0, 3), (QStringList{QStringLiteral("状态"), QStringLiteral("会员类型名称"),
                                              QStringLiteral("本段开始时间")}));
    EXPECT_EQ(sheet.size(), 207) << "the titles and every membership";

    window.Edit_Query->setText(QString());
    EXPECT_EQ(numbers(window), opened);
    // Only the export's own notice was shown.
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("info: 导出电子表成功!"))) << shown[0].toStdString();
}

TEST_F(MemberListTest, StopReopenAndChangeTypeFromTheWindow)
{
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                        "SHOUFEIBILI) VALUES ('09', '金卡', TRUE, 90)"));
    exec(QStringLiteral("INSERT INTO G_JCXXB_A3C1 (HUIYUANLEIXINGHAO, HUIYUANLEIXINGMINGCHENG, SHIYONGBIAOZHI, "
                        "SHOUFEIBILI) VALUES ('05', '旧卡', FALSE, 95)"));
    member(10, QStringLiteral(" 王五 "), true);
    member(11, QStringLiteral("赵六"), true);
    THuiYuanXinXiGuanHuFrm window(nullptr, &usd);
    ASSERT_EQ(window.FDQuery->RecordCount(), 2);
    choose(window, 10);

    // Stopping asks first; No changes nothing.
    answer = mrNo;
    window.Button1->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("confirm: ") + FormatText(_ucsvHuiYuanXinXiGuanHu_TingZhiQueRen, {QStringLiteral("王五")}));
    EXPECT_EQ(state(10), QStringLiteral("on 40/7 01 [老会员]"));

    // Yes: the points of the period roll over; the row stays current.
    answer = mrYes;
    window.Button1->click();
    EXPECT_EQ(state(10), QStringLiteral("off 0/47 01 [老会员]"));
    ASSERT_EQ(window.FDQuery->RecNo(), numbers(window).indexOf(10));
    EXPECT_FALSE(field(window, window.FDQuery->RecNo(), "HUIYUANZHUANGTAI").toBool());

    // A stopped member is not stopped twice, an active one not re-opened.
    shown.clear();
    window.Button1->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: 该会员信息已停止")});
    choose(window, 11);
    shown.clear();
    window.Button2->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("error: 该会员信息已开启")});

    // The stopped member changes type; only types in use are offered, by
    // number; the note stays.
    choose(window, 10);
    choice = 1;
    window.Button3->click();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("普通会员"), QStringLiteral("金卡")}));
    EXPECT_EQ(asked, QStringList{QStringLiteral("设置< 王五 >的会员类型")});
    EXPECT_EQ(state(10), QStringLiteral("off 0/47 09 [老会员]"));
    EXPECT_EQ(field(window, window.FDQuery->RecNo(), "HUIYUANLEIXINGMINGCHENG").toString().trimmed(),
              QStringLiteral("金卡"));
    // Cancelled: nothing changes.
    choice = 0;
    choiceResult = mrCancel;
    window.Button3->click();
    EXPECT_EQ(state(10), QStringLiteral("off 0/47 09 [老会员]"));

    // Re-opening keeps the type, starts a new period from now and empties the note.
    shown.clear();
    window.Button2->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("名称: 王五")));
    EXPECT_EQ(state(10), QStringLiteral("on 0/47 09 []"));
    EXPECT_GT(scalar(QStringLiteral("SELECT DANGQIANJIFENKAISHISHIJIAN FROM G_JCXXB_A3 WHERE AAC001 = 10")).toDateTime(),
              QDateTime(QDate(2026, 3, 4), QTime(9, 15)));
    EXPECT_EQ(numbers(window), (QList<qint64>{10, 11}));
    EXPECT_EQ(window.FDQuery->RecNo(), 0);

    // An empty list: the actions do nothing.
    window.Edit_Query->setText(QStringLiteral("无此人"));
    shown.clear();
    asked.clear();
    for (QPushButton *b : {window.Button1, window.Button2, window.Button3})
        b->click();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace
