/*
 * Builds a paper-like form out of rows of widgets and turns it into a picture. A sheet stacks its
 * rows vertically; the helper methods create a control as a child of the sheet, give it its object
 * name and append it to a row. Those names are what TReportFormBinder later searches for. The free
 * functions render a sheet at double size, make a file name for the picture and write it to a file
 * the user picks.
 */
#include "UReportSheet.h"

#include "UGloResourceString.h"
#include "UGloResourceString_Reports.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QVBoxLayout>

TReportSheet::TReportSheet(QWidget *parent, const QString &name, int width, const QColor &fill) : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, fill);
    setPalette(p);
    setFixedWidth(width);
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(16, 12, 16, 16);
    m_rows->setSpacing(6);
    // Ties the sheet's size limits to those of its layout, so it grows with the rows added and the
    // scroll area around it scrolls instead of squeezing them.
    m_rows->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

QHBoxLayout *TReportSheet::NewRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_rows->addLayout(row);
    return row;
}

void TReportSheet::AddRow(QLayout *layout)
{
    m_rows->addLayout(layout);
}

void TReportSheet::Line()
{
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    m_rows->addWidget(line);
}

QLabel *TReportSheet::Title(const QString &text)
{
    auto *title = new QLabel(text, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    m_rows->addWidget(title);
    return title;
}

QLabel *TReportSheet::Caption(QBoxLayout *row, const QString &text, bool bold)
{
    auto *label = new QLabel(text, this);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    row->addWidget(label);
    return label;
}

QLineEdit *TReportSheet::Edit(QBoxLayout *row, const QString &name, int minWidth, int stretch)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(minWidth);
    row->addWidget(edit, stretch);
    return edit;
}

// Limits typing to at most eight digits but does not judge the date: "20209999" can be typed, and
// it is ReadFormDate that decides at the save. The pattern also accepts an empty or unfinished
// text, so the user can type digit by digit.
QLineEdit *TReportSheet::DateEdit(QBoxLayout *row, const QString &name)
{
    QLineEdit *edit = Edit(row, name, 100, 0);
    edit->setMaxLength(8);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), edit));
    edit->setPlaceholderText(QStringLiteral("形如:20200721"));
    return edit;
}

// For values the program fills in and the user cannot change. It is still a QLineEdit of the
// sheet, so TReportFormBinder::Clear empties it too.
QLineEdit *TReportSheet::ShownEdit(QBoxLayout *row, const QString &name, int minWidth, int stretch)
{
    QLineEdit *edit = Edit(row, name, minWidth, stretch);
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}

QPlainTextEdit *TReportSheet::Memo(QBoxLayout *row, const QString &name, int lines)
{
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(name);
    // Tab moves on to the next field, as in the single-line edits, and does not put a tab
    // character into the text.
    memo->setTabChangesFocus(true);
    const int lineHeight = memo->fontMetrics().lineSpacing();
    // Room for the given number of lines plus 12 pixels for frame and margins: 3 lines at a
    // spacing of 16 give 60.
    memo->setFixedHeight(lineHeight * lines + 12);
    row->addWidget(memo, 1);
    return memo;
}

QCheckBox *TReportSheet::Check(QBoxLayout *row, const QString &name, const QString &text)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(name);
    row->addWidget(box);
    return box;
}

// Without a group a radio button is auto-exclusive with the other ungrouped ones of the same
// parent. All of them are children of the sheet, so independent questions need separate groups.
QRadioButton *TReportSheet::Radio(QBoxLayout *row, QButtonGroup *group, const QString &name, const QString &text)
{
    auto *radio = new QRadioButton(text, this);
    radio->setObjectName(name);
    if (group)
        group->addButton(radio);
    row->addWidget(radio);
    return radio;
}

QButtonGroup *TReportSheet::Group()
{
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    return group;
}

// Adds the options from..to of a field; a negative "to" means up to the last. A long choice can be
// spread over rows by passing the returned group on: with five options, 0..2 in one row and then
// from 3 with -1 gives 3..4 in the next, still one exclusive group. The buttons take their names
// from field.Widgets, so their order matches the codes the binder reads. An option without text
// gets an empty caption.
QButtonGroup *TReportSheet::Choice(QBoxLayout *row, const TFormField &field, int from, int to, QButtonGroup *group)
{
    if (!group)
        group = Group();
    const int last = to < 0 ? int(field.Widgets.size()) - 1 : to;
    for (int i = from; i <= last; ++i)
        Radio(row, group, field.Widgets[i], field.Options.value(i));
    return group;
}

QCheckBox *TReportSheet::Flag(QBoxLayout *row, const TFormField &field)
{
    return Check(row, field.Widgets.first(), field.Caption);
}

