#include "core/json_cursor.h"
#include "fuzz_input.h"
#include "storefront/catalog/catalog_records.h"

// The catalog body, read in one pass straight from its bytes: what the
// cursor takes as JSON Qt's parser takes too (Qt is the more lenient), and
// no bytes crash the reading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    bool cursorAccepts = true;
    try {
        JsonCursor in(bytes);
        in.skipValue();
        in.finish();
    } catch (const JsonParseError &) {
        cursorAccepts = false;
    }
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    const bool qtAccepts = error.error == QJsonParseError::NoError;
    // Qt takes only an object or an array as a whole document; the cursor
    // also takes a lone value, as JSON allows.
    const QByteArray trimmed = bytes.trimmed();
    const bool container = !trimmed.isEmpty() && (trimmed.front() == '{' || trimmed.front() == '[');
    if (cursorAccepts && container && !qtAccepts && error.error != QJsonParseError::DeepNesting) {
        __builtin_trap();
    }
    try {
        (void)Catalog::fromJson(bytes);
    } catch (const JsonParseError &) {
    }
    return 0;
}
