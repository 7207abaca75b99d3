/*
 * Shared widgets for administration windows: a drawer that slides in from the left over its
 * parent, a picture box that can load a file on a click, and helpers for table grids. The drawer
 * and its shade are shown, placed and hidden together, and follow the parent's size while open. A
 * click on the picture box runs from the open dialog through decoding to a signal. FitColumns
 * measures contents, so it belongs after the grid is filled.
 */
#include "UAdminWidgets.h"

#include "UGloResourceString.h"
#include "UTextFormat.h"

#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTableWidget>

// ---------------------------------------------------------------------------
// Drawer

namespace {
// Dims the parent around the open drawer and closes it on a press of any mouse button. The press
// is not handed on, so it does not reach the widgets underneath.
class TDrawerShade : public QWidget
{
public:
    TDrawerShade(QWidget *parent, std::function<void()> onClick) : QWidget(parent), m_onClick(std::move(onClick)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 70));
    }
    void mousePressEvent(QMouseEvent *) override
    {
        m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
} // namespace

// The parent must not be null: the shade is its child too, so that it can cover more than the
// panel, and the event filter is installed on it.
TDrawerPanel::TDrawerPanel(QWidget *parent, int width, int topMargin)
    : QFrame(parent), m_width(width), m_topMargin(topMargin), m_slide(new QPropertyAnimation(this, "pos", this)),
      m_shade(new TDrawerShade(parent, [this] { HideMaster(); }))
{
    m_shade->hide();
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_slide->setDuration(200);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    parent->installEventFilter(this);
    QFrame::hide();
}

// Keeps both inside the parent: a drawer 400 wide in a parent of 300 becomes 300, and a parent
// lower than the top margin gives height 0, not a negative one.
void TDrawerPanel::place()
{
    QWidget *host = parentWidget();
    setGeometry(0, m_topMargin, qMin(m_width, host->width()), qMax(0, host->height() - m_topMargin));
    m_shade->setGeometry(0, m_topMargin, host->width(), qMax(0, host->height() - m_topMargin));
}

void TDrawerPanel::ShowMaster()
{
    m_showed = true;
    place();
    m_shade->show();
    // The order matters: the shade goes above the parent's other children, then the panel above
    // the shade.
    m_shade->raise();
    raise();
    QFrame::show();
    // place() has already set the final position, so under a hidden parent the slide is simply
    // left out. Otherwise a panel 300 wide starts at x = -300, just out of sight, and ends at 0.
    if (parentWidget()->isVisible()) {
        m_slide->stop();
        m_slide->setStartValue(QPoint(-width(), m_topMargin));
        m_slide->setEndValue(QPoint(0, m_topMargin));
        m_slide->start();
    }
}

void TDrawerPanel::HideMaster()
{
    m_showed = false;
    m_slide->stop();
    QFrame::hide();
    m_shade->hide();
}

bool TDrawerPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A slide still running would end at positions taken from the old layout, so it is stopped and
    // the panel put in place at once. m_showed is tested because isVisible() is false while the
    // parent is hidden.
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_showed) {
        m_slide->stop();
        place();
    }
    return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Picture control

TImageControl::TImageControl(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(120, 120);
}

void TImageControl::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void TImageControl::SetPictureData(const QByteArray &bytes)
{
    // Empty bytes, and bytes that cannot be decoded, give a null image, which is drawn as a plain
    // area.
    SetPicture(bytes.isEmpty() ? QImage() : QImage::fromData(bytes));
}

void TImageControl::Clear()
{
    SetPicture(QImage());
}

void TImageControl::EnableOpenDialog(const QString &title, const QString &filter)
{
    // The title also serves as the switch: while it is empty, clicks open nothing.
    m_openTitle = title;
    m_openFilter = filter;
    setCursor(Qt::PointingHandCursor);
}

void TImageControl::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(4, 4, -4, -4);
    if (m_picture.isNull()) {
        painter.fillRect(area, palette().alternateBase());
        return;
    }
    // Scales up as well as down: a picture of 200x100 in an area of 100x100 becomes 100x50, with
    // 25 pixels free above and below.
    const QSize fitted = m_picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - fitted.width()) / 2, area.y() + (area.height() - fitted.height()) / 2,
                       fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

void TImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (m_openTitle.isEmpty() || event->button() != Qt::LeftButton || !isEnabled())
        return;
    const QString file = TPictureOpenDialog::Choose(this, m_openTitle, m_openFilter);
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull())
        return; // not a picture: the control keeps what it showed
    SetPicture(picture);
    // Emitted only for a picture loaded by a click; SetPicture and Clear called from code stay
    // silent.
    emit PictureLoaded();
}

namespace {
TPictureOpenDialog::Responder &openResponder()
{
    static TPictureOpenDialog::Responder responder;
    return responder;
}

// "JPEG,PNG图像|*.JPG;*.JPEG;*.PNG" as a Qt name filter, matching either
// letter case (file names on this system are case-sensitive).
QString qtFilter(const QString &filter)
{
    // "Bild|*.JPG;*.PNG" becomes "Bild (*.jpg *.JPG *.png *.PNG)"; text without a bar is returned
    // unchanged. Mixed case such as ".Jpg" gets no pattern.
    const int bar = int(filter.indexOf(QLatin1Char('|')));
    if (bar < 0)
        return filter;
    QStringList patterns;
    for (const QString &p : filter.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        patterns << p.toLower();
        // A pattern without letters, such as "*.*", is added once.
        if (p.toUpper() != p.toLower())
            patterns << p.toUpper();
    }
    patterns.removeDuplicates();
    return QStringLiteral("%1 (%2)").arg(filter.left(bar), patterns.join(QLatin1Char(' ')));
}
} // namespace

QString TPictureOpenDialog::Choose(QWidget *parent, const QString &title, const QString &filter)
{
    // The responder gets the filter as the caller wrote it, not in Qt's form.
    if (openResponder())
        return openResponder()(title, filter);
    return QFileDialog::getOpenFileName(parent, title, QString(), qtFilter(filter));
}

void TPictureOpenDialog::SetResponder(Responder responder)
{
    openResponder() = std::move(responder);
}

// ---------------------------------------------------------------------------
// Grids

void SetUpListGrid(QTableWidget *grid, const QStringList &headers)
{
    grid->setColumnCount(int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->setAlternatingRowColors(true);
    grid->horizontalHeader()->setStretchLastSection(false);
}

void FitColumns(QTableWidget *grid, int maxWidth)
{
    grid->resizeColumnsToContents();
    QHeaderView *header = grid->horizontalHeader();
    for (int c = 0; c < grid->columnCount(); ++c) {
        // The wider of contents and heading plus 16, up to the limit: 50 and 80 give 96, while 500
        // under a limit of 300 gives 300.
        const int wanted = qMax(grid->columnWidth(c), header->sectionSizeHint(c)) + 16;
        grid->setColumnWidth(c, qMin(wanted, maxWidth));
    }
}

QTableWidgetItem *TextCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem *CheckCell(bool checked)
{
    auto *item = new QTableWidgetItem;
    // Without ItemIsUserCheckable the box is shown but a click does not change it.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}
