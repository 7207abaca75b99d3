#pragma once
// The patient search every patient search box calls: the patients whose
// identity number, name, card numbers, own codes or search code contain the
// typed text, in name order, up to the box's cap; and the picker's opening
// list. The archive keeps a search aid (G_JCXXB_SOUSUO, kept by a trigger in
// the archive write's own transaction) that turns "contains" into look-ups on
// an index, so a keystroke costs the same at 100,000 patients as at 100.

#include "UQueryRows.h"

#include <QString>

class TMyDataModule;
class TSqlKit;

// The cap of the patient picker's search list.
inline constexpr int kPatientPickerSearchCap = 200;
// Measured at 100,000 patients: the walk in name order then reads a few
// thousand rows at most, while the candidates would be more than this.
inline constexpr int kPatientSearchWalkFromRows = 5000;

class PatientSearchData
{
public:
    // Past `walkFromRows` rows of the aid a text is taken to match so many
    // patients that walking the names in order finds the list sooner than
    // reading the candidates (see the .cpp; the default is measured).
    explicit PatientSearchData(TMyDataModule &dm, int walkFromRows = kPatientSearchWalkFromRows);

    // The patients the typed text finds (trimmed, cut to the search box's
    // length; the empty text finds everybody), sealed ones only when asked,
    // ordered by name and cut at `cap`. Rows: AAC001, AAC002, AAC003, XB,
    // CSRQ, LXDZ_TXDZ, ISLOCKED, JSM, BM1, BM2, CARD_HYK, LXDH,
    // ZUIJINJIUZHENSHIJIAN, HUIYUANZHUANGTAI. Database errors raise.
    TQueryRows SearchPatients(const QString &typed, bool sealedToo, int cap);
    // The same rows for the 100 patients seen last, most recent first.
    TQueryRows RecentPatients(bool sealedToo);

private:
    TSqlKit &m_kit;
    int m_walkFromRows;
};