void TReportSheet::Stretch(QBoxLayout *row)
{
    row->addStretch(1);
}

namespace {

// Keeps a search button at the right end inside its edit.
class TSearchButtonPlacer : public QObject
{
public:
    // Becomes a child of the edit, as the button is, so both go when the edit goes and the stored
    // pointers stay valid.
    TSearchButtonPlacer(QLineEdit *edit, QPushButton *button) : QObject(edit), m_edit(edit), m_button(button)
    {
        edit->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The edit gets its real size only when laid out, so the button is placed again on every
        // resize and show. The event is passed on, and the edit still handles it itself.
        if (watched == m_edit && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const int side = qMax(16, m_edit->height() - 4);
        m_button->setFixedSize(side, side);
        // An edit 200 wide and 24 high gives a side of 20, a button at (178, 2) and a right text
        // margin of 22, which keeps typed text from running under the button.
        m_button->move(m_edit->width() - side - 2, (m_edit->height() - side) / 2);
        m_edit->setTextMargins(0, 0, side + 2, 0);
    }
    QLineEdit *m_edit;
    QPushButton *m_button;
};

} // namespace

QPushButton *AttachSearchButton(QLineEdit *edit, const QString &name)
{
    auto *button = new QPushButton(QStringLiteral("…"), edit);
    button->setObjectName(name);
    // Without this the button would inherit the text cursor of the edit it sits in.
    button->setCursor(Qt::ArrowCursor);
    // A click leaves the keyboard focus where it was, and Tab does not stop at the button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(QStringLiteral("选择药品"));
    new TSearchButtonPlacer(edit, button);
    return button;
}

QImage GrabSheetPicture(QWidget *sheet)
{
    // A sheet on a tab not shown yet has never been laid out.
    sheet->ensurePolished();
    for (QWidget *w : sheet->findChildren<QWidget *>())
        w->ensurePolished();
    if (QLayout *layout = sheet->layout()) {
        // The first activation brings the size hint up to date, the resize applies it, and the
        // second places the children within the new size. Skipping this would draw a never shown
        // sheet at its default size.
        layout->activate();
        sheet->resize(sheet->sizeHint().expandedTo(sheet->minimumSize()));
        layout->activate();
    }
    // Drawn at twice the size for sharper print: a sheet of 800 by 1200 becomes a picture of 1600
    // by 2400 pixels, with the device pixel ratio scaling the drawing to match.
    constexpr qreal kScale = 2.0;
    QImage picture(sheet->size() * kScale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setDevicePixelRatio(kScale);
    sheet->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Back to 1, so that whoever saves or prints the picture sees its full pixel size and not half
    // of it.
    picture.setDevicePixelRatio(1.0);
    return picture;
}

// Drops path separators and control characters, then blanks and leading dots: "../A/1" becomes
// "..A1", then "A1", and returns "A1.JPG". The fallback is used as given when nothing remains, and
// the suffix is added to it as well.
QString SafePictureFileName(const QString &base, const QString &fallback)
{
    QString name;
    for (const QChar c : base) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            continue;
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            continue;
        name += c;
    }
    name = TrimBlanks(name);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Trimmed a second time because removing the dots can uncover blanks: ". x" leaves " x".
    name = TrimBlanks(name);
    if (name.isEmpty())
        name = fallback;
    return name + QStringLiteral(".JPG");
}

// Returns true only when the file was written. A cancelled dialog gives false without a message, a
// failed write gives false after showing the reason.
bool SaveSheetPicture(const QImage &picture, const QString &proposedName)
{
    TSaveFileRequest request;
    request.title = _ucsvBaoGaoBiao_TuPian_BiaoTi;
    request.filter = _ucsvBaoGaoBiao_TuPian_LeiXing;
    request.defaultSuffix = QStringLiteral("JPG");
    request.initialFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.initialName = proposedName;
    QString fileName = TjzqFunPack::AskSaveFileName(request);
    if (fileName.isEmpty())
        return false;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".JPG");
    // The suffix chooses the image format, so "a.png" is written as PNG although JPG is the
    // default. A suffix Qt has no writer for makes write() fail and ends in the error message
    // below.
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    QImageWriter writer(fileName, format);
    if (!writer.write(picture)) {
        TjzqFunPack::MessageBox_Error(_ucsvT_CaoZuo_ShiBai + QStringLiteral("\r\n") +
                                      FormatText(_ucsvBaoGaoBiao_TuPian_XieRuShiBai, {fileName}) +
                                      QStringLiteral("\r\n") + writer.errorString());
        return false;
    }
    TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
    return true;
}
