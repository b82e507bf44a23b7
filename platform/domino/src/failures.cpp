/*
 * Turns a failed attempt into COM error information and its HRESULT. fail builds one sentence from
 * the action, the quoted database path with its server (or this workstation), and the problem
 * reworded as a clause, then raises it with the module's error source and the attempt's interface.
 * failWithStatus takes the problem from a Notes status text.
 */
#include "failures.h"

#include <cctype>

#include "com/server_module.h"
#include "com/text.h"
#include "type_library.h"

namespace domino {
namespace {

// Status texts start a sentence of their own; inside ours they follow a colon.
std::string asClause(std::string text)
{
    // Only a capital followed by a small letter is lowered: "Server not responding." becomes
    // "server not responding", while "NSF file" keeps its acronym.
    if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
        std::islower(static_cast<unsigned char>(text[1]))) {
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

HRESULT fail(const Attempt &attempt, const std::string &problem, HRESULT hr)
{
    std::string sentence = attempt.action;
    // With both names empty, no database is named: "Cannot start the Notes session: ...".
    if (!attempt.path.empty() || !attempt.server.empty()) {
        sentence += " the database \"" + attempt.path + "\" ";
        sentence += attempt.server.empty() ? "on this workstation" : "on " + attempt.server;
    }
    sentence += ": " + asClause(problem) + ".";
    return com::raiseError(hr, kSource, com::utf8ToUtf16(sentence), attempt.iid);
}

HRESULT failWithStatus(const Attempt &attempt, LNSTATUS status)
{
    char text[512] = {};
    LNGetErrorMessageText(status, text, sizeof text);
    return fail(attempt, text);
}

}  // namespace domino
