/*
 * Shows a prepared report page by page on screen and lets the user print it, export it or choose
 * its paper. The pane keeps a pointer to the report and the index of the current page; SetReport
 * and GoToPage are what change them, and both end in refresh(), which hands the page to the view
 * and brings label, side panels and buttons into step. The view and the thumbnails paint through
 * PaintReportPage, so they differ only in scale. The dialog puts its own buttons into the pane's
 * tool row and passes the real work to TReport, whose errors it turns into message boxes.
 */
#include "UReportPreview.h"

#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UReport.h"
#include "UReportRender.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TReportPageView::TReportPageView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView"));
}

// Keeps the pointer, not a copy, so the page must stay in place until another page or null is set.
// The view sits in a scroll area that does not resize it, which is why it takes its new size
// itself; without that the scroll bars would keep the range of the former page.
void TReportPageView::SetPage(const TPreparedPage *page)
{
    m_page = page;
    updateGeometry();
    resize(sizeHint());
    update();
}

// Limits the zoom to 0.1 to 8, so repeated zooming can neither shrink the page to nothing nor ask
// for an enormous widget. Callers may pass any computed factor and read the accepted one back with
// Zoom().
void TReportPageView::SetZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    updateGeometry();
    resize(sizeHint());
    update();
}

// At 96 dpi and zoom 1 this is 96 / 25.4, about 3.78 pixels to the millimetre. Painting and sizing
// both take their scale from here, so they cannot drift apart.
double TReportPageView::PixelsPerMM() const
{
    return logicalDpiX() / 25.4 * m_zoom;
}

// The 16 extra pixels are the 8 pixel margin that paintEvent leaves on either side of the paper.
// An A4 page at 96 dpi and zoom 1 gives 794 + 16 = 810 by 1123 + 16 = 1139. Without a page a small
// fixed size stands in.
QSize TReportPageView::sizeHint() const
{
    if (!m_page)
        return QSize(200, 280);
    const double px = PixelsPerMM();
    return QSize(qCeil(m_page->Width * px) + 16, qCeil(m_page->Height * px) + 16);
}

// Paints the desk, then the paper's shadow, then the white paper, and the report on top.
// PaintReportPage draws no paper of its own, so the white must be laid down first.
void TReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_page)
        return;
    const double px = PixelsPerMM();
    const QRectF paper(8, 8, m_page->Width * px, m_page->Height * px);
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(paper, Qt::white);
    // The page's millimetres count from the paper's corner, so the origin moves there before the
    // items are drawn.
    painter.translate(paper.topLeft());
    PaintReportPage(painter, *m_page, px, px);
}

static QToolButton *toolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(false);
    return b;
}

