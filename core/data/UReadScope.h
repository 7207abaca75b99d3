#pragma once
// Groups a window's reads: every operation called while a TReadScope lives
// reads one state of the database in one read-only transaction, with its
// statements prepared once. A window that shows a document's header and its
// lines, or loads a form from several reads, opens one around the calls:
//
//     {
//         TReadScope read(*MyDataModule);
//         header = MyDataModule->ReadOrderSheetHeader(n);
//         lines = MyDataModule->ReadOrderLines(n);
//     }
//
// It ends when it goes out of scope, on every path, so no transaction stays
// open behind a window. Inside an open write or read it joins that one.

#include <memory>

class ReadTransaction;
class TMyDataModule;

class TReadScope
{
public:
    explicit TReadScope(TMyDataModule &dm);
    ~TReadScope();
    TReadScope(const TReadScope &) = delete;
    TReadScope &operator=(const TReadScope &) = delete;

private:
    std::unique_ptr<ReadTransaction> m_read;
};
