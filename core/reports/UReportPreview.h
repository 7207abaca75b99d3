#pragma once
// The preview: the prepared pages on screen with page navigation and zoom;
// the dialog adds print, export and close. The designer shows the same pane
// for its live preview.

#include "UReportLayout.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QListWidget;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class TReport;

// Draws one prepared page at a zoom factor (1 = actual size on the screen).
class TReportPageView : public QWidget
{
    Q_OBJECT
public:
    explicit TReportPageView(QWidget *parent = nullptr);
    void SetPage(const TPreparedPage *page);
    void SetZoom(double zoom);
    double Zoom() const { return m_zoom; }
    double PixelsPerMM() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const TPreparedPage *m_page = nullptr;
    double m_zoom = 1.0;
};

class TReportPreviewPane : public QWidget
{
    Q_OBJECT
public:
    explicit TReportPreviewPane(QWidget *parent = nullptr);
    // Shows a report (not owned; it must outlive the pane or be replaced).
    void SetReport(const TPreparedReport *report);
    int PageIndex() const { return m_pageIndex; }
    int PageCount() const;
    void GoToPage(int index);
    void ZoomBy(double factor);
    void FitWidth();
    TReportPageView *PageView() const { return m_view; }
    // The tool row, where the dialog adds its own buttons in front.
    QWidget *ToolRow() const { return m_toolRow; }

    // The side panels: the outline (the report and its pages) and the page
    // thumbnails. A click on either goes to that page.
    QTreeWidget *Outline() const { return m_outline; }
    QListWidget *Thumbnails() const { return m_thumbnails; }
    void SetOutlineVisible(bool visible);
    void SetThumbnailsVisible(bool visible);

private:
    void refresh();
    void rebuildSidePanels();

    const TPreparedReport *m_report = nullptr;
    int m_pageIndex = 0;
    QWidget *m_toolRow;
    QScrollArea *m_scroll;
    TReportPageView *m_view;
    QLabel *m_pageLabel;
    QToolButton *m_first, *m_prev, *m_next, *m_last;
    QToolButton *m_outlineButton, *m_thumbnailsButton;
    QTreeWidget *m_outline;
    QListWidget *m_thumbnails;
};

class TReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    TReportPreviewDialog(TReport *report, QWidget *parent = nullptr);
    TReportPreviewPane *Pane() const { return m_pane; }

public slots:
    void PrintClick();
    void ExportClick(int kind);
    // The paper the report is printed on (the page setup of the printer it
    // goes to); the pages are scaled to fit it.
    void PageSetupClick();

private:
    TReport *m_report;
    TReportPreviewPane *m_pane;
};
