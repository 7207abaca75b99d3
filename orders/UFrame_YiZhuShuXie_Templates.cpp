// Templates and earlier orders in the order-writing frame: the diagnosis
// from today's record, a preset or an ICD code; advice presets; the rows of
// an earlier or a collected order; proven prescriptions and common items.
#include "UFrame_YiZhuShuXie.h"

#include "UMainDataModule.h"
#include "UOrderSheetStore.h"
#include "UOrderSheetWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

void TFrame_YiZhuShuXie::MenuItem1Click()
{
    const std::optional<TRecordDiagnosis> today =
        MyDataModule->ReadTodayRecordDiagnosis(m_CurrentPatientData.aac001.toLongLong());
    if (!today)
        return;
    Edit_LinChuangZhenDuan->setText(today->MENZHENZHENDUAN);
    SetTagString(Edit_LinChuangZhenDuan, today->ICDBIANMA);
}

void TFrame_YiZhuShuXie::OnLinChuangZhenDuanYuSheMenuItemClick(QAction *item)
{
    if (!item)
        return;
    Edit_LinChuangZhenDuan->setText(item->text());
    // A preset diagnosis carries no ICD code: a code chosen before no longer
    // belongs to the text.
    SetTagString(Edit_LinChuangZhenDuan, QString());
}

void TFrame_YiZhuShuXie::OnYongYaoYiZhuKuaiXuanMenuItemClick(QAction *item)
{
    if (item)
        Memo_YongYaoYiZhu->setPlainText(Memo_YongYaoYiZhu->toPlainText() + QStringLiteral("  ") + item->text());
}

void TFrame_YiZhuShuXie::ReplaceRowsFrom(TOrderSheetSource source, qint64 id)
{
    // Every row of the sheet goes; the header stays as it is.
    m_model.Clear();
    LoadOrderSheet(*MyDataModule, m_model, source, id);
    BuildRectangleFromMemTable();
    Label_JieGuo->setText(ScanRectangleDataToMemTable());
}

void TFrame_YiZhuShuXie::ApplyChangYongYiZhu(qint64 liushuisn)
{
    // What was typed since the last rebuild survives it.
    ScanRectangleDataToMemTable();
    const QVector<TOrderTemplateLine> lines = MyDataModule->ReadOrderTemplateLines(liushuisn);
    if (lines.isEmpty())
        return;
    const qint64 last = m_model.ApplyTemplate(
        lines, [](qint64 mlsn) { return MyDataModule->SanDaMulu_TeJiaHuoQuJinE(mlsn); },
        ComboBox_ZuYao_ZhenLiao->currentIndex() != 0);
    BuildRectangleFromMemTable();
    HighLightYiZhuMingXiRectangle(last);
    Label_JieGuo->setText(ScanRectangleDataToMemTable());
    VertScrollBox1->verticalScrollBar()->setValue(VertScrollBox1->verticalScrollBar()->maximum());
}

void TFrame_YiZhuShuXie::OnChangYongYiZhuMenuItemClick(QAction *item)
{
    if (item)
        ApplyChangYongYiZhu(item->data().toLongLong());
}
