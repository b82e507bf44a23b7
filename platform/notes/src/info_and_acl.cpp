// A database's information (title, replica ID, note-ID high-water mark) and its ACL, with
// the current user's access level that follows from it. An ACL level outside No Access ..
// Manager is damage: the file is reported as damaged rather than read as more or less access.
#include "fault_points.h"
#include "query.h"
#include "text.h"

namespace lnimpl {

using notes::admin::AclEntry;
using notes::testing::WriteKind;

int AccessLevelOf(const std::vector<AclEntry> &acl, const std::string &user)
{
    const std::string me = text::FoldCase(notes::admin::AbbreviateName(user));
    int fallback = LNACCESSLEVEL_NO_ACCESS;
    for (const auto &e : acl) {
        if (!me.empty() && text::FoldCase(notes::admin::AbbreviateName(e.name)) == me)
            return e.level;
        if (text::EqualsIgnoringCase(e.name, "-Default-")) fallback = e.level;
    }
    return fallback;
}

std::string Connection::Info(const char *key) const
{
    Query q(*this, "SELECT value FROM dbinfo WHERE key=?");
    q.Bind(1, std::string(key));
    return q.Step() ? q.Text(0) : std::string();
}

void Connection::SetInfo(const char *key, const std::string &value)
{
    RequireReadableText(value);
    WriteScope scope(*this);
    faults::BeforeWrite(file_, WriteKind::Info);
    Query q(*this, "INSERT INTO dbinfo(key, value) VALUES(?, ?) "
                   "ON CONFLICT(key) DO UPDATE SET value=excluded.value");
    q.Bind(1, std::string(key)).Bind(2, value).Step();
    scope.Commit();
}

std::vector<AclEntry> Connection::Acl() const
{
    std::vector<AclEntry> out;
    Query q(*this, "SELECT name, level FROM acl ORDER BY name");
    while (q.Step()) {
        // A level above Manager is no higher access but a damaged entry.
        const int64_t level = q.Int(1);
        if (level < LNACCESSLEVEL_NO_ACCESS || level > LNACCESSLEVEL_MANAGER)
            Throw(LNERR_NOT_A_DATABASE);
        out.push_back({q.Text(0), static_cast<int>(level)});
    }
    return out;
}

void Connection::SetAclEntry(const AclEntry &entry)
{
    if (entry.name.empty()) Throw(LNERR_EMPTY_NAME);
    if (entry.level < LNACCESSLEVEL_NO_ACCESS || entry.level > LNACCESSLEVEL_MANAGER)
        Throw(LNERR_INVALID_ARGUMENT);
    const std::string name = text::FromAnsiOrUtf8(entry.name);
    RequireReadableText(name);
    WriteScope scope(*this);
    // One entry per person, whatever spelling (canonical or abbreviated, case) named it.
    for (const auto &e : Acl())
        if (text::EqualsIgnoringCase(notes::admin::AbbreviateName(e.name),
                                     notes::admin::AbbreviateName(name))) {
            Query del(*this, "DELETE FROM acl WHERE name=?");
            del.Bind(1, e.name).Step();
        }
    faults::BeforeWrite(file_, WriteKind::Acl);
    Query q(*this, "INSERT INTO acl(name, level) VALUES(?, ?)");
    q.Bind(1, name).Bind(2, entry.level).Step();
    scope.Commit();
    accessLevel_ = AccessLevelOf(Acl(), user_);
}

bool Connection::RemoveAclEntry(const std::string &name)
{
    bool removed = false;
    WriteScope scope(*this);
    for (const auto &e : Acl())
        if (text::EqualsIgnoringCase(notes::admin::AbbreviateName(e.name),
                                     notes::admin::AbbreviateName(text::FromAnsiOrUtf8(name)))) {
            Query del(*this, "DELETE FROM acl WHERE name=?");
            del.Bind(1, e.name).Step();
            removed = true;
        }
    faults::BeforeWrite(file_, WriteKind::Acl);
    scope.Commit();
    accessLevel_ = AccessLevelOf(Acl(), user_);
    return removed;
}

}  // namespace lnimpl
