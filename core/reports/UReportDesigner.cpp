/*
 * Lets the user edit template XML between a tree of insertable fields and a live preview. Each
 * change to the text restarts a short timer; when it runs out, Validate parses the text, lays it
 * out with the report's datasets and hands the pages to the preview, or shows the error and marks
 * its line. Replacing the whole text validates at once. The dialog reads the template and datasets
 * from the report but keeps its text and pages to itself, and saving writes only to a file.
 */
#include "UReportDesigner.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UReport.h"
#include "UReportPreview.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// The report must not be null and must outlive the dialog, since each validation reads its
// datasets again.
TReportDesignerDialog::TReportDesignerDialog(TReport *report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(_ucsvFR_SheJi_BiaoTi);
    auto *layout = new QVBoxLayout(this);

    auto *buttons = new QHBoxLayout;
    auto *open = new QPushButton(_ucsvFR_SheJi_DaKai, this);
    open->setObjectName(QStringLiteral("Button_Open"));
    auto *save = new QPushButton(_ucsvFR_SheJi_BaoCun, this);
    save->setObjectName(QStringLiteral("Button_Save"));
    auto *close = new QPushButton(_ucsvFR_YuLan_GuanBi, this);
    close->setObjectName(QStringLiteral("Button_Close"));
    buttons->addWidget(open);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("Tree_Fields"));
    m_tree->setHeaderLabel(_ucsvFR_SheJi_ZiDuan);

    auto *middle = new QWidget(splitter);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new QPlainTextEdit(middle);
    m_editor->setObjectName(QStringLiteral("Memo_Template"));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(ReportMonoFontFamily);
    mono.setPointSize(10);
    m_editor->setFont(mono);
    m_status = new QLabel(middle);
    m_status->setObjectName(QStringLiteral("Label_Status"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    middleLayout->addWidget(m_editor, 1);
    middleLayout->addWidget(m_status);

    m_preview = new TReportPreviewPane(splitter);
    splitter->addWidget(m_tree);
    splitter->addWidget(middle);
    splitter->addWidget(m_preview);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 3);
    splitter->setSizes({220, 560, 520});
    layout->addWidget(splitter, 1);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // Every change starts the 300 ms again, so a layout runs once typing pauses and not for each
    // key.
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, [this] { Validate(); });
    connect(m_editor, &QPlainTextEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    connect(open, &QPushButton::clicked, this, &TReportDesignerDialog::Button_OpenClick);
    connect(save, &QPushButton::clicked, this, &TReportDesignerDialog::Button_SaveClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TReportDesignerDialog::Tree_FieldsDoubleClick);

    fillFieldTree();
    // Has to follow the creation of the editor, status label, preview and timer, because it
    // validates at once and uses them all.
    SetTemplateText(QString::fromUtf8(report->TemplateBytes()));
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    resize(screen.width() - 40, screen.height() - 60);
}

QString TReportDesignerDialog::TemplateText() const { return m_editor->toPlainText(); }

void TReportDesignerDialog::SetTemplateText(const QString &text)
{
    m_editor->setPlainText(text);
    // Setting the text has just started the timer through textChanged; without the stop the same
    // text would be validated twice.
    m_timer->stop();
    Validate();
}

void TReportDesignerDialog::fillFieldTree()
{
    const TReportDataSets &data = m_report->DataSets();
    for (const TReportDataSet *ds : {data.F_A, data.F_B, data.F_C}) {
        if (!ds)
            continue;
        // An unbound dataset is listed with a note but without its aliases, since a template that
        // uses it would be refused.
        auto *top = new QTreeWidgetItem(m_tree, {ds->IsBound() ? ds->UserName : ds->UserName + QLatin1Char(' ') + _ucsvFR_SheJi_WeiBangDing});
        if (!ds->IsBound())
            continue;
        for (const QString &alias : ds->Aliases()) {
            auto *item = new QTreeWidgetItem(top, {alias});
            // The text a double-click inserts, such as [F_A.alias]. Headings carry none, which is
            // how the click handler tells them apart.
            item->setData(0, Qt::UserRole, QStringLiteral("[%1.%2]").arg(ds->UserName, alias));
        }
        top->setExpanded(ds->UserName == QLatin1String("F_A"));
    }
    auto *special = new QTreeWidgetItem(m_tree, {_ucsvFR_SheJi_TeShuZiDuan});
    for (const QString &e : {QStringLiteral("[PAGE]"), QStringLiteral("[PAGES]"), QStringLiteral("[LINE]")}) {
        auto *item = new QTreeWidgetItem(special, {e});
        item->setData(0, Qt::UserRole, e);
    }
    special->setExpanded(true);
}

