// Documents are known by their UNID: importing a document whose <noteinfo unid='...'> names
// one the database holds replaces that document instead of adding a copy of it.
#pragma once

#include "dxl/xml.h"

#include "notes/admin.h"

#include <map>
#include <optional>
#include <string>

namespace dxl::detail {

// The UNID an element's <noteinfo> gives, in capitals; empty when it gives none.
std::string NoteinfoUnid(const XmlNode &element);

class DocumentIds {
public:
    // Every document of the database that was imported with a UNID, by that UNID (read from
    // its kept text).
    explicit DocumentIds(const notes::admin::Database &database);
    std::optional<NOTEID> Find(const std::string &unid) const;
    void Add(const std::string &unid, NOTEID id);

private:
    std::map<std::string, NOTEID> ids_;
};

}  // namespace dxl::detail
