/*
 * Asks for one text through the multi-field input box, passing lists of one element each.
 * Cancelling leaves the answer unset, while a confirmed empty text is still an answer.
 */
#include "UBoundedTextInput.h"

#include "UGloResourceString.h"
#include "UjzqFunPack.h"

std::optional<QString> AskBoundedText(const QString &prompt, const QString &initial, int maxLength)
{
    std::optional<QString> answer;
    // The callback writes to a local by reference, so this relies on it being called before
    // InputQuery_Multi returns.
    TjzqFunPack::InputQuery_Multi(_ucsvT_InputBox_Title, {prompt}, {initial}, {maxLength},
                                  [&answer](int result, const QStringList &values) {
                                      if (result == mrOk)
                                          answer = values.value(0);
                                  });
    return answer;
}
