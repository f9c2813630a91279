// The readers of the prompt file and the command alias file, on any bytes as a file.
#include "zorvdb/dbcommand/zorvprompthandler.h"
#include "zorvdb/dbcommand/zorvtablefile.h"
#include "zorvdb/zorvdbhost.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// The library's message sink stands alone here: messages are dropped.
void ZorvDbHost::MessageBox(const wchar_t*) {}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        char name[] = "/tmp/zorv-cmdfuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const CStringW wide(path.c_str());
    CZorvPromptHandler prompts(wide);
    for (int n = -1; n <= prompts.GetCount(); ++n) (void)prompts.getPrompt(n).GetLength();
    std::vector<CStringW> lines;
    ZorvDbTableFile::Read(wide, lines);
    std::map<CStringW, unsigned long> aliases;
    for (const CStringW& line : lines) ZorvDbTableFile::ParseAliasLine(line, aliases, 10000);
    return 0;
}
