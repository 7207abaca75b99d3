/*
 * Adds a history-summary memo to the grouped print dialog and carries its text between the order
 * list, the database and the printed request. When an order becomes current, its listed summary
 * fills the memo; the user can edit it or replace it from a visit record through the link. On a
 * print, BeforePrint stores the text, and PrintSheet hands it with the ticked groups to the
 * embedded frame. Changes to the memo pass through limitMemo, so stored, typed and fetched texts
 * meet the same length limit.
 */
#include "UJianChaJianYanShenQingDanDaYinFrm.h"

#include "UFrame_PRN_JianChaJianYanDan.h"
#include "UMainDataModule.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

TJianChaJianYanShenQingDanDaYinFrm::TJianChaJianYanShenQingDanDaYinFrm(QWidget *Owner, TmyUserSecurityData *usd,
                                                                       const TPatientData &pd, qint64 chushijiluhao,
                                                                       bool bXianShiYiZhuLieBiao)
    : TGroupedSheetPrintDialog(Owner, usd, pd, TGroupedSheetTraits::JianChaJianYanShenQingDan())
{
    setObjectName(QStringLiteral("JianChaJianYanShenQingDanDaYinFrm"));
    Frame_PRN_JianChaJianYanDan1 = new TFrame_PRN_JianChaJianYanDan(this);

    Memo_BingShiZhaiYao = new QPlainTextEdit(this);
    Memo_BingShiZhaiYao->setObjectName(QStringLiteral("Memo_BingShiZhaiYao"));
    Memo_BingShiZhaiYao->setFixedHeight(90);
    Label7 = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#E67E22;\">(提门诊日志)</a>"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setTextFormat(Qt::RichText);
    Label7->setCursor(Qt::PointingHandCursor);
    auto *caption = new QHBoxLayout;
    caption->addWidget(new QLabel(QStringLiteral("病史摘要:"), this));
    caption->addWidget(Label7);
    caption->addStretch(1);
    m_extraArea->addLayout(caption);
    m_extraArea->addWidget(Memo_BingShiZhaiYao);

    connect(Label7, &QLabel::linkActivated, this, [this] { Label7Click(); });
    connect(Memo_BingShiZhaiYao, &QPlainTextEdit::textChanged, this, [this] { limitMemo(); });
    // Called from this constructor and not from the base's: a virtual call reaches the overrides
    // of this class only from here on, and CurrentOrderChanged writes to the memo made above.
    Open(chushijiluhao, bXianShiYiZhuLieBiao);
}

void TJianChaJianYanShenQingDanDaYinFrm::limitMemo()
{
    const QString text = Memo_BingShiZhaiYao->toPlainText();
    if (text.size() <= kBingShiZhaiYaoMax)
        return;
    // Without the block, setPlainText would enter this method again through textChanged.
    const QSignalBlocker block(Memo_BingShiZhaiYao);
    Memo_BingShiZhaiYao->setPlainText(text.left(kBingShiZhaiYaoMax));
    // setPlainText puts the cursor at the start, where further typing would land in front of the
    // text.
    Memo_BingShiZhaiYao->moveCursor(QTextCursor::End);
}

void TJianChaJianYanShenQingDanDaYinFrm::CurrentOrderChanged(const TPrintableOrderRow &row)
{
    Memo_BingShiZhaiYao->setPlainText(TrimRightBlanks(row.JC_SHENQINGDAN_BINGSHIZHAIYAO));
}

// If the store fails, the listed row keeps its old summary, and selecting the order again brings
// that one back.
void TJianChaJianYanShenQingDanDaYinFrm::BeforePrint(qint64 yizhujilusn)
{
    const QString summary = TrimRightBlanks(Memo_BingShiZhaiYao->toPlainText());
    // A failed store does not stop the print: the request carries the text.
    if (!MyDataModule->MenZhenYiZhu_GengXinJianChaHuaYan_BingShiZhaiYao(m_pUSD, yizhujilusn, summary))
        return;
    // The list keeps what was stored, so that coming back to this order
    // shows it again; the tree stays as the user arranged it.
    for (TPrintableOrderRow &row : orders())
        if (row.YIZHUJILUSN == yizhujilusn)
            row.JC_SHENQINGDAN_BINGSHIZHAIYAO = summary;
}

void TJianChaJianYanShenQingDanDaYinFrm::PrintSheet(qint64 yizhujilusn, const TGroupedSheetPrint &print)
{
    Frame_PRN_JianChaJianYanDan1->DaYinJianChaJianYanShenQingDan(
        m_pUSD, yizhujilusn, TrimRightBlanks(Memo_BingShiZhaiYao->toPlainText()), print.AllGroups, print.Amount);
}

void TJianChaJianYanShenQingDanDaYinFrm::DesignSheet()
{
    Frame_PRN_JianChaJianYanDan1->SheJiJianChaJianYanShenQingDan(m_pUSD);
}

void TJianChaJianYanShenQingDanDaYinFrm::Label7Click()
{
    // Without a patient the picker would list everybody's records.
    const qint64 bingrensn = m_CurrentPatientData.aac001.toLongLong();
    // An id that is empty or not a number converts to 0 and stops here too.
    if (bingrensn <= 0)
        return;
    // The patient's records by any writer; a cancelled pick keeps the memo.
    const std::optional<TRecordChoice> record = TPick::Record(m_pUSD, bingrensn);
    if (!record)
        return;
    // Replaces the whole memo, and textChanged then cuts it: a complaint of 20 characters and the
    // line break leave 279 of the 300 for the history.
    Memo_BingShiZhaiYao->setPlainText(TrimBlanks(record->ZHUSHU) + QStringLiteral("\r\n")
                                      + TrimRightBlanks(record->BINGSHI));
}
