#pragma once
// The drug text of a prescription: the single drugs with their total
// quantity and usage, the drug groups with a column of bars and the group's
// usage once, and the herbs laid out in columns of equal width. Widths are
// measured in the face and size the built-in prescription template prints
// the text in, the monospaced Chinese face, so the columns line up on paper.

#include "UMainDataModule_Print.h"

#include <QString>
#include <QVector>

struct _TXiTongGuiZeCanShuRecord;

// The clinic's rules for the text (system rule parameters).
struct TPrescriptionTextRules {
    int HerbsPerLine = 4;       // GLO_CAOYAOCHUFANG_HANGSHULIANG, 1 to 30
    int HerbColumnChars = 6;    // GLO_CAOYAOCHUFANG_DUIQIHANZISHU, 3 to 12
    bool HerbStoragePlace = false;   // GLO_CAOYAOCHUFANG_BAIFANGWEIZHI
    bool SingleStoragePlace = false; // GLO_DANYAOCHUFANG_BAIFANGWEIZHI
    bool EndMarker = false;          // GLO_CHUFANGJIEWEITISHIKONGBAI

    // The session's rules, the two counts kept within their bounds.
    static TPrescriptionTextRules FromSession(const _TXiTongGuiZeCanShuRecord &rec);
};

// The text of an order's lines (given in the order of kind, group and place
// in the group); jieweikongbaibiaozhi asks for the end-of-text marker, which
// the rules may still forbid. The empty text for an order without lines.
QString ComposePrescriptionText(const QVector<TPrescriptionLine> &lines, const TPrescriptionTextRules &rules,
                                bool jieweikongbaibiaozhi);

// The width of a text on one line in the face the template prints it in.
double PrescriptionTextWidth(const QString &text);