void TReportDesignerDialog::Tree_FieldsDoubleClick(QTreeWidgetItem *item, int)
{
    const QString text = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (text.isEmpty())
        return;
    // Replaces any selected text, and starts the validation timer as typing does.
    m_editor->insertPlainText(text);
    m_editor->setFocus();
}

QString TReportDesignerDialog::Validate()
{
    // The old mark goes first, because a message that names no line sets no new one.
    m_editor->setExtraSelections({});
    QString error;
    try {
        const TReportTemplate tpl = ParseReportTemplate(m_editor->toPlainText().toUtf8());
        // Parsing and layout both throw before this assignment happens, so after an error
        // m_prepared still holds the last good pages that the preview was given.
        m_prepared = BuildReport(tpl, m_report->DataSets());
        m_preview->SetReport(&m_prepared);
        if (m_prepared.Problems.isEmpty()) {
            m_status->setStyleSheet(QStringLiteral("color: #1b5e20;"));
            m_status->setText(FormatText(_ucsvFR_SheJi_MuBanZhengQue, {m_prepared.Pages.size()}));
            return {};
        }
        // The template is valid; a total of the sample data is not: say
        // which, and mark its line.
        m_status->setStyleSheet(QStringLiteral("color: #b71c1c;"));
        m_status->setText(m_prepared.Problems.join(QLatin1Char('\n')));
        // Only the first problem is marked, as each mark replaces the one before; the status label
        // lists them all.
        markErrorLine(m_prepared.Problems.first());
        return {};
    } catch (const EPardexaError &e) {
        error = e.message();
    }
    // The preview keeps the last good layout, so a half-typed tag does not
    // blank it while the user works.
    m_status->setStyleSheet(QStringLiteral("color: #b71c1c;"));
    m_status->setText(error);
    markErrorLine(error);
    // The exception's text is the only non-empty result: totals that could not be added up are
    // shown in red above but still return an empty text.
    return error;
}

void TReportDesignerDialog::markErrorLine(const QString &message)
{
    // Depends on the wording of the messages: if they stop containing this phrase, errors still
    // show but no line is marked.
    static const QRegularExpression lineRe(QStringLiteral("第 (\\d+) 行"));
    const auto m = lineRe.match(message);
    if (!m.hasMatch())
        return;
    const int line = m.captured(1).toInt();
    const QTextBlock block = m_editor->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextEdit::ExtraSelection selection;
    selection.format.setBackground(QColor(255, 205, 210));
    // The cursor selects no characters, so without this property the background would not show.
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    selection.cursor = QTextCursor(block);
    m_editor->setExtraSelections({selection});
}

void TReportDesignerDialog::Button_OpenClick()
{
    const QString fileName = QFileDialog::getOpenFileName(this, _ucsvFR_SheJi_DaKai, QString(), _ucsvFR_SheJi_WenJianLeiXing);
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFR_DaoChu_CuoWu, {fileName, file.errorString()}));
        return;
    }
    // Checked before reading, so an oversized file never reaches memory or the editor; one of
    // exactly the limit is still opened.
    if (file.size() > TReportTemplateLimits::MaxBytes) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFR_MuBan_TaiDa, {file.size(), TReportTemplateLimits::MaxBytes}));
        return;
    }
    // The text goes into the editor even if it is no valid template, so that a broken one can be
    // repaired here.
    SetTemplateText(QString::fromUtf8(file.readAll()));
}

void TReportDesignerDialog::Button_SaveClick()
{
    QString fileName = QFileDialog::getSaveFileName(this, _ucsvFR_SheJi_BaoCun, QString(), _ucsvFR_SheJi_WenJianLeiXing);
    if (fileName.isEmpty())
        return;
    // "invoice" becomes "invoice.fr3", while "invoice.xml" keeps its name.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".fr3");
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing template as it was. The text is saved as typed, valid or not.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_editor->toPlainText().toUtf8()) < 0 || !file.commit())
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFR_DaoChu_CuoWu, {fileName, file.errorString()}));
}
