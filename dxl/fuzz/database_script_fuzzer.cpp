// A database script kept as DXL on arbitrary bytes: read as the store's one text, then given a
// routine at its end as the engine appends one and written into the kept text, which must be
// XML the reader takes and read back as exactly that script. Reading and writing may refuse
// with an Error and nothing else.
#include "dxl/xml.h"

#include "kept_script.h"
#include "note_content.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace admin = notes::admin;

// In the marker line per-event code is joined with, and with no Sub line, which would be
// declared when read again.
constexpr const char *kRoutine =
    "\n'++LotusScript Development Environment:2:2:Fuzzed:1:12\n' fuzzed";

std::optional<dxl::detail::NoteContent> Read(const dxl::XmlNode &element, const char *file)
{
    try {
        return dxl::detail::ReadContent(element, file);
    } catch (const dxl::Error &) {
        return std::nullopt;
    }
}

const admin::Item *Script(const std::optional<dxl::detail::NoteContent> &content)
{
    if (!content || content->kind != admin::NoteKind::DatabaseScript) return nullptr;
    return content->Find("$DbScript");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string source(reinterpret_cast<const char *>(data), size);
    dxl::XmlDocument document;
    try {
        document = dxl::ParseXml(source, "fuzz", {1u << 20, 64});
    } catch (const dxl::Error &) {
        return 0;
    }
    const std::optional<dxl::detail::NoteContent> content = Read(document.root, "fuzz");
    const admin::Item *script = Script(content);
    if (!script || script->texts.size() != 1) return 0;
    std::vector<admin::Item> current = content->items;
    for (admin::Item &item : current) {
        if (item.name == script->name) item.texts.front() += kRoutine;
    }
    std::optional<std::string> patched;
    try {
        patched = dxl::detail::PatchedScript(source, document.root, *content, current, "fuzz");
    } catch (const dxl::Error &) {
        return 0;
    }
    if (!patched) return 0;
    const dxl::XmlDocument again = dxl::ParseXml(*patched, "patched", {1u << 22, 64});
    const std::optional<dxl::detail::NoteContent> readAgain = Read(again.root, "patched");
    const admin::Item *reread = Script(readAgain);
    if (!reread || reread->texts != std::vector<std::string>{script->texts.front() + kRoutine})
        std::abort();
    return 0;
}
