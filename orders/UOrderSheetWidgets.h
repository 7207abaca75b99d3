#pragma once
// The pieces the order sheet is drawn with: the rectangles of rows, group
// titles and separators, and the controls on them that click, drag, drop
// and change amounts. Every control carries its Tag (and where it points at
// a row, the row's line id as TagString), by which the sheet finds it.

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <functional>

// Tag and TagString of a sheet control (0 and empty when unset).
void SetTag(QObject *control, qint64 tag);
qint64 TagOf(const QObject *control);
void SetTagString(QObject *control, const QString &text);
QString TagStringOf(const QObject *control);

// The text colour (and weight) of a sheet control, set by its palette: the
// sheet is rebuilt often, and style sheets are slow to apply.
void SetTextColor(QWidget *control, QRgb color, bool bold = false);
QRgb TextColorOf(const QWidget *control);

// The drag data of a row's name: its line id.
inline constexpr const char *kOrderLineMimeType = "application/x-pardexa-order-line";

// A row, group title or separator of the sheet: a horizontal two-colour
// gradient; rows show their bottom side (dash-dot-dot, 1, black) unless
// outlined (all sides, solid, 2, blue); titles have a curved top-left corner.
class TSheetRectangle : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Row, Title, Separator };
    TSheetRectangle(Style style, QRgb from, QRgb to, int height, QWidget *parent = nullptr);

    Style RectangleStyle() const { return m_style; }
    void SetOutlined(bool outlined);
    bool Outlined() const { return m_outlined; }
    // $FF0000FF when outlined, $FF000000 otherwise.
    QRgb StrokeColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    QRgb m_from;
    QRgb m_to;
    bool m_outlined = false;
};

// A label that reports a click (release over it with the left button).
class TClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TClickLabel(const QString &text, QWidget *parent = nullptr);
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// A row's name: dragged, it carries the row's line id; dropped on, it asks
// its sheet whether the dragged row may come and lets it come.
class TNameLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TNameLabel(QWidget *parent = nullptr);
    qint64 LineId = -1;
    std::function<bool(QWidget *target, qint64 sourceLineId)> DragOver;
    std::function<void(QWidget *target, qint64 sourceLineId)> DragDrop;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool accepts(QDropEvent *event, qint64 &source);
    QPoint m_pressAt;
    bool m_pressed = false;
};

// A text with a list of suggestions behind its arrow (usages, preparations,
// clinical doses): any text may be typed, a suggestion picked replaces it.
// Lighter than an editable combo box, which matters on a sheet rebuilt
// after every change.
class TComboEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TComboEdit(QWidget *parent = nullptr);
    void SetItems(const QStringList &items) { m_items = items; }
    const QStringList &Items() const { return m_items; }
    // Opens the list under the edit.
    void DropDown();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QStringList m_items;
};

// A whole amount: arrows and keys step it; the mouse wheel steps it only
// when the sheet allows (Ctrl held), and otherwise leaves the wheel to the
// sheet, which scrolls.
class TAmountBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit TAmountBox(QWidget *parent = nullptr);
    std::function<bool(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)> WheelAllowed;
    std::function<void()> Entered;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

// The title band of the order windows: a gradient that sways back and forth
// every three seconds between two pairs of colours.
class TTitleRectangle : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Phase READ Phase WRITE SetPhase)
public:
    TTitleRectangle(QRgb from1, QRgb to1, QRgb from2, QRgb to2, QWidget *parent = nullptr);
    double Phase() const { return m_phase; }
    void SetPhase(double phase);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRgb m_from1, m_to1, m_from2, m_to2;
    double m_phase = 0;
};
