// The command alias file "ZorvDb.cmd" beside the program: lines of a command id followed by the
// names that run it.
#include "zorvdb/dbcommand/zorvcommandhandler.h"

#include "zorvdb/dbcommand/zorvtablefile.h"
#include "zorvdb/zorvdbhelpers.h"

namespace {
constexpr std::size_t kMaxAliases = 10000;
} // namespace

int CZorvCommandHandler::LoadCommandFrom()
{
    CStringW path;
    _GetModulePath(path);
    const int slash = path.ReverseFind(L'/');
    path = (slash >= 0 ? path.Left(slash) : CStringW(L".")) + L"/ZorvDb.cmd";
    return LoadCommandFile(path);
}

int CZorvCommandHandler::LoadCommandFile(const CStringW& path)
{
    std::vector<CStringW> lines;
    switch (ZorvDbTableFile::Read(path, lines)) {
    case ZorvDbTableFile::Status::Missing:
        m_aliasMessage = L"Command alias file not found: " + path;
        break;
    case ZorvDbTableFile::Status::TooLarge:
        m_aliasMessage = L"Command alias file too large, not read: " + path;
        break;
    case ZorvDbTableFile::Status::Truncated:
        m_aliasMessage = L"Command alias file too long, the rest not read: " + path;
        break;
    case ZorvDbTableFile::Status::Ok:
        m_aliasMessage.Empty();
        break;
    }
    for (const CStringW& line : lines) addCommand(line);
    FlushAliasMessage();
    return static_cast<int>(m_aliases.size());
}

void CZorvCommandHandler::FlushAliasMessage()
{
    // The message waits until there is a history to show it.
    if (m_aliasMessage.IsEmpty() || !m_historyWindow) return;
    AppendHistory(m_aliasMessage);
    m_aliasMessage.Empty();
}

int CZorvCommandHandler::addCommand(CStringW line)
{
    // A bound of our own: a hostile file cannot grow the table without end.
    ZorvDbTableFile::ParseAliasLine(line, m_aliases, kMaxAliases);
    return static_cast<int>(m_aliases.size());
}

unsigned long CZorvCommandHandler::getCommandId(CStringW name) const
{
    name.MakeLower();
    auto it = m_aliases.find(name);
    return it == m_aliases.end() ? 0 : it->second;
}
