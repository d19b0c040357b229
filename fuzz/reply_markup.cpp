// The stored text of a comment reply ("回复<font color='#00377F'>@name:</font>answer", with <br/>),
// turned into the styled text that comment rows draw. Every run must lie inside the text.
#include "core/tools/ReplyMarkup.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::ensureApplication();
    FuzzSupport::Input input(data, size);
    const AttributedString styled = ReplyMarkup::formatContentConversion(QString::fromUtf8(input.all()));
    for (const AttributedString::Run& run : styled.runs()) {
        if (run.start < 0 || run.length < 0 || run.start + qint64(run.length) > styled.text().size())
            FuzzSupport::fail("a styled run reaches outside the text");
    }
    styled.formatRanges();
    return 0;
}
