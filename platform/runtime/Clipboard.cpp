#include "runtime/RuntimeState.h"
#include "text/Gbk.h"
#include "text/Unicode.h"

#include <cstring>

namespace blanktext {

// The run time's texts are GBK; the window system's clipboard takes Unicode text, so the
// bytes are converted on the way, and pasting gives the same characters.
int PutClipboardText(const char* text)
{
    const char* bytes = text ? text : "";
    const std::u16string unicode = GbkToUtf16({bytes, std::strlen(bytes)});
    return Runtime().host->SetClipboardText(Utf16ToUtf8(unicode)) ? 1 : 0;
}

}