// Builds the tool row and the body, then connects them. The closing refresh() needs the widgets
// made here and, as there is no report yet, leaves an empty view, a page label of zeros and
// disabled navigation buttons.
TReportPreviewPane::TReportPreviewPane(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolRow = new QWidget(this);
    auto *tools = new QHBoxLayout(m_toolRow);
    tools->setContentsMargins(4, 4, 4, 4);
    auto *zoomIn = toolButton(QStringLiteral("Button_ZoomIn"), _ucsvFR_YuLan_FangDa, m_toolRow);
    auto *zoomOut = toolButton(QStringLiteral("Button_ZoomOut"), _ucsvFR_YuLan_SuoXiao, m_toolRow);
    auto *fit = toolButton(QStringLiteral("Button_FitWidth"), _ucsvFR_YuLan_ShiHeYeKuan, m_toolRow);
    m_first = toolButton(QStringLiteral("Button_FirstPage"), _ucsvFR_YuLan_ShouYe, m_toolRow);
    m_prev = toolButton(QStringLiteral("Button_PriorPage"), _ucsvFR_YuLan_ShangYiYe, m_toolRow);
    m_next = toolButton(QStringLiteral("Button_NextPage"), _ucsvFR_YuLan_XiaYiYe, m_toolRow);
    m_last = toolButton(QStringLiteral("Button_LastPage"), _ucsvFR_YuLan_MoYe, m_toolRow);
    m_pageLabel = new QLabel(m_toolRow);
    m_pageLabel->setObjectName(QStringLiteral("Label_Page"));
    m_outlineButton = toolButton(QStringLiteral("Button_Outline"), _ucsvFR_YuLan_MuLu, m_toolRow);
    m_thumbnailsButton = toolButton(QStringLiteral("Button_Thumbnails"), _ucsvFR_YuLan_SuoLueTu, m_toolRow);
    for (QToolButton *b : {m_outlineButton, m_thumbnailsButton}) {
        b->setCheckable(true);
        tools->addWidget(b);
    }
    tools->addSpacing(12);
    for (QWidget *w : {static_cast<QWidget *>(zoomIn), static_cast<QWidget *>(zoomOut), static_cast<QWidget *>(fit)})
        tools->addWidget(w);
    tools->addSpacing(12);
    for (QWidget *w : {m_first, m_prev})
        tools->addWidget(w);
    tools->addWidget(m_pageLabel);
    for (QWidget *w : {m_next, m_last})
        tools->addWidget(w);
    tools->addStretch(1);
    layout->addWidget(m_toolRow);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("TreeWidget_Outline"));
    m_outline->setHeaderHidden(true);
    m_outline->setFixedWidth(200);
    m_thumbnails = new QListWidget(this);
    m_thumbnails->setObjectName(QStringLiteral("ListWidget_Thumbnails"));
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setIconSize(QSize(96, 136));
    m_thumbnails->setSpacing(6);
    m_thumbnails->setFixedWidth(140);
    m_outline->setVisible(false);
    m_thumbnails->setVisible(false);
    m_scroll = new QScrollArea(this);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    m_view = new TReportPageView;
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    body->addWidget(m_outline);
    body->addWidget(m_thumbnails);
    body->addWidget(m_scroll, 1);
    layout->addLayout(body, 1);

    connect(m_outlineButton, &QToolButton::toggled, this, [this](bool on) { SetOutlineVisible(on); });
    connect(m_thumbnailsButton, &QToolButton::toggled, this, [this](bool on) { SetThumbnailsVisible(on); });
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // The page index travels in the item's user data, set by rebuildSidePanels. The report's
        // own entry carries 0 and so leads to the first page.
        const QVariant page = item->data(0, Qt::UserRole);
        if (page.isValid())
            GoToPage(page.toInt());
    });
    connect(m_thumbnails, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { GoToPage(m_thumbnails->row(item)); });

    // The two factors are inverses (1.25 * 0.8 = 1), so one step in and one step out return to the
    // same zoom, unless a limit of SetZoom cut in between: from 7, a step in stops at 8 and a step
    // out gives 6.4.
    connect(zoomIn, &QToolButton::clicked, this, [this] { ZoomBy(1.25); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { ZoomBy(0.8); });
    connect(fit, &QToolButton::clicked, this, [this] { FitWidth(); });
    connect(m_first, &QToolButton::clicked, this, [this] { GoToPage(0); });
    connect(m_prev, &QToolButton::clicked, this, [this] { GoToPage(m_pageIndex - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { GoToPage(m_pageIndex + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { GoToPage(PageCount() - 1); });
    refresh();
}

int TReportPreviewPane::PageCount() const
{
    return m_report ? m_report->Pages.size() : 0;
}

// Keeps the page index when the new report has that many pages, else moves to its last one: index
// 6 with a 3 page report becomes 2, and with no pages 0. A live preview thus stays where the user
// was. The panels are rebuilt before refresh(), which selects entries in them.
void TReportPreviewPane::SetReport(const TPreparedReport *report)
{
    m_report = report;
    m_pageIndex = qBound(0, m_pageIndex, qMax(0, PageCount() - 1));
    rebuildSidePanels();
    refresh();
}

// Serves both the button and callers in code. The button's signals are blocked while its state
// follows the panel, so setting it does not call back into this method.
void TReportPreviewPane::SetOutlineVisible(bool visible)
{
    m_outline->setVisible(visible);
    const QSignalBlocker block(m_outlineButton);
    m_outlineButton->setChecked(visible);
}

void TReportPreviewPane::SetThumbnailsVisible(bool visible)
{
    m_thumbnails->setVisible(visible);
    const QSignalBlocker block(m_thumbnailsButton);
    m_thumbnailsButton->setChecked(visible);
}

// Makes one outline entry and one thumbnail for each page, in page order. refresh() relies on
// this: the child number in the outline and the row in the list are both the page index. Without
// pages both panels stay empty. All pages are painted here at once, so the cost grows with the
// report.
void TReportPreviewPane::rebuildSidePanels()
{
    m_outline->clear();
    m_thumbnails->clear();
    const int count = PageCount();
    if (count == 0)
        return;
    auto *root = new QTreeWidgetItem(m_outline, {m_report->Name.isEmpty() ? _ucsvFR_YuLan_BiaoTi : m_report->Name});
    root->setData(0, Qt::UserRole, 0);
    const QSize icon = m_thumbnails->iconSize();
    for (int i = 0; i < count; ++i) {
        const QString caption = FormatText(_ucsvFR_YuLan_DiJiYe, {i + 1});
        auto *entry = new QTreeWidgetItem(root, {caption});
        entry->setData(0, Qt::UserRole, i);
        // A small picture of the page, drawn as the page itself is drawn.
        const TPreparedPage &page = m_report->Pages[i];
        // The smaller ratio makes the whole page fit the icon. For A4 in 96 by 136 pixels that is
        // min(96 / 210, 136 / 297) = 0.457, a picture of 96 by 136. A very narrow page still gets
        // at least one pixel each way.
        const double px = qMin(icon.width() / page.Width, icon.height() / page.Height);
        QImage picture(qMax(1, qRound(page.Width * px)), qMax(1, qRound(page.Height * px)), QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            // The inner block ends the painter before the picture is turned into a pixmap.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            PaintReportPage(painter, page, px, px);
            painter.setPen(QColor(0x9e, 0x9e, 0x9e)); // the paper's edge on a white list
            painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
        }
        m_thumbnails->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(picture)), caption));
    }
    m_outline->expandAll();
}

// Takes any index and limits it to the existing pages, so the buttons can ask for the current page
// plus or minus one without a check. The new page is shown from its top.
void TReportPreviewPane::GoToPage(int index)
{
    if (PageCount() == 0)
        return;
    m_pageIndex = qBound(0, index, PageCount() - 1);
    refresh();
    m_scroll->verticalScrollBar()->setValue(0);
}

void TReportPreviewPane::ZoomBy(double factor)
{
    m_view->SetZoom(m_view->Zoom() * factor);
}

// Works out the page's width in pixels at zoom 1 and divides the visible width by it. With a
// viewport of 818 pixels, A4 and 96 dpi this is (818 - 24) / 793.7, about 1. The 24 covers the
// view's 16 pixels of margin and leaves 8 to spare.
void TReportPreviewPane::FitWidth()
{
    if (PageCount() == 0)
        return;
    const double width = m_report->Pages[m_pageIndex].Width * m_view->logicalDpiX() / 25.4;
    m_view->SetZoom((m_scroll->viewport()->width() - 24) / width);
}

// Expects m_pageIndex to be within the report whenever it has pages; SetReport and GoToPage see to
// that. It only selects in the side panels and never fills them.
void TReportPreviewPane::refresh()
{
    const int count = PageCount();
    m_view->SetPage(count ? &m_report->Pages[m_pageIndex] : nullptr);
    m_pageLabel->setText(FormatText(_ucsvFR_YuLan_YeMa, {count ? m_pageIndex + 1 : 0, count}));
    if (count > 0) {
        // The selection follows the page here, so the list does not report it as a change of its
        // own; the same holds for the outline below.
        const QSignalBlocker blockList(m_thumbnails);
        m_thumbnails->setCurrentRow(m_pageIndex);
        if (QTreeWidgetItem *root = m_outline->topLevelItem(0)) {
            const QSignalBlocker blockTree(m_outline);
            m_outline->setCurrentItem(root->child(m_pageIndex));
        }
    }
    // With no pages the index is 0 and the count 0, so all four buttons are disabled by the same
    // two conditions.
    m_first->setEnabled(m_pageIndex > 0);
    m_prev->setEnabled(m_pageIndex > 0);
    m_next->setEnabled(m_pageIndex + 1 < count);
    m_last->setEnabled(m_pageIndex + 1 < count);
}

// The report is not owned and is used by the buttons for as long as the dialog lives, so it must
// outlive it.
TReportPreviewDialog::TReportPreviewDialog(TReport *report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report->PreparedPages().Name.isEmpty() ? _ucsvFR_YuLan_BiaoTi
                                                          : _ucsvFR_YuLan_BiaoTi + QStringLiteral(" - ") + report->PreparedPages().Name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pane = new TReportPreviewPane(this);
    // The pane keeps this address, so the prepared pages must not be replaced while the dialog
    // shows them.
    m_pane->SetReport(&report->PreparedPages());
    layout->addWidget(m_pane);

    // The cast holds because the pane's constructor gives its tool row a QHBoxLayout; another kind
    // of layout there would break this line.
    auto *tools = static_cast<QHBoxLayout *>(m_pane->ToolRow()->layout());
    auto *print = toolButton(QStringLiteral("Button_Print"), _ucsvFR_YuLan_DaYin, m_pane->ToolRow());
    auto *exportButton = toolButton(QStringLiteral("Button_Export"), _ucsvFR_YuLan_DaoChu, m_pane->ToolRow());
    auto *menu = new QMenu(exportButton);
    menu->addAction(_ucsvFR_YuLan_DaoChuPDF, this, [this] { ExportClick(int(TReportExportKind::Pdf)); });
    menu->addAction(_ucsvFR_YuLan_DaoChuJPEG, this, [this] { ExportClick(int(TReportExportKind::Jpeg)); });
    menu->addAction(_ucsvFR_YuLan_DaoChuRTF, this, [this] { ExportClick(int(TReportExportKind::Rtf)); });
    exportButton->setMenu(menu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *pageSetup = toolButton(QStringLiteral("Button_PageSetup"), _ucsvFR_YuLan_YeMianSheZhi, m_pane->ToolRow());
    auto *full = toolButton(QStringLiteral("Button_FullScreen"), _ucsvFR_YuLan_QuanPing, m_pane->ToolRow());
    full->setCheckable(true);
    auto *close = toolButton(QStringLiteral("Button_Close"), _ucsvFR_YuLan_GuanBi, m_pane->ToolRow());
    // Inserting at 0, 1 and 2 puts these buttons before the pane's own, with a gap at 3. Full
    // screen and close are appended after the pane's stretch and so stand at the right edge.
    tools->insertWidget(0, print);
    tools->insertWidget(1, exportButton);
    tools->insertWidget(2, pageSetup);
    tools->insertSpacing(3, 12);
    tools->addWidget(full);
    tools->addWidget(close);
    connect(print, &QToolButton::clicked, this, &TReportPreviewDialog::PrintClick);
    connect(pageSetup, &QToolButton::clicked, this, &TReportPreviewDialog::PageSetupClick);
    // The page thumbnails are shown from the start.
    m_pane->SetThumbnailsVisible(true);
    connect(full, &QToolButton::toggled, this, [this](bool on) { on ? showFullScreen() : showNormal(); });
    connect(close, &QToolButton::clicked, this, &QDialog::accept);

    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    resize(qMin(screen.width() - 40, 1000), screen.height() - 60);
}

void TReportPreviewDialog::PrintClick()
{
    try {
        m_report->Print();
    } catch (const EPardexaError &e) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvFR_DaYin_DaYinGuoCheng_CuoWu, {e.message()}));
    }
}

