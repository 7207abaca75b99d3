#pragma once
// Controls the administration windows share: the sliding editor drawer, the
// picture control, the read-only list grid, and the reading of picture files
// for import.

#include "UPictureFile.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QString>
#include <functional>

class QPropertyAnimation;
class QTableWidget;
class QTableWidgetItem;

// A panel that slides in from the left over the rest of its window and
// covers its full height below the given top margin. The rest of the window
// is shaded while it is open; a click on the shade closes the drawer.
class TDrawerPanel : public QFrame
{
    Q_OBJECT
public:
    TDrawerPanel(QWidget *parent, int width, int topMargin);
    void ShowMaster();
    void HideMaster();
    // Whether the drawer is open (also while the window itself is hidden).
    bool IsShowed() const { return m_showed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    int m_width;
    int m_topMargin;
    bool m_showed = false;
    QPropertyAnimation *m_slide;
    QWidget *m_shade;
};

// A picture shown whole, centred in its frame. With a chooser set, a click
// loads a picture file through the picture open dialog.
class TImageControl : public QFrame
{
    Q_OBJECT
public:
    explicit TImageControl(QWidget *parent = nullptr);
    void SetPicture(const QImage &picture);
    // Loads the bytes as a picture; undecodable bytes leave the control empty.
    void SetPictureData(const QByteArray &bytes);
    void Clear();
    bool IsEmpty() const { return m_picture.isNull(); }
    const QImage &Picture() const { return m_picture; }
    // Clicking opens the open dialog with this title and filter.
    void EnableOpenDialog(const QString &title, const QString &filter);

signals:
    void PictureLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    QString m_openTitle;
    QString m_openFilter;
};

// The open dialog for pictures. Tests answer it through the responder, which
// gets the title and the filter and returns the chosen file (empty: cancel).
class TPictureOpenDialog
{
public:
    using Responder = std::function<QString(const QString &title, const QString &filter)>;
    // The filter is given in the program's form "text|*.A;*.B".
    static QString Choose(QWidget *parent, const QString &title, const QString &filter);
    static void SetResponder(Responder responder);
};

// A list grid: whole rows selected, one at a time, nothing edited in place.
void SetUpListGrid(QTableWidget *grid, const QStringList &headers);
// Sizes every column to its title and contents, with room to spare, but
// never wider than maxWidth.
void FitColumns(QTableWidget *grid, int maxWidth = 320);
// A read-only cell; a check cell shows its value as a tick box.
QTableWidgetItem *TextCell(const QString &text);
QTableWidgetItem *CheckCell(bool checked);
