/*
 * Keeps prompt texts in one vector filled by LoadPrompt, where the index is the prompt number, and
 * looks them up with a range check in getPrompt. The kind of value a prompt asks for comes from a
 * fixed switch on the number, so it needs no loaded file.
 */
#include "zorvdb/dbcommand/zorvprompthandler.h"

#include "zorvdb/dbcommand/zorvtablefile.h"
#include "zorvdb/zorvdbhost.h"

CZorvPromptHandler* _hPROMPT = nullptr;

CZorvPromptHandler::CZorvPromptHandler(CStringW path)
{
    if (!path.IsEmpty()) LoadPrompt(path);
}

CZorvPromptHandler::~CZorvPromptHandler() = default;

int CZorvPromptHandler::LoadPrompt(CStringW path)
{
    // Added before the file is read, so the first kept line becomes prompt 1 and a failed first
    // load still leaves a count of 1.
    m_prompts.emplace_back();
    std::vector<CStringW> lines;
    switch (ZorvDbTableFile::Read(path, lines)) {
    case ZorvDbTableFile::Status::Missing:
        ZorvDbHost::MessageBox(L"Loading message file fail.");
        return GetCount();
    case ZorvDbTableFile::Status::TooLarge:
        ZorvDbHost::MessageBox((L"Prompt file too large: " + path).GetString());
        return GetCount();
    // A file with too many lines is still used: the lines read up to the limit are kept and no
    // message is shown.
    case ZorvDbTableFile::Status::Truncated:
    case ZorvDbTableFile::Status::Ok:
        break;
    }
    m_prompts.insert(m_prompts.end(), lines.begin(), lines.end());
    return GetCount();
}

CStringW CZorvPromptHandler::getPrompt(int n) const
{
    if (n < 0 || n >= GetCount()) return CStringW();
    return m_prompts[static_cast<std::size_t>(n)];
}

int CZorvPromptHandler::getPromptKind(ZorvDb::PromptId n)
{
    switch (static_cast<int>(n)) {
    case 7: case 8: case 9: case 14: case 27: case 28: case 33: case 34: case 39: case 41:
        return ZorvDb::kKindReal;
    case 29: case 47: case 51: case 54:
        return ZorvDb::kKindText;
    case 1: case 2: case 3: case 4: case 5: case 6: case 10: case 11: case 12: case 13: case 18: case 19:
    case 21: case 22: case 23: case 24: case 25: case 26: case 30: case 38:
        return ZorvDb::kKindPoint;
    case 15: case 32:
        return ZorvDb::kKindInteger;
    default:
        return ZorvDb::kKindNone;
    }
}
