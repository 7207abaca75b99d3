/*
 * Draws the order sheet's small controls and turns mouse, wheel and drag input into signals or
 * callbacks that the owner supplies. A name label sends its line id as drag data; the label under
 * the pointer reads it back, asks DragOver whether it may land, and on release passes it to
 * DragDrop. Amount boxes ask WheelAllowed before a wheel turn may change them. Callbacks that are
 * not set count as a refusal or are skipped. The free functions keep tags and text colours on the
 * controls themselves.
 */
#include "UOrderSheetWidgets.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

void SetTag(QObject *control, qint64 tag)
{
    control->setProperty("Tag", tag);
}

qint64 TagOf(const QObject *control)
{
    // A control without the tag gives an invalid variant, which converts to 0, so untagged, null
    // and tagged with 0 all read the same.
    return control ? control->property("Tag").toLongLong() : 0;
}

void SetTagString(QObject *control, const QString &text)
{
    control->setProperty("TagString", text);
}

QString TagStringOf(const QObject *control)
{
    return control ? control->property("TagString").toString() : QString();
}

void SetTextColor(QWidget *control, QRgb color, bool bold)
{
    // A disabled control keeps the grey of its disabled state.
    QPalette palette = control->palette();
    // Labels, buttons and edits take their text colour from different palette roles, so all three
    // are set and one function serves them all.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, QColor::fromRgba(color));
    control->setPalette(palette);
    // Bold is only ever switched on here; passing false leaves the present font as it is.
    if (bold) {
        QFont font = control->font();
        font.setBold(true);
        control->setFont(font);
    }
}

QRgb TextColorOf(const QWidget *control)
{
    // The palette answers for the control's current state, so a disabled control gives its grey,
    // not the colour set by SetTextColor.
    return control->palette().color(QPalette::WindowText).rgba();
}

// ---------------------------------------------------------------------------

TSheetRectangle::TSheetRectangle(Style style, QRgb from, QRgb to, int height, QWidget *parent)
    : QWidget(parent), m_style(style), m_from(from), m_to(to)
{
    setFixedSize(900, height);
}

void TSheetRectangle::SetOutlined(bool outlined)
{
    if (m_outlined == outlined)
        return;
    m_outlined = outlined;
    update();
}

QRgb TSheetRectangle::StrokeColor() const
{
    return m_outlined ? 0xFF0000FF : 0xFF000000;
}

void TSheetRectangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, QColor::fromRgba(m_from));
    g.setColorAt(1, QColor::fromRgba(m_to));
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_style == Style::Title) {
        const qreal radius = 13;
        QPainterPath path;
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + radius);
        // Only the top left corner is round: the arc starts at the left edge (180 degrees) and
        // turns clockwise a quarter circle to the top edge.
        path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, g);
        p.setRenderHint(QPainter::Antialiasing, false);
    } else {
        p.fillRect(rect(), g);
    }
    if (m_style != Style::Row)
        return;
    if (m_outlined) {
        p.setPen(QPen(QColor::fromRgba(StrokeColor()), 2, Qt::SolidLine));
        // A pen 2 wide is centred on its path, so the inset of 1 keeps the whole frame inside the
        // widget.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    } else {
        p.setPen(QPen(QColor::fromRgba(StrokeColor()), 1, Qt::DashDotDotLine));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
}

// ---------------------------------------------------------------------------

TClickLabel::TClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TClickLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the left button pressed and released on this label; dragging off it before the
    // release cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && isEnabled())
        emit clicked();
}

// ---------------------------------------------------------------------------

TNameLabel::TNameLabel(QWidget *parent) : QLabel(parent)
{
    setAcceptDrops(true);
}

void TNameLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    m_pressAt = event->position().toPoint();
    QLabel::mousePressEvent(event);
}

void TNameLabel::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is the sum of both axes: with a drag distance of 10, a move of 6 across and 4
    // down starts the drag, while 5 and 4 is still a click.
    if (!m_pressed || (event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return QLabel::mouseMoveEvent(event);
    // Cleared before exec, which blocks until the drop and swallows the release; otherwise the
    // next plain mouse move would start another drag.
    m_pressed = false;
    auto *mime = new QMimeData;
    // The id travels as decimal text, 42 as "42", and accepts() parses it the same way; both ends
    // must change together.
    mime->setData(QString::fromLatin1(kOrderLineMimeType), QByteArray::number(LineId));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    // Link is the sole action offered, so the move and drop handlers must set the same one for the
    // drop to go through.
    drag->exec(Qt::LinkAction);
}

bool TNameLabel::accepts(QDropEvent *event, qint64 &source)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasFormat(QString::fromLatin1(kOrderLineMimeType)))
        return false;
    bool ok = false;
    source = mime->data(QString::fromLatin1(kOrderLineMimeType)).toLongLong(&ok);
    // Data of the right format that is no number is refused as well; source is then 0 and must not
    // be used.
    return ok;
}

void TNameLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // An enter event is also a move event, so both share one test; a refused enter would keep the
    // later moves from arriving.
    dragMoveEvent(event);
}

void TNameLabel::dragMoveEvent(QDragMoveEvent *event)
{
    qint64 source = -1;
    if (accepts(event, source) && DragOver && DragOver(this, source)) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TNameLabel::dropEvent(QDropEvent *event)
{
    qint64 source = -1;
    // DragOver is not asked again here; the DragDrop handler gets whatever line id the data holds.
    if (!accepts(event, source) || !DragDrop) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
    DragDrop(this, source);
}

// ---------------------------------------------------------------------------

namespace {

const QIcon &dropDownArrow()
{
    // Built on first use rather than at program start, because a pixmap needs the running GUI
    // application.
    static const QIcon icon = [] {
        QPixmap pixmap(12, 12);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x50, 0x50, 0x50));
        p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

TComboEdit::TComboEdit(QWidget *parent) : QLineEdit(parent)
{
    QAction *arrow = addAction(dropDownArrow(), QLineEdit::TrailingPosition);
    connect(arrow, &QAction::triggered, this, &TComboEdit::DropDown);
}

void TComboEdit::DropDown()
{
    // Both the arrow and Alt+Down arrive here, so this one test covers them.
    if (m_items.isEmpty() || isReadOnly() || !isEnabled())
        return;
    QMenu menu(this);
    for (const QString &item : m_items) {
        // An empty entry clears the text.
        QAction *a = menu.addAction(item.isEmpty() ? QStringLiteral(" ") : item);
        // Sets the captured item rather than the menu's text, which for an empty entry is a blank.
        connect(a, &QAction::triggered, this, [this, item] { setText(item); });
    }
    menu.setMinimumWidth(width());
    menu.exec(mapToGlobal(QPoint(0, height())));
}

void TComboEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        DropDown();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

TAmountBox::TAmountBox(QWidget *parent) : QSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus); // the wheel alone never takes the focus
}

void TAmountBox::wheelEvent(QWheelEvent *event)
{
    // Without a WheelAllowed callback the wheel never changes the amount.
    if (!WheelAllowed || !WheelAllowed(event->modifiers(), event->buttons())) {
        // The amount stays; the wheel scrolls the sheet, as it does
        // everywhere else on it.
        for (QWidget *p = parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p)) {
                // The nearest enclosing scroll area gets the event at its viewport, where scroll
                // areas take their wheel input.
                QApplication::sendEvent(area->viewport(), event);
                return;
            }
        event->ignore();
        return;
    }
    const int delta = event->angleDelta().y();
    // One event is one step however large the turn: a delta of 240 adds 1, just as 120 does.
    // stepBy keeps the result within the box's range.
    if (delta != 0 && isEnabled() && !isReadOnly())
        stepBy(delta > 0 ? 1 : -1);
    event->accept();
}

void TAmountBox::focusInEvent(QFocusEvent *event)
{
    QSpinBox::focusInEvent(event);
    if (Entered)
        Entered();
}

// ---------------------------------------------------------------------------

TTitleRectangle::TTitleRectangle(QRgb from1, QRgb to1, QRgb from2, QRgb to2, QWidget *parent)
    : QWidget(parent), m_from1(from1), m_to1(to1), m_from2(from2), m_to2(to2)
{
    auto *there = new QPropertyAnimation(this, "Phase", this);
    there->setStartValue(0.0);
    there->setEndValue(1.0);
    there->setDuration(3000);
    // Starts at the value where the first run ends, so the colours sway back without a jump; a
    // full cycle takes 6 seconds and repeats as long as the widget lives.
    auto *back = new QPropertyAnimation(this, "Phase", this);
    back->setStartValue(1.0);
    back->setEndValue(0.0);
    back->setDuration(3000);
    auto *sway = new QSequentialAnimationGroup(this);
    sway->addAnimation(there);
    sway->addAnimation(back);
    sway->setLoopCount(-1);
    sway->start();
}

void TTitleRectangle::SetPhase(double phase)
{
    m_phase = phase;
    update();
}

void TTitleRectangle::paintEvent(QPaintEvent *)
{
    // Blends each channel linearly: at phase 0.25, a red of 100 moving towards 200 gives 125.
    // Alpha is left out, so the result is opaque.
    auto mix = [this](QRgb a, QRgb b) {
        const QColor x = QColor::fromRgba(a), y = QColor::fromRgba(b);
        return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * m_phase),
                                float(x.greenF() + (y.greenF() - x.greenF()) * m_phase),
                                float(x.blueF() + (y.blueF() - x.blueF()) * m_phase));
    };
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, mix(m_from1, m_from2));
    g.setColorAt(1, mix(m_to1, m_to2));
    QPainter p(this);
    p.fillRect(rect(), g);
}
