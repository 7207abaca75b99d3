/*
 * Provides a popup that lives inside a window and closes when the mouse is pressed elsewhere, and
 * a helper that marks an input. ShowAt places the popup and puts a watcher on the whole
 * application; the watcher passes each press to clicked, which decides whether to call Close. A
 * non-null m_watcher means the filter is installed.
 */
#include "UInventoryWidgets.h"

#include "UjzqFunPack.h"

#include <QApplication>
#include <QMouseEvent>

#include <functional>

namespace {

constexpr QRgb kGold = 0xFFFFD700;

// Hands every mouse press of the application to a handler.
class TClickWatcher : public QObject
{
public:
    TClickWatcher(QObject *parent, std::function<void(QObject *)> onPress)
        : QObject(parent), m_onPress(std::move(onPress))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_onPress(watched);
        // The press is never swallowed, so the click that closes the popup also works on the
        // control it hit.
        return false;
    }

private:
    std::function<void(QObject *)> m_onPress;
};

} // namespace

TAnchoredPopup::TAnchoredPopup(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();
}

TAnchoredPopup::~TAnchoredPopup()
{
    if (m_watcher)
        qApp->removeEventFilter(m_watcher);
}

void TAnchoredPopup::ShowAt(QWidget *anchor, const QSize &size)
{
    QWidget *host = anchor->window();
    // The geometry below is in the host's coordinates, so the host must be the parent. setParent
    // hides the widget, which the later show makes good.
    if (parentWidget() != host)
        setParent(host);
    m_anchor = anchor;
    const QPoint under = anchor->mapTo(host, QPoint(0, anchor->height()));
    const int w = qMin(size.width(), host->width());
    int h = qMin(size.height(), host->height());
    int y = under.y();
    // Example with a host 600 high, an anchor 24 high and a popup of 360: with the anchor's bottom
    // at 500 there is 476 above, so y becomes 116. With the bottom at 300 only 276 is above, so it
    // stays below and shrinks to 300.
    if (y + h > host->height()) {
        // Not enough room below: above the anchor, or as much as there is.
        const int above = under.y() - anchor->height();
        if (above >= h)
            y = above - h;
        else
            h = qMax(qMin(120, h), host->height() - y);
    }
    setGeometry(qBound(0, under.x(), qMax(0, host->width() - w)), y, w, h);
    show();
    raise();
    // Showing an open popup again only moves it; a second watcher would report each press twice.
    if (!m_watcher) {
        m_watcher = new TClickWatcher(this, [this](QObject *target) { clicked(target); });
        qApp->installEventFilter(m_watcher);
    }
}

void TAnchoredPopup::Close()
{
    if (m_watcher) {
        qApp->removeEventFilter(m_watcher);
        // Close can run from inside the watcher's own event filter, so the watcher must not be
        // deleted at once.
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
    hide();
}

void TAnchoredPopup::clicked(QObject *target)
{
    auto *w = qobject_cast<QWidget *>(target);
    // Presses are also delivered to objects that are not widgets, such as the native window; these
    // say nothing about where the click landed.
    if (!w || !isVisible() || w == this || isAncestorOf(w))
        return;
    if (m_anchor && (w == m_anchor || m_anchor->isAncestorOf(w)))
        return;
    Close();
}

void MarkInput(QWidget *window, QWidget *input, const QString &msg, double seconds)
{
    TjzqFunPack::BaloonPopup(window, input, msg, TPlacement::Right);
    TjzqFunPack::AppendGlowEffect(input, seconds, kGold);
}