// Offers the paper in this order: the layout chosen earlier, else the size of the first prepared
// page, else the printer's own default. Nothing is stored unless the user accepts, so a cancelled
// dialog leaves the print options as they were.
void TReportPreviewDialog::PageSetupClick()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString printerName = TReport::ResolvePrinterName(m_report->PrintOptions.Printer);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    else
        printer.setOutputFormat(QPrinter::PdfFormat); // no printer at all: the paper choice still holds
    if (m_report->PrintOptions.PageLayout) {
        printer.setPageLayout(*m_report->PrintOptions.PageLayout);
    } else if (!m_report->PreparedPages().IsEmpty()) {
        const TPreparedPage &first = m_report->PreparedPages().Pages.first();
        // QPageSize is given the upright size and the orientation separately. A page of 297 by 210
        // becomes 210 by 297 with Landscape; passing the wide size together with Landscape would
        // turn it twice. The fuzzy match lets a size close to a standard paper be taken as that
        // paper.
        const bool landscape = first.Width > first.Height;
        printer.setPageLayout(QPageLayout(
            QPageSize(landscape ? QSizeF(first.Height, first.Width) : QSizeF(first.Width, first.Height),
                      QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    }
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PageSetupDialog"));
    if (dialog.exec() == QDialog::Accepted)
        m_report->PrintOptions.PageLayout = printer.pageLayout();
}

// The kind arrives as the int value of TReportExportKind; whatever is neither Pdf nor Jpeg is
// handled as RTF.
void TReportPreviewDialog::ExportClick(int kind)
{
    const auto exportKind = TReportExportKind(kind);
    const QString filter = exportKind == TReportExportKind::Pdf ? QStringLiteral("PDF (*.pdf)")
        : exportKind == TReportExportKind::Jpeg                 ? QStringLiteral("JPEG (*.jpg)")
                                                                : QStringLiteral("RTF (*.rtf)");
    const QString suffix = exportKind == TReportExportKind::Pdf ? QStringLiteral(".pdf")
        : exportKind == TReportExportKind::Jpeg                 ? QStringLiteral(".jpg")
                                                                : QStringLiteral(".rtf");
    QString fileName = QFileDialog::getSaveFileName(this, _ucsvFR_YuLan_DaoChu, m_report->PreparedPages().Name + suffix, filter);
    if (fileName.isEmpty())
        return;
    // A name typed without a suffix gets the one of the chosen kind, so "report" becomes
    // "report.pdf"; a suffix the user typed is kept.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += suffix;
    try {
        // The export may write several files, as JPEG does with one for each page, so the message
        // lists all the names that came back.
        const QStringList files = m_report->Export(exportKind, fileName);
        TjzqFunPack::MessageBox_Information(FormatText(_ucsvFR_YuLan_DaoChuChengGong, {files.join(QStringLiteral("\r\n"))}));
    } catch (const EPardexaError &e) {
        TjzqFunPack::MessageBox_Error(e.message());
    }
}
