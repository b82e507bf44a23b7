// libFuzzer entry for the design-source reader: whatever the bytes, reading must either give
// an element the importer can store or fail with a DesignSourceError; anything else escaping
// (another exception, a crash, a hang) is a fault.
#include "design_source_reader.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const nsfadmin::DesignElement element = nsfadmin::readDesignSource(xml, "fuzz.xml");
        // What the importer relies on: a named element has a name that, with its aliases,
        // encodes into one $TITLE; a script element has a script; every time converts.
        const bool named = element.kind != nsfadmin::DesignKind::DatabaseScript;
        if (named && element.name.empty()) std::abort();
        if (element.name.find('|') != std::string::npos) std::abort();
        if (std::any_of(element.aliases.begin(), element.aliases.end(),
                        [](const std::string &alias) { return alias.empty(); }))
            std::abort();
        const bool scripted = element.kind != nsfadmin::DesignKind::Form &&
                              element.kind != nsfadmin::DesignKind::Subform;
        if (scripted && !element.lotusScript) std::abort();
        for (const nsfadmin::DesignItem &item : element.items) {
            for (const std::string &time : item.times) {
                if (!QDateTime::fromString(QString::fromStdString(time), Qt::ISODate).isValid())
                    std::abort();
            }
        }
    } catch (const nsfadmin::DesignSourceError &) {
    }
    return 0;
}
