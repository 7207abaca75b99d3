#pragma once
// The codes kept for catalogue items: the barcode list of the barcode
// window and the insurance-code list of the item insurance-code window,
// with the reads their entry panels make. The writes are the catalogue's
// operations of the clinic data module. No widget here.

#include "UCatalogueData.h"

#include <optional>

// The configured barcodes with their items (the barcode window's FDQuery).
class TBarcodeListQuery : public TKeptListQuery
{
public:
    explicit TBarcodeListQuery(TMyDataModule &dm);
    // The first 200 configurations in the database's order.
    TQueryRows OpenFirst();
    // Up to 200 by class and name whose item name, item search code or
    // barcode holds the text (upper-cased); every one for an empty text.
    TQueryRows Search(const QString &text);
    // The 200 configurations changed most recently, newest first.
    TQueryRows OpenNewestFirst();

    // The longest text the list's search box takes.
    static constexpr int kSearchBoxMax = 10;
};

// The items' insurance codes in force with their items and operators (the
// item insurance-code window's FDQuery).
class TInsuranceCodeListQuery : public TKeptListQuery
{
public:
    explicit TInsuranceCodeListQuery(TMyDataModule &dm);
    // The 200 assignments made most recently, newest first.
    TQueryRows OpenNewestFirst();
    // Up to 200 by item name whose item name or search code or one of the
    // four codes holds the text (upper-cased); an empty text is
    // OpenNewestFirst.
    TQueryRows Search(const QString &text);

    static constexpr int kSearchBoxMax = 10;
};

// The three codes of an item's assignment in force.
struct TItemInsuranceCodes {
    QString GUOJIA_FUMA;
    QString SHENGJI_FUMA;
    QString SHIZHOU_FUMA;
};

class TItemCodeData
{
public:
    explicit TItemCodeData(TMyDataModule &dm) : m_dm(dm) {}

    // How many barcode configurations the item has (0 or 1).
    int CountBarcodes(qint64 mlsn);
    // How many insurance-code assignments are in force for the item (0 or 1).
    int CountInsuranceCodes(qint64 mlsn);
    // The item's codes in force, when it has exactly one assignment.
    std::optional<TItemInsuranceCodes> ReadInsuranceCodes(qint64 mlsn);

private:
    TMyDataModule &m_dm;
};
