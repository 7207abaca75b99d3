// The template parser: whatever a file holds, reading it ends in a template
// or in the template error, within the limits of size, elements, text and
// picture pixels.
#include "FuzzApp.h"
#include "UPardexaError.h"
#include "UReportTemplate.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const TReportTemplate t = ParseReportTemplate(bytes);
        t.UsedDataSets();
        t.UsesPageCount();
    } catch (const EPardexaError &e) {
        if (e.message().isEmpty())
            FuzzFail("a refusal without a message");
    }
    return 0;
}
