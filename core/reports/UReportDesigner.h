#pragma once
// The designer: the template's XML beside the fields the document publishes,
// checked while it is typed and shown as it will print.

#include "UReportLayout.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TReport;
class TReportPreviewPane;

class TReportDesignerDialog : public QDialog
{
    Q_OBJECT
public:
    TReportDesignerDialog(TReport *report, QWidget *parent = nullptr);

    QString TemplateText() const;
    void SetTemplateText(const QString &text);
    // Checks and lays out the text now; the empty text when it is valid.
    QString Validate();
    const TPreparedReport &Prepared() const { return m_prepared; }

public slots:
    void Button_OpenClick();
    void Button_SaveClick();
    void Tree_FieldsDoubleClick(QTreeWidgetItem *item, int column);

private:
    void fillFieldTree();
    // Marks the template line a message names ("样式模板第 12 行: ...").
    void markErrorLine(const QString &message);

    TReport *m_report;
    QTreeWidget *m_tree;
    QPlainTextEdit *m_editor;
    QLabel *m_status;
    TReportPreviewPane *m_preview;
    QTimer *m_timer;
    TPreparedReport m_prepared;
};
