#pragma once
// The paper forms on the screen: a sheet laid out row by row as the printed
// form is (captions, edits, radio groups, check boxes, separating lines),
// and the sheet as a picture: grabbed, saved as a JPEG or PNG file under a
// safe proposed name, or printed.

#include "UReportForm.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QString>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The sheet: a panel of the given width with the form's fill, its rows
// stacked from the top.
class TReportSheet : public QFrame
{
    Q_OBJECT
public:
    TReportSheet(QWidget *parent, const QString &name, int width, const QColor &fill);

    // --- rows ---------------------------------------------------------------
    QHBoxLayout *NewRow();
    // A layout of its own placed as the next row (a table, a flowing row).
    void AddRow(QLayout *layout);
    // A separating line across the sheet.
    void Line();
    // The form's title, centred.
    QLabel *Title(const QString &text);

    // --- inputs (each named, on the row given) --------------------------------
    QLabel *Caption(QBoxLayout *row, const QString &text, bool bold = false);
    QLineEdit *Edit(QBoxLayout *row, const QString &name, int minWidth = 80, int stretch = 1);
    // A date typed as eight digits: digits only, at most 8, "形如:20200721".
    QLineEdit *DateEdit(QBoxLayout *row, const QString &name);
    // An edit the program fills, read-only and greyed.
    QLineEdit *ShownEdit(QBoxLayout *row, const QString &name, int minWidth = 80, int stretch = 1);
    QPlainTextEdit *Memo(QBoxLayout *row, const QString &name, int lines);
    QCheckBox *Check(QBoxLayout *row, const QString &name, const QString &text);
    QRadioButton *Radio(QBoxLayout *row, QButtonGroup *group, const QString &name, const QString &text);
    // An exclusive group of radio buttons of the sheet.
    QButtonGroup *Group();
    // The radio buttons of a choice field with their captions, the options
    // from..to (all by default), in one new group or in the group given.
    QButtonGroup *Choice(QBoxLayout *row, const TFormField &field, int from = 0, int to = -1,
                         QButtonGroup *group = nullptr);
    // The check box of a flag field, captioned as the field.
    QCheckBox *Flag(QBoxLayout *row, const TFormField &field);
    void Stretch(QBoxLayout *row);

private:
    QVBoxLayout *m_rows;
};

// A search button inside an edit, at its right end.
QPushButton *AttachSearchButton(QLineEdit *edit, const QString &name);

// The sheet as a picture, at twice its size on the screen so that a print
// keeps its small print readable. Works also while the sheet is hidden.
QImage GrabSheetPicture(QWidget *sheet);

// A proposed picture file name made of texts a user typed: no "/" or "\",
// no control character and no leading dot, so it stays one plain file in the
// folder the dialog shows; fallback when nothing is left. ".JPG" follows.
QString SafePictureFileName(const QString &base, const QString &fallback);

// Asks for the file (the save dialog of the report forms, in the user's
// pictures folder) and writes the picture in the format of its extension,
// ".JPG" added to a name without one. "操作成功!" or "操作失败!" with the
// reason follows. False when nothing was written (also when cancelled).
bool SaveSheetPicture(const QImage &picture, const QString &proposedName);
